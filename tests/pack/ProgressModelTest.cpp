// The progress bar's model: defaults, published order, value semantics and
// the value animation, range writers, presets and the option-group writers.
#include "ProgressFixtures.h"
#include "QtTestApplication.h"
#include "pack/PackClasses.h"
#include "pack/Zorq.ApplicationState.h"
#include "pack/Zorq.Visual.Progress.h"
#include "platform/base/Properties.h"
#include "platform/controls/Forms.h"
#include "platform/streaming/FormReader.h"
#include "platform/streaming/FormWriter.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace morvane {
namespace {

using test::LoggedBar;
using Changes = std::vector<std::pair<int, int>>;

// Asks GetAccentColor at each call instead of holding a constant, so the tests compare the bar's
// foreground with whatever accent colour the running system yields.
TColor AdjustedAccent() {
    return GetAccentColor(CAccentColor::AccentAdjust);
}

// Names of the properties `object`'s own class adds to its bases, in order.
QStringList OwnPropertyNames(const QObject* object, const QMetaObject* base) {
    // Walks the object's full property list and drops what `base` already knows, so the remaining
    // names keep the order GetPropList gives them.
    QStringList names;
    for (const TPropInfo& prop : GetPropList(object)) {
        // indexOfProperty also searches the ancestors of `base` and gives -1 for an unknown name.
        // A property that the class declares again under an inherited name is therefore left out
        // of the result.
        if (base->indexOfProperty(prop.Name.toLatin1().constData()) < 0)
            names << prop.Name;
    }
    return names;
}

// Reads a freshly constructed bar without a parent, before any writer or event loop has run. The
// form writer test below leaves out values equal to their defaults, so a default changed here also
// changes what a stored form description means.
TEST(ProgressModelTest, NewBarHasTheDocumentedDefaults) {
    CProgress bar;
    EXPECT_EQ(bar.Width(), 200);
    EXPECT_EQ(bar.Height(), 20);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Version(), QStringLiteral("1.4"));
    EXPECT_FALSE(bar.Author().isEmpty());
    EXPECT_TRUE(bar.TrueTransparency());
    EXPECT_EQ(bar.AccentColor(), CAccentColor::AccentAdjust);
    EXPECT_EQ(bar.Presets(), cprNone);
    EXPECT_FALSE(bar.EnableAnimateInIDE());
    EXPECT_TRUE(bar.InterceptMouse());
    // The accent is applied by the constructor already.
    EXPECT_EQ(bar.Colors()->Foreground(), AdjustedAccent());
    EXPECT_EQ(bar.Colors()->Background(), clWhite);
    EXPECT_TRUE(bar.Colors()->FormSyncedColor());

    const CProgressText& text = *bar.TextOverlay();
    EXPECT_EQ(text.CaptionText(), QStringLiteral("Loading"));
    EXPECT_FALSE(text.Enabled());
    EXPECT_TRUE(text.IncludePercent());
    EXPECT_FALSE(text.FitToText());
    EXPECT_EQ(text.FontColor(), clBlack);
    EXPECT_EQ(text.FontSize(), 8);
    EXPECT_EQ(text.TextWidthLimit(), -2);
    EXPECT_EQ(text.FontName(), QStringLiteral("Tahoma"));

    EXPECT_EQ(bar.ProgressbarOptions()->BorderRadius(), 16);
    EXPECT_EQ(bar.ProgressbarOptions()->BorderColor(), clWhite);

    EXPECT_TRUE(bar.Animations()->Animations());
    EXPECT_EQ(bar.Animations()->Interval(), 1);
    EXPECT_EQ(bar.Animations()->Step(), 1);
    // The target of the value animation starts equal to Position, so a new bar has nothing to
    // animate towards.
    EXPECT_EQ(bar.AnimateTo(), 0);

    const CProgressAnimate& band = *bar.AnimateProgress();
    EXPECT_TRUE(band.Enable());
    EXPECT_EQ(band.FadeSizing(), 100);
    EXPECT_EQ(band.TimerAnimateSpeed(), 1);
    EXPECT_FALSE(band.CustomRezolution());
    EXPECT_EQ(band.CustomRezX(), 0);
    EXPECT_EQ(band.CustomRezY(), 0);
    EXPECT_EQ(band.AnimateIncSpeed(), 2);
    EXPECT_EQ(band.AnimationSelector(), atyFade);
    EXPECT_EQ(bar.BandPosition(), 0);

    // The value animation waits; the band's repaint tick runs from the start.
    EXPECT_FALSE(bar.AnimationTimer()->Enabled());
    EXPECT_EQ(bar.AnimationTimer()->Interval(), 1);
    // This follows from AnimateProgress.Enable being True by default: the two repaint on different
    // timers, and only the band's one is running here.
    EXPECT_TRUE(bar.DrawAnimTimer()->Enabled());
    EXPECT_EQ(bar.DrawAnimTimer()->Interval(), 1);
    // Each group belongs to the bar.
    EXPECT_EQ(bar.TextOverlay()->Owner(), &bar);
    // The owner is the bar itself, which lets a group's writer reach the bar it has to repaint.
    EXPECT_EQ(bar.AnimateProgress()->Owner(), &bar);
}

