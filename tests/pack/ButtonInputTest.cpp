// The custom button's input: state transitions and their events, keyboard
// clicks, the form's modal result, the state fade and both press animations.
#include "ButtonFixtures.h"
#include "QtTestApplication.h"
#include "pack/Zorq.ApplicationState.h"
#include "pack/Zorq.Utilities.h"
#include "pack/Zorq.Visual.Button.h"
#include "platform/base/Errors.h"
#include "platform/controls/Panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

using test::ButtonHost;
using test::PixelAt;

// Short names keep the logged sequences readable. A value outside the enumeration gives "?", which
// matches no expected entry.
std::string StateName(CButtonState s) {
    switch (s) {
    case mbsLeave:
        return "leave";
    case mbsEnter:
        return "enter";
    case mbsDown:
        return "down";
    }
    return "?";
}

// Gives each test a shown, active form with two buttons. The state changes and clicks of the first
// go into one log, so a test can compare their order as well as their number. The second has no
// handlers and mainly serves to take the focus away.
class ButtonInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        button = host.AddButton(10, 10, 110, 40);
        other = host.AddButton(150, 10, 110, 40);
        // Connected before the form is shown, so an event raised by showing or activating the form
        // would appear in the log and break the tests that expect it to be empty.
        button->SetOnStateChange([this](CButton* sender, CButtonState state) {
            EXPECT_EQ(sender, button);
            log.push_back("state:" + StateName(state));
        });
        button->SetOnClick([this](QObject*) { log.push_back("click"); });
        Show();
    }

    // Focus and the fade need a form that is visible and active, so this waits for both. An ASSERT
    // leaves only the function it stands in, but a fatal failure during SetUp also keeps
    // GoogleTest from running the test body.
    void Show() {
        host.Form()->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.Form()));
        host.Form()->activateWindow();
        QApplication::setActiveWindow(host.Form());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.Form()));
    }

    // Sent straight to the widget, so hovering does not depend on where the real mouse pointer is.
    void SendEnter(QWidget* w) {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(w, &e);
    }
    void SendLeave(QWidget* w) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }

    // Lets the fade timer run out.
    void FinishFade(CButton* b) {
        // qWait runs the event loop, without which the timer would never tick. The limit of 3
        // seconds turns a timer that does not stop into a failure instead of a hang.
        QElapsedTimer clock;
        clock.start();
        while (b->FadeTimer()->Running() && clock.elapsed() < 3000) {
            QTest::qWait(2);
        }
        ASSERT_FALSE(b->FadeTimer()->Running());
    }

    ButtonHost host;
    CButton* button = nullptr;
    CButton* other = nullptr;
    std::vector<std::string> log;
};

TEST_F(ButtonInputTest, HoverAndLeaveRaiseStateChanges) {
    SendEnter(button);
    EXPECT_EQ(button->State(), mbsEnter);
    SendLeave(button);
    EXPECT_EQ(button->State(), mbsLeave);
    // PreviousState is the state before the last change, so after enter and leave it is mbsEnter.
    EXPECT_EQ(button->PreviousState(), mbsEnter);
    EXPECT_EQ(log, (std::vector<std::string>{"state:enter", "state:leave"}));
}

TEST_F(ButtonInputTest, LeftClickPressesClicksAndReturnsToHover) {
    SendEnter(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Taking the focus on the press passes through mbsEnter without an event.
    EXPECT_EQ(log, (std::vector<std::string>{"state:enter", "state:down", "click", "state:enter"}));
    EXPECT_EQ(button->State(), mbsEnter);
    EXPECT_TRUE(button->hasFocus());
}

// The right button goes through the same two state changes as the left one but leaves out the
// click. The state ends at mbsEnter although no hover was sent before.
TEST_F(ButtonInputTest, RightPressGoesDownWithoutAClick) {
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"state:down", "state:enter"}));
}

TEST_F(ButtonInputTest, FocusChangesStateWithoutEvents) {
    button->SetFocus();
    EXPECT_EQ(button->State(), mbsEnter);
    other->SetFocus();
    EXPECT_EQ(button->State(), mbsLeave);
    EXPECT_TRUE(log.empty());
}

