// The fold option: identical icons shown once with their count, the other
// files holding them in the tooltip and listed below the preview, where one
// can be picked for the labels and saves; off (as started plainly), every icon.
#include "CopiesWindowFixture.h"
#include "app/FoldBadge.h"
#include "pack/Zorq.Visual.ChoiceList.h"
#include "pack/Zorq.Visual.SizeRow.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace morvane::test {
namespace {

class Fold : public CopiesWindowFixture {
protected:
    void SetUp() override {
        CopiesWindowFixture::SetUp();
        AddFilesWithCopies();
        LoadWindow();
    }
    // The copies listed below the preview.
    CChoiceList* List() const { return form->CopyList(); }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < List()->RowCount(); ++i) {
            rows << List()->RowText(i);
        }
        return rows;
    }
    void ClickRow(int row) {
        // Only a few rows are visible at once, and a click lands where the row is drawn, so the
        // row is brought into view before its rectangle is asked for.
        List()->ScrollIntoView(row);
        Click(List(), List()->RowRect(row).center());
    }
};

TEST_F(Fold, OffByDefaultEveryIconHasItsTile) {
    EXPECT_FALSE(form->CheckBox6->Checked());
    EXPECT_EQ(form->ShownCount(), 6);
    EXPECT_EQ(form->TileCopies(0), 1u);
    EXPECT_TRUE(IconItems[0].Facts.entryIds.empty()) << "a plain load reads no stored image";
}

TEST_F(Fold, IdenticalIconsShowOnceWithTheirCountAndWhereElseTheyAre) {
    SetFold(true);
    // a.exe red (×3), a.exe green (×2), c.dll blue.
    ASSERT_EQ(form->ShownCount(), 3);
    // A folded tile stands for the first of its copies in catalogue order: entry 0 for red, 1 for
    // green and 5 for blue.
    EXPECT_EQ(form->EntryOfTile(0), 0u);
    EXPECT_EQ(form->EntryOfTile(1), 1u);
    EXPECT_EQ(form->EntryOfTile(2), 5u);
    // The count includes the tile's own icon, so red gives 3 although the tooltip names only the
    // two others.
    EXPECT_EQ(form->TileCopies(0), 3u);
    EXPECT_EQ(form->TileCopies(1), 2u);
    EXPECT_EQ(form->TileCopies(2), 1u);
    EXPECT_EQ(form->Label10->Caption(), QStringLiteral("3 / 6 icons"));
    const QString hint = form->TileHint(0);
    EXPECT_TRUE(hint.contains(QStringLiteral("3 identical; also in:"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("b.dll,1"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("b.dll,2"))) << hint.toStdString();
    EXPECT_FALSE(hint.contains(QStringLiteral("a.exe,0"))) << "not itself";

    // The badge sits in the tile's lower right corner, in the accent colour.
    const QImage shot = form->ControlList1->grab().toImage();
    const QRect tile = form->ControlList1->ItemRect(0);
    const QImage badge = FoldBadgeImage(3, 1);
    const QRect place = FoldBadgeRect(tile, badge);
    // One pixel in from the left edge at half height hits the badge's ground and not its digits;
    // the mask removes the alpha byte before the colours are compared.
    EXPECT_EQ(QColor(shot.pixel(place.left() + 1, place.center().y())).rgb() & 0xFFFFFF, 0x0078D7u);
    // The same place on the blue tile, which stands for one icon; it shows that the colour found
    // above comes from the badge and not from the tile itself.
    const QRect plain = FoldBadgeRect(form->ControlList1->ItemRect(2), badge);
    EXPECT_NE(QColor(shot.pixel(plain.left() + 1, plain.center().y())).rgb() & 0xFFFFFF, 0x0078D7u)
        << "a tile of one icon carries no badge";

    // The filter narrows first; what it leaves folds.
    form->Edit1->Editor()->setFocus();
    QTest::keyClicks(form->Edit1->Editor(), QStringLiteral("b.dll"));
    // The filter leaves entries 2, 3 and 4. Green now stands alone as entry 2 and the two reds
    // fold into entry 3, because a.exe's copies no longer take part.
    ASSERT_EQ(form->ShownCount(), 2);
    EXPECT_EQ(form->EntryOfTile(0), 2u); // b.dll's green stands for its copies
    EXPECT_EQ(form->EntryOfTile(1), 3u);
}

TEST_F(Fold, TheSelectionMovesToTheTileStandingForItAndBack) {
    // Entry 4 has no tile of its own once folded. It belongs to the reds, whose tile is that of
    // entry 0, so the selection has to move there and not vanish.
    ClickTile(4); // b.dll's second red
    SetFold(true);
    EXPECT_EQ(form->EntryOfTile(form->ControlList1->ItemIndex()), 0u)
        << "after the reload, the tile of its first copy";
    SetFold(false);
    EXPECT_EQ(form->ShownCount(), 6);
    EXPECT_EQ(form->TileCopies(0), 1u);
}

TEST_F(Fold, NothingNewShowsWhileFoldingIsOff) {
    // The list exists from the start and is merely hidden, so a null check alone would not show
    // whether folding is off.
    ASSERT_NE(List(), nullptr);
    ClickTile(0);
    EXPECT_FALSE(List()->isVisible());
    EXPECT_TRUE(form->ShownCopies().empty());
}

TEST_F(Fold, AFoldedTileListsEveryCopyWithItsOwnMarked) {
    SetFold(true);
    ClickTile(0); // a.exe red, also b.dll 1 and 2
    ASSERT_TRUE(List()->isVisible());
    EXPECT_EQ(List()->Heading(), QStringLiteral("3 identical; also in:"));
    // The tile's own icon comes first and the other copies follow in catalogue order, so row 0 is
    // the tile's own and row 2 is entry 4.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("a.exe,0"), QStringLiteral("b.dll,1"),
                                   QStringLiteral("b.dll,2")}));
    EXPECT_EQ(List()->ItemIndex(), 0) << "the tile's own icon is the one described";
    // Above the size row, below the preview.
    EXPECT_LE(List()->y() + List()->height(), form->CSizeRow1->y());
    EXPECT_GE(List()->y(), form->Image2->y() + form->Image2->height());

    // A single icon has no other copies to list, so the list hides; the click on tile 1 below has
    // to show it again with the rows of green.
    ClickTile(2); // c.dll blue: a tile of one icon
    EXPECT_FALSE(List()->isVisible());
    ClickTile(1);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("a.exe,1"), QStringLiteral("b.dll,0")}));
}

