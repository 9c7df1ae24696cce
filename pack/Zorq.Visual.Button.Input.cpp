// CButton input: mouse, keyboard and focus move the button between its three
// visual states; each change fades in over FASpeed timer ticks, and a press
// can shrink the button for a few blocking steps.
#include "pack/Zorq.ApplicationState.h"
#include "pack/Zorq.Round.h"
#include "pack/Zorq.Visual.Button.h"
#include "platform/controls/Forms.h"

#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace morvane {

void CButton::RaiseStateChange() {
    // Handlers are optional, so an unset one is skipped. FState is already the new state here
    // because the mouse and key handlers call SetState first.
    if (FonStateChange) {
        FonStateChange(this, FState);
    }
}

// StartFade rewinds the step before Paint, so the first frame of a fade still shows the old
// state's colours. FPreviousState must be taken before FState is overwritten, or the blend would
// run from the new state to itself.
void CButton::SetState(CButtonState value) {
    StartFade();
    FPreviousState = FState;
    FState = value;
    Paint();
}

// Rewinds the fade and starts its timer only when someone can see it. In the other cases TimeProg
// keeps its value and the timer is left as it was.
void CButton::StartFade() {
    const QWidget* parent = parentWidget();
    if (parent == nullptr || !parent->isVisible() || !isVisible() || !IsApplicationActive() ||
        !FAnimations->FadeAnimation()) {
        return;
    }
    FFade.TimeProg = 0;
    FadeAnim->SetEnabled(true);
}

// Advances one step and repaints. With 5 fade steps, ticks one to five paint steps 1 to 5 and the
// sixth only switches the timer off. AnimatePress calls this too.
void CButton::FadeAnimTick() {
    if (FFade.TimeProg < FAnimations->FadeSteps()) {
        ++FFade.TimeProg;
        Paint();
    } else {
        FadeAnim->SetEnabled(false);
    }
}

void CButton::MouseEnter() {
    TCustomControl::MouseEnter();
    SetState(mbsEnter);
    RaiseStateChange();
}

void CButton::MouseLeave() {
    TCustomControl::MouseLeave();
    SetState(mbsLeave);
    RaiseStateChange();
}

void CButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Raises when the focus cannot be taken: no state change, no animation.
    SetFocus();
    SetState(mbsDown);
    RaiseStateChange();
    // Comes last because it blocks the calling thread while it waits; the pressed state has been
    // painted and reported by then.
    AnimatePress(false);
}

void CButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // A click handler may have taken the button off its form.
    if (parentWidget() == nullptr) {
        return;
    }
    SetState(mbsEnter);
    RaiseStateChange();
    // Paints once more so that anything the state handler changed is shown before the release
    // steps.
    Paint();
    AnimatePress(true);
}

void CButton::DoEnter() {
    TCustomControl::DoEnter();
    // Focus changes repaint the button but do not call FonStateChange, unlike mouse moves.
    SetState(mbsEnter);
}

void CButton::DoExit() {
    TCustomControl::DoExit();
    SetState(mbsLeave);
}

void CButton::KeyPress(QChar& Key) {
    TCustomControl::KeyPress(Key);
    if (Key != QChar(13)) {
        return;
    }
    // Return shows a press and its release at once. The handler is told of mbsDown only, and the
    // second SetState leaves a fade from the pressed to the hover colours.
    SetState(mbsDown);
    RaiseStateChange();
    SetState(mbsEnter);
    // Stays last, since a click handler may delete the button.
    Click();
}

bool CButton::DialogKey(quint16 Key, TShiftState Shift) {
    // With Shift, Ctrl or Alt held, the key goes to the base class instead of clicking.
    const bool modifier = Shift.testAnyFlags(TShiftState(ssShift | ssCtrl | ssAlt));
    if (((Key == VK_RETURN && FDefault) || (Key == VK_ESCAPE && FCancel)) && !modifier &&
        CanFocus()) {
        Click();
        return true;
    }
    return TCustomControl::DialogKey(Key, Shift);
}

void CButton::Click() {
    // Becomes null if the click handler destroys the button, so no field is read afterwards.
    QPointer<CButton> self(this);
    TCustomControl::Click();
    if (!self) {
        return;
    }
    // Also 0: the form's result always follows the button's.
    if (TForm* form = GetParentForm(this)) {
        form->SetModalResult(FModalResult);
    }
}

// Runs the press or release steps in a blocking loop; a release must use the same step count as
// its press to bring the button back to where it began.
void CButton::AnimatePress(bool Release) {
    if (!FAnimations->PressAnimation()) {
        return;
    }
    const int steps = FAnimations->PAShrinkAmount();
    const int delay = FAnimations->PADelay();
    auto wait = [this, delay] {
        if (PressStepWait) {
            PressStepWait(delay);
        } else if (delay > 0) {
            QThread::msleep(static_cast<unsigned long>(delay));
        }
    };

    if (FAnimations->PAAnimateEngine() == cbneAtDraw) {
        for (int i = 0; i < steps; ++i) {
            wait();
            // At least one pixel a step, so small buttons move too: width 200 gives 4 and height
            // 30 gives 1, and five steps make ShX 20 and ShY 5.
            const int a = std::max(1, Round(Width() / 50.0));
            const int b = std::max(1, Round(Height() / 50.0));
            if (Release) {
                FPress.ShX -= a;
                FPress.ShY -= b;
            } else {
                FPress.ShX += a;
                FPress.ShY += b;
            }
            // The loop holds up the thread, so the fade is moved on by hand here.
            FadeAnimTick();
            Paint();
        }
        return;
    }

    TButtonPress& p = FPress;
    if (Release) {
        // The press values, reversed.
        p.w = -p.w;
        p.h = -p.h;
        p.fs = -p.fs;
    } else {
        // Width 160 gives 4, while height 30 and font size 10 truncate to 0 and are raised to 1
        // below.
        p.w = static_cast<int>(std::trunc(Width() / 40.0));
        p.h = static_cast<int>(std::trunc(Height() / 40.0));
        p.fs = static_cast<int>(std::trunc(FFont.Size() / 40.0));
        p.w = p.w == 0 ? 1 : p.w;
        p.h = p.h == 0 ? 1 : p.h;
        p.fs = p.fs == 0 ? 1 : p.fs;
    }
    for (int i = 0; i < steps; ++i) {
        wait();
        FFont.SetSize(FFont.Size() - p.fs);
        // Moving by half the size change keeps the centre in place: with w at 4, the left edge
        // moves 2 right and the width drops by 4. On release the negative values undo this.
        SetBounds(Left() + Round(p.w / 2.0), Top() + Round(p.h / 2.0), Width() - p.w,
                  Height() - p.h);
        Paint();
    }
}

} // namespace morvane
