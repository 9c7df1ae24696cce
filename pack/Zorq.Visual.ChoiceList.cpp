/*
 * Draws and runs a scrolling list under a fixed heading row, whose row texts and hints come from
 * callbacks instead of stored strings. The geometry helpers work from FTopRow, FCount and the
 * control's height, and painting, hit testing and scrolling share them so that they agree. Mouse
 * and keyboard input end either in SetTopRow, which moves the view, or in Choose, which reports a
 * row through OnChoose. The chosen row, the keyboard's row and the row under the mouse are kept
 * separately, so one can move without the others.
 */
#include "pack/Zorq.Visual.ChoiceList.h"

#include "pack/Zorq.Utilities.h"
#include "platform/controls/ToolTip.h"
#include "platform/graphics/VisualStyle.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QWheelEvent>
#include <algorithm>

namespace morvane {

namespace {

// Row geometry: text padding, the corner size (the size row's chips), the
// scroll bar's width and the room it takes from the rows.
constexpr int kPadding = 8;
constexpr int kRounding = 8;
constexpr int kTrackWidth = 4;
constexpr int kTrackRoom = 10;
// The smallest thumb, so a list of thousands still has one to grab.
constexpr int kMinThumb = 12;
// The hover tint, and the track's and the keyboard row's weight of the text colour.
constexpr std::uint8_t kHotTint = 48;
constexpr std::uint8_t kTrackTint = 40;
constexpr std::uint8_t kThumbTint = 120;
// One notch of a wheel (120 eighths of a degree) scrolls this many rows.
constexpr int kRowsPerNotch = 3;

} // namespace

CChoiceList::CChoiceList(QObject* AOwner) : CKeyFocusControl(AOwner) {
    SetBounds(0, 0, 200, HeightFor(4));
    // Without tracking, Qt reports mouse moves only while a button is held, and the hover tint
    // would not follow the mouse.
    setMouseTracking(true);
    SetTabStop(true);
}

void CChoiceList::SetUseAccentColor(CAccentColor value) {
    FAccent = value;
    Invalidate();
}

TColor CChoiceList::AccentColor() const {
    return GetAccentColor(FAccent);
}

// The hint is not painted, so only a changed heading needs a repaint.
void CChoiceList::SetHeading(const QString& heading, const QString& hint) {
    FHeadingHint = hint;
    if (heading != FHeading) {
        FHeading = heading;
        Invalidate();
    }
}

// Replaces the whole content and drops everything tied to the old rows: choice, keyboard row,
// scroll position, hover, wheel remainder and a running thumb drag. The callbacks are kept and
// called later, at every paint and tooltip, so whatever they capture must live as long. A negative
// count becomes an empty list.
void CChoiceList::SetRows(int count, std::function<QString(int)> text,
                          std::function<QString(int)> hint) {
    FCount = std::max(0, count);
    FText = std::move(text);
    FHint = std::move(hint);
    FItemIndex = -1;
    FFocusRow = 0;
    FTopRow = 0;
    FHotRow = -1;
    FWheelRest = 0;
    FDraggingThumb = false;
    Invalidate();
}

// Calling an empty std::function throws, so a missing callback yields an empty text, as does a row
// out of range.
QString CChoiceList::RowText(int row) const {
    return row >= 0 && row < FCount && FText ? FText(row) : QString();
}

// -1 means no choice. On an empty list both limits are -1, so the clamp stays valid. This neither
// scrolls nor calls OnChoose.
void CChoiceList::SetItemIndex(int value) {
    value = std::clamp(value, -1, FCount - 1);
    if (value != FItemIndex) {
        FItemIndex = value;
        Invalidate();
    }
}

// The early return matters: with no rows the upper limit would be -1, below the lower one, which
// std::clamp does not allow. Scrolling happens even for an unchanged row, because the wheel may
// have moved it out of view.
void CChoiceList::SetFocusRow(int row) {
    if (FCount == 0) {
        return;
    }
    row = std::clamp(row, 0, FCount - 1);
    if (row != FFocusRow) {
        FFocusRow = row;
        Invalidate();
    }
    ScrollIntoView(row);
}

// The heading takes one row height and two more pixels are held back; a partly fitting row does
// not count. The result is at least 1 however small the control is.
int CChoiceList::VisibleRows() const {
    return std::max(1, (Height() - kRowHeight - 2) / kRowHeight);
}

// The highest FTopRow that still fills the view: 20 rows with 4 visible give 16, and a list that
// fits gives 0.
int CChoiceList::LastTopRow() const {
    return std::max(0, FCount - VisibleRows());
}

// The thumb takes the visible share of the track. With a span of 100 and 4 of 20 rows visible it
// is 20 long; with 4 of 1000 the share rounds to 0 and kMinThumb applies.
int CChoiceList::ThumbLength(int span) const {
    return std::max(kMinThumb, span * VisibleRows() / std::max(1, FCount));
}

// After a scroll another row lies under the mouse, so the old hover row is dropped.
void CChoiceList::SetTopRow(int row) {
    row = std::clamp(row, 0, LastTopRow());
    if (row != FTopRow) {
        FTopRow = row;
        FHotRow = -1;
        Invalidate();
    }
}

// Scrolls as little as possible. With 4 visible rows from row 0, asking for row 6 makes row 3 the
// top, so 3 to 6 show.
void CChoiceList::ScrollIntoView(int row) {
    if (row < FTopRow) {
        SetTopRow(row);
    } else if (row >= FTopRow + VisibleRows()) {
        SetTopRow(row - VisibleRows() + 1);
    }
}

// Empty for a row that is not in view, including -1, since FTopRow is never negative. Callers use
// this as their visibility test.
QRect CChoiceList::RowRect(int row) const {
    if (row < FTopRow || row >= FCount || row >= FTopRow + VisibleRows()) {
        return {};
    }
    const int right = TrackRect().isEmpty() ? Width() : Width() - kTrackRoom;
    return QRect(0, kRowHeight + (row - FTopRow) * kRowHeight, std::max(1, right), kRowHeight);
}

// The final contains test turns away the scroll bar's room and the space below the last row.
int CChoiceList::RowAtPos(QPoint pos) const {
    if (pos.y() < kRowHeight || pos.x() < 0) {
        return -1;
    }
    const int row = FTopRow + (pos.y() - kRowHeight) / kRowHeight;
    return RowRect(row).contains(pos) ? row : -1;
}

// An empty rectangle means that all rows fit; painting, row width and mouse handling take it as
// "no scroll bar".
QRect CChoiceList::TrackRect() const {
    if (FCount <= VisibleRows()) {
        return {};
    }
    return QRect(Width() - kTrackWidth - 2, kRowHeight, kTrackWidth, VisibleRows() * kRowHeight);
}

void CChoiceList::PaintControl() {
    morvane::Canvas& canvas = *Canvas();
    canvas.SetFont(Font());
    const TColor background = TStyleManager::ActiveStyle().GetSystemColor(Color());
    const TColor textColor = Font().Color();
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = background;
    canvas.FillRect(TRect{0, 0, Width(), Height()});
    const QFontMetrics metrics(Font().ToQFont());
    // The brush is cleared so the text leaves the row's face visible behind it, then made solid
    // again because the next face sets only the colour.
    const auto drawText = [&](const QRect& r, const QString& text, TColor color) {
        // One line, shortened in its middle: both a folder's start and the
        // file's own name stay readable.
        const QString shown = metrics.elidedText(text, Qt::ElideMiddle, r.width() - 2 * kPadding);
        canvas.Brush().Style = bsClear;
        canvas.Font().SetColor(color);
        canvas.TextOut(r.left() + kPadding, r.top() + (r.height() - canvas.TextHeight(shown)) / 2,
                       shown);
        canvas.Brush().Style = bsSolid;
    };
    drawText(QRect(0, 0, Width(), kRowHeight), FHeading, clGrayText);

    const TColor accent = AccentColor();
    const int last = std::min(FCount, FTopRow + VisibleRows());
    for (int row = FTopRow; row < last; ++row) {
        const QRect r = RowRect(row);
        const bool chosen = row == FItemIndex;
        TColor text = textColor;
        if (chosen || row == FHotRow) {
            const TColor face = chosen ? accent : ColorBlend(background, accent, kHotTint);
            canvas.Brush().Color = face;
            canvas.Pen().Color = face;
            canvas.Pen().Width = 1;
            canvas.Pen().Style = psSolid;
            // QRect::right() is the last pixel inside, one less than left plus width, hence the
            // added 1.
            canvas.RoundRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, kRounding,
                             kRounding);
            if (chosen) {
                text = clWhite;
            }
        }
        if (row == FFocusRow && hasFocus()) {
            // The keyboard's row: outlined, chosen or not.
            canvas.Brush().Style = bsClear;
            canvas.Pen().Style = psSolid;
            canvas.Pen().Width = 1;
            // A chosen row's face already has the accent colour, so its outline must be white to
            // show.
            canvas.Pen().Color = chosen ? clWhite : accent;
            canvas.RoundRect(r.left() + 1, r.top() + 1, r.right(), r.bottom(), kRounding - 2,
                             kRounding - 2);
            canvas.Brush().Style = bsSolid;
        }
        drawText(r, RowText(row), text);
    }

