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
constexpr int kSentinelThickness = 3;
constexpr int kSentinelShrink = 4;
constexpr int kSentinelDelay = 9;

struct PresetCase {
    CButtonPreset Kind;
    bool SubText;
    bool ParentColor;
    CButtonAnimateEngine Engine;
    bool FormSynced;
    bool AltColors;
    int Round;
    int PenWidth;
    bool Flat;
    bool UnderLine;
    bool UnderLineFromPreset; // Round True and thickness 6 written too
    bool Press;
    bool RoundTransparent;
    bool Fade;
    int Speed;
    int FontSize;
    bool Bold;
    const char* FontName;
    std::optional<TColor> Enter, Leave, Down, BLine;
    std::optional<TColor> TextEnter, TextLeave, TextDown;
    std::optional<TColor> PenColor, PenHover, PenPress;
};

// The colours that any preset colour other than white gives (blue here),
// before a kind's own colours: text white (Down 250 grey), pen white.
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kBlueEnter = 0xFF2828;
constexpr TColor kBlueDown = 0xD70000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kText250 = 0xFAFAFA;

std::string KindName(CButtonPreset kind) {
    return QMetaEnum::fromType<CButtonPreset>().valueToKey(kind);
}

const PresetCase kPresetCases[] = {
    {cbprFluent, false,  true,         cbneAtDraw,  true,   false,
     10,         0,      false,        true,        true,   false,
     true,       true,   10,           12,          false,  "Segoe UI Semibold",
     kBlueEnter, kBlue,  kBlueDown,    kBlueDown,   kWhite, kWhite,
     kText250,   kWhite, std::nullopt, std::nullopt},
    {cbprFluentFlat,
     false,
     true,
     cbneAtDraw,
     true,
     false,
     10,
     0,
     true,
     true,
     true,
     false,
     true,
     true,
     10,
     12,
     false,
     "Segoe UI Semibold",
     kBlueEnter,
     kBlue,
     kBlueDown,
     kBlueDown,
     kWhite,
     kWhite,
     kText250,
     kWhite,
     std::nullopt,
     std::nullopt},
    {cbprFluentRound,
     false,
     true,
     cbneAtDraw,
     true,
     false,
     25,
     0,
     false,
     true,
     true,
     false,
     true,
     true,
     10,
     12,
     false,
     "Segoe UI Semibold",
     kBlueEnter,
     kBlue,
     kBlueDown,
     kBlueDown,
     kWhite,
     kWhite,
     kText250,
     kWhite,
     std::nullopt,
     std::nullopt},
    {cbprMetro,  false,  false,          cbneAtDraw,  false,  false,
     0,          2,      false,          false,       false,  false,
     false,      false,  kSentinelSpeed, 12,          false,  "Segoe UI Semibold",
     kBlueEnter, kBlue,  kWhite,         kWhite,      kWhite, kWhite,
     0x000000,   kWhite, std::nullopt,   std::nullopt},
    {cbprMetroLink,
     true,
     false,
     cbneAtDraw,
     false,
     false,
     0,
     2,
     false,
     false,
     false,
     false,
     false,
     false,
     kSentinelSpeed,
     12,
     true,
     "Segoe UI Semibold",
     kBlueEnter,
     kBlue,
     kWhite,
     kWhite,
     kWhite,
     kWhite,
     0x000000,
     kWhite,
     std::nullopt,
     std::nullopt},
    {cbprMetroSimple,
     false,
     false,
     cbneAtDraw,
     false,
     false,
     0,
     0,
     false,
     false,
     false,
     false,
     false,
     false,
     kSentinelSpeed,
     12,
     false,
     "Segoe UI Semibold",
     kBlueEnter,
     kBlue,
     0x000000,
     kWhite,
     kWhite,
     kWhite,
     kWhite,
     kWhite,
     std::nullopt,
     std::nullopt},
    {cbprMetroFade,
     false,
     false,
     cbneAtDraw,
     false,
     false,
     0,
     2,
     false,
     false,
     false,
     false,
     false,
     true,
     kSentinelSpeed,
     12,
     false,
     "Segoe UI Semibold",
     kBlueEnter,
     kBlue,
     kBlueDown,
     kWhite,
     kWhite,
     kWhite,
     kText250,
     kWhite,
     std::nullopt,
     std::nullopt},
    {cbprFluentGray, false,      false,    cbneComponent, false,    true,      0,      3,
     false,          false,      false,    true,          false,    true,      10,     10,
     false,          "Segoe UI", 0x4E4E4E, 0x4E4E4E,      0x878787, kBlueDown, kWhite, kWhite,
     kWhite,         0x4E4E4E,   0x878787, 0x878787},
    {cbprClassic,
     false,
     false,
     cbneAtDraw,
     false,
     false,
     0,
     1,
     false,
     false,
     false,
     false,
     false,
     true,
     10,
     8,
     false,
     "Tahoma",
     kWhite,
     clBtnFace,
     clBtnShadow,
     kBlueDown,
     clWindowText,
     clWindowText,
     clWindowText,
     0x808080,
     std::nullopt,
     std::nullopt},
    {cbprNewClassic,
     false,
     false,
     cbneAtDraw,
     false,
     false,
     0,
     1,
     false,
     false,
     false,
     false,
     false,
     true,
     10,
     8,
     false,
     "Tahoma",
     kWhite,
     clBtnFace,
     clBtnShadow,
     kBlueDown,
     clWindowText,
     clWindowText,
     clWindowText,
     0xFF0000,
     std::nullopt,
     std::nullopt},
    {cbprWin32,
     false,
     false,
     cbneAtDraw,
     false,
     true,
     0,
     1,
     false,
     false,
     false,
     false,
     false,
     true,
     10,
     8,
     false,
     "Tahoma",
     0xFBF1E5,
     0xE1E1E1,
     0xF7E4CC,
     kBlueDown,
     clWindowText,
     clWindowText,
     clWindowText,
     0xADADAD,
     0xD77800,
     0x995400},
    {cbprAeroLink, true,     false,    cbneAtDraw, false,    true,      0,        1,
     false,        false,    false,    false,      false,    true,      10,       0,
     false,        nullptr,  0xF0F0F0, 0xF0F0F0,   0xD8D8D8, kBlueDown, 0xE54A07, 0xDA8B27,
     0x732006,     0xE1E1E1, 0xD8D8D8, 0xC0C0C0},
    {cbprLink,  true,     false,    cbneAtDraw, false,    true,     0,
     3,         false,    false,    false,      false,    false,    true,
     10,        0,        false,    nullptr,    0xFBF1E5, 0xE1E1E1, 0xF7E4CC,
     kBlueDown, 0xDA8B27, 0xDA8B27, 0xDA8B27,   0xE1E1E1, 0xEAD2B4, 0xF7E4CC},
};

