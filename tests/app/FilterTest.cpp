// Finding icons by name, and what a tile says about itself.
#include "WindowFixture.h"

#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

namespace morvane::test {
namespace {

class Filter : public WindowFixture {
protected:
    // The files have to be in place before LoadWindow reads the folder. They hold 1, 3 and 2
    // icons, which makes the 6 that the counts below start from.
    void SetUp() override {
        WindowFixture::SetUp();
        AddFile(QStringLiteral("notepad.exe"), {kRed});
        AddFile(QStringLiteral("shell32.dll"), {kGreen, kBlue, kYellow});
        AddFile(QStringLiteral("imageres.dll"), {kMagenta, kCyan});
        LoadWindow();
    }
    // The catalogue entry shown by each tile.
    std::vector<std::size_t> Tiles() const {
        std::vector<std::size_t> tiles;
        for (int t = 0; t < form->ControlList1->ItemCount(); ++t) {
            // 999 stands for a tile without an entry; it lies far beyond the six entries loaded
            // here, so it cannot be mistaken for one of them.
            tiles.push_back(form->EntryOfTile(t).value_or(999));
        }
        return tiles;
    }
    // Looks an icon up by file and index so that the tests need not know in which order the files
    // were loaded. Matching the end of the name lets FileName carry a folder.
    std::size_t EntryOf(const QString& name, int index) const {
        for (std::size_t i = 0; i < IconItems.size(); ++i) {
            if (IconItems[i].FileName.endsWith(name) && IconItems[i].Index == index) {
                return i;
            }
        }
        return 999;
    }
    // Replaces what the box held, since clear comes first, then sends one key event per character.
    // The filter therefore runs on every intermediate text, as it does for a user.
    void Type(const QString& text) {
        form->Edit1->Editor()->setFocus();
        form->Edit1->Editor()->clear();
        QTest::keyClicks(form->Edit1->Editor(), text);
    }
    QTemporaryDir out;
};

TEST_F(Filter, TypingShowsOnlyMatchingFileNamesLiveAndCountsThem) {
    ASSERT_EQ(IconItems.size(), 6u);
    EXPECT_EQ(form->Label10->Caption(), QStringLiteral("6 icons"));
    // Upper case on purpose: SHE has to find shell32.dll, so case does not count.
    Type(QStringLiteral("SHE"));
    EXPECT_EQ(Tiles(),
              (std::vector<std::size_t>{EntryOf("shell32.dll", 0), EntryOf("shell32.dll", 1),
                                        EntryOf("shell32.dll", 2)}));
    EXPECT_EQ(form->Label10->Caption(), QStringLiteral("3 / 6 icons"));
    const QImage frame = form->ControlList1->Frame();
    // The mask drops the alpha byte and leaves the colour alone. Green is the first icon of
    // shell32.dll; a tile still drawn by its unfiltered number could show another file's colour.
    EXPECT_EQ(frame.pixel(form->ControlList1->ItemRect(0).center()) & 0xFFFFFF, kGreen & 0xFFFFFF)
        << "tile 0 draws the first match";
    Type(QStringLiteral("system32"));
    EXPECT_TRUE(Tiles().empty()) << "the folder is not part of the file name";
    EXPECT_EQ(form->ControlList1->EmptyText(),
              QStringLiteral("No file name contains \u201Csystem32\u201D."));
    EXPECT_EQ(form->Label10->Caption(), QStringLiteral("0 / 6 icons"));
}

TEST_F(Filter, TokensNarrowAndAWordItDoesNotKnowMarksTheBoxAndMatchesNothing) {
    // Both colours are taken before anything is typed, so the checks below compare with the box's
    // normal look and need no fixed values.
    const TColor border = form->Edit1->BorderColor();
    const TColor focus = form->Edit1->FocusColor();
    EXPECT_TRUE(form->Edit1->Hint().contains(QStringLiteral("size:>=128")));
    EXPECT_TRUE(form->Edit1->ShowHint());
    // Both words must hold: shell leaves three icons and id:2 keeps one of them. That one has
    // index 1, so the ID is not the zero-based icon index.
    Type(QStringLiteral("id:2 shell"));
    EXPECT_EQ(Tiles(), (std::vector<std::size_t>{EntryOf("shell32.dll", 1)}));
    // A token that is understood but matches nothing gets a message of its own, different from the
    // one for a plain word found in no file name.
    Type(QStringLiteral("size:256"));
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(form->ControlList1->EmptyText(),
              QStringLiteral("No icon matches \u201Csize:256\u201D."));
    EXPECT_EQ(form->Edit1->BorderColor(), border) << "a known word leaves the box as it is";
    // The word shell alone would leave three tiles. The unknown token beside it empties the list
    // instead of being ignored, and both border colours change until it is gone.
    Type(QStringLiteral("shell hue:7"));
    EXPECT_TRUE(Tiles().empty());
    EXPECT_TRUE(form->ControlList1->EmptyText().startsWith(
        QStringLiteral("The filter does not know \u201Chue:7\u201D")));
    EXPECT_NE(form->Edit1->BorderColor(), border);
    EXPECT_NE(form->Edit1->FocusColor(), focus);
    Type(QStringLiteral("shell"));
    EXPECT_EQ(Tiles().size(), 3u);
    EXPECT_EQ(form->Edit1->BorderColor(), border);
    EXPECT_EQ(form->Edit1->FocusColor(), focus);
}

TEST_F(Filter, DetailsAndSavingUseTheFilteredTilesEntry) {
    Type(QStringLiteral("imageres"));
    // Tile 1 of the filtered list, not entry 1 of the catalogue. The labels and both saves have to
    // translate the tile into its entry first.
    ClickTile(1); // the second icon of imageres.dll
    const std::size_t entry = EntryOf("imageres.dll", 1);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 1"));
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. %1").arg(entry))
        << "the number in the whole catalogue";
    EXPECT_TRUE(form->Label2->Caption().endsWith(QStringLiteral("imageres.dll")));
    answers.push_back(out.filePath(QStringLiteral("cyan")));
    Click(form->CButton3);
    // Cyan is the second colour given to imageres.dll, so the centre pixel of the saved picture
    // tells whether the right icon was written. The extension was added to the name the dialog
    // returned.
    EXPECT_EQ(QImage(out.filePath(QStringLiteral("cyan.ico")), "ICO").pixel(16, 16), kCyan);
    answers.push_back(out.filePath(QStringLiteral("cyan")));
    Click(form->CButton2);
    EXPECT_EQ(QImage(out.filePath(QStringLiteral("cyan.png"))).pixel(16, 16), kCyan);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Filter, TheSelectionFollowsItsIconOrIsClearedWhenHidden) {
    const std::size_t yellow = EntryOf("shell32.dll", 2);
    // Without a filter the tile numbers equal the catalogue entries, so the entry can be clicked
    // directly. Under the filter the same icon sits on another tile, and the selection must go
    // with it.
    ClickTile(static_cast<int>(yellow));
    Type(QStringLiteral("shell"));
    EXPECT_EQ(form->EntryOfTile(form->ControlList1->ItemIndex()), yellow) << "still selected";
    EXPECT_TRUE(form->CButton3->Enabled());
    Type(QStringLiteral("note"));
    EXPECT_EQ(form->ControlList1->ItemIndex(), -1);
    EXPECT_FALSE(form->CButton3->Enabled()) << "a hidden icon is not saved";
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No."));
}

TEST_F(Filter, EscClearsAndCtrlFFocusesTheBox) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ControlList1->SetFocus();
    QTest::keyClick(form->ControlList1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(form->Edit1->Editing());
    QTest::keyClicks(form->Edit1->Editor(), QStringLiteral("note"));
    EXPECT_EQ(form->ControlList1->ItemCount(), 1);
    // Escape goes to the box's editor, where the focus is after Ctrl+F; it empties the text and so
    // brings all six tiles back.
    QTest::keyClick(form->Edit1->Editor(), Qt::Key_Escape);
    EXPECT_TRUE(form->Edit1->Text().isEmpty());
    EXPECT_EQ(form->ControlList1->ItemCount(), 6);
    EXPECT_EQ(form->Label10->Caption(), QStringLiteral("6 icons"));
}

TEST_F(Filter, AReloadKeepsTheFilter) {
    Type(QStringLiteral("shell"));
    // Writes over the earlier shell32.dll: its three icons become one, so the total falls from 6
    // to 4 and the kept filter shows one of them.
    AddFile(QStringLiteral("shell32.dll"), {kGreen});
    form->LoadIcons();
    EXPECT_EQ(form->ControlList1->ItemCount(), 1);
    EXPECT_EQ(form->Label10->Caption(), QStringLiteral("1 / 4 icons"));
}

TEST_F(Filter, ATilesTooltipNamesItsFileIndexAndStoredSizes) {
    AddFile(QStringLiteral("zz.dll"), {});
    // Built by hand because this file needs one group with two images, 16 × 16 and 48 × 48. The
    // tooltip must list both sizes for what is a single tile.
    ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("multi.dll")), [] {
        std::vector<testing::Resource> resources;
        std::uint16_t nextId = 1;
        testing::AddIconGroup(
            resources, 1,
            {testing::EntryFor(testing::MakeDib(testing::SolidDib(16, 16, 32, kRed))),
             testing::EntryFor(testing::MakeDib(testing::SolidDib(48, 48, 8, kRed)))},
            nextId);
        return testing::BuildPe(testing::PeKind::Pe32Plus, resources).bytes;
    }()));
    form->LoadIcons();
    const int tile = static_cast<int>(EntryOf("multi.dll", 0));
    EXPECT_EQ(form->TileHint(tile), QStringLiteral("multi.dll\nIcon index 0\nSizes: 16 \u00D7 16, "
                                                   "48 \u00D7 48"));
    // The sizes line depends on the file still being there when the hint is asked for; the name
    // and index come from the catalogue and remain.
    ASSERT_TRUE(QFile::remove(SystemFile(QStringLiteral("multi.dll"))));
    EXPECT_EQ(form->TileHint(tile), QStringLiteral("multi.dll\nIcon index 0"))
        << "a vanished file still names itself";

    // Resting the mouse on a tile shows it; beside the tiles nothing.
    const QPoint at = form->ControlList1->ItemRect(0).center();
    // The event is sent directly instead of waiting for the hover delay. It needs the same point
    // twice, in the widget's and in screen coordinates.
    QHelpEvent help(QEvent::ToolTip, at, form->ControlList1->mapToGlobal(at));
    QApplication::sendEvent(form->ControlList1, &help);
    EXPECT_EQ(QToolTip::text(), form->TileHint(0));
    const QPoint beside(form->ControlList1->Width() - 30, form->ControlList1->Height() - 5);
    QHelpEvent none(QEvent::ToolTip, beside, form->ControlList1->mapToGlobal(beside));
    QApplication::sendEvent(form->ControlList1, &none);
    EXPECT_TRUE(SpinUntil([] { return !QToolTip::isVisible(); })) << "it fades after a moment";
}

} // namespace
} // namespace morvane::test