// Compares whole ordered lists, so adding, removing or moving a published property fails here.
// Position stands before Max and Min, which matters to loading: a stored position may be met while
// the range still has its default limits.
TEST(ProgressModelTest, PropertiesArePublishedInLoadingOrder) {
    CProgress bar;
    EXPECT_EQ(OwnPropertyNames(&bar, &TCustomTransparentControl::staticMetaObject),
              (QStringList{"TrueTransparency", "AccentColor", "Presets", "TextOverlay",
                           "EnableAnimateInIDE", "ProgressbarOptions", "Colors", "AnimateProgress",
                           "Animations", "Position", "Max", "Min", "Author", "Site", "Version",
                           "OnChange"}));
    // The option groups share the base TMPersistent, so one meta-object serves to filter the names
    // of the five groups below.
    const QMetaObject* group = &TMPersistent::staticMetaObject;
    EXPECT_EQ(OwnPropertyNames(bar.TextOverlay(), group),
              (QStringList{"CaptionText", "FontColor", "FontSize", "TextWidthLimit", "FontName",
                           "Enabled", "FitToText", "IncludePercent"}));
    EXPECT_EQ(OwnPropertyNames(bar.AnimateProgress(), group),
              (QStringList{"Enable", "FadeSizing", "TimerAnimateSpeed", "CustomRezolution",
                           "CustomRezX", "CustomRezY", "AnimateIncSpeed", "AnimationSelector"}));
    EXPECT_EQ(OwnPropertyNames(bar.Animations(), group),
              (QStringList{"Animations", "Interval", "Step"}));
    EXPECT_EQ(OwnPropertyNames(bar.Colors(), group),
              (QStringList{"Foreground", "Background", "FormSyncedColor"}));
    EXPECT_EQ(OwnPropertyNames(bar.ProgressbarOptions(), group),
              (QStringList{"BorderRadius", "BorderColor"}));
}

// --- the value animation ----------------------------------------------------

TEST(ProgressValueTest, AnimationReportsEveryStepThenTheTargetOnce) {
    // Follows one animated assignment from start to stop. SetPosition stores the target, sets the
    // direction, starts the timer and paints once, while Position changes only in the ticks that
    // RunAnimation drives by hand.
    LoggedBar bar;
    const int paints = bar->PaintCount();
    bar->SetPosition(50);
    // Nothing moves yet: the timer does the work.
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(bar.changes.empty());
    EXPECT_TRUE(bar->AnimationTimer()->Enabled());
    // Tag holds the direction of travel: 1 while counting up, 0 while counting down.
    EXPECT_EQ(bar->AnimationTimer()->Tag(), 1);
    EXPECT_EQ(bar->AnimateTo(), 50);
    EXPECT_EQ(bar->PaintCount(), paints + 1);

    std::vector<int> expected;
    for (int p = 1; p <= 50; ++p)
        expected.push_back(p);
    // The target appears twice: once as the last step of the walk and once as the closing report.
    // A run from 0 to 50 thus makes 51 reports, and a handler on OnChange has to cope with the
    // repeated value.
    expected.push_back(50);
    EXPECT_EQ(bar.RunAnimation(), expected);
    EXPECT_FALSE(bar->AnimationTimer()->Enabled());
    EXPECT_EQ(bar->Position(), 50);
    // RunAnimation empties the log before it ticks, so these entries come from the run alone. The
    // second number is Max, which stays at 100 while the position moves.
    for (const auto& change : bar.changes)
        EXPECT_EQ(change.second, 100);
}

// Each step is added and reported without being cut to the target. From 0 to 10 by 3 the bar
// reports 3, 6, 9, 12 and then settles on 10. Intermediate reports can even leave the range: 10 to
// 0 by 3 passes -2, and 90 to 100 by 20 passes 110.
TEST(ProgressValueTest, AnimationStepsOvershootThenSettleOnTheTarget) {
    struct Case {
        int from;
        int to;
        int step;
        std::vector<int> reported;
    };
    const Case cases[] = {
        {0, 10, 3, {3, 6, 9, 12, 10}},
        {0, 3, 1, {1, 2, 3, 3}},
        {10, 0, 3, {7, 4, 1, -2, 0}},
        {90, 100, 20, {110, 100}},
    };
    for (const Case& c : cases) {
        LoggedBar bar;
        // The jump puts the bar at its starting value without animating. The report it makes does
        // not disturb the result, because RunAnimation clears the log first.
        bar->SetValue(c.from, true);
        bar->Animations()->SetStep(c.step);
        bar->SetPosition(c.to);
        // The direction is fixed when the target is assigned, by comparing the target with the
        // current position.
        EXPECT_EQ(bar->AnimationTimer()->Tag(), c.to < c.from ? 0 : 1);
        EXPECT_EQ(bar.RunAnimation(), c.reported) << c.from << " -> " << c.to << " step " << c.step;
    }
}

// With a step of 0 or less the animation could never reach its target: the
// first tick takes the target, reports it once and stops the timer.
TEST(ProgressValueTest, AnimationWithoutAUsableStepGoesStraightToTheTarget) {
    struct Case {
        int from;
        int to;
        int step;
    };
    // The rows pair zero and negative steps with both directions. In the last one the step is so
    // large that adding it to 5 twice would overflow an int, so the result has to come from taking
    // the target and not from repeated adding.
    const Case cases[] = {{0, 50, 0}, {0, 50, -3}, {80, 20, 0}, {80, 20, -1}, {5, 6, -2147483647}};
    for (const Case& c : cases) {
        LoggedBar bar;
        bar->SetValue(c.from, true);
        bar->Animations()->SetStep(c.step);
        bar->SetPosition(c.to);
        // One entry means neither an intermediate value nor a repeated target, unlike a run with a
        // positive step, which reports the target twice.
        EXPECT_EQ(bar.RunAnimation(), (std::vector<int>{c.to}))
            << c.from << " -> " << c.to << " step " << c.step;
        EXPECT_FALSE(bar->AnimationTimer()->Enabled());
        EXPECT_EQ(bar->Position(), c.to);
    }
    // A step that becomes unusable while the animation runs ends it too.
    LoggedBar bar;
    // One tick with the default step brings the bar to 1. After the step drops to 0, the next tick
    // goes from 1 straight to 10, which shows that the step is looked at in each tick and not just
    // when the animation starts.
    bar->SetPosition(10);
    bar->AnimationTimerTick(bar->AnimationTimer());
    bar->Animations()->SetStep(0);
    EXPECT_EQ(bar.RunAnimation(), (std::vector<int>{10}));
    EXPECT_FALSE(bar->AnimationTimer()->Enabled());
}

