/*
 * Drives a CChoiceList on a live form with synthetic mouse, key, wheel and tooltip events, then
 * checks its rows, scroll position and painted pixels. The fixture builds a new form and list for
 * each test, ten rows long with room for four. Two counters carry the results: the choose callback
 * appends row numbers to a vector, and the text callback counts how often a row's text was
 * requested. Tests that need another length or hints replace the rows first.
 */
#include "QtTestApplication.h"
#include "pack/Zorq.Visual.ChoiceList.h"
#include "platform/controls/Forms.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

// TColor and QRgb order their channels differently, so the colour is resolved by ColorToRGB and
// rebuilt before it can be compared with a QImage pixel.
QRgb Rgb(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

class ChoiceListTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetClientWidth(300);
        form.SetClientHeight(200);
        list = new CChoiceList(&form);
        list->SetParent(&form);
        // The expected scroll positions rest on these four visible rows: the last top row is the
        // row count minus 4.
        list->SetBounds(0, 0, 300, CChoiceList::HeightFor(4));
        list->SetColor(kBackground);
        list->SetHeading(QStringLiteral("Heading"));
        SetRows(10);
        list->OnChoose = [this](CChoiceList* sender, int row) {
            EXPECT_EQ(sender, list);
            chosen.push_back(row);
        };
        form.Show();
    }

    // Rows "row 0", "row 1", ... counting how many texts were asked for.
    void SetRows(int count) {
        // Texts are fetched through the callback on demand, which is what lets a test measure how
        // many rows a paint touches.
        list->SetRows(count, [this](int row) {
            ++asked;
            return QStringLiteral("row %1").arg(row);
        });
    }

    // A pixel of row i's face, left of its text.
    QRgb Face(int row) {
        // Painting first brings the frame up to date with the latest selection. The row must be in
        // view, because RowRect is empty otherwise.
        list->Paint();
        const QRect r = list->RowRect(row);
        return list->Frame().pixel(r.left() + 3, r.center().y());
    }

    void Press(Qt::Key key) { QTest::keyClick(list, key); }

    static constexpr TColor kBackground = 0xEBEBEB;
    TForm form;
    CChoiceList* list = nullptr;
    std::vector<int> chosen;
    int asked = 0;
};

TEST_F(ChoiceListTest, RowsFollowTheHeadingAndOnlyThoseInViewAreDrawn) {
    EXPECT_EQ(list->RowCount(), 10);
    EXPECT_EQ(list->VisibleRows(), 4);
    // The heading takes one row height, so with the list unscrolled row i starts at (i + 1) *
    // kRowHeight.
    EXPECT_EQ(list->RowRect(0).top(), CChoiceList::kRowHeight);
    EXPECT_EQ(list->RowRect(1).top(), 2 * CChoiceList::kRowHeight);
    EXPECT_TRUE(list->RowRect(4).isEmpty()) << "out of view";
    EXPECT_EQ(list->RowAtPos(list->RowRect(2).center()), 2);
    EXPECT_EQ(list->RowAtPos(QPoint(5, 5)), -1) << "the heading is no row";
    EXPECT_FALSE(list->TrackRect().isEmpty()) << "more rows than fit: a scroll bar";

    SetRows(100000);
    // Reset after SetRows so that only the requests made by Paint are counted.
    asked = 0;
    list->Paint();
    EXPECT_EQ(asked, 4) << "a hundred thousand rows cost what four do";
    SetRows(3);
    EXPECT_TRUE(list->TrackRect().isEmpty());
}

TEST_F(ChoiceListTest, TheChosenRowIsFilledWithTheAccentAndTheOthersAreNot) {
    list->SetItemIndex(1);
    EXPECT_EQ(Face(0), Rgb(kBackground));
    EXPECT_NE(Face(1), Rgb(kBackground));
    EXPECT_EQ(Face(1), Rgb(GetAccentColor(list->UseAccentColor())));
    list->SetItemIndex(42);
    EXPECT_EQ(list->ItemIndex(), 9) << "limited to the rows";
}

TEST_F(ChoiceListTest, AClickChoosesTheRowUnderIt) {
    QTest::mouseClick(list, Qt::LeftButton, {}, list->RowRect(2).center());
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(list->FocusRow(), 2);
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(chosen.size(), 1u) << "the heading chooses nothing";
}

TEST_F(ChoiceListTest, KeysMoveTheKeyboardsRowAndEnterOrSpaceChoosesIt) {
    EXPECT_TRUE(list->focusPolicy() & Qt::TabFocus) << "a tab stop";
    // Qt gives keyboard focus only within the active window, so the test stops here if activation
    // fails.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Setting focus on a widget that already has it sends no focus event, so it is dropped first
    // to let the Tab reason arrive.
    list->clearFocus();
    list->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(list->ShowsFocusRing());
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(list->FocusRow(), 2);
    EXPECT_TRUE(chosen.empty()) << "moving is not choosing";
    Press(Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<int>{2});
    Press(Qt::Key_End);
    EXPECT_EQ(list->FocusRow(), 9);
    // Ten rows less the four in view put row 6 at the top.
    EXPECT_EQ(list->TopRow(), 6) << "scrolled so the last row ends the view";
    Press(Qt::Key_Space);
    EXPECT_EQ(chosen, (std::vector<int>{2, 9}));
    Press(Qt::Key_PageUp);
    EXPECT_EQ(list->FocusRow(), 6);
    Press(Qt::Key_Home);
    EXPECT_EQ(list->FocusRow(), 0);
    EXPECT_EQ(list->TopRow(), 0);
    // Up on the first row stays there; it does not wrap to row 9.
    Press(Qt::Key_Up);
    EXPECT_EQ(list->FocusRow(), 0);
}

TEST_F(ChoiceListTest, RestingOnARowOrTheHeadingShowsItsHint) {
    list->SetHeading(QStringLiteral("Heading"), QStringLiteral("where they all are"));
    list->SetRows(
        3, [](int row) { return QStringLiteral("row %1").arg(row); },
        [](int row) { return QStringLiteral("hint %1").arg(row); });
    const auto hintAt = [this](QPoint at) {
        // Sending the event directly avoids waiting for the hover delay. The text is read before
        // the tip is hidden.
        QHelpEvent help(QEvent::ToolTip, at, list->mapToGlobal(at));
        QApplication::sendEvent(list, &help);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    };
    EXPECT_EQ(hintAt(list->RowRect(2).center()), QStringLiteral("hint 2"));
    EXPECT_EQ(hintAt(QPoint(5, 5)), QStringLiteral("where they all are"));
}

TEST_F(ChoiceListTest, TheWheelAndTheScrollBarReachEveryRow) {
    SetRows(33750);
    // An angle delta of -120 is one standard wheel notch downwards.
    QWheelEvent down(QPointF(10, 40), list->mapToGlobal(QPointF(10, 40)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &down);
    EXPECT_EQ(list->TopRow(), 3) << "three rows a notch";
    EXPECT_EQ(list->HotRow(), list->RowAtPos(QPoint(10, 40))) << "the row now under the mouse";
    const QRect track = list->TrackRect();
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(track.center().x(), track.bottom()));
    EXPECT_EQ(list->TopRow(), 33750 - 4) << "the track's end shows the last rows";
    EXPECT_TRUE(chosen.empty()) << "the scroll bar chooses nothing";
    // Row 33749 has a rectangle to click only because the track click scrolled it into view.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->RowRect(33749).center());
    EXPECT_EQ(chosen, std::vector<int>{33749});
}

} // namespace
} // namespace morvane::test