class PresetTableTest : public ::testing::TestWithParam<PresetCase> {
protected:
    void SetUp() override {
        button = host.AddButton();
        button->SetUseAccentColor(CAccentColor::None);
        // Values no row writes as they are, to see which ones a row leaves.
        button->Animations()->SetFASpeed(kSentinelSpeed);
        button->Animations()->SetPAShrinkAmount(kSentinelShrink);
        button->Animations()->SetPADelay(kSentinelDelay);
        button->Animations()->SetFadeAnimation(false);
        button->UnderLine()->SetUnderLineThicknes(kSentinelThickness);
        button->UnderLine()->SetUnderLineRound(false);
        button->Pen()->SetAltHoverColor(0x010203);
        button->Pen()->SetAltPressColor(0x040506);
        button->SetSubTextEnabled(true);
        button->SetShowCaption(false);
        button->SetFlatComplete(true);
        button->SetRoundTransparent(true);
        button->Font().SetName(QStringLiteral("Courier"));
        button->Font().SetSize(20);
        button->SubTextFont().SetSize(15);
    }

    ButtonHost host;
    CButton* button = nullptr;
};

TEST_P(PresetTableTest, KindWritesItsRowAndKeepsTheRest) {
    const PresetCase& c = GetParam();
    CButtonPresets wanted(nullptr);
    wanted.SetKind(c.Kind);
    wanted.SetColor(kBlue);
    wanted.SetPenColorAuto(true);
    button->SetPreset(&wanted);

    EXPECT_EQ(button->Preset()->Kind(), c.Kind);
    EXPECT_TRUE(button->ShowCaption());
    EXPECT_FALSE(button->FlatComplete());
    EXPECT_EQ(button->SubTextEnabled(), c.SubText);
    EXPECT_EQ(button->ParentColor(), c.ParentColor);
    EXPECT_EQ(button->Animations()->PAAnimateEngine(), c.Engine);
    EXPECT_EQ(button->Pen()->FormSyncedColor(), c.FormSynced);
    EXPECT_EQ(button->Pen()->EnableAlternativeColors(), c.AltColors);
    EXPECT_EQ(button->RoundAmount(), c.Round);
    EXPECT_EQ(button->Pen()->Width(), c.PenWidth);
    EXPECT_EQ(button->FlatButton(), c.Flat);
    EXPECT_EQ(button->UnderLine()->Enable(), c.UnderLine);
    EXPECT_EQ(button->UnderLine()->UnderLineRound(), c.UnderLineFromPreset);
    EXPECT_EQ(button->UnderLine()->UnderLineThicknes(),
              c.UnderLineFromPreset ? 6 : kSentinelThickness);
    EXPECT_EQ(button->Animations()->PressAnimation(), c.Press);
    EXPECT_EQ(button->Animations()->PAShrinkAmount(), c.Press ? 2 : kSentinelShrink);
    EXPECT_EQ(button->Animations()->PADelay(), c.Press ? 2 : kSentinelDelay);
    EXPECT_EQ(button->RoundTransparent(), c.RoundTransparent);
    EXPECT_EQ(button->Animations()->FadeAnimation(), c.Fade);
    EXPECT_EQ(button->Animations()->FASpeed(), c.Speed);

    if (c.FontName != nullptr) {
        EXPECT_EQ(button->Font().Name().toStdString(), c.FontName);
        EXPECT_EQ(button->Font().Size(), c.FontSize);
        EXPECT_EQ(button->Font().Style().Contains(fsBold), c.Bold);
    } else {
        EXPECT_EQ(button->Font().Name().toStdString(), "Courier");
        EXPECT_EQ(button->Font().Size(), 20);
    }
    EXPECT_EQ(button->SubTextFont().Size(), c.Kind == cbprAeroLink ? 8 : 15);
    const bool arrow = c.Kind == cbprAeroLink || c.Kind == cbprLink;
    EXPECT_EQ(button->ButtonIcon(), arrow ? cicArrow : cicNone);

    const auto expectColor = [](const char* what, std::optional<TColor> want, TColor got) {
        if (want) {
            EXPECT_EQ(got, *want) << what;
        }
    };
    expectColor("Colors.Enter", c.Enter, button->Colors()->Enter());
    expectColor("Colors.Leave", c.Leave, button->Colors()->Leave());
    expectColor("Colors.Down", c.Down, button->Colors()->Down());
    expectColor("Colors.BLine", c.BLine, button->Colors()->BLine());
    expectColor("TextColors.Enter", c.TextEnter, button->TextColors()->Enter());
    expectColor("TextColors.Leave", c.TextLeave, button->TextColors()->Leave());
    expectColor("TextColors.Down", c.TextDown, button->TextColors()->Down());
    if (!c.FormSynced) {
        // Fluent rows sync the pen with the form at the next paint instead.
        expectColor("Pen.Color", c.PenColor, button->Pen()->Color());
    }
    EXPECT_EQ(button->Pen()->AltHoverColor(), c.PenHover.value_or(0x010203));
    EXPECT_EQ(button->Pen()->AltPressColor(), c.PenPress.value_or(0x040506));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PresetTableTest, ::testing::ValuesIn(kPresetCases),
                         [](const ::testing::TestParamInfo<PresetCase>& info) {
                             return KindName(info.param.Kind);
                         });

