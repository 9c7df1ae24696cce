/*
 * Places child controls inside their parent, either docked along an edge or held by anchors. A
 * change of bounds or of docking ends in the parent's Realign, which runs AlignChildren under a
 * re-entry guard. Docked children take strips off the client area in a fixed order, and anchored
 * ones are then computed from their saved bounds. PlaceBounds applies the results and calls
 * Resized, which realigns the child's own children, so a layout travels down the tree.
 */
#include "platform/controls/Controls.h"

#include <QResizeEvent>
#include <algorithm>
#include <vector>

namespace morvane {

// Docking and anchoring of child controls.

// Bounds ---------------------------------------------------------------------

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Stored before placing, because the parent's Realign at the end reads FExplicitBounds and
    // FAnchorOrigin and would put an anchored control back with old values. On a docked control
    // only the thickness lasts: with alTop the new height stays, while position and width come
    // from the docking area.
    const QRect bounds(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
    FExplicitBounds = bounds;
    CaptureAnchorOrigin();
    PlaceBounds(bounds);
    RequestParentRealign();
}

// Moves the control without touching FExplicitBounds, so layout passes never overwrite the bounds
// that anchoring starts from.
void TControl::PlaceBounds(const QRect& bounds) {
    const QRect old = geometry();
    if (old == bounds) {
        return;
    }
    setGeometry(bounds);
    // Qt delivers resize events only to shown widgets; docking must not wait.
    if (old.size() != bounds.size()) {
        Resized();
    }
}

// Records the parent size that FExplicitBounds refers to. The two form a pair and must be renewed
// together, since AnchorChild works from the difference between this size and the current one.
// Without a parent the previous value stays.
void TControl::CaptureAnchorOrigin() {
    if (TControl* parent = Parent()) {
        FAnchorOrigin = parent->size();
    } else if (parentWidget() != nullptr) {
        FAnchorOrigin = parentWidget()->size();
    }
}

void TControl::RequestParentRealign() {
    if (TControl* parent = Parent()) {
        parent->Realign();
    }
}

void TControl::SetAlign(TAlign value) {
    if (FAlign == value) {
        return;
    }
    FAlign = value;
    if (value == alNone || value == alCustom) {
        // Undocked again: the current bounds become the control's own.
        FExplicitBounds = geometry();
        CaptureAnchorOrigin();
    }
    RequestParentRealign();
}

void TControl::SetAlignWithMargins(bool value) {
    if (FAlignWithMargins != value) {
        FAlignWithMargins = value;
        RequestParentRealign();
    }
}

void TControl::SetAnchors(TAnchors value) {
    if (FAnchors != value) {
        FAnchors = value;
        // Rebasing on the current geometry makes the new anchors count from here on. The control
        // does not jump, so no realign is requested.
        FExplicitBounds = geometry();
        CaptureAnchorOrigin();
    }
}

QRect TControl::AdjustClientRect() const {
    return rect();
}

void TControl::Resized() {
    Realign();
    if (FOnResize) {
        FOnResize(this);
    }
}

void TControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize event that arrives after PlaceBounds has already laid out this size matches
    // FAlignedSize and is dropped, so OnResize is not raised again for it.
    if (size() != FAlignedSize) {
        Resized();
    }
}

// Runs one layout pass. While loading, or when a child's resize handler asks again during a pass,
// it only sets FAlignPending and returns, which stops the recursion.
void TControl::Realign() {
    if (IsLoading() || FAligning) {
        FAlignPending = true;
        return;
    }
    FAligning = true;
    FAlignPending = false;
    try {
        AlignChildren();
    } catch (...) {
        // Without this reset a single failing handler would leave the guard set, and later calls
        // would return before doing any layout.
        FAligning = false;
        throw;
    }
    FAligning = false;
    FAlignedSize = size();
    ++FAlignCount;
}