// The key goes through mbsDown with an event, but the way back to mbsEnter raises none. A mouse
// click differs here: it logs a final "state:enter".
TEST_F(ButtonInputTest, EnterOnTheFocusedButtonPressesOnceAndClicks) {
    button->SetFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(log, (std::vector<std::string>{"state:down", "click"}));
    EXPECT_EQ(button->State(), mbsEnter);
    EXPECT_EQ(button->PreviousState(), mbsDown);
}

// Differs from Qt's own push buttons, which do click on Space.
TEST_F(ButtonInputTest, SpaceDoesNothing) {
    button->SetFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(log.empty());
}

// One key press on a form whose button has the given Default and Cancel flags, and whether the
// button should click.
struct DialogKeyCase {
    const char* Name;
    bool Default;
    bool Cancel;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    bool Clicks;
};

class ButtonDialogKeyTest : public ButtonInputTest,
                            public ::testing::WithParamInterface<DialogKeyCase> {};

TEST_P(ButtonDialogKeyTest, ClicksOnlyForItsKeyWithoutModifiers) {
    const DialogKeyCase& c = GetParam();
    button->SetDefault(c.Default);
    button->SetCancel(c.Cancel);
    // The key is sent to the other button, so a click can only come from the form-wide handling of
    // Default and Cancel, not from the tested button's own reaction to Enter.
    other->SetFocus();
    QTest::keyClick(other, c.Key, c.Modifiers);
    const std::vector<std::string> clicked{"click"};
    EXPECT_EQ(log, c.Clicks ? clicked : std::vector<std::string>{});
    // No visual press: the state never changes.
    EXPECT_EQ(button->State(), mbsLeave);
}

// Each flag is tried with its own key, with that key plus a modifier and with the other flag's
// key. The last case shows that without a flag Enter on another button does not reach this one.
INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonDialogKeyTest,
    ::testing::Values(
        DialogKeyCase{"DefaultEnter", true, false, Qt::Key_Return, {}, true},
        DialogKeyCase{"DefaultShiftEnter", true, false, Qt::Key_Return, Qt::ShiftModifier, false},
        DialogKeyCase{"DefaultCtrlEnter", true, false, Qt::Key_Return, Qt::ControlModifier, false},
        DialogKeyCase{"DefaultEscape", true, false, Qt::Key_Escape, {}, false},
        DialogKeyCase{"CancelEscape", false, true, Qt::Key_Escape, {}, true},
        DialogKeyCase{"CancelAltEscape", false, true, Qt::Key_Escape, Qt::AltModifier, false},
        DialogKeyCase{"CancelEnter", false, true, Qt::Key_Return, {}, false},
        DialogKeyCase{"NeitherEnter", false, false, Qt::Key_Return, {}, false}),
    [](const ::testing::TestParamInfo<DialogKeyCase>& info) { return info.param.Name; });

TEST_F(ButtonInputTest, DisabledDefaultButtonDoesNotClick) {
    button->SetDefault(true);
    button->SetEnabled(false);
    other->SetFocus();
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonInputTest, ClickSetsTheFormsModalResultAfterOnClick) {
    // Starts from a value other than mrNone, so the check below can tell an overwritten result
    // from an untouched one.
    host.Form()->SetModalResult(mrCancel);
    // The handler sets a result of its own, and the button's result still wins because it is
    // assigned after OnClick. A handler cannot choose the modal result this way.
    button->SetOnClick([this](QObject*) { host.Form()->SetModalResult(mrCancel); });
    button->Click();
    EXPECT_EQ(host.Form()->ModalResult(), mrNone); // overwritten, also by 0
    button->SetModalResult(mrOk);
    button->Click();
    EXPECT_EQ(host.Form()->ModalResult(), mrOk);
}

TEST_F(ButtonInputTest, ReleaseAfterTheButtonLeftItsFormDoesNothing) {
    // Replaces the fixture's logging handler, so no "click" is expected here; state changes are
    // still logged.
    button->SetOnClick([this](QObject*) { button->SetParent(nullptr); });
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Drops the entries of the press, so that what follows concerns the release alone.
    log.clear();
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Losing the form took the focus (mbsLeave, no event); the release adds nothing.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->State(), mbsLeave);
    button->SetParent(host.Form());
}