    if (const QRect track = TrackRect(); !track.isEmpty()) {
        canvas.Brush().Color = ColorBlend(background, textColor, kTrackTint);
        canvas.Pen().Style = psClear;
        canvas.RoundRect(track.left(), track.top(), track.right() + 2, track.bottom() + 2,
                         kTrackWidth, kTrackWidth);
        const int span = track.height();
        const int thumb = ThumbLength(span);
        const int travel = span - thumb;
        // Maps the top row onto the free travel: span 100, thumb 20, 16 as last top row and
        // FTopRow 8 give 80 * 8 / 16 = 40. The product is taken in 64 bits so that a very long
        // list cannot overflow it.
        const int top =
            track.top() + (LastTopRow() > 0 ? static_cast<int>(static_cast<long long>(travel) *
                                                               FTopRow / LastTopRow())
                                            : 0);
        canvas.Brush().Color = ColorBlend(background, textColor, kThumbTint);
        canvas.RoundRect(track.left(), top, track.right() + 2, top + thumb + 1, kTrackWidth,
                         kTrackWidth);
        canvas.Pen().Style = psSolid;
    }

    if (ShowsFocusRing()) {
        DrawFocusRing(canvas, Width(), Height(), kRounding);
    }
}

// Leaves FItemIndex alone; the accent face moves only through SetItemIndex. Choosing the same row
// again reports it again, and -1 from a click beside the rows is ignored.
void CChoiceList::Choose(int row) {
    if (row < 0 || row >= FCount) {
        return;
    }
    FFocusRow = row;
    Invalidate();
    if (OnChoose) {
        OnChoose(this, row);
    }
}

