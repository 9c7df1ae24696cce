/*
 * Checks how a CPanel takes its colour from the accent setting, and how panels are read from and
 * written to a form description. The fixture puts a registry and a clock of its own behind the
 * accent code. A test changes the registry value or moves the time, calls a panel method and then
 * looks at the colour. The accent state is shared by the whole process, so it is reset before and
 * after each test to keep a cached colour from leaking into the next one.
 */
#include "QtTestApplication.h"
#include "pack/PackClasses.h"
#include "pack/Zorq.Visual.Panels.h"
#include "platform/base/Errors.h"
#include "platform/controls/Forms.h"
#include "platform/streaming/FormReader.h"
#include "platform/streaming/FormWriter.h"

#include <gtest/gtest.h>
#include <memory>

namespace morvane::test {
namespace {

// Answers every key request with the same single value, whatever path is asked for. The map key is
// in lower case while the value's Name keeps its mixed case.
class AccentFromRegistry : public RegistrySource {
public:
    std::optional<RegistryKey> ReadKey(const QString&) const override {
        RegistryKey key;
        RegistryValue v;
        v.Name = QStringLiteral("AccentColor");
        // Dword is filled in even when the type says string, so a reader that ignored the type
        // would get a usable number and not the fall-back.
        v.Type = isString ? TRegDataType::rdString : TRegDataType::rdInteger;
        v.Dword = dword;
        key.insert(QStringLiteral("accentcolor"), v);
        return key;
    }
    std::uint32_t dword = 0xFF202020u;
    bool isString = false;
};

// Counts the panel's invalidations.
class CountingCPanel : public CPanel {
public:
    using CPanel::CPanel;
    // The base call has to stay: the accent tests call Invalidate and then expect the panel's
    // colour to have been brought up to date.
    void Invalidate() override {
        ++invalidations;
        CPanel::Invalidate();
    }
    int invalidations = 0;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAccentColorState();
        SetAccentRegistrySource(registry);
        // The lambda reads now through this on each call, so a test moves time by changing the
        // member. It must be removed in TearDown, before the fixture it points to is destroyed.
        SetAccentClock([this] { return now; });
        panel = new CountingCPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(0, 0, 40, 20);
    }
    void TearDown() override {
        SetAccentClock(nullptr);
        SetAccentRegistrySource(nullptr);
        ResetAccentColorState();
    }
    std::shared_ptr<AccentFromRegistry> registry = std::make_shared<AccentFromRegistry>();
    TDateTime now = 46000.0;
    TForm form;
    CountingCPanel* panel = nullptr;
};

TEST_F(PanelTest, ANewPanelHasNoBevelsAndFollowsNoAccent) {
    EXPECT_EQ(panel->BevelOuter(), bvNone);
    EXPECT_EQ(panel->BevelInner(), bvNone);
    EXPECT_EQ(panel->BevelKind(), bkNone);
    EXPECT_EQ(panel->UseAccentColor(), CAccentColor::None);
    EXPECT_EQ(panel->Color(), clBtnFace);
    panel->SetParentBackground(false);
    panel->SetColor(0x123456);
    panel->Paint();
    // Colours hold blue in the high byte and red in the low one, so 0x123456 is red 0x56, green
    // 0x34, blue 0x12.
    EXPECT_EQ(panel->Frame().pixel(0, 0), qRgb(0x56, 0x34, 0x12)); // no bevel line
    EXPECT_EQ(AccentColorState().AccentLastLoad, 0.0);
}

TEST_F(PanelTest, AccentSetsTheColourAtOnceAndClearsParentColor) {
    panel->SetParentColor(true);
    // Creating the panel and setting ParentColor may already have invalidated it, so counting
    // starts here.
    panel->invalidations = 0;
    panel->SetUseAccentColor(CAccentColor::Accent);
    EXPECT_FALSE(panel->ParentColor());
    // The registry value 0xFF202020 loses its top byte on the way to the colour.
    EXPECT_EQ(panel->Color(), 0x00202020);
    // The writer's invalidation, then one more from the colour change.
    EXPECT_EQ(panel->invalidations, 2);
    panel->SetUseAccentColor(CAccentColor::AccentAdjust);
    EXPECT_EQ(panel->Color(), 0x006E6E6E);
}

TEST_F(PanelTest, CustomAccentWinsOverAColourSetInCode) {
    panel->SetUseAccentColor(CAccentColor::AccentCustom);
    EXPECT_EQ(panel->Color(), 0x00C57517);
    panel->SetColor(clRed);
    EXPECT_EQ(panel->Color(), 0x00C57517);
    panel->Invalidate();
    EXPECT_EQ(panel->Color(), 0x00C57517);
}

TEST_F(PanelTest, WithoutAnAccentASetColourStays) {
    panel->SetColor(0xEBEBEB);
    panel->Invalidate();
    EXPECT_EQ(panel->Color(), 0xEBEBEB);
}

TEST_F(PanelTest, BackToNoneKeepsTheAccentColour) {
    panel->SetParentColor(true);
    panel->SetUseAccentColor(CAccentColor::Accent);
    panel->SetUseAccentColor(CAccentColor::None);
    EXPECT_EQ(panel->Color(), 0x00202020);
    EXPECT_FALSE(panel->ParentColor());
    registry->dword = 0xFFD47800u;
    // TDateTime counts days, so this is 60 seconds. That is past the 30 seconds for which a cached
    // accent is kept, so an old cache can't be the reason the colour stays.
    now += 60.0 / 86400.0;
    panel->Invalidate();
    EXPECT_EQ(panel->Color(), 0x00202020);
}

TEST_F(PanelTest, AFollowingPanelTakesAChangedAccentAfterTheCacheExpires) {
    panel->SetUseAccentColor(CAccentColor::Accent);
    registry->dword = 0xFFD47800u;
    // At exactly 30 seconds the cached accent still answers; one second more and the registry is
    // read again.
    now += 30.0 / 86400.0;
    panel->Invalidate();
    EXPECT_EQ(panel->Color(), 0x00202020);
    now += 1.0 / 86400.0;
    panel->Invalidate();
    EXPECT_EQ(panel->Color(), 0x00D47800);
}

TEST_F(PanelTest, AnUnreadableAccentValueGivesTheFallBackAccent) {
    registry->isString = true;
    EXPECT_NO_THROW(panel->SetUseAccentColor(CAccentColor::Accent));
    EXPECT_EQ(panel->UseAccentColor(), CAccentColor::Accent);
    // Differs from the fixture's 0x202020, so the stored number was not used although it was
    // there.
    EXPECT_EQ(panel->Color(), 0x00D77800);
}

TEST_F(PanelTest, TheFormReaderBuildsATreeOfPanels) {
    // Must come before the read, which looks up CPanel by its name in the text.
    RegisterPackClasses();
    TForm window;
    ReadFormDescription(&window, QStringLiteral(R"(object Form1: TForm
  ClientHeight = 502
  ClientWidth = 916
  object CPanel1: CPanel
    Left = 0
    Top = 0
    Width = 916
    Height = 49
    Align = alTop
    BevelOuter = bvNone
    ShowCaption = False
    UseAccentColor = None
  end
  object CPanel2: CPanel
    Left = 0
    Top = 49
    Width = 916
    Height = 453
    Align = alClient
    BevelOuter = bvNone
    Color = 15461355
    ParentBackground = False
    ShowCaption = False
    UseAccentColor = None
    object CPanel6: CPanel
      Left = 0
      Top = 0
      Width = 916
      Height = 30
      Align = alTop
      BevelOuter = bvNone
      UseAccentColor = AccentCustom
    end
  end
end)"));
    auto* body = window.Find<CPanel>(QStringLiteral("CPanel2"));
    auto* row = window.Find<CPanel>(QStringLiteral("CPanel6"));
    ASSERT_TRUE(body && row);
    EXPECT_EQ(row->Parent(), body);
    // The description gives this colour in decimal: 15461355 is 0xEBEBEB.
    EXPECT_EQ(body->Color(), 0xEBEBEB);
    EXPECT_EQ(row->Color(), 0x00C57517);
    EXPECT_EQ(row->Width(), 916);
    EXPECT_EQ(body->Height(), 453);
    // UseAccentColor has no declared default: it is always written.
    const QString written = WriteFormDescription(&window);
    EXPECT_EQ(written.count(QStringLiteral("UseAccentColor = ")), 3);
    EXPECT_TRUE(written.contains(QStringLiteral("UseAccentColor = AccentCustom")));
}

} // namespace
} // namespace morvane::test