TEST_F(Fold, APickedCopyIsWhatTheLabelsAndBothSavesDescribe) {
    SetFold(true);
    ClickTile(0);
    // Row 2 is b.dll,2, entry 4 of the catalogue. From here on the labels, the location and
    // SelectedEntries speak of that entry, while the selected tile remains tile 0.
    ClickRow(2);
    EXPECT_EQ(List()->ItemIndex(), 2);
    EXPECT_TRUE(form->Label2->Caption().endsWith(QStringLiteral("b.dll")))
        << form->Label2->Caption().toStdString();
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 2"));
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. 4"));
    EXPECT_TRUE(form->SelectedIconLocation().endsWith(QStringLiteral("b.dll,2")))
        << form->SelectedIconLocation().toStdString();
    EXPECT_EQ(form->ControlList1->ItemIndex(), 0) << "the tile stays selected";
    EXPECT_EQ(form->SelectedEntries(), std::vector<std::size_t>{4});

    // The tile's own file is gone: both saves still read the copy picked.
    ASSERT_TRUE(QFile::remove(SystemFile(QStringLiteral("a.exe"))));
    QTemporaryDir out;
    answers.push_back(out.filePath(QStringLiteral("picked.png")));
    Click(form->CButton2);
    EXPECT_TRUE(offered.back().endsWith(QStringLiteral("b.dll-2.png")))
        << offered.back().toStdString();
    answers.push_back(out.filePath(QStringLiteral("picked.ico")));
    Click(form->CButton3);
    EXPECT_TRUE(offered.back().endsWith(QStringLiteral("b.dll-2.ico")))
        << offered.back().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("picked.png"))));
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("picked.ico"))));

    // Back to the tile's own icon: its file is gone, and Save ICO says so.
    ClickRow(0);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 0"));
    answers.push_back(out.filePath(QStringLiteral("own.ico")));
    Click(form->CButton3);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("a.exe"))) << errors[0].toStdString();
}

TEST_F(Fold, ChoosingATileAfreshDescribesItsOwnIcon) {
    SetFold(true);
    ClickTile(0);
    ClickRow(1);
    // Choosing another tile drops the pick. Tile 0 starts again at its own icon afterwards and
    // does not return to row 1.
    ClickTile(1);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 1"));
    ClickTile(0);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 0"));
    EXPECT_EQ(List()->ItemIndex(), 0);
}

