/*
 * Checks how a load fills the icon list, moves the progress bar and treats what was selected
 * before. Files with known colours are put into the test's system directory, a load is started by
 * the start-up timer, the Reload button or LoadIcons(), and then IconItems, the controls and the
 * recorded lists `positions` and `errors` are compared with what those files should give. Files
 * have to be added before the load that is to see them. Several tests load twice, since a load
 * replaces the list and must also put right the selection, the details and the bar.
 */
#include "WindowFixture.h"

#include <QFile>

namespace morvane::test {
namespace {

class Loading : public WindowFixture {};

TEST_F(Loading, TheTimerLoadsOnceAfterStartUp) {
    AddFile(QStringLiteral("notepad.exe"), {kRed, kGreen});
    AddFile(QStringLiteral("shell32.dll"), {kBlue});
    QElapsedTimer sinceCreation;
    // Started before the window exists, so the timer cannot have begun earlier than this clock and
    // 250 ms is a sound lower bound below.
    sinceCreation.start();
    CreateWindow(/*keepTimer=*/true);
    Show();
    // On a slow machine creating and showing the window may itself use up the delay; the empty
    // list is checked only while at least 10 ms remain.
    if (sinceCreation.elapsed() < 240) {
        EXPECT_EQ(form->ControlList1->ItemCount(), 0) << "nothing before 250 ms";
    }
    ASSERT_TRUE(SpinUntil([&] { return form->ControlList1->ItemCount() > 0; }));
    EXPECT_GE(sinceCreation.elapsed(), 250);
    // Longer than another 250 ms interval, so a timer that repeated would add a second 50, 100 to
    // the positions.
    SpinEvents(400); // and no second load
    EXPECT_FALSE(form->DelayLoad->Enabled());
    EXPECT_EQ(positions, (std::vector<int>{50, 100}));
    EXPECT_EQ(form->ControlList1->ItemCount(), 3);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Loading, ReloadBeforeTheTimerLoadsAndTheTimerStillLoadsAgain) {
    AddFile(QStringLiteral("notepad.exe"), {kRed});
    AddFile(QStringLiteral("shell32.dll"), {kBlue, kGreen});
    CreateWindow(/*keepTimer=*/true);
    form->Show();
    Click(form->CButton1);
    EXPECT_EQ(positions, (std::vector<int>{50, 100}));
    // Reload leaves the pending timer armed, which is why a second load is expected below.
    EXPECT_TRUE(form->DelayLoad->Enabled());
    ASSERT_TRUE(SpinUntil([&] { return !form->DelayLoad->Enabled(); }));
    SpinEvents(50);
    // Two files give 50 and 100 per load, and two loads give the pair twice. The count stays 3,
    // not 6, because the second load replaces the entries of the first.
    EXPECT_EQ(positions, (std::vector<int>{50, 100, 50, 100}));
    EXPECT_EQ(form->ControlList1->ItemCount(), 3);
}

TEST_F(Loading, ProgressReachesTheBarFileByFileAndItRepaintsEachTime) {
    AddFile(QStringLiteral("a.exe"), {kRed});
    AddFile(QStringLiteral("b.dll"), {});
    AddFile(QStringLiteral("c.dll"), {kGreen});
    CreateWindow();
    Show();
    std::vector<int> paintsAtChange;
    form->CProgress1->SetOnChange([&](QObject*, int position, int) {
        positions.push_back(position);
        paintsAtChange.push_back(form->CProgress1->PaintCount());
    });
    const int paintsBefore = form->CProgress1->PaintCount();
    form->LoadIcons();
    // Whole percentages, rounded down: 100/3 is 33, 200/3 is 66, 300/3 is 100. b.dll has no icons
    // but still counts as a file read, while adding nothing to the two entries below.
    EXPECT_EQ(positions, (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(form->CProgress1->Position(), 100);
    // LoadIcons() has not yet returned to the event loop here, so paints merely queued would not
    // be counted; one per file must have happened during the load.
    EXPECT_GE(form->CProgress1->PaintCount() - paintsBefore, 3);
    EXPECT_EQ(form->ControlList1->ItemCount(), 2);
}

TEST_F(Loading, TilesShowTheirEntriesIcons) {
    const std::vector<std::uint32_t> colours{kRed, kGreen, kBlue, kYellow, kMagenta, kCyan};
    AddFile(QStringLiteral("shell32.dll"), colours);
    LoadWindow();
    ASSERT_EQ(IconItems.size(), colours.size());
    EXPECT_EQ(form->ControlList1->ItemCount(), 6);
    const QImage frame = form->ControlList1->Frame();
    for (int i = 0; i < 6; ++i) {
        const QRect tile = form->ControlList1->ItemRect(i);
        // The mask drops the alpha byte, so just red, green and blue are compared. The centre of
        // the tile lies inside the icon.
        EXPECT_EQ(frame.pixel(tile.center()) & 0xFFFFFF,
                  colours[static_cast<std::size_t>(i)] & 0xFFFFFF)
            << "tile " << i;
        // A centred 32 px icon leaves (50 - 32) / 2 = 9 px on each side, so the point 3 px in from
        // the corner shows the white background.
        EXPECT_EQ(frame.pixel(tile.topLeft() + QPoint(3, 3)) & 0xFFFFFF, 0xFFFFFFu)
            << "a 32 px icon sits in the middle of its 50 px tile";
    }
    EXPECT_EQ(form->ControlList1->DrawnItemCount(), 6);
}

TEST_F(Loading, ReloadKeepsTheSelectionWhileItIsBelowTheNewCount) {
    AddFile(QStringLiteral("shell32.dll"), {kRed, kGreen, kBlue, kYellow});
    LoadWindow();
    ClickTile(3);
    ASSERT_EQ(form->ControlList1->ItemIndex(), 3);
    form->LoadIcons();
    EXPECT_EQ(form->ControlList1->ItemIndex(), 3);
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. 3")) << "the same icon, described again";

    EXPECT_FALSE(form->Image2->Picture().Empty()) << "the preview holds its own copy";
}

TEST_F(Loading, AReloadThatDropsTheSelectedEntryClearsTheDetailsAndSaving) {
    AddFile(QStringLiteral("shell32.dll"), {kRed, kGreen, kBlue, kYellow});
    LoadWindow();
    ClickTile(3);
    ASSERT_EQ(form->Label5->Caption(), QStringLiteral("No. 3"));

    // Writes the same file again with two icons instead of four, so index 3 no longer exists after
    // the load.
    AddFile(QStringLiteral("shell32.dll"), {kRed, kGreen});
    form->LoadIcons();
    EXPECT_EQ(form->ControlList1->ItemCount(), 2);
    // The index is dropped, not moved to the nearest tile left, which would be 1.
    EXPECT_EQ(form->ControlList1->ItemIndex(), -1) << "no other tile stands in for it";
    EXPECT_EQ(form->Label2->Caption(), QStringLiteral("File Name: "));
    EXPECT_TRUE(form->Label2->Hint().isEmpty());
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index:"));
    EXPECT_EQ(form->Label4->Caption(), QStringLiteral("File Type:"));
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No."));
    EXPECT_TRUE(form->Image2->Picture().Empty());
    EXPECT_FALSE(form->CButton2->Enabled());
    EXPECT_FALSE(form->CButton3->Enabled());

    // A click afterwards works as the first one did.
    ClickTile(1);
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. 1"));
    EXPECT_TRUE(form->CButton3->Enabled());
}

TEST_F(Loading, AMissingSystemDirectoryIsReportedAndTheListEmptied) {
    AddFile(QStringLiteral("shell32.dll"), {kRed, kGreen});
    LoadWindow();
    ClickTile(1);
    ASSERT_EQ(form->ControlList1->ItemCount(), 2);

    form->SetSystemDirectory(SystemDirectory{kSystemDirectoryName, QString()});
    // The load fails inside a button click, so the error has to get from there to `errors` without
    // ending the event loop.
    Click(form->CButton1); // through the application's own event delivery
    ASSERT_EQ(errors.size(), 1);
    // Which path was tried, and what to do.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("The specified path was not found")));
    EXPECT_TRUE(errors[0].contains(prefix_.path() + QStringLiteral("/drive_c/windows/system32")))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(kWineLibraryDirectory));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("set WINEPREFIX or open a folder")));
    // The two entries of the earlier load must go too, or the tiles would show icons of a
    // directory that is no longer being read.
    EXPECT_TRUE(IconItems.empty());
    EXPECT_EQ(form->ControlList1->ItemCount(), 0);
    EXPECT_EQ(form->ControlList1->ItemIndex(), -1);
    EXPECT_TRUE(form->isVisible()) << "the window stays open";