// The interval is read after SetPosition, so this fixes what the started timer runs with, not the
// moment at which the setting is handed over.
TEST(ProgressValueTest, AnimationUsesTheConfiguredInterval) {
    LoggedBar bar;
    bar->Animations()->SetInterval(25);
    bar->SetPosition(5);
    EXPECT_EQ(bar->AnimationTimer()->Interval(), 25);
}

// After ten ticks with the default step the bar stands at 10 on its way to 50. The new target 5
// lies behind it, so Tag turns from 1 to 0 and the bar walks back from 10, not from its old start.
TEST(ProgressValueTest, NewTargetWhileMovingReplacesTargetAndDirection) {
    LoggedBar bar;
    bar->SetPosition(50);
    // The tick handler is called directly and takes a null sender, so the test needs no event
    // loop.
    for (int i = 0; i < 10; ++i)
        bar->AnimationTimerTick(nullptr);
    ASSERT_EQ(bar->Position(), 10);
    bar->SetPosition(5);
    EXPECT_EQ(bar->AnimationTimer()->Tag(), 0);
    EXPECT_EQ(bar.RunAnimation(), (std::vector<int>{9, 8, 7, 6, 5, 5}));
}

// SetPosition compares the new value with the current Position, not with the target. At 10 on the
// way to 20, assigning 10 returns before the target is touched, so the bar walks on to 20.
// Assigning the present value is therefore no way to halt the animation.
TEST(ProgressValueTest, AssigningThePositionBeingPassedKeepsTheOldTarget) {
    LoggedBar bar;
    bar->SetPosition(20);
    for (int i = 0; i < 10; ++i)
        bar->AnimationTimerTick(nullptr);
    const int paints = bar->PaintCount();
    bar->SetPosition(10);
    EXPECT_EQ(bar->AnimateTo(), 20);
    EXPECT_EQ(bar->PaintCount(), paints);
    EXPECT_EQ(bar.RunAnimation().back(), 20);
}

// With the animation off, the value is stored, reported once and painted once inside the call. The
// timer is not involved, and the target is not reported a second time as it is at the end of an
// animated run.
TEST(ProgressValueTest, WithoutAnimationTheValueIsTakenAtOnce) {
    LoggedBar bar;
    bar->Animations()->SetAnimations(false);
    const int paints = bar->PaintCount();
    bar->SetPosition(42);
    EXPECT_EQ(bar->Position(), 42);
    EXPECT_EQ(bar.changes, (Changes{{42, 100}}));
    EXPECT_EQ(bar->PaintCount(), paints + 1);
    EXPECT_FALSE(bar->AnimationTimer()->Enabled());
}

// Equal values are filtered out before either path begins, so a repeated assignment costs no
// report, no paint and no timer start, with or without animation.
TEST(ProgressValueTest, AssigningTheCurrentPositionDoesNothing) {
    for (bool animated : {true, false}) {
        LoggedBar bar;
        bar->Animations()->SetAnimations(animated);
        // The jump gives the bar a value other than its default 0. Its own report is cleared in
        // the next line, and the paint count is taken after it.
        bar->SetValue(30, true);
        bar.changes.clear();
        const int paints = bar->PaintCount();
        bar->SetPosition(30);
        EXPECT_TRUE(bar.changes.empty());
        EXPECT_EQ(bar->PaintCount(), paints);
        EXPECT_FALSE(bar->AnimationTimer()->Enabled());
    }
}

// SetPosition drops a value outside Min..Max whole instead of clamping it: 150 in a range of 0 to
// 100 leaves the bar at 0, not at 100. SetValue with a jump skips that check, so Position may
// stand above Max afterwards.
TEST(ProgressValueTest, OutOfRangeValuesAreIgnoredButSetValueJumpsAnywhere) {
    for (bool animated : {true, false}) {
        LoggedBar bar;
        bar->Animations()->SetAnimations(animated);
        const int paints = bar->PaintCount();
        bar->SetPosition(150);
        bar->SetPosition(-1);
        EXPECT_EQ(bar->Position(), 0);
        EXPECT_TRUE(bar.changes.empty());
        EXPECT_EQ(bar->PaintCount(), paints);
        EXPECT_FALSE(bar->AnimationTimer()->Enabled());

        bar->SetValue(150, true);
        EXPECT_EQ(bar->Position(), 150);
        // The jump reports and paints once even when the animation is on, so it takes the direct
        // path in both rounds of the loop.
        EXPECT_EQ(bar.changes, (Changes{{150, 100}}));
        EXPECT_EQ(bar->PaintCount(), paints + 1);
    }
}

// With the second argument false, SetValue keeps the rules of SetPosition: 150 is dropped by the
// range check, and 60 becomes the target of an animation while Position stays at 0.
TEST(ProgressValueTest, SetValueWithoutJumpIsSetPosition) {
    LoggedBar bar;
    bar->SetValue(150, false);
    EXPECT_EQ(bar->Position(), 0);
    bar->SetValue(60, false);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_TRUE(bar->AnimationTimer()->Enabled());
    EXPECT_EQ(bar->AnimateTo(), 60);
}

// A jump changes Position but leaves the target and the timer alone. From 40 the running animation
// carries on to its old target 50, so a jump during an animation does not hold its value.
TEST(ProgressValueTest, JumpDoesNotStopARunningAnimation) {
    LoggedBar bar;
    bar->SetPosition(50);
    bar->SetValue(40, true);
    EXPECT_TRUE(bar->AnimationTimer()->Enabled());
    EXPECT_EQ(bar.RunAnimation(), (std::vector<int>{41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 50}));
}