TEST_F(Fold, ThePickSurvivesAReloadAndFoldingOff) {
    SetFold(true);
    ClickTile(0);
    ClickRow(2);
    // Unlike a click on a tile, a reload keeps the pick: the window must find entry 4 again,
    // select the tile it folds into and mark its row.
    form->LoadIcons();
    EXPECT_EQ(form->ControlList1->ItemIndex(), 0);
    EXPECT_EQ(List()->ItemIndex(), 2);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 2"));
    SetFold(false);
    // Unfolded, every entry has its own tile, so the selection goes to tile 4 and not to tile 0,
    // which was selected while folded. Folding again must lead back to tile 0 and row 2.
    EXPECT_EQ(form->EntryOfTile(form->ControlList1->ItemIndex()), 4u) << "b.dll,2's own tile";
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(form->SelectedEntries(), std::vector<std::size_t>{4});
    SetFold(true);
    EXPECT_EQ(form->ControlList1->ItemIndex(), 0);
    EXPECT_EQ(List()->ItemIndex(), 2) << "folded again, still the copy described";
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 2"));
}

TEST_F(Fold, TheListIsATabStopAndEnterPicks) {
    SetFold(true);
    ClickTile(0);
    // Keys visit the pane top to bottom: the list just before the size row.
    form->CSizeRow1->setFocus(Qt::OtherFocusReason);
    // Going backwards from the size row has to reach the list directly, and Tab has to return;
    // together they fix the two as neighbours in the focus order.
    QTest::keyClick(form->CSizeRow1, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), List());
    QTest::keyClick(List(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->CSizeRow1);
    QTest::keyClick(form->CSizeRow1, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), List());
    EXPECT_TRUE(List()->ShowsFocusRing());
    // The arrow moves only the list's cursor. The labels change when Return picks the row, here
    // row 1, which is b.dll,1.
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 0")) << "moving is not picking";
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 1"));
    EXPECT_EQ(List()->ItemIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), List()) << "Enter stays with the list";
}

TEST_F(Fold, OddNamesShowEscapedOnOneLine) {
    // Blue like c.dll, so it folds into that tile and its name has to appear as a row. Line breaks
    // and tabs are legal in Linux file names and would otherwise break the row apart.
    AddFile(QStringLiteral("odd\nname\t.dll"), {kBlue});
    form->LoadIcons();
    SetFold(true);
    ClickTile(2); // c.dll blue, also the odd file
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    // The backslashes are doubled for C++: the row shows a backslash and a letter where the name
    // holds a line break or a tab.
    EXPECT_TRUE(rows.contains(QStringLiteral("odd\\nname\\t.dll,0")))
        << rows.join(u'|').toStdString();
}

TEST_F(Fold, RowsLeaveOutTheFolderAllCopiesShareAndTheHeadingNamesIt) {
    SetFold(true);
    ClickTile(0);
    // All three copies lie in the system folder, so the rows give bare file names and the
    // heading's hint carries the folder, written as a Windows path.
    EXPECT_EQ(List()->HeadingHint(), QStringLiteral("C:\\Windows\\system32\\"));

    QTemporaryDir place;
    // Two identical files at different depths. The folder they share is the place itself, so the
    // rows must keep one/ and two/deeper/ to tell them apart.
    for (const char* folder : {"one", "two/deeper"}) {
        const QString file = place.filePath(QString::fromLatin1(folder) + "/same.dll");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(testing::WriteBytes(file, testing::PeWithIcons({kCyan})));
    }
    // Set before the place is opened, because both files lie in folders below it and a load
    // without subfolders would not find them.
    form->CheckBox3->SetChecked(true); // include subfolders
    form->OpenPlaces({QFile::encodeName(place.path())});
    ClickTile(0);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("one/same.dll,0"),
                                   QStringLiteral("two/deeper/same.dll,0")}));
    EXPECT_EQ(List()->HeadingHint(), place.path() + u'/');
}

TEST_F(Fold, ThousandsOfCopiesScrollAndTheLastCanBePicked) {
    // 3000 icons of one colour in a single file fold into one tile, which makes the longest list
    // in these tests.
    AddFile(QStringLiteral("many.dll"), std::vector<std::uint32_t>(3000, kYellow));
    form->LoadIcons();
    SetFold(true);
    // many.dll comes after the other files and yellow is new, so its tile is the last one shown.
    const int tile = form->ShownCount() - 1;
    ASSERT_EQ(form->TileCopies(tile), 3000u);
    ClickTile(tile);
    ASSERT_EQ(List()->RowCount(), 3000);
    EXPECT_EQ(List()->Heading(), QStringLiteral("3,000 identical; also in:"));
    // The list stays this short whatever the number of copies; the other rows are reached by
    // scrolling.
    EXPECT_LE(List()->VisibleRows(), 4) << "the preview keeps its room";
    List()->setFocus(Qt::TabFocusReason);
    // End moves the cursor to the last row and Return picks it. Indices start at 0, so the last of
    // 3000 copies is 2999.
    QTest::keyClick(List(), Qt::Key_End);
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 2999"));
    EXPECT_EQ(List()->ItemIndex(), 2999);
}

} // namespace
} // namespace morvane::test