bool CChoiceList::WantsKey(quint16 Key) const {
    return Key == VK_RETURN && FCount > 0;
}

// Arrow and page keys only move the keyboard's row; Enter and Space choose it. A handled key is
// set to 0, while keys with Shift, Ctrl or Alt pass untouched.
void CChoiceList::KeyDown(quint16& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (FCount == 0 || !Enabled() || Shift.testAnyFlags(TShiftState(ssShift | ssCtrl | ssAlt))) {
        return;
    }
    // One row less than a full view, so a page step keeps a row of the previous page in sight.
    const int page = std::max(1, VisibleRows() - 1);
    switch (Key) {
    case VK_UP:
        SetFocusRow(FFocusRow - 1);
        break;
    case VK_DOWN:
        SetFocusRow(FFocusRow + 1);
        break;
    case VK_PRIOR:
        SetFocusRow(FFocusRow - page);
        break;
    case VK_NEXT:
        SetFocusRow(FFocusRow + page);
        break;
    case VK_HOME:
        SetFocusRow(0);
        break;
    case VK_END:
        SetFocusRow(FCount - 1);
        break;
    case VK_RETURN:
    case VK_SPACE:
        Key = 0;
        Choose(FFocusRow);
        return;
    default:
        return;
    }
    Key = 0;
}