// Unlike SetPosition, which ignores values outside the range, the range writers pull the position
// to the new limit. They do so without calling OnChange, so a listener does not learn that
// Position went from 70 to 40.
TEST(ProgressValueTest, RangeWritersClampWithoutEvents) {
    LoggedBar bar;
    bar->Animations()->SetAnimations(false);
    bar->SetPosition(70);
    bar.changes.clear();
    int paints = bar->PaintCount();

    bar->SetMax(40);
    EXPECT_EQ(bar->Position(), 40);
    EXPECT_EQ(bar->PaintCount(), ++paints);
    // Min is raised above the present Max of 40. The position follows the limit written last and
    // goes to 60, even though that is above Max.
    bar->SetMin(60);
    EXPECT_EQ(bar->Position(), 60);
    EXPECT_EQ(bar->PaintCount(), ++paints);
    // Min above Max is accepted as it stands.
    EXPECT_EQ(bar->Min(), 60);
    EXPECT_EQ(bar->Max(), 40);
    EXPECT_TRUE(bar.changes.empty());

    // Inside the range nothing moves.
    bar->SetMin(0);
    bar->SetMax(100);
    // Each range writer checks only its own limit. Between the two calls the range was 0 to 40
    // with the position at 60; had SetMin also applied Max, the position would have dropped to 40
    // and stayed there.
    EXPECT_EQ(bar->Position(), 60);
    EXPECT_TRUE(bar.changes.empty());
}

// Between BeginLoading and Loaded a position is stored without the range check, since Max and Min
// may not have been read yet: 150 is kept while Max is still 100. Nothing is reported to OnChange
// meanwhile.
TEST(ProgressValueTest, LoadingTakesStoredPositionUnchecked) {
    LoggedBar bar;
    bar->BeginLoading();
    bar->SetPosition(150);
    EXPECT_EQ(bar->Position(), 150);
    bar->SetMax(200);
    EXPECT_EQ(bar->Position(), 150);
    bar->SetMin(0);
    EXPECT_EQ(bar->Position(), 150);
    EXPECT_TRUE(bar.changes.empty());
    bar->Loaded();

    // An in-range value with the animation on starts it and is taken too.
    LoggedBar animated;
    // Outside loading, an animated SetPosition(30) would leave Position at 0 until the first tick.
    // While loading, the value is stored at once and the timer is started as well.
    animated->BeginLoading();
    animated->SetPosition(30);
    EXPECT_EQ(animated->Position(), 30);
    EXPECT_TRUE(animated->AnimationTimer()->Enabled());
}

// --- accent colour ------------------------------------------------------------

TEST(ProgressAccentTest, AccentReplacesForegroundAtEveryPaintUntilNone) {
    // The accent colour is written into Colors.Foreground itself, so a foreground set by hand
    // lasts only until the next paint unless AccentColor is None.
    CProgress bar;
    bar.Colors()->SetForeground(clLime);
    bar.Paint();
    EXPECT_EQ(bar.Colors()->Foreground(), AdjustedAccent());

    // Switching to None does not bring back an earlier foreground. The last accent stays until a
    // new colour is assigned.
    bar.SetAccentColor(CAccentColor::None);
    EXPECT_EQ(bar.Colors()->Foreground(), AdjustedAccent());
    bar.Colors()->SetForeground(clLime);
    bar.Paint();
    EXPECT_EQ(bar.Colors()->Foreground(), clLime);

    const int paints = bar.PaintCount();
    bar.SetAccentColor(CAccentColor::AccentCustom);
    EXPECT_EQ(bar.Colors()->Foreground(), GetAccentColor(CAccentColor::AccentCustom));
    // Choosing an accent applies it and paints once within the call.
    EXPECT_EQ(bar.PaintCount(), paints + 1);

    bar.SetAccentColor(CAccentColor::None);
    bar.Colors()->SetForeground(clLime);
    // Invalidate applies the accent just as Paint does. The test tries it first with None, where
    // lime stays, and then with Accent, where lime is replaced.
    bar.Invalidate();
    EXPECT_EQ(bar.Colors()->Foreground(), clLime);
    bar.SetAccentColor(CAccentColor::Accent);
    bar.Colors()->SetForeground(clLime);
    bar.Invalidate();
    EXPECT_EQ(bar.Colors()->Foreground(), GetAccentColor(CAccentColor::Accent));
}

// Uses the foreground as a marker: lime turns into the accent colour only if something invalidates
// the bar.
TEST(ProgressAccentTest, TrueTransparencyInvalidatesOnlyWhenSwitchedOn) {
    CProgress bar;
    const int paints = bar.PaintCount();
    bar.SetAccentColor(CAccentColor::None);
    bar.Colors()->SetForeground(clLime);
    bar.SetTrueTransparency(false);
    EXPECT_FALSE(bar.TrueTransparency());
    EXPECT_EQ(bar.Colors()->Foreground(), clLime);
    bar.SetAccentColor(CAccentColor::AccentAdjust);
    bar.Colors()->SetForeground(clLime);
    bar.SetTrueTransparency(true);
    // Invalidate applied the accent; no synchronous paint came from here.
    EXPECT_EQ(bar.Colors()->Foreground(), AdjustedAccent());
    // The two counted paints belong to the two SetAccentColor calls above. SetTrueTransparency
    // adds none in either direction.
    EXPECT_EQ(bar.PaintCount(), paints + 2);
}

// --- presets ------------------------------------------------------------------

struct PresetRow {
    CProgressPreset preset;
    int incSpeed;
    bool animations;
    // When true, the preset leaves the foreground alone and the `foreground` column of the row is
    // not used.
    bool keepsForeground;
    // Colours are in $00BBGGRR order, so 255 is pure red and 54528, which is $00D500, is green 213
    // with no red or blue.
    TColor foreground;
    TColor background;
    int fadeSizing;
    CProgressAnimTypes selector;
    // The expected TimerAnimateSpeed of the group, which is not the interval the timer is really
    // running with after a preset.
    int timerSpeed;
    int borderRadius;
};

