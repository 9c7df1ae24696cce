// The preset table of the custom button, case by case: what each kind sets,
// and what it leaves alone.
#include "ButtonFixtures.h"
#include "QtTestApplication.h"
#include "pack/Zorq.Utilities.h"
#include "pack/Zorq.Visual.Button.h"

#include <QMetaEnum>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace morvane {
namespace {

using test::ButtonHost;

// Values the tests put in before applying a preset, so that "unchanged" can
// be told apart from "set".
constexpr int kSentinelSpeed = 7;
// The rows write thickness 6, shrink amount 2 and delay 2 or nothing at all, so 3, 4 and 9 can
// only be left over from SetUp. A kind that came to write one of these numbers would need another
// sentinel here.
constexpr int kSentinelThickness = 3;
constexpr int kSentinelShrink = 4;
constexpr int kSentinelDelay = 9;

// One row of the preset table: shape and behaviour, font, colours.
struct ShapeRow {
    // Booleans have no spare value to act as a sentinel, so SetUp starts each of them on one side
    // and only the rows expecting the other side prove that the kind wrote it.
    bool SubText, ParentColor;
    CButtonAnimateEngine Engine;
    bool FormSynced, AltColors;
    int Round, PenWidth;
    bool Flat;
    bool UnderLine, UnderLineFromPreset; // with it, Round True and thickness 6
    bool Press, RoundTransparent, Fade;
    int Speed;
};

struct FontRow {
    // Not read when Name is nullptr; the test then expects the size 20 that SetUp put in.
    int Size;
    bool Bold;
    const char* Name; // nullptr: the font is left alone
};

using Color = std::optional<TColor>;
struct ColorRow {
    // An empty value skips the check of that colour. PenHover and PenPress differ: there an empty
    // value means that the colour from SetUp must still be in place.
    Color Enter, Leave, Down, BLine;
    Color TextEnter, TextLeave, TextDown;
    Color Pen, PenHover, PenPress;
};

// Kind has two uses: it is the preset to apply and, through KindName, the name of the test case,
// so a kind may have only one row in the table.
struct PresetCase {
    CButtonPreset Kind;
    ShapeRow Shape;
    FontRow Font;
    ColorRow Colors;
};

// The colours that any preset colour other than white gives (blue here),
// before a kind's own colours: text white (Down 250 grey), pen white.
constexpr TColor kBlue = 0xFF0000;
// TColor holds blue in the high byte and red in the low one. Forty steps lighter than 0xFF0000
// keeps blue at 255 and lifts green and red from 0 to 40, which is 0x28.
constexpr TColor kBlueEnter = 0xFF2828;
// Forty steps darker: blue 255 - 40 = 215, which is 0xD7, while green and red stay at 0.
constexpr TColor kBlueDown = 0xD70000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
// Five steps below white, 255 - 5 = 250. The value is worked out from the text Leave colour the
// button has before the preset is applied, so the rows that use it rely on that colour starting as
// white.
constexpr TColor kText250 = 0xFAFAFA;
constexpr auto kKeep = std::nullopt;
// In the Speed column S marks a kind that must leave the fade speed alone; the other rows expect
// 10 to be written.
constexpr int S = kSentinelSpeed;
constexpr bool T = true;
constexpr bool F = false;

// valueToKey returns null for a value the enum does not declare, and a std::string cannot be built
// from null, so each row needs a declared enumerator. Enumerator names are also valid as test
// names, which may hold only letters, digits and underscores.
std::string KindName(CButtonPreset kind) {
    return QMetaEnum::fromType<CButtonPreset>().valueToKey(kind);
}

// clang-format off
const PresetCase kPresetCases[] = {
    // Shape: SubText, ParentColor, Engine, FormSynced, AltColors, Round, PenWidth, Flat,
    //        UnderLine, UnderLineFromPreset, Press, RoundTransparent, Fade, Speed
    // Colours: Colors E/L/D/BLine, TextColors E/L/D, Pen Color/Hover/Press
    {cbprFluent,      {F, T, cbneAtDraw,    T, F, 10, 0, F, T, T, F, T, T, 10}, {12, F, "Segoe UI Semibold"},
     {kBlueEnter, kBlue, kBlueDown, kBlueDown, kWhite, kWhite, kText250, kWhite, kKeep, kKeep}},
    {cbprFluentFlat,  {F, T, cbneAtDraw,    T, F, 10, 0, T, T, T, F, T, T, 10}, {12, F, "Segoe UI Semibold"},
     {kBlueEnter, kBlue, kBlueDown, kBlueDown, kWhite, kWhite, kText250, kWhite, kKeep, kKeep}},
    {cbprFluentRound, {F, T, cbneAtDraw,    T, F, 25, 0, F, T, T, F, T, T, 10}, {12, F, "Segoe UI Semibold"},
     {kBlueEnter, kBlue, kBlueDown, kBlueDown, kWhite, kWhite, kText250, kWhite, kKeep, kKeep}},
    {cbprMetro,       {F, F, cbneAtDraw,    F, F, 0, 2, F, F, F, F, F, F, S},   {12, F, "Segoe UI Semibold"},
     {kBlueEnter, kBlue, kWhite, kWhite, kWhite, kWhite, kBlack, kWhite, kKeep, kKeep}},
    {cbprMetroLink,   {T, F, cbneAtDraw,    F, F, 0, 2, F, F, F, F, F, F, S},   {12, T, "Segoe UI Semibold"},
     {kBlueEnter, kBlue, kWhite, kWhite, kWhite, kWhite, kBlack, kWhite, kKeep, kKeep}},
    {cbprMetroSimple, {F, F, cbneAtDraw,    F, F, 0, 0, F, F, F, F, F, F, S},   {12, F, "Segoe UI Semibold"},
     {kBlueEnter, kBlue, kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kKeep, kKeep}},
    {cbprMetroFade,   {F, F, cbneAtDraw,    F, F, 0, 2, F, F, F, F, F, T, S},   {12, F, "Segoe UI Semibold"},
     {kBlueEnter, kBlue, kBlueDown, kWhite, kWhite, kWhite, kText250, kWhite, kKeep, kKeep}},
    {cbprFluentGray,  {F, F, cbneComponent, F, T, 0, 3, F, F, F, T, F, T, 10},  {10, F, "Segoe UI"},
     {0x4E4E4E, 0x4E4E4E, 0x878787, kBlueDown, kWhite, kWhite, kWhite, 0x4E4E4E, 0x878787, 0x878787}},
    {cbprClassic,     {F, F, cbneAtDraw,    F, F, 0, 1, F, F, F, F, F, T, 10},  {8, F, "Tahoma"},
     {kWhite, clBtnFace, clBtnShadow, kBlueDown, clWindowText, clWindowText, clWindowText, 0x808080, kKeep, kKeep}},
    {cbprNewClassic,  {F, F, cbneAtDraw,    F, F, 0, 1, F, F, F, F, F, T, 10},  {8, F, "Tahoma"},
     {kWhite, clBtnFace, clBtnShadow, kBlueDown, clWindowText, clWindowText, clWindowText, 0xFF0000, kKeep, kKeep}},
    {cbprWin32,       {F, F, cbneAtDraw,    F, T, 0, 1, F, F, F, F, F, T, 10},  {8, F, "Tahoma"},
     {0xFBF1E5, 0xE1E1E1, 0xF7E4CC, kBlueDown, clWindowText, clWindowText, clWindowText, 0xADADAD, 0xD77800, 0x995400}},
    {cbprAeroLink,    {T, F, cbneAtDraw,    F, T, 0, 1, F, F, F, F, F, T, 10},  {0, F, nullptr},
     {0xF0F0F0, 0xF0F0F0, 0xD8D8D8, kBlueDown, 0xE54A07, 0xDA8B27, 0x732006, 0xE1E1E1, 0xD8D8D8, 0xC0C0C0}},
    {cbprLink,        {T, F, cbneAtDraw,    F, T, 0, 3, F, F, F, F, F, T, 10},  {0, F, nullptr},
     {0xFBF1E5, 0xE1E1E1, 0xF7E4CC, kBlueDown, 0xDA8B27, 0xDA8B27, 0xDA8B27, 0xE1E1E1, 0xEAD2B4, 0xF7E4CC}},
};
// clang-format on

class PresetTableTest : public ::testing::TestWithParam<PresetCase> {
protected:
    // Runs before each row on a new fixture, so nothing that one kind writes can reach the next
    // row. The accent colour is switched off first because the expected colours are all worked out
    // from the preset colour.
    void SetUp() override {
        button = host.AddButton();
        button->SetUseAccentColor(CAccentColor::None);
        // Values no row writes as they are, to see which ones a row leaves.
        button->Animations()->SetFASpeed(kSentinelSpeed);
        button->Animations()->SetPAShrinkAmount(kSentinelShrink);
        button->Animations()->SetPADelay(kSentinelDelay);
        // Starts off, so the rows with Fade T show a write; the three Metro rows with F must not
        // turn it on.
        button->Animations()->SetFadeAnimation(false);
        button->UnderLine()->SetUnderLineThicknes(kSentinelThickness);
        // Together with the thickness this tells a kind that merely enables the underline from one
        // that also shapes it.
        button->UnderLine()->SetUnderLineRound(false);
        // Two different colours that no row uses, so that swapping the hover and press colours
        // would show up too.
        button->Pen()->SetAltHoverColor(0x010203);
        button->Pen()->SetAltPressColor(0x040506);
        // Starts on, so the rows with SubText F have to switch it off.
        button->SetSubTextEnabled(true);
        // The caption and the next setting start opposite to what every row expects, so each kind
        // has to write both.
        button->SetShowCaption(false);
        button->SetFlatComplete(true);
        button->SetRoundTransparent(true);
        // Neither this name nor size 20 appears in a row, so the link kinds, which have no font of
        // their own, can be checked for keeping both.
        button->Font().SetName(QStringLiteral("Courier"));
        button->Font().SetSize(20);
        button->SubTextFont().SetSize(15);
    }

