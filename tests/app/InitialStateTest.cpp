/*
 * Checks the main window as it stands after creation and before icons are loaded: captions,
 * enabled states, docked bounds, label positions and stored properties. The fixture creates the
 * window with its start-up timer kept, and the tests look at it without loading anything
 * themselves. Two tables drive the parameterised tests, one of control bounds and one of component
 * properties; both look components up by name, and each row runs as a test of its own on a fresh
 * window. A change to the designed layout therefore has to be matched in the tables here.
 */
#include "WindowFixture.h"

#include <QVariant>

namespace morvane::test {
namespace {

class InitialState : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Keeping the timer leaves DelayLoad armed, which the first test checks.
        CreateWindow(/*keepTimer=*/true);
    }
};

TEST_F(InitialState, WindowBeforeTheFirstLoad) {
    EXPECT_EQ(form->Caption(), QStringLiteral("Morvane"));
    EXPECT_EQ(form->ClientWidth(), 916);
    EXPECT_EQ(form->ClientHeight(), 502);
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(form->Font().Name(), QStringLiteral("Sefoe UI"));
    // A negative height follows the VCL convention: the size of the characters in pixels, without
    // the extra leading, so -16 means 16 px.
    EXPECT_EQ(form->Font().Height(), -16);
    EXPECT_FALSE(form->CPanel7->Visible());
    EXPECT_FALSE(form->CheckBox2->Checked());
    EXPECT_TRUE(form->CheckBox1->Checked());
    EXPECT_TRUE(form->Image2->Stretch());
    // With no tile selected there is nothing to save, so both Save buttons start disabled; an
    // ItemIndex of -1 means no selection.
    EXPECT_FALSE(form->CButton2->Enabled());
    EXPECT_FALSE(form->CButton3->Enabled());
    EXPECT_EQ(form->CProgress1->Position(), 0);
    EXPECT_EQ(form->ControlList1->ItemCount(), 0);
    EXPECT_EQ(form->ControlList1->ItemIndex(), -1);
    EXPECT_EQ(form->Label2->Caption(), QStringLiteral("File Name: "));
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index:"));
    EXPECT_EQ(form->Label4->Caption(), QStringLiteral("File Type:"));
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No."));
    EXPECT_TRUE(form->Image2->Picture().Empty());
    // The timer is still waiting to fire, which is why the list is empty and the progress bar
    // stands at 0.
    EXPECT_TRUE(form->DelayLoad->Enabled());
    EXPECT_EQ(form->DelayLoad->Interval(), 250);
    EXPECT_EQ(form->SavePNG->Filter(),
              QStringLiteral("Portable Network Graphics (*.png)|*.png|All files|*"));
    EXPECT_EQ(form->SaveICO->Filter(), QStringLiteral("Icon Files (*.ico)|*.ico|All files|*"));
    // The wording of the notice is left free; it has to be there and hold no line break of its
    // own.
    EXPECT_FALSE(form->Label9->Caption().isEmpty());
    EXPECT_FALSE(form->Label9->Caption().contains(QLatin1Char('\n')));
}

// The name is that of the component in the form, and the bounds are relative to the control's
// parent, not to the window.
struct BoundsCase {
    const char* name;
    QRect bounds;
};

class DockedBounds : public InitialState, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(DockedBounds, WithTheSettingsPanelHidden) {
    auto* control = form->Find<TControl>(QString::fromLatin1(GetParam().name));
    // Stops at a misspelt or renamed control before the pointer is used.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), GetParam().bounds);
}