// Several rows differ in one or two columns: Modern is Blue with a dark background, Windows is
// Standard with a radius of 1, and Marble is Standard with a solid band that moves 5 at a time.
// Beacon stands apart, as it keeps the foreground, switches the value animation off and has its
// own fade size, timer speed and radius.
const PresetRow kPresets[] = {
    {cprStandard, 2, true, false, 54528, clWhite, 100, atyFade, 1, 16},
    {cprError, 2, true, false, 255, clWhite, 100, atyFade, 1, 16},
    {cprBlue, 2, true, false, 12472848, clWhite, 100, atyFade, 1, 16},
    {cprMarble, 5, true, false, 54528, clWhite, 100, atySolid, 1, 16},
    {cprModern, 2, true, false, 12472848, 4144959, 100, atyFade, 1, 16},
    {cprBeacon, 2, false, true, 0, clWhite, 200, atyFade, 10, 0},
    {cprWindows, 2, true, false, 54528, clWhite, 100, atyFade, 1, 1},
};

// A bar whose every preset-controlled value differs from all presets.
void Scramble(CProgress& bar) {
    // The accent has to go first. SetEnable below paints the bar, and a paint with an accent set
    // would replace the fuchsia foreground.
    bar.SetAccentColor(CAccentColor::None);
    bar.Colors()->SetForeground(clFuchsia);
    bar.Colors()->SetBackground(clAqua);
    bar.Animations()->SetAnimations(false);
    CProgressAnimate& band = *bar.AnimateProgress();
    band.SetAnimateIncSpeed(7);
    band.SetFadeSizing(33);
    band.SetAnimationSelector(atyNone);
    band.SetCustomRezolution(true);
    band.SetCustomRezX(50);
    band.SetCustomRezY(5);
    // These last band settings also reach the timer: it is stopped here and gets an interval of 77
    // in the next line. The preset test uses both as marks to see whether the timer was touched.
    band.SetEnable(false);
    band.SetTimerAnimateSpeed(77);
    bar.ProgressbarOptions()->SetBorderRadius(9);
}

// A preset changes the stored values directly, without going through the writers of the groups.
// Each row gets a new scrambled bar, so no value can carry over from the row before.
TEST(ProgressPresetTest, EachPresetWritesItsRowAsFieldsOnly) {
    for (const PresetRow& row : kPresets) {
        LoggedBar bar;
        Scramble(*bar);
        const int paints = bar->PaintCount();
        bar->SetPresets(row.preset);
        EXPECT_EQ(bar->Presets(), row.preset);
        const CProgressAnimate& band = *bar->AnimateProgress();
        EXPECT_EQ(band.AnimateIncSpeed(), row.incSpeed) << row.preset;
        EXPECT_EQ(bar->Animations()->Animations(), row.animations) << row.preset;
        EXPECT_EQ(bar->Colors()->Foreground(), row.keepsForeground ? clFuchsia : row.foreground)
            << row.preset;
        EXPECT_EQ(bar->Colors()->Background(), row.background) << row.preset;
        EXPECT_EQ(band.FadeSizing(), row.fadeSizing) << row.preset;
        EXPECT_EQ(band.AnimationSelector(), row.selector) << row.preset;
        EXPECT_EQ(band.TimerAnimateSpeed(), row.timerSpeed) << row.preset;
        EXPECT_EQ(bar->ProgressbarOptions()->BorderRadius(), row.borderRadius) << row.preset;
        EXPECT_FALSE(band.CustomRezolution()) << row.preset;
        EXPECT_EQ(band.CustomRezX(), 0) << row.preset;
        EXPECT_EQ(band.CustomRezY(), 0) << row.preset;
        EXPECT_TRUE(band.Enable()) << row.preset;
        // Beacon also puts the position at 100, without a report or a paint; the other presets
        // leave it at 0.
        EXPECT_EQ(bar->Position(), row.preset == cprBeacon ? 100 : 0) << row.preset;
        // No writer ran: no repaint, no event, the repaint tick untouched.
        EXPECT_EQ(bar->PaintCount(), paints) << row.preset;
        EXPECT_TRUE(bar.changes.empty()) << row.preset;
        // Enable reads True again while the timer is still stopped, because only the group's own
        // writer starts it. In the same way TimerAnimateSpeed reads 1 or 10 while the interval
        // remains 77.
        EXPECT_FALSE(bar->DrawAnimTimer()->Enabled()) << row.preset;
        EXPECT_EQ(bar->DrawAnimTimer()->Interval(), 77) << row.preset;
    }
}

TEST(ProgressPresetTest, NoneChangesNothing) {
    CProgress bar;
    Scramble(bar);
    // A position of 30 would give away a preset that writes the position, as Beacon does with 100.
    bar.SetValue(30, true);
    bar.SetPresets(cprNone);
    EXPECT_EQ(bar.Colors()->Foreground(), clFuchsia);
    EXPECT_EQ(bar.Colors()->Background(), clAqua);
    EXPECT_EQ(bar.AnimateProgress()->FadeSizing(), 33);
    EXPECT_EQ(bar.AnimateProgress()->AnimationSelector(), atyNone);
    EXPECT_TRUE(bar.AnimateProgress()->CustomRezolution());
    EXPECT_FALSE(bar.AnimateProgress()->Enable());
    EXPECT_EQ(bar.ProgressbarOptions()->BorderRadius(), 9);
    EXPECT_EQ(bar.Position(), 30);
}

// The preset is applied again with each paint, not just when it is chosen, so colours it controls
// cannot be changed for long through Colors while it is active.
TEST(ProgressPresetTest, ErrorPresetUndoesAForegroundChangeAtTheNextPaint) {
    CProgress bar;
    bar.SetPresets(cprError);
    bar.Colors()->SetForeground(clLime);
    bar.Colors()->SetBackground(clBlack);
    bar.Paint();
    // The accent is applied first, the preset wins.
    EXPECT_EQ(bar.Colors()->Foreground(), clRed);
    EXPECT_EQ(bar.Colors()->Background(), clWhite);
}

