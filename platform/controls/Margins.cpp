/*
 * Holds four side distances and announces real changes through Changed, which TMargins answers by
 * having the control's parent lay out its children again.
 */
#include "platform/controls/Controls.h"

namespace morvane {

// ---------------------------------------------------------------------------
// TMargins

TSideMargins::TSideMargins(QObject* owner, int initial)
    : TPersistent(owner), FLeft(initial), FTop(initial), FRight(initial), FBottom(initial) {}

void TSideMargins::Change(int& field, int value) {
    if (field != value) {
        field = value;
        Changed();
    }
}

void TSideMargins::SetMargins(int left, int top, int right, int bottom) {
    SetLeft(left);
    SetTop(top);
    SetRight(right);
    SetBottom(bottom);
}

void TSideMargins::Assign(TPersistent* Source) {
    // Demands exactly the same class, which makes the cast below valid; null or another class is
    // left to the base Assign.
    if (Source != nullptr && Source->metaObject() == metaObject()) {
        const auto* other = static_cast<const TSideMargins*>(Source);
        SetMargins(other->FLeft, other->FTop, other->FRight, other->FBottom);
        return;
    }
    TPersistent::Assign(Source);
}

TMargins::TMargins(TControl* control) : TSideMargins(control, 3), FControl(control) {}

void TMargins::Changed() {
    // Margins that are switched off do not affect the layout, and without a parent there is
    // nothing to realign.
    if (FControl != nullptr && FControl->AlignWithMargins()) {
        if (TControl* parent = FControl->Parent()) {
            parent->Realign();
        }
    }
}

} // namespace morvane