class PresetTest : public ::testing::Test {
protected:
    ButtonHost host;
};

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
    b->Preset()->SetColor(0xFFFFFF);
    b->Paint();
    EXPECT_EQ(b->TextColors()->Enter(), 0x000000);
    EXPECT_EQ(b->TextColors()->Leave(), 0x000000);
    EXPECT_EQ(b->Colors()->Leave(), 0xFFFFFF);
    EXPECT_EQ(b->Colors()->Enter(), 0xE6E6E6);
    EXPECT_EQ(b->Pen()->Color(), 0x000000);
    // Metro's own row: with a black pen the press colour is black and its
    // text white; the underline colour is white.
    EXPECT_EQ(b->Colors()->Down(), 0x000000);
    EXPECT_EQ(b->TextColors()->Down(), 0xFFFFFF);
    EXPECT_EQ(b->Colors()->BLine(), 0xFFFFFF);
}

TEST_F(PresetTest, TextDownColourComesFromThePreviousLeaveColour) {
    CButton* b = host.AddButton();
    b->SetUseAccentColor(CAccentColor::None);
    b->TextColors()->SetLeave(0x0A0A0A);
    CButtonPresets wanted(nullptr);
    wanted.SetKind(cbprMetroFade);
    wanted.SetColor(0x00FF00);
    b->SetPreset(&wanted);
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
    b->Preset()->SetApplyOnce(true);
    b->Paint();
    EXPECT_EQ(b->TextColors()->Down(), 0x050505);
    EXPECT_EQ(b->Preset()->Kind(), cbprCustom);
}