TEST(ProgressPresetTest, BeaconForcesPositionOneHundredAtEveryPaint) {
    LoggedBar bar;
    bar->Animations()->SetAnimations(false);
    bar->SetValue(20, true);
    bar.changes.clear();
    const int paints = bar->PaintCount();
    // Selecting the preset moves the position from 20 to 100 silently: no OnChange call and no
    // paint.
    bar->SetPresets(cprBeacon);
    EXPECT_EQ(bar->Position(), 100);
    EXPECT_TRUE(bar.changes.empty());
    EXPECT_EQ(bar->PaintCount(), paints);
    EXPECT_FALSE(bar->Animations()->Animations());

    // The value is taken, reported, and pinned again by the paint it causes.
    bar->SetPosition(30);
    // A listener sees 30, while reading Position right after the call gives 100. Pinning the value
    // back is not reported.
    EXPECT_EQ(bar.changes, (Changes{{30, 100}}));
    EXPECT_EQ(bar->Position(), 100);

    // Whatever Max is.
    bar->SetMax(50);
    // SetMax(50) would clamp the position to 50, but the paint it causes writes 100 again, so
    // Position ends above Max.
    EXPECT_EQ(bar->Position(), 100);
    // The accent stays under this preset.
    EXPECT_EQ(bar->Colors()->Foreground(), AdjustedAccent());
}

// --- option-group writers -------------------------------------------------------

TEST(ProgressGroupTest, OverlayWritersStoreAndRepaintOnce) {
    // Counts paints after each writer, so a writer that paints twice or not at all is caught at
    // its own line.
    CProgress bar;
    CProgressText& text = *bar.TextOverlay();
    int paints = bar.PaintCount();
    text.SetCaptionText(QStringLiteral("Busy"));
    EXPECT_EQ(bar.PaintCount(), ++paints);
    text.SetFontColor(clRed);
    EXPECT_EQ(bar.PaintCount(), ++paints);
    text.SetFontSize(11);
    EXPECT_EQ(bar.PaintCount(), ++paints);
    text.SetTextWidthLimit(0);
    EXPECT_EQ(bar.PaintCount(), ++paints);
    text.SetFontName(QStringLiteral("Segoe UI"));
    EXPECT_EQ(bar.PaintCount(), ++paints);
    text.SetIncludePercent(false);
    EXPECT_EQ(bar.PaintCount(), ++paints);
    text.SetEnabled(true);
    EXPECT_EQ(bar.PaintCount(), ++paints);
    // FitToText is already False, and the call still paints. The writer does not compare the new
    // value with the old one.
    text.SetFitToText(false);
    EXPECT_EQ(bar.PaintCount(), ++paints);
    EXPECT_EQ(text.CaptionText(), QStringLiteral("Busy"));
    EXPECT_EQ(text.FontColor(), clRed);
    EXPECT_EQ(text.FontSize(), 11);
    EXPECT_EQ(text.TextWidthLimit(), 0);
    EXPECT_EQ(text.FontName(), QStringLiteral("Segoe UI"));
    EXPECT_FALSE(text.IncludePercent());
    EXPECT_TRUE(text.Enabled());
}

// These writers store the value and nothing more, so a caller who wants the change on screen has
// to cause a paint. A new foreground also needs AccentColor None to outlast that paint.
TEST(ProgressGroupTest, PlainGroupsStoreWithoutRepainting) {
    CProgress bar;
    const int paints = bar.PaintCount();
    bar.Colors()->SetForeground(clRed);
    bar.Colors()->SetBackground(clBlack);
    bar.Colors()->SetFormSyncedColor(false);
    bar.ProgressbarOptions()->SetBorderRadius(3);
    bar.ProgressbarOptions()->SetBorderColor(clGray);
    bar.Animations()->SetStep(4);
    bar.AnimateProgress()->SetFadeSizing(10);
    bar.AnimateProgress()->SetAnimationSelector(atySolid);
    EXPECT_EQ(bar.PaintCount(), paints);
    EXPECT_EQ(bar.ProgressbarOptions()->BorderColor(), clGray);
    EXPECT_EQ(bar.Animations()->Step(), 4);
}

// SetEnable starts or stops the timer and paints once. SetTimerAnimateSpeed passes the interval on
// without painting, even while the timer is stopped, and the interval of 40 is still there after
// the restart.
TEST(ProgressGroupTest, BandWritersDriveTheRepaintTick) {
    CProgress bar;
    int paints = bar.PaintCount();
    bar.AnimateProgress()->SetEnable(false);
    EXPECT_FALSE(bar.DrawAnimTimer()->Enabled());
    EXPECT_EQ(bar.PaintCount(), ++paints);
    bar.AnimateProgress()->SetTimerAnimateSpeed(40);
    EXPECT_EQ(bar.DrawAnimTimer()->Interval(), 40);
    EXPECT_EQ(bar.PaintCount(), paints);
    bar.AnimateProgress()->SetEnable(true);
    EXPECT_TRUE(bar.DrawAnimTimer()->Enabled());
    EXPECT_EQ(bar.DrawAnimTimer()->Interval(), 40);
    EXPECT_EQ(bar.PaintCount(), ++paints);
}

TEST(ProgressGroupTest, GroupsCopyByPropertyName) {
    CProgress source;
    CProgress target;
    source.TextOverlay()->SetCaptionText(QStringLiteral("Copy"));
    source.TextOverlay()->SetFontSize(13);
    source.AnimateProgress()->SetAnimationSelector(atySolid);
    // The band position is not a published property of the group. The odd value 55 would show up
    // in the target if it were copied along.
    source.SetBandPosition(55);
    const int paints = target.PaintCount();
    // Assigning a group copies its values into the target's own group through the writers and does
    // not swap the object, which is why the owner is still the target at the end.
    target.SetTextOverlay(source.TextOverlay());
    target.SetAnimateProgress(source.AnimateProgress());
    EXPECT_EQ(target.TextOverlay()->CaptionText(), QStringLiteral("Copy"));
    EXPECT_EQ(target.TextOverlay()->FontSize(), 13);
    EXPECT_EQ(target.AnimateProgress()->AnimationSelector(), atySolid);
    // The band position is not copied: it only moved with the paints that
    // the copied overlay values and Enable caused, 2 pixels each.
    EXPECT_EQ(target.PaintCount() - paints, 9);
    // The nine paints are one for each of the eight overlay properties and one for Enable. With
    // the default AnimateIncSpeed of 2, the band moves from 0 to 18.
    EXPECT_EQ(target.BandPosition(), 2 * 9);
    EXPECT_EQ(target.TextOverlay()->Owner(), &target);
}