    ButtonHost host;
    CButton* button = nullptr;
};

// Applies one row through SetPreset and reads the button back without painting it, so everything
// checked here has to be written by SetPreset itself.
TEST_P(PresetTableTest, KindWritesItsRowAndKeepsTheRest) {
    const PresetCase& c = GetParam();
    // A separate preset object without an owner. It is filled in completely before SetPreset,
    // because that call applies the values at once.
    CButtonPresets wanted(nullptr);
    wanted.SetKind(c.Kind);
    wanted.SetColor(kBlue);
    wanted.SetPenColorAuto(true);
    button->SetPreset(&wanted);

    EXPECT_EQ(button->Preset()->Kind(), c.Kind);
    EXPECT_TRUE(button->ShowCaption());
    EXPECT_FALSE(button->FlatComplete());
    EXPECT_EQ(button->SubTextEnabled(), c.Shape.SubText);
    EXPECT_EQ(button->ParentColor(), c.Shape.ParentColor);
    EXPECT_EQ(button->Animations()->PAAnimateEngine(), c.Shape.Engine);
    EXPECT_EQ(button->Pen()->FormSyncedColor(), c.Shape.FormSynced);
    EXPECT_EQ(button->Pen()->EnableAlternativeColors(), c.Shape.AltColors);
    EXPECT_EQ(button->RoundAmount(), c.Shape.Round);
    EXPECT_EQ(button->Pen()->Width(), c.Shape.PenWidth);
    EXPECT_EQ(button->FlatButton(), c.Shape.Flat);
    EXPECT_EQ(button->UnderLine()->Enable(), c.Shape.UnderLine);
    // The Fluent kinds enable the underline but leave its shape alone: for them Enable is true
    // while round stays false and the thickness stays 3. Only cbprFluentGray expects round and 6,
    // and it does so with the underline disabled.
    EXPECT_EQ(button->UnderLine()->UnderLineRound(), c.Shape.UnderLineFromPreset);
    EXPECT_EQ(button->UnderLine()->UnderLineThicknes(),
              c.Shape.UnderLineFromPreset ? 6 : kSentinelThickness);
    EXPECT_EQ(button->Animations()->PressAnimation(), c.Shape.Press);
    // The shrink amount and delay belong to the press animation: kinds that switch it on write 2
    // and 2, the others leave 4 and 9.
    EXPECT_EQ(button->Animations()->PAShrinkAmount(), c.Shape.Press ? 2 : kSentinelShrink);
    EXPECT_EQ(button->Animations()->PADelay(), c.Shape.Press ? 2 : kSentinelDelay);
    EXPECT_EQ(button->RoundTransparent(), c.Shape.RoundTransparent);
    EXPECT_EQ(button->Animations()->FadeAnimation(), c.Shape.Fade);
    EXPECT_EQ(button->Animations()->FASpeed(), c.Shape.Speed);

    if (c.Font.Name != nullptr) {
        EXPECT_EQ(button->Font().Name().toStdString(), c.Font.Name);
        EXPECT_EQ(button->Font().Size(), c.Font.Size);
        EXPECT_EQ(button->Font().Style().Contains(fsBold), c.Font.Bold);
    } else {
        // The link kinds bring no font, so the one from SetUp must survive.
        EXPECT_EQ(button->Font().Name().toStdString(), "Courier");
        EXPECT_EQ(button->Font().Size(), 20);
    }
    // cbprAeroLink is the one kind that sets the sub text font, even though it leaves the main
    // font alone; cbprLink shows sub text too but keeps 15.
    EXPECT_EQ(button->SubTextFont().Size(), c.Kind == cbprAeroLink ? 8 : 15);
    const bool arrow = c.Kind == cbprAeroLink || c.Kind == cbprLink;
    EXPECT_EQ(button->ButtonIcon(), arrow ? cicArrow : cicNone);

    // The name goes into the failure message, since a failure inside the lambda reports the same
    // line for every colour.
    const auto expectColor = [](const char* what, std::optional<TColor> want, TColor got) {
        if (want) {
            EXPECT_EQ(got, *want) << what;
        }
    };
    expectColor("Colors.Enter", c.Colors.Enter, button->Colors()->Enter());
    expectColor("Colors.Leave", c.Colors.Leave, button->Colors()->Leave());
    expectColor("Colors.Down", c.Colors.Down, button->Colors()->Down());
    expectColor("Colors.BLine", c.Colors.BLine, button->Colors()->BLine());
    expectColor("TextColors.Enter", c.Colors.TextEnter, button->TextColors()->Enter());
    expectColor("TextColors.Leave", c.Colors.TextLeave, button->TextColors()->Leave());
    expectColor("TextColors.Down", c.Colors.TextDown, button->TextColors()->Down());
    if (!c.Shape.FormSynced) {
        // Fluent rows sync the pen with the form at the next paint instead.
        expectColor("Pen.Color", c.Colors.Pen, button->Pen()->Color());
    }
    // Checked for every row, unlike the colours above: without a colour in the row, the one from
    // SetUp has to be there still.
    EXPECT_EQ(button->Pen()->AltHoverColor(), c.Colors.PenHover.value_or(0x010203));
    EXPECT_EQ(button->Pen()->AltPressColor(), c.Colors.PenPress.value_or(0x040506));
}

// The kind becomes the end of the test name, as in
// Kinds/PresetTableTest.KindWritesItsRowAndKeepsTheRest/cbprMetro, so a failing row can be found
// or run alone by name.
INSTANTIATE_TEST_SUITE_P(Kinds, PresetTableTest, ::testing::ValuesIn(kPresetCases),
                         [](const ::testing::TestParamInfo<PresetCase>& info) {
                             return KindName(info.param.Kind);
                         });

// For tests that need a starting state of their own: no button is added and no sentinel is set
// beforehand.
class PresetTest : public ::testing::Test {
protected:
    ButtonHost host;
};

// The preset colour is set to something other than the Leave colour, so applying it by mistake
// would be visible.
TEST_F(PresetTest, CustomKindChangesNothingWhenPainted) {
    CButton* b = host.AddButton();
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x123456);
    b->TextColors()->SetDown(0x654321);
    b->Preset()->SetColor(0x00FF00);
    b->SetRoundAmount(3);
    b->Paint();
    EXPECT_EQ(b->Colors()->Leave(), 0x123456);
    EXPECT_EQ(b->TextColors()->Down(), 0x654321);
    EXPECT_EQ(b->RoundAmount(), 3);
    EXPECT_EQ(b->Preset()->Kind(), cbprCustom);
}