TEST_F(ButtonInputTest, PressWithoutFocusRaisesAndLeavesTheState) {
    // A hidden parent cannot give the focus.
    auto* hidden = new TPanel(host.Form());
    hidden->SetParent(host.Form());
    auto* inner = new CButton(host.Form());
    inner->SetParent(hidden);
    hidden->SetVisible(false);
    int events = 0;
    inner->SetOnStateChange([&](CButton*, CButtonState) { ++events; });
    // The error comes before any change: the state is still mbsLeave and no event was raised.
    EXPECT_THROW(inner->SetFocus(), EInvalidOperation);
    EXPECT_EQ(inner->State(), mbsLeave);
    EXPECT_EQ(events, 0);
}

// The fade: a state change paints once at weight 0, then FASpeed ticks paint
// with weights (255 div FASpeed) x step; one more tick stops the timer.
struct FadeCase {
    int Speed;
    int Paints;
    // The division drops the remainder, so the last weight can stay below 255: speed 10 gives 25 x
    // 10 = 250, speed 3 gives 85 x 3 = 255. Speeds of 0 and below act like 1, with a single step
    // of weight 255.
    int FinalWeight;
};

class ButtonFadeTest : public ButtonInputTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ButtonFadeTest, PaintsEachStepAndEndsAtItsWeight) {
    const FadeCase& c = GetParam();
    // With an accent in use the button would not show the colours set below.
    button->SetUseAccentColor(CAccentColor::None);
    button->Colors()->SetLeave(0x000000);
    button->Colors()->SetEnter(0xFFFFFF);
    button->Animations()->SetFASpeed(c.Speed);
    // Together with the wait, this makes sure that no earlier fade is still running and adding
    // paints to the count taken next.
    button->SetState(mbsLeave);
    FinishFade(button);
    const int before = button->PaintCount();
    button->SetState(mbsEnter);
    // This paint happens inside SetState itself, before the event loop runs, so the count is exact
    // at this point.
    EXPECT_EQ(button->PaintCount() - before, 1);
    EXPECT_EQ(PixelAt(button->Frame(), 4, 20), 0x000000); // weight 0: the old colour
    EXPECT_TRUE(button->FadeTimer()->Running());
    FinishFade(button);
    EXPECT_EQ(button->PaintCount() - before, 1 + c.Paints);
    // The tick that stops the timer neither paints nor advances the step: at speed 10 there are 1
    // + 10 paints and the step stays at 10.
    EXPECT_EQ(button->FadeStep(), c.Paints);
    // Black and white make the blend show the weight directly. At speed 10 the finished fade is
    // still a blend of weight 250, not pure white.
    EXPECT_EQ(PixelAt(button->Frame(), 4, 20),
              ColorBlend(0x000000, 0xFFFFFF, static_cast<std::uint8_t>(c.FinalWeight)));
}

INSTANTIATE_TEST_SUITE_P(Speeds, ButtonFadeTest,
                         ::testing::Values(FadeCase{10, 10, 250}, FadeCase{1, 1, 255},
                                           FadeCase{3, 3, 255}, FadeCase{0, 1, 255},
                                           FadeCase{-4, 1, 255}));

TEST_F(ButtonInputTest, WithoutFadeTheNewColourShowsAtOnce) {
    button->SetUseAccentColor(CAccentColor::None);
    button->Colors()->SetEnter(0x00FF00);
    // Setting up the fixture may have left a fade running, which would go on after the option is
    // switched off.
    FinishFade(button);
    button->Animations()->SetFadeAnimation(false);
    button->SetState(mbsEnter);
    EXPECT_FALSE(button->FadeTimer()->Running());
    // The exact new colour, unlike the end of a fade at speed 10, which stops at weight 250.
    EXPECT_EQ(PixelAt(button->Frame(), 4, 20), 0x00FF00);
}

TEST_F(ButtonInputTest, HiddenFormChangesStateWithoutFadeAndKeepsTheStep) {
    host.Form()->Hide();
    FinishFade(button);
    // A step in the middle of a fade: a restart would set it to 0 and a jump to the end to 10, so
    // a remaining 4 shows that it was not touched.
    button->SetFadeStep(4);
    button->SetState(mbsEnter);
    EXPECT_FALSE(button->FadeTimer()->Running());
    EXPECT_EQ(button->FadeStep(), 4);
    EXPECT_EQ(button->State(), mbsEnter);
}