// --- the band's repaint tick ----------------------------------------------------

TEST(ProgressTickTest, TickRepaintsOnlyAVisibleBarOfAnActiveApplication) {
    // The query captures this variable by reference, so the test can switch the application
    // between active and inactive. It must be removed before the variable goes out of scope, which
    // the last line does.
    bool active = true;
    SetApplicationActiveQuery([&active] { return active; });

    test::BarHost host(200, 20);
    CProgress& bar = *host.bar;
    // Runs one tick by hand and returns how many paints it caused. Because the count is taken
    // right before and after the call, paints from the real timer during Show do not enter the
    // result.
    const auto ticked = [&bar] {
        const int before = bar.PaintCount();
        bar.DrawAnimTick(bar.DrawAnimTimer());
        return bar.PaintCount() - before;
    };

    host.Show();
    EXPECT_EQ(ticked(), 1);
    active = false;
    EXPECT_EQ(ticked(), 0);
    active = true;
    bar.Hide();
    EXPECT_EQ(ticked(), 0);
    bar.Show();
    // A hidden parent stops the band unless it is meant to run in the IDE.
    host.panel->Hide();
    EXPECT_EQ(ticked(), 0);
    bar.SetEnableAnimateInIDE(true);
    // The setting lifts the requirement that the parent is visible. The bar itself was shown again
    // before.
    EXPECT_EQ(ticked(), 1);
    host.panel->Show();

    CProgress orphan;
    orphan.SetEnableAnimateInIDE(true);
    const int before = orphan.PaintCount();
    // Without a parent the tick does not paint, even with EnableAnimateInIDE on. The sender may be
    // null here as well.
    orphan.DrawAnimTick(nullptr);
    EXPECT_EQ(orphan.PaintCount(), before);

    SetApplicationActiveQuery(nullptr);
}

// --- form descriptions ------------------------------------------------------------

// The main window's progress bar as its form description holds it.
const char* const kMainBarDescription = R"(object CProgress1: CProgress
  Left = 96
  Width = 820
  Height = 30
  Align = alClient
  TrueTransparency = True
  AccentColor = AccentAdjust
  Presets = cprNone
  TextOverlay.CaptionText = 'Loading'
  TextOverlay.FontColor = clBlack
  TextOverlay.FontSize = 8
  TextOverlay.TextWidthLimit = -2
  TextOverlay.FontName = 'Tahoma'
  TextOverlay.Enabled = False
  TextOverlay.FitToText = False
  TextOverlay.IncludePercent = True
  EnableAnimateInIDE = False
  ProgressbarOptions.BorderRadius = 16
  ProgressbarOptions.BorderColor = clBtnFace
  Colors.Foreground = 1265132
  Colors.Background = clWhite
  Colors.FormSyncedColor = True
  AnimateProgress.Enable = False
  AnimateProgress.FadeSizing = 100
  AnimateProgress.TimerAnimateSpeed = 1
  AnimateProgress.CustomRezolution = False
  AnimateProgress.CustomRezX = 0
  AnimateProgress.CustomRezY = 0
  AnimateProgress.AnimateIncSpeed = 2
  AnimateProgress.AnimationSelector = atyFade
  Animations.Animations = False
  Animations.Interval = 1
  Animations.Step = 1
  Max = 100
  Position = 0
end
)";

TEST(ProgressFormTest, FormReaderBuildsTheMainWindowBar) {
    // The reader meets CProgress only as a name in the text, so the class has to be registered
    // before the description is read.
    RegisterPackClasses();
    std::unique_ptr<QObject> created(
        ReadComponentDescription(QString::fromUtf8(kMainBarDescription), nullptr, nullptr));
    auto* bar = qobject_cast<CProgress*>(created.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Name(), QStringLiteral("CProgress1"));
    // The reader has ended the loading state by the time it returns. Otherwise SetPosition below
    // would follow the loading rules and take any value.
    EXPECT_FALSE(bar->IsLoading());
    EXPECT_FALSE(bar->Animations()->Animations());
    EXPECT_FALSE(bar->AnimateProgress()->Enable());
    // Enable False stops the band's repaint tick as the settings are applied.
    EXPECT_FALSE(bar->DrawAnimTimer()->Enabled());
    EXPECT_EQ(bar->ProgressbarOptions()->BorderColor(), clBtnFace);
    EXPECT_EQ(bar->Max(), 100);

    // Each assignment takes effect at once, synchronously painted.
    const int paints = bar->PaintCount();
    // Works at once because the description sets Animations.Animations to False. With the default,
    // Position would still be 0 after the call.
    bar->SetPosition(37);
    EXPECT_EQ(bar->Position(), 37);
    EXPECT_EQ(bar->PaintCount(), paints + 1);
    // The stored foreground gives way to the adjusted accent.
    EXPECT_EQ(bar->Colors()->Foreground(), AdjustedAccent());
}

TEST(ProgressFormTest, StoredPositionIsAppliedBeforeTheRange) {
    RegisterPackClasses();
    // 150 is above the default Max of 100, and Position is published before Max. The rule that
    // loading takes a position unchecked keeps the value whichever of the two is applied first.
    std::unique_ptr<QObject> created(ReadComponentDescription(QStringLiteral("object B: CProgress\n"
                                                                             "  Min = 0\n"
                                                                             "  Max = 200\n"
                                                                             "  Position = 150\n"
                                                                             "end\n"),
                                                              nullptr, nullptr));
    auto* bar = qobject_cast<CProgress*>(created.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Position(), 150);
    EXPECT_EQ(bar->Max(), 200);
}