TEST_F(PresetTest, WhitePresetColourGivesBlackTextOnWhite) {
    CButton* b = host.AddButton();
    b->SetUseAccentColor(CAccentColor::None);
    b->Preset()->SetKind(cbprMetro);
    // Setting the kind and colour on the button's own preset takes effect at the next Paint,
    // whereas SetPreset applies at once.
    b->Preset()->SetColor(0xFFFFFF);
    b->Paint();
    EXPECT_EQ(b->TextColors()->Enter(), 0x000000);
    EXPECT_EQ(b->TextColors()->Leave(), 0x000000);
    EXPECT_EQ(b->Colors()->Leave(), 0xFFFFFF);
    // 0xE6 is 230, so hovering darkens white by 25. Lightening it by 40, as for blue, would clamp
    // at 255 and show no difference.
    EXPECT_EQ(b->Colors()->Enter(), 0xE6E6E6);
    EXPECT_EQ(b->Pen()->Color(), 0x000000);
    // Metro's own row: with a black pen the press colour is black and its
    // text white; the underline colour is white.
    EXPECT_EQ(b->Colors()->Down(), 0x000000);
    EXPECT_EQ(b->TextColors()->Down(), 0xFFFFFF);
    EXPECT_EQ(b->Colors()->BLine(), 0xFFFFFF);
}