TEST_F(ButtonInputTest, InactiveApplicationChangesStateWithoutFade) {
    button->SetState(mbsLeave);
    // The fade has to run out first, because the state change below draws with the step that is
    // left over; a fade cut short would give a different colour.
    FinishFade(button);
    button->SetUseAccentColor(CAccentColor::None);
    button->Colors()->SetLeave(0x000000);
    button->Colors()->SetEnter(0xFFFFFF);
    SetApplicationActiveQuery([] { return false; });
    SendEnter(button);
    // The replaced query is not part of the fixture, so it is put back straight after the event
    // and before the checks.
    SetApplicationActiveQuery(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"state:enter"});
    EXPECT_FALSE(button->FadeTimer()->Running());
    // The step stays where the last fade ended: the new state at full weight.
    EXPECT_EQ(button->FadeStep(), 10);
    EXPECT_EQ(PixelAt(button->Frame(), 4, 20), ColorBlend(0x000000, 0xFFFFFF, 250));
}

// Press animations: the per-step values, observed at each step's wait.
struct StepValues {
    // Four numbers whose meaning each test chooses: horizontal and vertical shrink with two zeros
    // for the at-draw engine; width, height, font size and left edge for the component engine.
    int a, b, c, d;
    bool operator==(const StepValues&) const = default;
};

// Lets GoogleTest print the steps as numbers when two sequences differ.
std::ostream& operator<<(std::ostream& os, const StepValues& v) {
    return os << "{" << v.a << "," << v.b << "," << v.c << "," << v.d << "}";
}

