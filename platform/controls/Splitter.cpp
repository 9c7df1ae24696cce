/*
 * Lets the user resize a docked control by dragging the bar beside it. MouseDown finds that
 * control and records the press point, its size and the largest size allowed; MouseMove turns the
 * pointer position into a new size, applied at once with rsUpdate; MouseUp applies the last size
 * and reports the move. A null FControl means there is nothing to drag, and moves and releases
 * then stop early.
 */
#include "platform/controls/Splitter.h"

#include "platform/graphics/QtColor.h"

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>

namespace morvane {

TSplitter::TSplitter(QObject* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    setCursor(Qt::SplitHCursor);
}

void TSplitter::SetBeveled(bool value) {
    if (FBeveled != value) {
        FBeveled = value;
        update();
    }
}

int TSplitter::SizeOf(const TControl* control) const {
    // Horizontal() is about the direction of the drag, not the bar: an upright bar docked left
    // changes widths.
    return Horizontal() ? control->Width() : control->Height();
}

// Looks for a visible sibling with the splitter's own alignment that borders on it. The result is
// null without a parent, when the splitter is not docked to a side, or when no sibling fits.
TControl* TSplitter::ResizedControl() const {
    TControl* parent = Parent();
    if (parent == nullptr) {
        return nullptr;
    }
    // The point just outside the splitter on the resized control's side.
    QPoint edge;
    switch (Align()) {
    case alLeft:
        edge = QPoint(Left() - 1, Top());
        break;
    case alRight:
        edge = QPoint(Left() + Width(), Top());
        break;
    case alTop:
        edge = QPoint(Left(), Top() - 1);
        break;
    case alBottom:
        edge = QPoint(Left(), Top() + Height());
        break;
    default:
        return nullptr;
    }
    for (TControl* c : parent->Controls()) {
        if (c == this || !c->Visible() || c->Align() != Align()) {
            continue;
        }
        const QRect r = c->geometry();
        // The edges must meet exactly: a splitter at Left 100 docked left matches a control at x
        // 20 with width 80.
        const bool touches =
            Horizontal()
                ? (Align() == alLeft ? r.x() + r.width() == Left() : r.x() == Left() + Width())
                : (Align() == alTop ? r.y() + r.height() == Top() : r.y() == Top() + Height());
        const bool alongside =
            Horizontal() ? (edge.y() >= r.y() && edge.y() < r.y() + std::max(1, r.height()))
                         : (edge.x() >= r.x() && edge.x() < r.x() + std::max(1, r.width()));
        if (touches && alongside) {
            return c;
        }
    }
    return nullptr;
}

void TSplitter::MouseEnter() {
    TControl::MouseEnter();
    // Chosen again on each entry, since the alignment may have changed since the constructor set
    // the cursor.
    setCursor(Horizontal() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) {
        return;
    }
    FControl = ResizedControl();
    if (FControl == nullptr) {
        return;
    }
    // Kept in global coordinates because the splitter itself moves during the drag, which would
    // shift local ones.
    FDownPos = mapToGlobal(QPoint(X, Y));
    FStartSize = SizeOf(FControl);
    FNewSize = FStartSize;
    // Room for the resized control: the parent's client size less MinSize
    // for the other side and less every control docked along this axis.
    TControl* parent = Parent();
    FMaxSize = (Horizontal() ? parent->ClientWidth() : parent->ClientHeight()) - FMinSize;
    for (TControl* c : parent->Controls()) {
        if (!c->Visible()) {
            continue;
        }
        const bool alongAxis = Horizontal() ? (c->Align() == alLeft || c->Align() == alRight)
                                            : (c->Align() == alTop || c->Align() == alBottom);
        if (alongAxis) {
            FMaxSize -= SizeOf(c);
        }
    }
    // The loop also took off the resized control, so its size is added back. With a client width
    // of 400, MinSize 30, a control of 100 and a splitter of 3: 370 - 100 - 3 + 100 = 367, which
    // leaves 30 for the other side.
    FMaxSize += FStartSize;
}

int TSplitter::DraggedSize(QPoint globalPos) const {
    const int delta = Horizontal() ? globalPos.x() - FDownPos.x() : globalPos.y() - FDownPos.y();
    // A control docked right or bottom grows as the pointer moves left or up: from 100, a move of
    // -20 gives 120.
    const bool growsWithDelta = Align() == alLeft || Align() == alTop;
    const int wanted = FStartSize + (growsWithDelta ? delta : -delta);
    int size = wanted;
    if (size < FMinSize) {
        size = FMinSize;
    } else if (size > FMaxSize) {
        size = FMaxSize;
    }
    // FMaxSize can be negative when the docked controls already overfill the parent.
    size = std::max(0, size);
    // With MinSize 30, a drag to 30 or less closes the control to 0, while 31 stays 31.
    if (FAutoSnap && size <= FMinSize) {
        size = 0;
    }
    return size;
}

void TSplitter::ApplySize(int size) {
    if (FControl == nullptr || SizeOf(FControl) == size) {
        return;
    }
    if (Horizontal()) {
        FControl->SetWidth(size);
    } else {
        FControl->SetHeight(size);
    }
    // Keep the splitter next to the control it resizes.
    if (TControl* parent = Parent()) {
        parent->Realign();
    }
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TControl::MouseMove(Shift, X, Y);
    if (FControl == nullptr || !Shift.testFlag(ssLeft)) {
        return;
    }
    FNewSize = DraggedSize(mapToGlobal(QPoint(X, Y)));
    if (FResizeStyle == rsUpdate) {
        ApplySize(FNewSize);
    }
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || FControl == nullptr) {
        return;
    }
    // Uses the size from the last move, not the release point; after a click without a move it is
    // still the start size and nothing is resized.
    ApplySize(FNewSize);
    // Cleared before the handler runs, so the drag is already over by then.
    FControl = nullptr;
    if (FOnMoved) {
        FOnMoved(this);
    }
}

void TSplitter::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), ToQColor(Color()));
    if (!FBeveled) {
        return;
    }
    // A raised edge: highlight offset down-right, shadow up-left.
    QRect r = rect();
    // Stretched past both ends of the bar so that the frame's short sides fall outside the widget.
    // On a 3 px upright bar the shadow lands in column 0 and the highlight in column 2.
    r = Horizontal() ? r.adjusted(1, -2, -1, 2) : r.adjusted(-2, 1, 2, -1);
    const auto frame = [&](QRect f, TColor color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(color));
        painter.drawRect(QRect(f.left(), f.top(), f.width(), 1));
        painter.drawRect(QRect(f.left(), f.bottom(), f.width(), 1));
        painter.drawRect(QRect(f.left(), f.top(), 1, f.height()));
        painter.drawRect(QRect(f.right(), f.top(), 1, f.height()));
    };
    frame(r.translated(1, 1), clBtnHighlight);
    frame(r.translated(-1, -1), clBtnShadow);
}

} // namespace morvane