void CChoiceList::focusInEvent(QFocusEvent* event) {
    // The keyboard starts on the chosen row when it is in view.
    if (FocusCameByKey(event->reason()) && RowRect(FItemIndex).isValid()) {
        FFocusRow = FItemIndex;
    }
    CKeyFocusControl::focusInEvent(event);
}

// The inverse of the thumb placement in PaintControl, centring the thumb on y. With span 100 and
// thumb 20, y 50 below the track's top gives offset 40, and 40 * 16 / 80 selects top row 8. The
// clamp covers drags past either end, and a travel of at least 1 avoids dividing by zero.
void CChoiceList::ScrollToTrack(int y) {
    const QRect track = TrackRect();
    if (track.isEmpty()) {
        return;
    }
    const int span = track.height();
    const int thumb = ThumbLength(span);
    const int travel = std::max(1, span - thumb);
    const int offset = std::clamp(y - track.top() - thumb / 2, 0, travel);
    SetTopRow(static_cast<int>(static_cast<long long>(offset) * LastTopRow() / travel));
}

void CChoiceList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) {
        return;
    }
    const QRect track = TrackRect();
    // The whole room beside the rows takes the click, not just the narrow drawn track.
    if (!track.isEmpty() && X >= Width() - kTrackRoom && Y >= track.top()) {
        FDraggingThumb = true;
        ScrollToTrack(Y);
        return;
    }
    Choose(RowAtPos(QPoint(X, Y)));
}

void CChoiceList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft) {
        FDraggingThumb = false;
    }
}

void CChoiceList::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // A drag follows Y alone, so the mouse may stray sideways off the track.
    if (FDraggingThumb) {
        ScrollToTrack(Y);
        return;
    }
    const int hot = RowAtPos(QPoint(X, Y));
    if (hot != FHotRow) {
        FHotRow = hot;
        Invalidate();
    }
}

void CChoiceList::MouseLeave() {
    TCustomControl::MouseLeave();
    if (FHotRow != -1) {
        FHotRow = -1;
        Invalidate();
    }
}

void CChoiceList::wheelEvent(QWheelEvent* event) {
    if (FCount <= VisibleRows()) {
        // An ignored wheel event goes on to the parent, which can then scroll instead.
        event->ignore();
        return;
    }
    // Whole rows per notch; a touchpad's small steps add up.
    FWheelRest += event->angleDelta().y();
    // A full notch of 120 gives 3 rows. A step of 30 gives 90 / 120 = 0 and is kept; a second
    // makes 60, which scrolls 1 row, uses up 40 and leaves 20.
    const int rows = FWheelRest * kRowsPerNotch / 120;
    if (rows != 0) {
        FWheelRest -= rows * 120 / kRowsPerNotch;
        SetTopRow(FTopRow - rows);
        // The row now under the mouse is the one tinted.
        FHotRow = RowAtPos(event->position().toPoint());
    }
    event->accept();
}

// A taller control lowers the last allowed top row: 10 rows scrolled to 6 with 4 visible move back
// to 4 once 6 fit.
void CChoiceList::Resized() {
    TCustomControl::Resized();
    SetTopRow(FTopRow); // still ending no later than the last row
}

bool CChoiceList::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return TCustomControl::event(event);
    }
    // The callback pairs the text with the area it belongs to. Row hints are requested only here,
    // when a tooltip is due.
    AnswerToolTip(event, this, [this](QPoint pos) {
        if (pos.y() >= 0 && pos.y() < kRowHeight) {
            return std::pair(FHeadingHint, QRect(0, 0, Width(), kRowHeight));
        }
        const int row = RowAtPos(pos);
        return std::pair(row >= 0 && FHint ? FHint(row) : QString(), RowRect(row));
    });
    return true;
}

} // namespace morvane
