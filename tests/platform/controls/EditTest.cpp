/*
 * Drives a text field the way a user does and reads back its text, editing state, change count and
 * painted pixels. Keys and most clicks go to the inner editor, and the tests then check what the
 * outer control reports. A second field on the same panel lets a test park the focus elsewhere
 * first. The last test stands apart: it checks how a form's size limits act on its client size.
 */
#include "platform/controls/Edit.h"

#include "QtTestApplication.h"
#include "WidgetTestSupport.h"
#include "platform/controls/Forms.h"
#include "platform/controls/SizeConstraints.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

struct EditFixture : ::testing::Test {
    Host host{300, 100};
    TEdit* edit = new TEdit(host.form.get());
    TEdit* other = new TEdit(host.form.get());
    int changes = 0;

    void SetUp() override {
        edit->SetParent(host.panel);
        edit->SetBounds(10, 10, 180, 31);
        other->SetParent(host.panel);
        other->SetBounds(10, 50, 180, 31);
        edit->SetTextHint(QStringLiteral("Filter"));
        // Every change is counted through the fixture, which is built anew for each test, so
        // counts start at 0.
        edit->SetOnChange([this](QObject* sender) {
            EXPECT_EQ(sender, edit);
            ++changes;
        });
        // Simulated keys and focus changes need an active window; if it does not come up, the test
        // body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.form.get()));
    }
    QRgb At(int x, int y) {
        // Painting first brings the frame up to date with the current focus state; the mask drops
        // alpha, leaving 0xRRGGBB to compare.
        edit->Paint();
        return edit->Frame().pixel(x, y) & 0xFFFFFF;
    }
};

TEST_F(EditFixture, TypingChangesTextAndRaisesOnChange) {
    QTest::keyClicks(edit->Editor(), QStringLiteral("shell"));
    EXPECT_EQ(edit->Text(), QStringLiteral("shell"));
    // One event per typed letter, five for "shell"; the assignment from code below raises the
    // sixth.
    EXPECT_EQ(changes, 5);
    edit->SetText(QStringLiteral("x"));
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(edit->TextHint(), QStringLiteral("Filter"));
}

TEST_F(EditFixture, AClickStartsEditing) {
    other->SetFocus();
    QTest::mouseClick(edit->Editor(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(edit->Editing());
    // This click lands on the outer control, near its corner, not on the inner editor.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(edit->Editing()) << "the field's padding too";
}

TEST_F(EditFixture, EscClearsTheTextThenPassesOn) {
    edit->SetFocus();
    QTest::keyClicks(edit->Editor(), QStringLiteral("ab"));
    QTest::keyClick(edit->Editor(), Qt::Key_Escape);
    EXPECT_TRUE(edit->Text().isEmpty());
    // Two letters and one clearing make three changes.
    EXPECT_EQ(changes, 3);
    edit->SetEscapeClears(false);
    QTest::keyClicks(edit->Editor(), QStringLiteral("cd"));
    QTest::keyClick(edit->Editor(), Qt::Key_Escape);
    EXPECT_EQ(edit->Text(), QStringLiteral("cd")) << "passed on with the text kept";
}

// Rounded white field with a grey border; focused, the border and a 2 px
// underline take the focus colour. The parent shows in the corners.
TEST_F(EditFixture, TheBorderTakesTheFocusColourWhileEditing) {
    other->SetFocus();
    ASSERT_FALSE(edit->Editing());
    EXPECT_EQ(At(90, 15), 0xFFFFFFu) << "white inside";
    EXPECT_EQ(At(90, 0), 0xCCCCCCu) << "grey border";
    EXPECT_EQ(At(0, 0), 0xEBEBEBu) << "the panel in the rounded corner";
    // The field is 31 high, so row 30 is the last one; the focused underline covers rows 29 and
    // 30.
    EXPECT_NE(At(90, 30), 0x0078D7u);
    edit->SetFocus();
    ASSERT_TRUE(edit->Editing());
    EXPECT_EQ(At(90, 0), 0x0078D7u);
    EXPECT_EQ(At(90, 30), 0x0078D7u);
    EXPECT_EQ(At(90, 29), 0x0078D7u);
    EXPECT_EQ(At(90, 15), 0xFFFFFFu);
}

TEST(SizeConstraintsTest, AFormCannotBeMadeSmallerThanItsMinimum) {
    TForm form;
    form.Constraints()->SetMinWidth(300);
    form.Constraints()->SetMinHeight(200);
    form.SetClientWidth(100);
    form.SetClientHeight(50);
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);
    form.SetClientWidth(500);
    EXPECT_EQ(form.ClientWidth(), 500) << "no maximum unless set";
    // A new maximum acts at once: the width drops from 500 to 400 without another size call.
    form.Constraints()->SetMaxWidth(400);
    EXPECT_EQ(form.ClientWidth(), 400);
}

} // namespace
} // namespace morvane::test