TEST_F(ButtonInputTest, AtDrawEngineShrinksTheImageStepByStep) {
    button->Animations()->SetPressAnimation(true);
    button->Animations()->SetPAAnimateEngine(cbneAtDraw);
    std::vector<StepValues> seen;
    std::vector<int> delays;
    // Stands in for the real wait and is called before each step's change. The first value seen is
    // therefore the unshrunk {0, 0}, and the full {12, 6} shows up only as the first value of the
    // way back.
    button->PressStepWait = [&](int ms) {
        delays.push_back(ms);
        seen.push_back({button->ShrinkX(), button->ShrinkY(), 0, 0});
    };
    const int before = button->PaintCount();
    button->AnimatePress(false);
    // Six steps of 2 across and 1 down give 12 and 6.
    EXPECT_EQ(button->ShrinkX(), 12);
    // Only a lower bound, since fade ticks that fall due during the steps add paints of their own.
    EXPECT_EQ(button->ShrinkY(), 6);
    // Each step: a fade tick (when one is due) and a paint.
    EXPECT_GE(button->PaintCount() - before, 6);
    button->AnimatePress(true);
    EXPECT_EQ(button->ShrinkX(), 0);
    EXPECT_EQ(button->ShrinkY(), 0);
    const std::vector<StepValues> expected{
        {0, 0, 0, 0},  {2, 1, 0, 0},  {4, 2, 0, 0}, {6, 3, 0, 0}, {8, 4, 0, 0}, {10, 5, 0, 0},
        {12, 6, 0, 0}, {10, 5, 0, 0}, {8, 4, 0, 0}, {6, 3, 0, 0}, {4, 2, 0, 0}, {2, 1, 0, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(delays, std::vector<int>(12, 2));
}

TEST_F(ButtonInputTest, AtDrawShrinkDrawsTheImageSmaller) {
    button->SetUseAccentColor(CAccentColor::None);
    for (CButtonColors* c : {button->Colors()}) {
        // The same green for all three states, so neither the state nor a fade can change the
        // pixels checked below.
        c->SetLeave(0x00FF00);
        c->SetEnter(0x00FF00);
        c->SetDown(0x00FF00);
    }
    button->Animations()->SetPressAnimation(true);
    // An empty wait lets the steps run through without delay.
    button->PressStepWait = [](int) {};
    // Shrinks by 12 and 6, half on each side. Column 3 then lies left of the image, which starts
    // at 6, and row 1 lies above it, as it starts at 3.
    button->AnimatePress(false);
    // Dest = (6, 3, 110 - 6, 40 - 3): the output around it is the form colour.
    EXPECT_EQ(PixelAt(button->Frame(), 3, 20), ColorToRGB(0xEBEBEB));
    EXPECT_EQ(PixelAt(button->Frame(), 55, 1), ColorToRGB(0xEBEBEB));
    EXPECT_EQ(PixelAt(button->Frame(), 10, 20), 0x00FF00);
    button->AnimatePress(true);
    EXPECT_EQ(PixelAt(button->Frame(), 4, 20), 0x00FF00);
}

TEST_F(ButtonInputTest, ComponentEngineShrinksTheControlAndItsFont) {
    button->Animations()->SetPressAnimation(true);
    button->Animations()->SetPAAnimateEngine(cbneComponent);
    std::vector<StepValues> seen;
    // Called before each step's change here too, so the list starts with the full size, and the
    // smallest size appears once, at the start of the way back.
    button->PressStepWait = [&](int) {
        seen.push_back({button->Width(), button->Height(), button->Font().Size(), button->Left()});
    };
    const int top = button->Top();
    // Each step takes 2 from the width, 1 from the height and 1 from the font size, and moves the
    // left edge by 1. After six steps the button is still centred across, from 16 to 114 instead
    // of 10 to 120. The top stays, so the whole loss of height is at the bottom edge, which moves
    // from 50 to 44.
    button->AnimatePress(false);
    EXPECT_EQ(button->Width(), 98);
    EXPECT_EQ(button->Height(), 34);
    EXPECT_EQ(button->Font().Size(), 6);
    EXPECT_EQ(button->Left(), 16);
    EXPECT_EQ(button->Top(), top); // Round(0.5) is 0
    // The way back has to restore each value exactly. An error of one pixel or one point would add
    // up with every press.
    button->AnimatePress(true);
    EXPECT_EQ(button->Width(), 110);
    EXPECT_EQ(button->Height(), 40);
    EXPECT_EQ(button->Font().Size(), 12);
    EXPECT_EQ(button->Left(), 10);
    EXPECT_EQ(button->Top(), top);
    const std::vector<StepValues> expected{{110, 40, 12, 10}, {108, 39, 11, 11}, {106, 38, 10, 12},
                                           {104, 37, 9, 13},  {102, 36, 8, 14},  {100, 35, 7, 15},
                                           {98, 34, 6, 16},   {100, 35, 7, 15},  {102, 36, 8, 14},
                                           {104, 37, 9, 13},  {106, 38, 10, 12}, {108, 39, 11, 11}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ButtonInputTest, PressAnimationOffOrWithoutStepsDoesNothing) {
    int waits = 0;
    button->PressStepWait = [&](int) { ++waits; };
    // Called before the option is switched on, which also shows that the press animation is off by
    // default.
    button->AnimatePress(false);
    button->Animations()->SetPressAnimation(true);
    button->Animations()->SetPAShrinkAmount(0);
    button->AnimatePress(false);
    // A negative amount counts as no steps; the button must not grow instead.
    button->Animations()->SetPAShrinkAmount(-3);
    button->AnimatePress(false);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(button->ShrinkX(), 0);
    EXPECT_EQ(button->Width(), 110);
}

TEST_F(ButtonInputTest, MousePressRunsThePressAnimation) {
    button->Animations()->SetPressAnimation(true);
    int waits = 0;
    button->PressStepWait = [&](int) { ++waits; };
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // The whole shrink runs inside the press event, so its six steps are done when mousePress
    // returns. The release plays six more and brings the count to 12.
    EXPECT_EQ(waits, 6);
    EXPECT_EQ(button->ShrinkX(), 12);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(waits, 12);
    EXPECT_EQ(button->ShrinkX(), 0);
}

TEST(ButtonLifetimeTest, DestroyingStopsTheFadeTimer) {
    ButtonHost host;
    CButton* b = host.AddButton();
    // Starts the timer directly, so a tick is pending when the button is deleted, whatever the
    // button's state is.
    b->FadeTimer()->SetEnabled(true);
    delete b;
    // The event loop has to run once more, because a leftover tick would be delivered only here.
    // Getting past this line is the test's result.
    QTest::qWait(5); // no tick reaches the freed button
    SUCCEED();
}

} // namespace
} // namespace morvane
