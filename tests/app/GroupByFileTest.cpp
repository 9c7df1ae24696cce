// Grouping by file: a header row above each file's tiles (its name escaped,
// its count, the full path in the tooltip), the moving keys and the mouse
// stepping over headers, folding and grouping together, zoom, and a plain
// start with no headers at all.
#include "CopiesWindowFixture.h"
#include "app/FileHeader.h"

#include <QImage>
#include <QTest>

namespace morvane::test {
namespace {

// Seven entries in four files, and the numbers in the tests rest on their order: 0 and 1 are
// a.exe, 2 to 4 b.dll, 5 c.dll, and 6 the file added here, whose name holds a real line break.
class GroupByFile : public CopiesWindowFixture {
protected:
    void SetUp() override {
        CopiesWindowFixture::SetUp();
        AddFilesWithCopies();
        AddFile(QStringLiteral("d\nnew.dll"), {kYellow});
        LoadWindow();
        // Guards the entry numbers used below: a change to the shared files stops the test here
        // instead of failing later in a confusing place.
        ASSERT_EQ(IconItems.size(), 7u);
    }
    // The tiles of each header, in order.
    std::vector<std::size_t> Sizes() const {
        std::vector<std::size_t> sizes;
        for (const FileGroup& g : form->ShownGroups()) {
            sizes.push_back(g.tiles);
        }
        return sizes;
    }
    // The pixel of the tiles as drawn, at a point in the list's own coordinates. The alpha byte is
    // masked off, so expected colours must be masked or written without it.
    QRgb Pixel(QPoint at) const {
        return form->ControlList1->grab().toImage().pixel(at) & 0xFFFFFF;
    }
};

TEST_F(GroupByFile, OffWhenStartedPlainlyTheTilesStartAtTheTop) {
    EXPECT_FALSE(form->CheckBox10->Checked());
    EXPECT_FALSE(form->ControlList1->HasSections());
    EXPECT_EQ(form->ControlList1->ItemRect(0), QRect(0, 0, 50, 50));
    EXPECT_EQ(form->CheckBox10->Caption(), QStringLiteral("Group by file"));
}

TEST_F(GroupByFile, EachFileGetsAHeaderWithItsNameCountAndPath) {
    SetGroup(true);
    ASSERT_TRUE(form->ControlList1->HasSections());
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{2, 3, 1, 1}));
    // The header band above, the first tile under it.
    EXPECT_EQ(form->ControlList1->ItemRect(0).top(), kFileHeaderHeight);
    // Section 1 is b.dll. QRect::bottom() is the last row inside the rectangle, hence the + 1: the
    // header starts right under a.exe's row, and tile 2 right under the header.
    const QRect header = form->ControlList1->SectionHeaderRect(1);
    EXPECT_EQ(header.top(), form->ControlList1->ItemRect(1).bottom() + 1);
    EXPECT_EQ(form->ControlList1->ItemRect(2).top(), header.bottom() + 1);
    // Sampled two pixels in from the top right corner, away from a short file name, to get the
    // band's background and not its text.
    EXPECT_EQ(Pixel({header.right() - 2, header.top() + 2}), 0xF3F3F3u);
    EXPECT_EQ(Pixel(form->ControlList1->ItemRect(2).center()), kGreen & 0xFFFFFF);

    QStringList texts;
    for (const FileGroup& g : form->ShownGroups()) {
        // A group's entry indexes IconItems, not the tiles or the groups; for b.dll it is 2, its
        // first icon.
        texts << FileHeaderText(IconItems[g.entry].FileName, g.tiles);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("d\\nnew.dll \u00B7 1 icon")))
        << "the newline written out: " << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("b.dll \u00B7 3 icons"));
    const QString hint = FileHeaderHint(IconItems[form->ShownGroups()[1].entry].FileName, 3);
    EXPECT_TRUE(hint.startsWith(IconItems[2].FileName)) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral("3 icons"))) << hint.toStdString();

    SetGroup(false);
    EXPECT_FALSE(form->ControlList1->HasSections());
    EXPECT_EQ(form->ControlList1->ItemRect(0), QRect(0, 0, 50, 50));
}