// Fixes the order inside a preset: the text Down colour is taken from Leave before Leave itself is
// overwritten. With the order reversed the first application would already give 0xFAFAFA.
TEST_F(PresetTest, TextDownColourComesFromThePreviousLeaveColour) {
    CButton* b = host.AddButton();
    b->SetUseAccentColor(CAccentColor::None);
    b->TextColors()->SetLeave(0x0A0A0A);
    CButtonPresets wanted(nullptr);
    wanted.SetKind(cbprMetroFade);
    wanted.SetColor(0x00FF00);
    b->SetPreset(&wanted);
    // 0x0A - 5 = 0x05 in each channel.
    EXPECT_EQ(b->TextColors()->Down(), 0x050505);
    EXPECT_EQ(b->TextColors()->Leave(), 0xFFFFFF);
    // From the second application on, Leave is white: Down is 250 grey.
    b->SetPreset(&wanted);
    EXPECT_EQ(b->TextColors()->Down(), 0xFAFAFA);
}

TEST_F(PresetTest, FirstApplicationTakesDownFromTheOldLeaveColour) {
    CButton* b = host.AddButton();
    b->SetUseAccentColor(CAccentColor::None);
    b->TextColors()->SetLeave(0x0A0A0A);
    b->Preset()->SetKind(cbprMetroFade);
    // The kind falls back to custom after one application. A second one would read the new white
    // Leave and give 0xFAFAFA instead of 0x050505.
    b->Preset()->SetApplyOnce(true);
    b->Paint();
    EXPECT_EQ(b->TextColors()->Down(), 0x050505);
    EXPECT_EQ(b->Preset()->Kind(), cbprCustom);
}