TEST_F(PresetTest, AccentColourKeepsColorsFromThePresetColour) {
    CButton* b = host.AddButton();
    b->Preset()->SetKind(cbprFluent);
    b->Paint();
    const TColor leave = ChangeColorLight(GetAccentColor(CAccentColor::AccentAdjust), 15);
    EXPECT_EQ(b->Colors()->Leave(), leave);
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
    EXPECT_EQ(b->RoundAmount(), 4);
    EXPECT_EQ(b->Preset()->Kind(), cbprFluent);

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
    b->Colors()->SetLeave(0x112233);
    b->Paint();
    EXPECT_EQ(b->Colors()->Leave(), 0x112233);
}

TEST_F(PresetTest, GlobalSyncRewritesKindAndColourBeforeEachPaint) {
    CButton* b = host.AddButton();
    CButton* ignoring = host.AddButton(150);
    ignoring->Preset()->SetIgnoreGlobalSync(true);
    GlobalPresetSync = true;
    GlobalPresetKind = cbprMetro;
    GlobalPresetColor = 0x0000AA;
    EXPECT_TRUE(b->ApplyGlobalPreset());
    EXPECT_FALSE(ignoring->ApplyGlobalPreset());
    b->Preset()->SetKind(cbprCustom);
    b->Paint();
    ignoring->Paint();
    GlobalPresetSync = false;
    GlobalPresetKind = cbprFluent;
    GlobalPresetColor = 0xFF0000;
    EXPECT_EQ(b->Preset()->Kind(), cbprMetro);
    EXPECT_EQ(b->Preset()->Color(), 0x0000AA);
    EXPECT_EQ(b->Pen()->Width(), 2);
    EXPECT_EQ(ignoring->Preset()->Kind(), cbprCustom);
    EXPECT_FALSE(b->ApplyGlobalPreset());
}

TEST_F(PresetTest, GlobalSyncWaitsWhileTheButtonIsLoading) {
    CButton* b = host.AddButton();
    b->BeginLoading();
    GlobalPresetSync = true;
    const bool applied = b->ApplyGlobalPreset();
    GlobalPresetSync = false;
    EXPECT_FALSE(applied);
    EXPECT_EQ(b->Preset()->Kind(), cbprCustom);
}

} // namespace
} // namespace morvane
