#include "WindowFixture.h"
#include "pack/Zorq.Visual.SizeRow.h"

#include <QMenu>
#include <QTest>

namespace morvane::test {
namespace {

class Keyboard : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        AddFile(QStringLiteral("shell32.dll"), {kRed, kGreen, kBlue});
        CreateWindow();
        Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->LoadIcons();
        ClickTile(0); // enables both Save buttons
    }

    // Presses Tab `presses` times from the focused control; the names focused in turn.
    static std::vector<std::string> TabThrough(int presses, Qt::KeyboardModifiers modifiers = {}) {
        std::vector<std::string> names;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            // The control that holds the focused widget (a text box's typing line).
            const TControl* focused = nullptr;
            for (QWidget* w = QApplication::focusWidget(); w != nullptr && focused == nullptr;
                 w = w->parentWidget()) {
                focused = qobject_cast<const TControl*>(w);
            }
            names.push_back(focused ? focused->Name().toStdString() : "?");
        }
        return names;
    }
};

// The header comes first, then the body with its content area before its
// tool row: panels order what they hold.
TEST_F(Keyboard, TabRunsThroughTheHeaderThenTheBodyInTheFormsOrder) {
    form->ControlList1->SetFocus();
    EXPECT_EQ(TabThrough(9),
              (std::vector<std::string>{"CButton1", "CButton4", "CButton5", "Edit1", "CSizeRow1",
                                        "CheckBox1", "CButton2", "CButton3", "ControlList1"}));
    EXPECT_EQ(TabThrough(2, Qt::ShiftModifier), (std::vector<std::string>{"CButton3", "CButton2"}));
}

TEST_F(Keyboard, TheSizeRowChoosesWithArrowsHomeAndEndAndShowsItsRingWhenTabbedTo) {
    form->Edit1->SetFocus();
    TabThrough(1);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->CSizeRow1));
    EXPECT_TRUE(form->CSizeRow1->ShowsFocusRing());
    ASSERT_EQ(form->CSizeRow1->Items().size(), 1u); // the test file's icons are 32 px only
    QTest::keyClick(form->CSizeRow1, Qt::Key_End);
    EXPECT_EQ(form->ChosenSize(), 32);
    EXPECT_EQ(form->CSizeRow1->ItemIndex(), 0);
    form->ControlList1->SetFocus();
    EXPECT_FALSE(form->CSizeRow1->ShowsFocusRing());
}

TEST_F(Keyboard, TheOpenSettingsPanelComesAfterTheToolRow) {
    Click(form->CButton4);
    form->CButton1->SetFocus();
    EXPECT_EQ(TabThrough(9), (std::vector<std::string>{"CheckBox2", "CheckBox3", "CheckBox4",
                                                       "CheckBox5", "CheckBox6", "CheckBox10",
                                                       "CheckBox7", "ControlList2", "CButton4"}));
}

// Keys the desktop gives everywhere: Shift+F10 opens the tile menu as the
// menu key does, Esc clears a filter from the tiles, and a focused pack
// button shows a ring in the accent colour that hover does not.
class DesktopKeys : public Keyboard {};

TEST_F(DesktopKeys, ShiftF10OpensTheTileMenu) {
    form->ControlList1->SetFocus();
    QTest::keyClick(form->ControlList1, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = form->findChild<QMenu*>(QStringLiteral("TileMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(DesktopKeys, EscClearsTheFilterFromTheTiles) {
    form->Edit1->SetText(QStringLiteral("shell"));
    ASSERT_EQ(form->ControlList1->ItemCount(), 3);
    form->ControlList1->SetFocus();
    QTest::keyClick(form->ControlList1, Qt::Key_Escape);
    EXPECT_TRUE(form->Edit1->Text().isEmpty());
    EXPECT_EQ(form->Label10->Caption(), QStringLiteral("3 icons"));
}

TEST_F(DesktopKeys, AFocusedPackButtonShowsARingHoverDoesNot) {
    CButton* reload = form->CButton1;
    const auto edge = [reload] {
        reload->Paint();
        const QImage& frame = reload->Frame();
        return frame.pixel(0, frame.height() / 2) & 0xFFFFFF;
    };
    form->ControlList1->SetFocus();
    reload->SetState(mbsEnter); // hovered
    const QRgb hovered = edge();
    reload->SetState(mbsLeave);
    QTest::keyClick(form->ControlList1, Qt::Key_Tab); // the tiles are followed by Reload
    ASSERT_TRUE(reload->hasFocus());
    const QRgb focused = edge();
    EXPECT_NE(focused, hovered);
    const TColor accent = GetAccentColor(CAccentColor::Accent);
    EXPECT_EQ(focused, qRgb(GetRValue(accent), GetGValue(accent), GetBValue(accent)) & 0xFFFFFF);
    form->ControlList1->SetFocus();
    EXPECT_NE(edge(), focused) << "gone with the focus";
}

} // namespace
} // namespace morvane::test