// The accent setting is left at its default here, unlike in the other colour tests, and the
// expected Leave colour is built from the accent colour.
TEST_F(PresetTest, AccentColourKeepsColorsFromThePresetColour) {
    CButton* b = host.AddButton();
    b->Preset()->SetKind(cbprFluent);
    b->Paint();
    const TColor leave = ChangeColorLight(GetAccentColor(CAccentColor::AccentAdjust), 15);
    EXPECT_EQ(b->Colors()->Leave(), leave);
    // Enter and Down are 40 steps away from the adjusted Leave colour, not from the accent colour
    // itself.
    EXPECT_EQ(b->Colors()->Enter(), ChangeColorLight(leave, 40));
    EXPECT_EQ(b->Colors()->Down(), ChangeColorLight(leave, -40));
}

TEST_F(PresetTest, GlobalPresetExceptBlocksAllButGlobalApplyColor) {
    CButton* b = host.AddButton();
    b->SetUseAccentColor(CAccentColor::None);
    b->Pen()->SetGlobalPresetExcept(true);
    b->SetRoundAmount(4);
    b->Preset()->SetKind(cbprFluent);
    b->Paint();
    // Fluent would have set 10. The kind also stays cbprFluent, so a blocked preset is kept, not
    // reset to custom.
    EXPECT_EQ(b->RoundAmount(), 4);
    EXPECT_EQ(b->Preset()->Kind(), cbprFluent);

    // The global colour is shared by every test in the process, so it is put back right after the
    // paint and before the checks.
    const TColor savedColor = GlobalPresetColor;
    GlobalPresetColor = 0x00AA00;
    b->Preset()->SetKind(cbprGlobalApplyColor);
    b->Paint();
    GlobalPresetColor = savedColor;
    EXPECT_EQ(b->Preset()->Color(), 0x00AA00);
    EXPECT_EQ(b->Colors()->Leave(), 0x00AA00);
    EXPECT_EQ(b->RoundAmount(), 4); // the kind has no row of its own
    EXPECT_FALSE(b->ParentColor());
}

