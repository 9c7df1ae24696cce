/*
 * Links the option groups to the button that owns them and looks up their colours by state. A
 * group finds its button through its Owner, so underline setters and stored tests can repaint it;
 * a group with another owner just keeps its values.
 */
#include "pack/Zorq.Visual.Button.Options.h"

#include "pack/Zorq.Visual.Button.h"

namespace morvane {

CButton* OwningButton(const TMPersistent* group) {
    // The cast also yields nullptr for a missing owner.
    return group == nullptr ? nullptr : qobject_cast<CButton*>(group->Owner());
}

bool StoredWhileOwnedByButton(const TMPersistent* group) {
    CButton* button = OwningButton(group);
    if (button == nullptr) {
        return false;
    }
    button->Paint();
    return true;
}

void CButtonUnderLine::SetEnable(bool value) {
    // Stored before the repaint, so that the paint sees the new value.
    FUnderLn = value;
    RepaintOwner();
}

void CButtonUnderLine::SetUnderLineRound(bool value) {
    FUnderLnRound = value;
    RepaintOwner();
}

void CButtonUnderLine::SetUnderLineThicknes(int value) {
    FUnderThick = value;
    RepaintOwner();
}

void CButtonUnderLine::RepaintOwner() {
    if (CButton* button = OwningButton(this)) {
        button->Paint();
    }
}

namespace {
// The Enter, Down or Leave colour of a group that has all three.
template <typename Group> TColor StateColor(const Group& group, CButtonState state) {
    switch (state) {
    case mbsEnter:
        return group.Enter();
    case mbsDown:
        return group.Down();
    case mbsLeave:
        break;
    }
    return group.Leave();
}
} // namespace

TColor CButtonColors::ForState(CButtonState state) const {
    return StateColor(*this, state);
}

TColor CButtonGradientSet::ForState(CButtonState state) const {
    return StateColor(*this, state);
}

TColor CButtonPen::ForState(CButtonState state) const {
    // The alternatives cover hover and press only; mbsLeave uses FColor either way.
    if (!FEnablePenAlt) {
        return FColor;
    }
    switch (state) {
    case mbsEnter:
        return FCPenHover;
    case mbsDown:
        return FCPenDown;
    case mbsLeave:
        break;
    }
    return FColor;
}

void TPictureObject::Assign(TPersistent* Source) {
    if (auto* other = qobject_cast<TPictureObject*>(Source)) {
        // Assigning an object to itself is accepted and does nothing.
        if (other != this) {
            FPicture.Assign(other->FPicture);
        }
        return;
    }
    // A source of another type, or null, is left to the base class.
    TPersistent::Assign(Source);
}

} // namespace morvane