    // The loop goes on: the next Reload works again.
    form->SetSystemDirectory(std::nullopt);
    // Without the override the directory is looked up again, and shell32.dll is still there with
    // its two icons.
    Click(form->CButton1);
    EXPECT_EQ(form->ControlList1->ItemCount(), 2);
}

TEST_F(Loading, NoMatchingFileLeavesTheListEmptyAndTheBarWhereItWas) {
    AddFile(QStringLiteral("shell32.dll"), {kRed});
    LoadWindow();
    ASSERT_EQ(form->CProgress1->Position(), 100);
    ASSERT_TRUE(QFile::remove(SystemFile(QStringLiteral("shell32.dll"))));
    // The directory still exists and is not empty, so this is a load without matches and not the
    // missing directory of the test before.
    QFile other(SystemFile(QStringLiteral("readme.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    form->LoadIcons();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form->ControlList1->ItemCount(), 0);
    // With no file to read there is no step to report: the bar keeps the 100 of the first load,
    // and `positions` holds that single value.
    EXPECT_EQ(form->CProgress1->Position(), 100);
    EXPECT_EQ(positions, std::vector<int>{100});
}

TEST_F(Loading, TheSmallIconOptionTakesEffectAtTheNextLoad) {
    AddFile(QStringLiteral("notepad.exe"), {kRed, kGreen});
    LoadWindow();
    ASSERT_EQ(IconItems.size(), 2u);
    EXPECT_EQ(IconItems[0].PNG->Width(), 32);
    Click(form->CheckBox2);
    ASSERT_TRUE(form->CheckBox2->Checked());
    // The entries already loaded keep the images they were decoded to; the option is read when the
    // next load decodes them.
    EXPECT_EQ(IconItems[0].PNG->Width(), 32) << "no visible effect before the reload";
    form->LoadIcons();
    ASSERT_EQ(IconItems.size(), 2u);
    EXPECT_EQ(IconItems[0].PNG->Width(), 16);
    EXPECT_EQ(IconItems[1].Index, 1);
}

} // namespace
} // namespace morvane::test