// Docks in the order top, bottom, left, right, client, so top and bottom strips span the full
// width and side strips fit between them. In a 300 by 200 area without margins, a 30 high top
// control leaves y 30 to 200, a 20 high bottom one lands at y 180, and a 50 wide left one gets a
// height of 150.
void TControl::AlignChildren() {
    QRect area = AdjustClientRect();
    std::vector<TControl*> children;
    for (TControl* c : Controls()) {
        if (c->FVisible) {
            children.push_back(c);
        }
    }
    const auto margin = [](const TControl* c) {
        return c->FAlignWithMargins ? QMargins(c->FMargins->Left(), c->FMargins->Top(),
                                               c->FMargins->Right(), c->FMargins->Bottom())
                                    : QMargins();
    };
    // Docked siblings of one kind keep their current order along the edge.
    const auto ordered = [&](TAlign align) {
        std::vector<TControl*> group;
        for (TControl* c : children) {
            if (c->FAlign == align) {
                group.push_back(c);
            }
        }
        // Outermost first: bottom and right groups sort by their far edge, descending. The sort is
        // stable, so controls with equal positions keep their order in Controls().
        std::stable_sort(group.begin(), group.end(), [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop:
                return a->Top() < b->Top();
            case alBottom:
                return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft:
                return a->Left() < b->Left();
            case alRight:
                return a->Left() + a->Width() > b->Left() + b->Width();
            default:
                return false;
            }
        });
        return group;
    };
    // Every docked control keeps at least zero size even when space runs out.
    const auto clampSize = [](int v) { return std::max(0, v); };
    for (TControl* c : ordered(alTop)) {
        const QMargins m = margin(c);
        const int h = c->Height();
        c->PlaceBounds(QRect(area.left() + m.left(), area.top() + m.top(),
                             clampSize(area.width() - m.left() - m.right()), h));
        area.setTop(area.top() + h + m.top() + m.bottom());
    }
    for (TControl* c : ordered(alBottom)) {
        const QMargins m = margin(c);
        const int h = c->Height();
        c->PlaceBounds(QRect(area.left() + m.left(), area.top() + area.height() - m.bottom() - h,
                             clampSize(area.width() - m.left() - m.right()), h));
        area.setHeight(area.height() - h - m.top() - m.bottom());
    }
    for (TControl* c : ordered(alLeft)) {
        const QMargins m = margin(c);
        const int w = c->Width();
        c->PlaceBounds(QRect(area.left() + m.left(), area.top() + m.top(), w,
                             clampSize(area.height() - m.top() - m.bottom())));
        area.setLeft(area.left() + w + m.left() + m.right());
    }
    for (TControl* c : ordered(alRight)) {
        const QMargins m = margin(c);
        const int w = c->Width();
        c->PlaceBounds(QRect(area.left() + area.width() - m.right() - w, area.top() + m.top(), w,
                             clampSize(area.height() - m.top() - m.bottom())));
        area.setWidth(area.width() - w - m.left() - m.right());
    }
    // The area is not reduced here, so several alClient controls get the same rectangle, apart
    // from their margins.
    for (TControl* c : ordered(alClient)) {
        const QMargins m = margin(c);
        c->PlaceBounds(QRect(area.left() + m.left(), area.top() + m.top(),
                             clampSize(area.width() - m.left() - m.right()),
                             clampSize(area.height() - m.top() - m.bottom())));
    }
    for (TControl* c : children) {
        if (c->FAlign == alNone || c->FAlign == alCustom) {
            // Anchors measure against the parent's full size, as CaptureAnchorOrigin recorded it,
            // and not against what docking left over.
            AnchorChild(c, size());
        }
    }
}

// Starts from the saved bounds each time, so rounding does not build up over many resizes and a
// control squeezed to zero regains its width. With a parent going from 200 to 260 wide and a
// control at 20, 100 wide: both edges give width 160, right alone gives x 80, left alone changes
// nothing, and neither moves the centre from 70 to 91, so x becomes 41.
void TControl::AnchorChild(TControl* child, const QSize& clientSize) {
    const QRect e = child->FExplicitBounds;
    const QSize origin = child->FAnchorOrigin;
    if (!origin.isValid() || e.isNull()) {
        return;
    }
    // One axis: the edges anchored keep their distance to the parent's edges;
    // with neither edge anchored the control keeps its relative centre.
    const auto axis = [](int pos, int len, int oldSize, int newSize, bool nearEdge, bool farEdge,
                         int& outPos, int& outLen) {
        const int delta = newSize - oldSize;
        outPos = pos;
        outLen = len;
        if (nearEdge && farEdge) {
            outLen = std::max(0, len + delta);
        } else if (farEdge) {
            outPos = pos + delta;
        } else if (!nearEdge && oldSize > 0) {
            outPos = MulDiv(pos + len / 2, newSize, oldSize) - len / 2;
        }
    };
    int x = 0;
    int w = 0;
    int y = 0;
    int h = 0;
    axis(e.x(), e.width(), origin.width(), clientSize.width(), child->FAnchors.testFlag(akLeft),
         child->FAnchors.testFlag(akRight), x, w);
    axis(e.y(), e.height(), origin.height(), clientSize.height(), child->FAnchors.testFlag(akTop),
         child->FAnchors.testFlag(akBottom), y, h);
    child->PlaceBounds(QRect(x, y, w, h));
}

} // namespace morvane
