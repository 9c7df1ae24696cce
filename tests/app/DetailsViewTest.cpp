// The details view: Ctrl+1/Ctrl+2 and the header's switch change views, a
// header click sorts (again: descending), the selection is the tiles' own,
// a broken icon has its row with the reason in the tooltip, odd names show
// escaped.
#include "app/DetailsView.h"

#include "WindowFixture.h"
#include "app/DetailsCells.h"
#include "app/ViewSwitch.h"

#include <QTest>

namespace morvane::test {
namespace {

class Details : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        AddFile(QStringLiteral("b.dll"), {kRed, kGreen});
        AddFile(QStringLiteral("a.exe"), {kBlue});
        AddFile(QStringLiteral("c\nodd.dll"), {kYellow});
        ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("damaged.dll")),
                                        testing::PeWithBrokenIcon()));
        CreateWindow();
        Show();
        form->LoadIcons();
        ASSERT_EQ(form->ShownCount(), 5);
    }
    TDetailsView* view() const { return form->DetailsView(); }
    QString FileOfRow(int row) const {
        return IconItems[*form->EntryOfTile(view()->TileOfRow(row))].FileName.section(u'\\', -1);
    }
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        view()->ScrollToRow(row);
        QTest::mouseClick(view(), Qt::LeftButton, modifiers, view()->RowRect(row).center());
    }
    void ClickHeader(DetailsColumn column) {
        QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier,
                          view()->HeaderRect(column).center());
    }
    int RowOfFile(const QString& name) const {
        for (int row = 0; row < view()->RowCount(); ++row) {
            if (FileOfRow(row) == name) {
                return row;
            }
        }
        return -1;
    }
};