TEST(ProgressFormTest, WriterKeepsOnlyValuesThatDifferFromTheDefaults) {
    CProgress bar;
    bar.SetName(QStringLiteral("Bar"));
    bar.SetAccentColor(CAccentColor::None);
    bar.TextOverlay()->SetCaptionText(QStringLiteral("Scanning"));
    bar.AnimateProgress()->SetAnimationSelector(atySolid);
    // Assigns the value the property already has by default. The writer goes by the value and not
    // by whether it was assigned, so Background must be missing from the text.
    bar.Colors()->SetBackground(clWhite);
    const QString text = WriteFormDescription(&bar);
    EXPECT_TRUE(text.contains(QStringLiteral("AccentColor = None"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TextOverlay.CaptionText = 'Scanning'")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("AnimateProgress.AnimationSelector = atySolid")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Background"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Version"))) << text.toStdString();
    // Searches the whole text, so any other property name containing this word would fail the
    // check too.
    EXPECT_FALSE(text.contains(QStringLiteral("Position"))) << text.toStdString();

    RegisterPackClasses();
    // Reads the short text back. What the writer left out comes from the constructor's defaults,
    // so the three changed values are enough to rebuild the bar.
    std::unique_ptr<QObject> copy(ReadComponentDescription(text, nullptr, nullptr));
    auto* read = qobject_cast<CProgress*>(copy.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->AccentColor(), CAccentColor::None);
    EXPECT_EQ(read->TextOverlay()->CaptionText(), QStringLiteral("Scanning"));
    EXPECT_EQ(read->AnimateProgress()->AnimationSelector(), atySolid);
}

// A form whose method a description binds to a bar's OnChange.
class ChangeForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
    // Keeps the sender too, so the test can tell that the call came from the bar the reader
    // created.
    std::vector<std::tuple<QObject*, int, int>> calls;

public slots:
    // As a slot in a Q_OBJECT class the method is listed by name in the meta-object, where a
    // description can refer to it. Its parameters match those of OnChange: sender, position and
    // Max.
    void BarChanged(QObject* Sender, int Position, int Max) {
        calls.emplace_back(Sender, Position, Max);
    }
};

TEST(ProgressFormTest, OnChangeBindsToAFormMethod) {
    RegisterPackClasses();
    ChangeForm form;
    // The description is read into the existing form and not into a new one, so BarChanged is
    // looked up on an object the test can inspect.
    ReadFormDescription(&form, QStringLiteral("object ChangeForm: TForm\n"
                                              "  object CProgress1: CProgress\n"
                                              "    Animations.Animations = False\n"
                                              "    OnChange = BarChanged\n"
                                              "  end\n"
                                              "end\n"));
    auto* bar = form.Find<CProgress>(QStringLiteral("CProgress1"));
    ASSERT_NE(bar, nullptr);
    bar->SetPosition(12);
    // With the animation off there is exactly one report. The assert also guards the access to the
    // first element in the next line.
    ASSERT_EQ(form.calls.size(), 1u);
    EXPECT_EQ(form.calls[0], std::make_tuple(static_cast<QObject*>(bar), 12, 100));
    // The binding survives in the other direction: the writer can turn the handler back into the
    // name of the method.
    EXPECT_TRUE(WriteFormDescription(&form).contains(QStringLiteral("OnChange = BarChanged")));
}

// --- the timers through the event loop ---------------------------------------------

TEST(ProgressTimerTest, ValueAnimationRunsOnTheEventLoop) {
    // Covers the same walk as the tests above, but with the real timer in place of ticks called by
    // hand. Position is still 0 right after the call, since no event has been processed yet.
    LoggedBar bar;
    bar->SetPosition(6);
    EXPECT_EQ(bar->Position(), 0);
    // Processes events until the timer has stopped itself, for at most five seconds. The seven
    // reports are the steps 1 to 6 and the closing report of 6.
    QTRY_COMPARE_WITH_TIMEOUT(bar->AnimationTimer()->Enabled(), false, 5000);
    EXPECT_EQ(bar->Position(), 6);
    EXPECT_EQ(bar.changes,
              (Changes{{1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 100}, {6, 100}, {6, 100}}));
}

TEST(ProgressTimerTest, BandTickMovesTheBandOnTheEventLoop) {
    // Ticks paint only while the application counts as active, so the query answers true
    // regardless of which window has the focus.
    SetApplicationActiveQuery([] { return true; });
    test::BarHost host(200, 20);
    host.Show();
    CProgress& bar = *host.bar;
    const int start = bar.PaintCount();
    // Waits for three more paints instead of a fixed time, which keeps the test independent of how
    // fast the timer really fires.
    QTRY_VERIFY_WITH_TIMEOUT(bar.PaintCount() >= start + 3, 5000);
    // Switching the band off stops the tick.
    bar.AnimateProgress()->SetEnable(false);
    // Taken after SetEnable, because that writer paints once itself. With an interval of 1 ms, a
    // timer still running would add paints within the 30 ms wait.
    const int stopped = bar.PaintCount();
    QTest::qWait(30);
    EXPECT_EQ(bar.PaintCount(), stopped);
    // Takes the query out again so that it does not affect the tests that run later in the same
    // process.
    SetApplicationActiveQuery(nullptr);
}

TEST(ProgressTimerTest, DestroyingARunningBarStopsItsTimers) {
    int reports = 0;
    auto bar = std::make_unique<CProgress>();
    // The handler counts into a local variable and not into the bar, so the counter can still be
    // read after the bar is gone.
    bar->SetOnChange([&reports](QObject*, int, int) { ++reports; });
    bar->SetPosition(90);
    ASSERT_TRUE(bar->AnimationTimer()->Enabled());
    // The bar is destroyed before any event is processed, so the animation has not made a single
    // report. A tick arriving during the wait would either raise the counter or touch freed
    // memory.
    bar.reset();
    // Nothing fires into the freed bar.
    QTest::qWait(20);
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace morvane

#include "ProgressModelTest.moc"