TEST_F(GroupByFile, KeysAndClicksStepOverTheHeaders) {
    SetGroup(true);
    form->ControlList1->SetFocus();
    // Tile 1 stands in the second column. Down keeps that column within the next group, so it
    // lands on 3 and not 2; c.dll has no second column, so the next step falls back to its last
    // tile, 5.
    ClickTile(1);
    QTest::keyClick(form->ControlList1, Qt::Key_Down);
    EXPECT_EQ(form->ControlList1->ItemIndex(), 3) << "b.dll's second tile, under a.exe's second";
    QTest::keyClick(form->ControlList1, Qt::Key_Down);
    EXPECT_EQ(form->ControlList1->ItemIndex(), 5) << "c.dll's only tile";
    // Shift extends from tile 5 across the header to tile 6; the header adds nothing to the
    // selection.
    QTest::keyClick(form->ControlList1, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(form->ControlList1->SelectedItems(), (std::vector<int>{5, 6}));
    QTest::keyClick(form->ControlList1, Qt::Key_Home);
    EXPECT_EQ(form->ControlList1->ItemIndex(), 0);
    QTest::keyClick(form->ControlList1, Qt::Key_End);
    EXPECT_EQ(form->ControlList1->ItemIndex(), 6);
    // A click on a header leaves the selection.
    EXPECT_EQ(form->EntryOfTile(form->ControlList1->ItemIndex()), 6u);
    Click(form->ControlList1, form->ControlList1->SectionHeaderRect(2).center());
    EXPECT_EQ(form->ControlList1->ItemIndex(), 6);
    // A click on a tile below a header must still hit that tile, with the header's height counted
    // in.
    ClickTile(2);
    EXPECT_EQ(form->EntryOfTile(form->ControlList1->ItemIndex()), 2u);
}

TEST_F(GroupByFile, FoldedTilesSitUnderTheFileOfTheirFirstCopy) {
    // Folding leaves one tile for each distinct icon, placed where it first occurs. The seven
    // entries become four tiles: a.exe's two, standing for 3 + 2 entries, then c.dll's and the
    // last file's.
    SetFold(true);
    SetGroup(true);
    // a.exe red (×3) and green (×2); b.dll holds only copies, so no header.
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{2, 1, 1}));
    EXPECT_EQ(form->ShownGroups()[0].entry, 0u);
    // Groups are numbered as shown, so with b.dll gone group 1 is c.dll, whose first entry is 5.
    EXPECT_EQ(form->ShownGroups()[1].entry, 5u);
    EXPECT_EQ(form->TileCopies(0), 3u);
    // The filter narrows the groups with the tiles.
    form->Edit1->SetText(QStringLiteral("c.dll"));
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(form->ControlList1->ItemRect(0).top(), kFileHeaderHeight);
    // Folding ends while the filter is still set; clearing the text afterwards must bring back the
    // unfolded groups, b.dll included.
    SetFold(false);
    form->Edit1->SetText(QString());
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{2, 3, 1, 1}));
}

TEST_F(GroupByFile, ZoomKeepsTheHeadersAndTheOptionIsRemembered) {
    SetGroup(true);
    form->SetZoomStep(2);
    EXPECT_TRUE(form->ControlList1->HasSections());
    EXPECT_EQ(form->ControlList1->ItemRect(0).top(), kFileHeaderHeight);
    EXPECT_EQ(form->ControlList1->ItemRect(0).height(), 82);
    // Zoom changes the tiles and not the band. a.exe's two tiles still share one row, so the
    // second header follows one band and one 82 px row.
    EXPECT_EQ(form->ControlList1->SectionHeaderRect(1).top(), kFileHeaderHeight + 82);
    form->SaveSettings();
    // The old window is destroyed before the new one is made, so the ticked box has to come from
    // the saved settings.
    form.reset();
    CreateWindow();
    EXPECT_TRUE(form->CheckBox10->Checked());
}

} // namespace
} // namespace morvane::test