TEST_F(Details, APlainStartShowsTheTilesAndKeysAndTheSwitchChangeViews) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_FALSE(form->DetailsShown());
    EXPECT_TRUE(form->ControlList1->isVisible());
    EXPECT_FALSE(view()->isVisible());
    EXPECT_FALSE(form->ViewSwitch()->DetailsChosen());

    QTest::keyClick(form->ControlList1, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(form->DetailsShown());
    EXPECT_TRUE(view()->isVisible());
    EXPECT_FALSE(form->ControlList1->isVisible());
    EXPECT_TRUE(form->ViewSwitch()->DetailsChosen()) << "the switch follows the keys";
    EXPECT_EQ(view()->RowCount(), 5);

    QTest::keyClick(view(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(form->DetailsShown());
    EXPECT_TRUE(form->ControlList1->isVisible());

    // The switch: its details half, then its tiles half.
    QTest::mouseClick(form->ViewSwitch(), Qt::LeftButton, Qt::NoModifier,
                      form->ViewSwitch()->DetailsHalf().center());
    EXPECT_TRUE(form->DetailsShown());
    QTest::mouseClick(form->ViewSwitch(), Qt::LeftButton, Qt::NoModifier,
                      form->ViewSwitch()->TilesHalf().center());
    EXPECT_FALSE(form->DetailsShown());
}

TEST_F(Details, TheSwitchShowsItsChoiceInTheAccentColour) {
    TViewSwitch* button = form->ViewSwitch();
    const auto accentAt = [button](QPoint p) {
        const QImage shot = button->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        return (QColor(shot.pixel(QPoint(p.x() + 3, p.y() + 3) * ratio)).rgb() & 0xFFFFFF) ==
               0x1A82D7u;
    };
    EXPECT_TRUE(accentAt(button->TilesHalf().topLeft()));
    EXPECT_FALSE(accentAt(button->DetailsHalf().topLeft() + QPoint(2, 0)));
    form->ShowDetails(true);
    EXPECT_FALSE(accentAt(button->TilesHalf().topLeft()));
    EXPECT_TRUE(accentAt(button->DetailsHalf().topLeft() + QPoint(2, 0)));
}

TEST_F(Details, AHeaderClickSortsAscendingThenDescendingStably) {
    form->ShowDetails(true);
    ClickHeader(DetailsColumn::File);
    ASSERT_EQ(view()->SortedBy(), DetailsColumn::File);
    EXPECT_FALSE(view()->SortedDescending());
    EXPECT_EQ(FileOfRow(0), QStringLiteral("a.exe"));
    EXPECT_EQ(FileOfRow(1), QStringLiteral("b.dll"));
    EXPECT_EQ(FileOfRow(2), QStringLiteral("b.dll"));
    // b.dll's two icons keep their order.
    EXPECT_LT(IconItems[*form->EntryOfTile(view()->TileOfRow(1))].Index,
              IconItems[*form->EntryOfTile(view()->TileOfRow(2))].Index);

    ClickHeader(DetailsColumn::File);
    EXPECT_TRUE(view()->SortedDescending());
    EXPECT_EQ(FileOfRow(4), QStringLiteral("a.exe"));
    EXPECT_EQ(FileOfRow(0), QStringLiteral("damaged.dll"));

    // Another column starts ascending again; equal indices keep the file order.
    ClickHeader(DetailsColumn::Index);
    EXPECT_FALSE(view()->SortedDescending());
    EXPECT_EQ(FileOfRow(4).left(5), QStringLiteral("b.dll"));
    EXPECT_EQ(IconItems[*form->EntryOfTile(view()->TileOfRow(4))].Index, 1);
}

TEST_F(Details, OneSelectionForBothViewsAndThePreviewFollowsTheCurrentRow) {
    ClickTile(0);
    form->ShowDetails(true);
    ClickHeader(DetailsColumn::File);
    const int row = view()->RowOfTile(0);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(form->ControlList1->IsItemSelected(view()->TileOfRow(row)));

    // A click on a row moves the current icon; Ctrl adds, Shift extends.
    const int aRow = RowOfFile(QStringLiteral("a.exe"));
    ClickRow(aRow);
    EXPECT_EQ(view()->TileOfRow(aRow), form->ControlList1->ItemIndex());
    EXPECT_TRUE(form->Label2->Caption().endsWith(QStringLiteral("a.exe")))
        << form->Label2->Caption().toStdString();
    ClickRow(aRow + 2, Qt::ShiftModifier);
    EXPECT_EQ(form->SelectedEntries().size(), 3u);
    EXPECT_TRUE(form->Label10->Caption().endsWith(QStringLiteral("3 selected")))
        << form->Label10->Caption().toStdString();
    ClickRow(aRow + 3, Qt::ControlModifier);
    EXPECT_EQ(form->SelectedEntries().size(), 4u);

    // The tiles show the same selection, and the keys move in the rows' order.
    form->ShowDetails(false);
    EXPECT_EQ(form->ControlList1->SelectedCount(), 4);
    form->ShowDetails(true);
    ClickRow(aRow);
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(form->ControlList1->ItemIndex(), view()->TileOfRow(aRow + 1));
    EXPECT_EQ(form->SelectedEntries().size(), 1u);
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->SelectedEntries().size(), 5u);
}

TEST_F(Details, TheCopiesColumnShowsWhileFolding) {
    form->ShowDetails(true);
    EXPECT_EQ(view()->HeaderRect(DetailsColumn::Copies).width(), 0) << "not folding: no copies";
    form->CheckBox6->SetChecked(true);
    form->CheckBox6Click(form->CheckBox6);
    ASSERT_EQ(view()->RowCount(), 5) << "no two of these icons are the same";
    EXPECT_GT(view()->HeaderRect(DetailsColumn::Copies).width(), 0);
    EXPECT_EQ(DetailsCellText(IconItems[0], DetailsColumn::Copies, form->TileCopies(0)),
              QStringLiteral("1"));
}

TEST_F(Details, AFilterNarrowsTheRows) {
    form->ShowDetails(true);
    form->Edit1->SetText(QStringLiteral("b.dll"));
    form->Edit1Change(form->Edit1);
    ASSERT_EQ(view()->RowCount(), 2);
    EXPECT_EQ(FileOfRow(0), QStringLiteral("b.dll"));
}

TEST_F(Details, ABrokenIconHasItsRowWithTheReasonAndOddNamesShowEscaped) {
    form->ShowDetails(true);
    const int broken = RowOfFile(QStringLiteral("damaged.dll"));
    ASSERT_GE(broken, 0);
    const int tile = view()->TileOfRow(broken);
    EXPECT_TRUE(form->TileHint(tile).contains(QStringLiteral("Cannot be read")))
        << form->TileHint(tile).toStdString();
    const TDataItems& damaged = IconItems[*form->EntryOfTile(tile)];
    EXPECT_EQ(DetailsCellText(damaged, DetailsColumn::Sizes, 0), QStringLiteral("Cannot be read"));

    // The rows' texts as drawn: the escaped name, one line.
    const int odd = RowOfFile(QStringLiteral("c\nodd.dll"));
    ASSERT_GE(odd, 0);
    EXPECT_EQ(DetailsCellText(IconItems[*form->EntryOfTile(view()->TileOfRow(odd))],
                              DetailsColumn::File, 0),
              QStringLiteral("c\\nodd.dll"));
    const QImage shot = view()->grab().toImage();
    const QRect line = view()->RowRect(odd);
    int inked = 0;
    for (int x = view()->HeaderRect(DetailsColumn::File).left();
         x < view()->HeaderRect(DetailsColumn::File).right(); ++x) {
        for (int y = line.top(); y < line.bottom(); ++y) {
            inked += qGray(shot.pixel(QPoint(x, y) * shot.devicePixelRatio())) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20) << "the odd name is drawn in its row";
}

} // namespace
} // namespace morvane::test
