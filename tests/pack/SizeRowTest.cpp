/*
 * Drives a row of three chips through its public calls and through real Qt events, then reads back
 * the chosen index, the hot index and pixels of the frame it painted. The fixture builds the row
 * on a shown form and collects what OnChoose reports in `chosen`, so the tests can tell a change
 * of index from a notification. Colour checks must paint first, because they read the finished
 * frame and not the screen. The last test bypasses the fixture and builds the row from a form
 * description.
 */
#include "QtTestApplication.h"
#include "pack/PackClasses.h"
#include "pack/Zorq.Visual.SizeRow.h"
#include "platform/controls/Forms.h"
#include "platform/streaming/FormReader.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace morvane::test {
namespace {

// Resolves system colours first, then swaps the byte order: a TColor keeps red in its low byte, a
// QRgb keeps it above green and blue. So 0x0000FF becomes qRgb(255, 0, 0), with alpha 255, which
// lets the result be compared directly with a frame pixel.
QRgb Rgb(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

class SizeRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetClientWidth(300);
        form.SetClientHeight(60);
        row = new CSizeRow(&form);
        row->SetParent(&form);
        row->SetBounds(0, 0, 300, 26);
        row->SetColor(kBackground);
        row->SetItems({{QStringLiteral("16"), QStringLiteral("16 px")},
                       {QStringLiteral("32"), QStringLiteral("32 px")},
                       {QStringLiteral("256"), QStringLiteral("256 px"), true}});
        // Records the index of each notification in order, so a test can check repeats and
        // silences as well as the final choice.
        row->OnChoose = [this](CSizeRow* sender, int index) {
            EXPECT_EQ(sender, row);
            chosen.push_back(index);
        };
        form.Show();
    }

    // A pixel of chip i's face, left of its text.
    QRgb Face(int index) {
        // Painting here brings the frame up to date with whatever the test changed since the last
        // paint.
        row->Paint();
        const QRect chip = row->ItemRect(index);
        // Chip rectangles are in logical pixels and the frame in device pixels, so this lookup
        // holds at a pixel ratio of 1.
        return row->Frame().pixel(chip.left() + 3, chip.center().y());
    }

    static constexpr TColor kBackground = 0xEBEBEB;
    TForm form;
    CSizeRow* row = nullptr;
    std::vector<int> chosen;
};

TEST_F(SizeRowTest, ChipsFollowEachOtherLeftToRight) {
    ASSERT_EQ(row->Items().size(), 3u);
    EXPECT_EQ(row->ItemIndex(), -1);
    EXPECT_EQ(row->ItemRect(0).left(), 0);
    // QRect::right() is left + width - 1, so chips may touch but must not overlap.
    EXPECT_GT(row->ItemRect(1).left(), row->ItemRect(0).right());
    EXPECT_GT(row->ItemRect(2).width(), row->ItemRect(0).width()) << "a longer text, a wider chip";
    EXPECT_EQ(row->ItemAtPos(row->ItemRect(2).center()), 2);
    // x = 299 is the last column of the 300 wide row, right of the last chip, where no chip may be
    // reported.
    EXPECT_EQ(row->ItemAtPos(QPoint(299, 10)), -1);
}

TEST_F(SizeRowTest, TheChosenChipIsFilledWithTheAccentAndTheOthersAreNot) {
    row->SetItemIndex(1);
    EXPECT_EQ(Face(1), Rgb(GetAccentColor(CAccentColor::AccentAdjust)));
    EXPECT_EQ(Face(0), Rgb(kBackground));
    EXPECT_EQ(Face(2), Rgb(kBackground));
}

