/*
 * Draws a row of text chips and turns mouse and key input into a choice among them. Layout derives
 * one rectangle for each item, and painting, hit testing and tooltips all work from those
 * rectangles, so they have to be rebuilt whenever the items change. The chosen index and the hot
 * index are the other shared state, with -1 meaning none. SetItemIndex changes the choice
 * silently; the click and key handlers call it first and then raise OnChoose themselves, so a
 * handler already sees the new choice.
 */
#include "pack/Zorq.Visual.SizeRow.h"

#include "pack/Zorq.Utilities.h"
#include "platform/controls/ToolTip.h"
#include "platform/graphics/VisualStyle.h"

#include <QEvent>
#include <algorithm>

namespace morvane {

namespace {

// Chip geometry: text padding, the space between chips, the corner size
// (the button's rounding, scaled to the smaller height).
constexpr int kPadding = 8;
constexpr int kGap = 4;
constexpr int kRounding = 8;
// The hover tint: this much of the accent over the background.
constexpr std::uint8_t kHotTint = 48;

} // namespace

CSizeRow::CSizeRow(QObject* AOwner) : CKeyFocusControl(AOwner) {
    SetBounds(0, 0, 200, 26);
    // Without tracking, Qt reports mouse moves only while a button is held, and the hover tint
    // would not follow the pointer.
    setMouseTracking(true);
    SetTabStop(true);
}

void CSizeRow::SetUseAccentColor(CAccentColor value) {
    FAccent = value;
    Invalidate();
}

TColor CSizeRow::AccentColor() const {
    return GetAccentColor(FAccent);
}

void CSizeRow::SetItems(std::vector<CSizeRowItem> items) {
    FItems = std::move(items);
    // Both indices refer to the old list, so they are dropped before the new one is laid out.
    FItemIndex = -1;
    FHotIndex = -1;
    Layout();
    Invalidate();
}

void CSizeRow::SetItemIndex(int value) {
    // With 5 items a value of 9 becomes 4. With no items both limits are -1, so the result is -1.
    // The size is cast before the subtraction because an unsigned 0 - 1 would wrap.
    value = std::clamp(value, -1, static_cast<int>(FItems.size()) - 1);
    if (value != FItemIndex) {
        FItemIndex = value;
        Invalidate();
    }
}

void CSizeRow::Layout() {
    FRects.clear();
    // The widths below are measured with the canvas font, so the control's own font has to be set
    // first.
    Canvas()->SetFont(Font());
    int x = 0;
    for (const CSizeRowItem& item : FItems) {
        // Text 20 wide gives a chip of 20 + 2 * 8 = 36, and the next chip starts at 36 + 4 = 40.
        const int w = Canvas()->TextWidth(item.Text) + 2 * kPadding;
        FRects.emplace_back(x, 0, w, std::max(1, Height()));
        x += w + kGap;
    }
}

QRect CSizeRow::ItemRect(int index) const {
    // An index outside the row, -1 included, gives a null rectangle, so the result of ItemAtPos
    // can be passed in unchecked.
    return index >= 0 && static_cast<std::size_t>(index) < FRects.size()
               ? FRects[static_cast<std::size_t>(index)]
               : QRect();
}

int CSizeRow::ItemAtPos(QPoint pos) const {
    // The gaps between chips and the space after the last one belong to no rectangle and give -1.
    for (std::size_t i = 0; i < FRects.size(); ++i) {
        if (FRects[i].contains(pos)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CSizeRow::PaintControl() {
    morvane::Canvas& canvas = *Canvas();
    // The text decides the chips' widths, and the font may have changed.
    Layout();
    const TColor background = TStyleManager::ActiveStyle().GetSystemColor(Color());
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = background;
    canvas.FillRect(TRect{0, 0, Width(), Height()});
    const TColor accent = AccentColor();
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const CSizeRowItem& item = FItems[i];
        const QRect r = FRects[i];
        const bool chosen = static_cast<int>(i) == FItemIndex;
        const bool hot = static_cast<int>(i) == FHotIndex;
        TColor text = item.Dimmed ? clGrayText : Font().Color();
        if (chosen || hot) {
            // Chosen wins over hot: a chosen chip under the mouse keeps the full accent.
            const TColor face = chosen ? accent : ColorBlend(background, accent, kHotTint);
            canvas.Brush().Color = face;
            canvas.Pen().Color = face;
            canvas.Pen().Width = 1;
            canvas.Pen().Style = psSolid;
            const int rounding = std::min(kRounding, r.height());
            // QRect's right() and bottom() are the last pixels inside, so 1 is added to get the
            // outer edge: a chip at 0 that is 36 wide has right() 35.
            canvas.RoundRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, rounding, rounding);
            if (chosen) {
                text = clWhite;
            }
        }
        // The text is drawn with a clear brush; it is made solid again afterwards because the next
        // chip's face is filled with it.
        canvas.Brush().Style = bsClear;
        canvas.Font().SetColor(text);
        const int textHeight = canvas.TextHeight(item.Text);
        canvas.TextOut(r.left() + kPadding, r.top() + (r.height() - textHeight) / 2, item.Text);
        canvas.Brush().Style = bsSolid;
    }
    if (ShowsFocusRing()) {
        DrawFocusRing(canvas, Width(), Height(), kRounding);
    }
}

void CSizeRow::KeyDown(quint16& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    const int last = static_cast<int>(FItems.size()) - 1;
    // An empty or disabled row, or a key held with a modifier, leaves Key as it is.
    if (last < 0 || !Enabled() || Shift.testAnyFlags(TShiftState(ssShift | ssCtrl | ssAlt))) {
        return;
    }
    int index = FItemIndex;
    switch (Key) {
    case VK_LEFT:
        index = FItemIndex < 0 ? 0 : std::max(FItemIndex - 1, 0);
        break;
    case VK_RIGHT:
        // With nothing chosen this is -1 + 1 = 0, so Right starts at the first chip, as Left does.
        index = std::min(FItemIndex + 1, last);
        break;
    case VK_HOME:
        index = 0;
        break;
    case VK_END:
        index = last;
        break;
    default:
        return;
    }
    // The key counts as used even at the end of the row, where the choice stays the same and
    // OnChoose is not raised.
    Key = 0;
    if (index != FItemIndex) {
        SetItemIndex(index);
        if (OnChoose) {
            OnChoose(this, index);
        }
    }
}

void CSizeRow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) {
        return;
    }
    const int index = ItemAtPos(QPoint(X, Y));
    if (index < 0) {
        return;
    }
    SetItemIndex(index);
    if (OnChoose) {
        OnChoose(this, index);
    }
}

void CSizeRow::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    const int hot = ItemAtPos(QPoint(X, Y));
    // Moves within one chip leave the index unchanged and cause no repaint.
    if (hot != FHotIndex) {
        FHotIndex = hot;
        Paint();
    }
}

void CSizeRow::MouseLeave() {
    TCustomControl::MouseLeave();
    if (FHotIndex != -1) {
        FHotIndex = -1;
        Paint();
    }
}

bool CSizeRow::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return TCustomControl::event(event);
    }
    AnswerToolTip(event, this, [this](QPoint pos) {
        // The index found among the rectangles is used on FItems, which works because Layout adds
        // exactly one rectangle an item.
        const int index = ItemAtPos(pos);
        return std::pair(index >= 0 ? FItems[static_cast<std::size_t>(index)].Hint : QString(),
                         ItemRect(index));
    });
    return true;
}

} // namespace morvane
