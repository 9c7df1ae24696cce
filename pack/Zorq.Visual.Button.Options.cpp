#include "pack/Zorq.Visual.Button.Options.h"

#include "pack/Zorq.Visual.Button.h"

namespace morvane {

CButton* OwningButton(const TMPersistent* group) {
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

TColor CButtonColors::ForState(CButtonState state) const {
    switch (state) {
    case mbsEnter:
        return FEnter;
    case mbsDown:
        return FDown;
    case mbsLeave:
        break;
    }
    return FLeave;
}

TColor CButtonGradientSet::ForState(CButtonState state) const {
    switch (state) {
    case mbsEnter:
        return FEnter;
    case mbsDown:
        return FDown;
    case mbsLeave:
        break;
    }
    return FLeave;
}

TColor CButtonPen::ForState(CButtonState state) const {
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
        if (other != this) {
            FPicture.Assign(other->FPicture);
        }
        return;
    }
    TPersistent::Assign(Source);
}

} // namespace morvane