TEST_F(SizeRowTest, TheChipUnderTheMouseIsTintedUntilItLeaves) {
    // Sent, not moved: the cursor stays where the other tests expect it.
    const QPoint at = row->ItemRect(0).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(row->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(row, &move);
    EXPECT_EQ(row->HotIndex(), 0);
    const QRgb tint = Face(0);
    EXPECT_NE(tint, Rgb(kBackground));
    // The tint must also differ from the accent, or a hovered chip would look like the chosen one.
    EXPECT_NE(tint, Rgb(GetAccentColor(CAccentColor::AccentAdjust)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_EQ(row->HotIndex(), -1);
    EXPECT_EQ(Face(0), Rgb(kBackground));
}

TEST_F(SizeRowTest, AClickChoosesTheChipUnderIt) {
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->ItemRect(2).center());
    EXPECT_EQ(row->ItemIndex(), 2);
    // A click beside the chips neither clears the choice nor notifies, while the next click, on
    // the chip already chosen, notifies again. That gives two entries of 2 for three clicks.
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(299, 10));
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->ItemRect(2).center());
    EXPECT_EQ(chosen, (std::vector<int>{2, 2}));
    row->SetItems({});
    EXPECT_EQ(row->ItemIndex(), -1);
}

TEST_F(SizeRowTest, ArrowsHomeAndEndChooseWhileItHasTheFocus) {
    row->SetItemIndex(1);
    row->setFocus(Qt::OtherFocusReason);
    // Starting from index 1, the second Right and the Left after Home meet the ends of the row and
    // stay there instead of wrapping round.
    const std::vector<std::pair<Qt::Key, int>> presses = {{Qt::Key_Right, 2}, {Qt::Key_Right, 2},
                                                          {Qt::Key_Home, 0},  {Qt::Key_Left, 0},
                                                          {Qt::Key_End, 2},   {Qt::Key_Left, 1}};
    for (const auto& [key, expected] : presses) {
        QTest::keyClick(row, key);
        EXPECT_EQ(row->ItemIndex(), expected) << "after key " << key;
    }
    // Six presses give four entries. The earlier SetItemIndex(1) left none, so a choice made from
    // code is silent.
    EXPECT_EQ(chosen, (std::vector<int>{2, 0, 2, 1})) << "raised only when the choice moves";
    QTest::keyClick(row, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(row->ItemIndex(), 1) << "modified arrows are not the row's";
}

TEST_F(SizeRowTest, TheFocusRingShowsOnlyWhenAKeyBroughtTheFocus) {
    // Qt delivers focus events to a widget in the active window, so the test must wait for
    // activation before it sets the focus.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    row->SetItemIndex(1);
    // The comma operator paints before the pixel is read; this keeps the colour of the top edge
    // without a ring for the comparison below.
    const QRgb edge = (row->Paint(), row->Frame().pixel(row->Width() / 2, 0));
    row->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(row->ShowsFocusRing());
    // Qt ignores setFocus on a widget that already has the focus, so it must be given up before
    // the Tab reason can arrive.
    row->clearFocus();
    row->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(row->ShowsFocusRing());
    row->Paint();
    EXPECT_EQ(row->Frame().pixel(row->Width() / 2, 0), Rgb(GetAccentColor(CAccentColor::Accent)));
    EXPECT_NE(row->Frame().pixel(row->Width() / 2, 0), edge);
    row->clearFocus();
    EXPECT_FALSE(row->ShowsFocusRing());
}

TEST_F(SizeRowTest, RestingOnAChipShowsItsHint) {
    const QPoint at = row->ItemRect(1).center();
    QHelpEvent help(QEvent::ToolTip, at, row->mapToGlobal(at));
    QApplication::sendEvent(row, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("32 px"));
    // The tip is global to the application and would otherwise remain for the tests that follow.
    QToolTip::hideText();
}

TEST(SizeRowForm, IsBuiltFromAFormDescription) {
    // The reader has to know the class name CSizeRow before it meets it in the text.
    RegisterPackClasses();
    TForm form;
    ReadFormDescription(&form, QStringLiteral("object Form1: TForm\n"
                                              "  object CSizeRow1: CSizeRow\n"
                                              "    Left = 8\n"
                                              "    Top = 4\n"
                                              "    Width = 200\n"
                                              "    Height = 26\n"
                                              "    UseAccentColor = None\n"
                                              "  end\n"
                                              "end\n"));
    const auto* row = form.Find<CSizeRow>(QStringLiteral("CSizeRow1"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->UseAccentColor(), CAccentColor::None);
    EXPECT_EQ(row->Width(), 200);
}

} // namespace
} // namespace morvane::test