TEST_F(PresetTest, ApplyOnceAppliesOneTimeThenKeepsLaterChanges) {
    CButton* b = host.AddButton();
    b->SetUseAccentColor(CAccentColor::None);
    b->Preset()->SetKind(cbprWin32);
    b->Preset()->SetApplyOnce(true);
    b->Paint();
    EXPECT_EQ(b->Preset()->Kind(), cbprCustom);
    EXPECT_EQ(b->Colors()->Leave(), 0xE1E1E1);
    // If the kind were still cbprWin32, the next paint would write 0xE1E1E1 over this colour.
    b->Colors()->SetLeave(0x112233);
    b->Paint();
    EXPECT_EQ(b->Colors()->Leave(), 0x112233);
}

// Two buttons see the same global settings, and only the one that does not ignore them may follow.
TEST_F(PresetTest, GlobalSyncRewritesKindAndColourBeforeEachPaint) {
    CButton* b = host.AddButton();
    CButton* ignoring = host.AddButton(150);
    ignoring->Preset()->SetIgnoreGlobalSync(true);
    GlobalPresetSync = true;
    GlobalPresetKind = cbprMetro;
    GlobalPresetColor = 0x0000AA;
    EXPECT_TRUE(b->ApplyGlobalPreset());
    EXPECT_FALSE(ignoring->ApplyGlobalPreset());
    // Undoes what the direct call just did, so that the kind found later can only come from Paint.
    b->Preset()->SetKind(cbprCustom);
    b->Paint();
    ignoring->Paint();
    // The globals are reset before the checks, which read only what the two buttons have stored.
    // The kind and colour go back to fixed values, so these have to match what other tests expect
    // to start from.
    GlobalPresetSync = false;
    GlobalPresetKind = cbprFluent;
    GlobalPresetColor = 0xFF0000;
    EXPECT_EQ(b->Preset()->Kind(), cbprMetro);
    EXPECT_EQ(b->Preset()->Color(), 0x0000AA);
    EXPECT_EQ(b->Pen()->Width(), 2);
    EXPECT_EQ(ignoring->Preset()->Kind(), cbprCustom);
    // With the sync switched off again the call has to report that it applied nothing.
    EXPECT_FALSE(b->ApplyGlobalPreset());
}

TEST_F(PresetTest, GlobalSyncWaitsWhileTheButtonIsLoading) {
    CButton* b = host.AddButton();
    b->BeginLoading();
    GlobalPresetSync = true;
    // The result is kept in a variable so that the global switch is off again before anything is
    // checked.
    const bool applied = b->ApplyGlobalPreset();
    GlobalPresetSync = false;
    EXPECT_FALSE(applied);
    EXPECT_EQ(b->Preset()->Kind(), cbprCustom);
}

} // namespace
} // namespace morvane