// The rows have to add up. Down the window 49 + 453 = 502, and inside CPanel2 30 + 423 = 453.
// Across, 297 + 10 + 609 = 916. In CPanel4 the image's 226 with 3 above and below makes 232, where
// CPanel5 starts, and 232 + 191 = 423. The lambda names each test after its control, so a control
// may appear once.
INSTANTIATE_TEST_SUITE_P(
    Layout, DockedBounds,
    ::testing::Values(
        BoundsCase{"CPanel1", {0, 0, 916, 49}}, BoundsCase{"CButton4", {820, 0, 96, 49}},
        BoundsCase{"CPanel2", {0, 49, 916, 453}}, BoundsCase{"CPanel6", {0, 0, 916, 30}},
        BoundsCase{"CButton1", {0, 0, 96, 30}}, BoundsCase{"CProgress1", {96, 0, 820, 30}},
        BoundsCase{"CPanel3", {0, 30, 916, 423}}, BoundsCase{"CPanel4", {0, 0, 297, 423}},
        BoundsCase{"Image2", {3, 3, 291, 226}}, BoundsCase{"CPanel5", {0, 232, 297, 191}},
        BoundsCase{"CheckBox1", {200, 104, 81, 17}}, BoundsCase{"CButton2", {15, 144, 130, 31}},
        BoundsCase{"CButton3", {151, 144, 130, 31}}, BoundsCase{"Splitter1", {297, 0, 10, 423}},
        BoundsCase{"ControlList1", {307, 0, 609, 423}}, BoundsCase{"Image1", {0, 0, 50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// Labels size themselves to their text: only their position is designed.
TEST_F(InitialState, LabelsSitWhereDesignedAndCentreTheHeader) {
    for (const auto& [name, pos] :
         {std::pair{"Label2", QPoint(16, 16)}, std::pair{"Label3", QPoint(16, 40)},
          std::pair{"Label4", QPoint(16, 64)}, std::pair{"Label5", QPoint(16, 104)},
          std::pair{"Label7", QPoint(24, 24)}, std::pair{"Label8", QPoint(24, 72)},
          std::pair{"Label9", QPoint(16, 392)}}) {
        EXPECT_EQ(form->Find<TLabel>(QString::fromLatin1(name))->pos(), pos) << name;
    }
    EXPECT_EQ(form->Label6->Left(), 10);
    EXPECT_EQ(form->Label6->Top(), 3);
    // 43 with 3 above and 3 below fills the 49 of CPanel1.
    EXPECT_EQ(form->Label6->Height(), 43);
    EXPECT_EQ(form->Label6->Layout(), tlCenter);
    // Label1 is placed from Label6's actual width, as that depends on the font found; the two 3s
    // are the margins between them.
    EXPECT_EQ(form->Label1->Left(), form->Label6->Left() + form->Label6->Width() + 3 + 3);
    EXPECT_EQ(form->Label1->Layout(), tlCenter);
    EXPECT_EQ(form->Label6->Font().Name(), QStringLiteral("Segoe Fluent Icons"));
    EXPECT_EQ(form->Label6->Caption(), QString(QChar(0xE8B9)));
    EXPECT_EQ(form->Label1->Font().Height(), -21);
    EXPECT_EQ(form->Label7->Font().Height(), -24);
}

// QVariant lets numbers, booleans and strings share one table.
struct PropertyCase {
    const char* component;
    const char* property;
    QVariant expected;
};

class StoredSettings : public InitialState, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(StoredSettings, AreReadFromTheFormDescription) {
    const PropertyCase& c = GetParam();
    QObject* component = form->FindComponent(QString::fromLatin1(c.component));
    ASSERT_NE(component, nullptr);
    // Read through Qt's property system by name. An unknown property gives an invalid QVariant,
    // which differs from the expected value, so a misspelt name fails too.
    EXPECT_EQ(component->property(c.property), c.expected) << c.component << "." << c.property;
}

// Colours are stored as plain numbers: 15461355 is 0xEBEBEB, the same grey in either byte order.
// Test names join component and property, so a pair may be listed once.
INSTANTIATE_TEST_SUITE_P(
    Settings, StoredSettings,
    ::testing::Values(
        PropertyCase{"CPanel2", "Color", 15461355},
        PropertyCase{"CPanel2", "ParentBackground", false},
        PropertyCase{"CPanel4", "DoubleBuffered", true},
        PropertyCase{"CPanel7", "DoubleBuffered", true}, PropertyCase{"CPanel5", "Color", 15461355},
        PropertyCase{"CPanel1", "ShowCaption", false},
        PropertyCase{"CButton4", "Text", QStringLiteral("Settings")},
        PropertyCase{"CButton4", "FlatButton", true},
        PropertyCase{"CButton1", "Text", QStringLiteral("Reload")},
        PropertyCase{"CButton1", "BSegoeIcon", QString(QChar(0xE72C))},
        PropertyCase{"CButton2", "Text", QStringLiteral("Save PNG")},
        PropertyCase{"CButton3", "BSegoeIcon", QString(QChar(0xE8B9))},
        PropertyCase{"CProgress1", "Max", 100},
        PropertyCase{"CProgress1", "TrueTransparency", true},
        PropertyCase{"CheckBox1", "Caption", QStringLiteral("Stretch")},
        PropertyCase{"CheckBox2", "WordWrap", true}, PropertyCase{"Label2", "ShowHint", true},
        PropertyCase{"Splitter1", "MinSize", 150}, PropertyCase{"Splitter1", "Beveled", true},
        PropertyCase{"ControlList1", "ItemWidth", 50},
        PropertyCase{"ControlList1", "ItemHeight", 50},
        PropertyCase{"ControlList1", "ParentColor", false},
        PropertyCase{"Image1", "Proportional", true}, PropertyCase{"Image1", "Stretch", false}),
    [](const auto& info) { return std::string(info.param.component) + "_" + info.param.property; });

TEST_F(InitialState, ProgressBarAnimationsAreOffSoValuesShowAtOnce) {
    // Read back with no event loop in between: an animated bar could still report a value on its
    // way to 42.
    form->CProgress1->SetPosition(42);
    EXPECT_EQ(form->CProgress1->Position(), 42);
}

} // namespace
} // namespace morvane::test
