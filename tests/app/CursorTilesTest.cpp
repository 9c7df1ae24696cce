// The "Show cursors" option: off (as started plainly), icons only; on, each
// file's cursors follow its icons, marked with an arrow, described with
// their hot spot and frames, found by the filter's cursor and icon words,
// and saved as .cur files.
#include "CursorWindowFixture.h"
#include "app/CursorBadge.h"
#include "pe/CursorReader.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace morvane::test {
namespace {

using testing::Bytes;

// Two icons (red, green) and two cursors: a blue 32 × 32 one with its hot
// spot at (5, 7) and a monochrome one.
Bytes IconsAndCursors() {
    std::vector<testing::Resource> resources;
    std::uint16_t nextIcon = 1;
    std::uint16_t nextCursor = 1;
    for (const std::uint32_t colour : {kRed, kGreen})
        testing::AddIconGroup(
            resources, static_cast<int>(nextIcon),
            {testing::EntryFor(testing::MakeDib(testing::SolidDib(32, 32, 32, colour)))}, nextIcon);
    // Added before the monochrome cursor: the tests expect this one as the file's cursor 0 (entry
    // 3) and the other as entry 4.
    testing::AddCursorGroup(
        resources, 32512,
        {{testing::EntryFor(testing::MakeDib(testing::SolidDib(32, 32, 32, kBlue))), 5, 7}},
        nextCursor);
    testing::AddCursorGroup(resources, 32513,
                            {{testing::EntryFor(testing::InvertingMonochromeDib(32)), 16, 16}},
                            nextCursor);
    return testing::BuildPe(testing::PeKind::Pe32Plus, resources).bytes;
}

// With cursors on and no filter, entries and tiles run alike: 0 is a.exe's red icon, 1 and 2 are
// c.dll's red and green icons, 3 and 4 its blue and monochrome cursors. The tests use these
// numbers directly, so a file or resource added here shifts them.
class CursorTiles : public CursorWindowFixture {
protected:
    void SetUp() override {
        CursorWindowFixture::SetUp();
        AddFile(QStringLiteral("a.exe"), {kRed});
        ASSERT_TRUE(testing::WriteBytes(system32_ + QStringLiteral("/c.dll"), IconsAndCursors()));
        LoadWindow();
    }
    // A place holding busy.ani: 6 jiffies of red, then 12 of blue, its hot spot at (0, 0).
    void OpenBusyAnimation(const QTemporaryDir& place) {
        // The caller owns the folder and must keep it while the window may read from it, since
        // QTemporaryDir deletes its files when destroyed.
        ASSERT_TRUE(testing::WriteBytes(place.filePath(QStringLiteral("busy.ani")),
                                        TwoFrameAnimation(kRed, kBlue, 0)));
        form->OpenPlaces({QFile::encodeName(place.path())});
    }
};

TEST_F(CursorTiles, OffByDefaultOnlyIcons) {
    EXPECT_FALSE(form->CheckBox7->Checked());
    EXPECT_EQ(form->ShownCount(), 3);
    for (const TDataItems& e : IconItems)
        EXPECT_FALSE(e.Cursor);
}

TEST_F(CursorTiles, CursorsFollowTheIconsOfTheirFileWithAnArrow) {
    SetCursors(true);
    ASSERT_EQ(form->ShownCount(), 5);
    EXPECT_FALSE(IconItems[2].Cursor);
    ASSERT_TRUE(IconItems[3].Cursor);
    // Cursors are numbered from 0 within their file and do not go on from its two icons, so the
    // first has index 0.
    EXPECT_EQ(IconItems[3].Index, 0);
    EXPECT_EQ(IconItems[3].Facts.hotSpot, (pe::HotSpot{5, 7}));
    ASSERT_TRUE(IconItems[4].Cursor);
    // The monochrome cursor's inverting pixels drawn as over white: black.
    const QImage mono = IconItems[4].PNG->ToImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(mono.pixel(28, 28), 0xFF000000u);
    // A pixel outside the shape keeps alpha 0, so the black above is not just a filled background.
    EXPECT_EQ(qAlpha(mono.pixel(2, 28)), 0);

    // The arrow badge at the lower left of a cursor's tile only.
    const QImage shot = form->ControlList1->grab().toImage();
    const QImage badge = CursorBadgeImage(1);
    const QRect cursorBadge = CursorBadgeRect(form->ControlList1->ItemRect(3), badge);
    const QRect iconBadge = CursorBadgeRect(form->ControlList1->ItemRect(1), badge);
    const QPoint edge(0, 5); // on the arrow's dark outline
    EXPECT_LT(qGray(shot.pixel(cursorBadge.topLeft() + edge)), 96);
    EXPECT_GT(qGray(shot.pixel(iconBadge.topLeft() + edge)), 160) << "an icon's tile has none";

    ClickTile(3);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Cursor Index: 0 (hot spot 5,7)"));
    EXPECT_TRUE(form->TileHint(3).contains(QStringLiteral("hot spot 5,7")));

    // The filter's words.
    form->Edit1->Editor()->setFocus();
    // Typed key by key into the inner editor, so the filter runs as it does for a user. The word
    // matches c.dll's two cursors and none of the three icons.
    QTest::keyClicks(form->Edit1->Editor(), QStringLiteral("cursor"));
    EXPECT_EQ(form->ShownCount(), 2);
    form->Edit1->Editor()->clear();
    // Both words must hold: "c.dll" drops a.exe's icon and "icon" drops the two cursors, which
    // leaves c.dll's red and green icons.
    QTest::keyClicks(form->Edit1->Editor(), QStringLiteral("icon c.dll"));
    EXPECT_EQ(form->ShownCount(), 2);

    SetCursors(false);
    EXPECT_EQ(form->ShownCount(), 2) << "the filter text stays";
}

TEST_F(CursorTiles, ThePreviewMarksTheHotSpotOnRequest) {
    EXPECT_FALSE(form->CheckBox8->Visible()) << "hidden when started plainly";
    SetCursors(true);
    ClickTile(1);
    EXPECT_FALSE(form->CheckBox8->Visible()) << "an icon has no hot spot";
    ClickTile(3);
    ASSERT_TRUE(form->CheckBox8->Visible());
    EXPECT_TRUE(form->CheckBox8->Checked());
    const QImage marked =
        form->Image2->Picture().GetGraphic()->ToImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_GE(marked.width(), 32);
    // The marked picture is the 32-pixel cursor enlarged by a whole factor. At factor 8 it is 256
    // wide, source pixel 5 covers columns 40 to 47, and the crosshair is looked for at cx = 44, cy
    // = 60.
    const int factor = marked.width() / 32;
    // The crosshair runs through the middle of pixel (5, 7); the rest is blue.
    const int cx = 5 * factor + factor / 2;
    const int cy = 7 * factor + factor / 2;
    // The lines are probed at the top and right edges, so a small cross around the hot spot would
    // not pass. The blue cursor has no red of its own, so a high red value here comes from the
    // mark.
    EXPECT_GT(qRed(marked.pixel(cx, 0)), 0xC0);
    EXPECT_GT(qRed(marked.pixel(marked.width() - 1, cy)), 0xC0);
    // One pixel diagonally off the crossing belongs to neither line and must still be plain blue.
    EXPECT_EQ(marked.pixel(cx + 1, cy + 1), 0xFF0000FFu);
    SetHotSpotMark(false);
    const QImage plain =
        form->Image2->Picture().GetGraphic()->ToImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(plain.pixel(plain.width() / 2, 0), 0xFF0000FFu) << "no mark";
}

TEST_F(CursorTiles, TheMarkedHotSpotKeepsNothingOfTheSizeChosenBefore) {
    SetCursors(true);
    ClickTile(1);
    ChooseSize(32);
    // These two establish the state that must not carry over; the checks after the cursor's click
    // would prove nothing on a preview that had never been changed.
    ASSERT_FALSE(form->Image2->Hint().isEmpty()) << "the chosen size says so";
    ASSERT_FALSE(form->Image2->Stretch()) << "and shows at its own pixels";
    ClickTile(3);
    ASSERT_TRUE(form->CheckBox8->Checked());
    EXPECT_TRUE(form->Image2->Hint().isEmpty()) << form->Image2->Hint().toStdString();
    EXPECT_EQ(form->Image2->Stretch(), form->CheckBox1->Checked()) << "as the Stretch box says";
}

// ShowAnimationAt() takes a time in milliseconds and returns the step shown, or -1 when nothing
// plays. A jiffy is 1/60 second, so 6 make 100 ms and 12 make 200 ms: red shows from 0 to 99, blue
// from 100 to 299, and at 300 the round begins again.
TEST_F(CursorTiles, AnAnimationPlaysAtItsRates) {
    QTemporaryDir place;
    OpenBusyAnimation(place);
    EXPECT_EQ(form->ShownCount(), 0) << "a cursor file is no icon file";
    SetCursors(true);
    ASSERT_EQ(form->ShownCount(), 1);
    EXPECT_EQ(form->ShowAnimationAt(0), -1) << "nothing plays before a click";
    ClickTile(0);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Cursor Index: 0 (hot spot 0,0, 2 frames)"));
    ASSERT_TRUE(form->CheckBox9->Visible());
    SetHotSpotMark(false);
    const auto shown = [this] {
        return form->Image2->Picture()
            .GetGraphic()
            ->ToImage()
            .convertToFormat(QImage::Format_ARGB32)
            .pixel(16, 16);
    };
    // 6 jiffies of red, 12 of blue, again and again.
    EXPECT_EQ(form->ShowAnimationAt(0), 0);
    EXPECT_EQ(shown(), 0xFFFF0000u);
    EXPECT_EQ(form->ShowAnimationAt(99), 0);
    EXPECT_EQ(form->ShowAnimationAt(100), 1);
    EXPECT_EQ(shown(), 0xFF0000FFu);
    EXPECT_EQ(form->ShowAnimationAt(299), 1);
    EXPECT_EQ(form->ShowAnimationAt(300), 0);
    EXPECT_EQ(shown(), 0xFFFF0000u);
    ClickTile(0);
    SetPlaying(false);
    EXPECT_TRUE(form->CheckBox9->Visible()) << "paused, not gone";
}

TEST_F(CursorTiles, APausedAnimationKeepsItsFrameInViewWhenThePreviewIsResized) {
    QTemporaryDir place;
    OpenBusyAnimation(place);
    SetCursors(true);
    ClickTile(0);
    ASSERT_TRUE(form->CheckBox8->Checked()) << "the hot spot is marked in the preview";
    // The blue step is brought into view before pausing; a preview redrawn from the first frame
    // would then show up as red.
    ASSERT_EQ(form->ShowAnimationAt(100), 1);
    SetPlaying(false);
    // Away from the crosshair through the hot spot at (0, 0).
    const auto corner = [this] {
        const QImage shown =
            form->Image2->Picture().GetGraphic()->ToImage().convertToFormat(QImage::Format_ARGB32);
        return shown.pixel(shown.width() - 1, shown.height() - 1);
    };
    ASSERT_EQ(corner(), 0xFF0000FFu);
    form->Image2->resize(form->Image2->size() + QSize(40, 40));
    EXPECT_EQ(corner(), 0xFF0000FFu) << "the paused step's blue frame, not the first";
    QTemporaryDir out;
    const QString saved = out.filePath(QStringLiteral("paused"));
    // The dialog's answer is queued before the click and has no suffix; saving adds ".png" to it.
    answers.push_back(saved);
    form->CButton2Click(form->CButton2);
    EXPECT_EQ(
        QImage(saved + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32).pixel(16, 16),
        0xFF0000FFu)
        << "Save PNG writes the frame in view";
}

TEST_F(CursorTiles, TheMarkFitsThePreviewAsItIsNow) {
    QTemporaryDir place;
    OpenBusyAnimation(place);
    SetCursors(true);
    ClickTile(0);
    ASSERT_TRUE(form->CheckBox8->Checked());
    const auto width = [this] { return form->Image2->Picture().Width(); };
    // The expected enlargement: the preview's shorter side in whole 32-pixel steps, kept within 1
    // to 8. A 200 x 150 preview gives 150 / 32 = 4, so a picture 128 wide.
    const auto factor = [this] {
        return std::clamp(std::min(form->Image2->Width(), form->Image2->Height()) / 32, 1, 8);
    };
    ASSERT_LT(factor(), 8) << "room to grow";
    EXPECT_EQ(width(), 32 * factor());
    SetPlaying(false);
    // After this the shorter side is at least 300 pixels; 300 / 32 is 9, which is capped at 8, so
    // the width is 256 whatever the size before.
    form->Image2->resize(form->Image2->size() + QSize(300, 300));
    EXPECT_EQ(width(), 32 * 8) << "marked anew at the preview's size";
}

TEST_F(CursorTiles, AMarkedAnimationOfManyFramesKeepsThemAtTheirOwnSize) {
    QTemporaryDir place;
    testing::AniSpec spec;
    for (int frame = 0; frame < 64; ++frame) {
        spec.frames.push_back(SolidCursor(frame % 2 == 0 ? kRed : kBlue, 0, 0));
    }
    ASSERT_TRUE(
        testing::WriteBytes(place.filePath(QStringLiteral("long.ani")), testing::BuildAni(spec)));
    form->OpenPlaces({QFile::encodeName(place.path())});
    SetCursors(true);
    ClickTile(0);
    ASSERT_TRUE(form->CheckBox8->Checked());
    ASSERT_GT(form->Image2->Picture().Width(), 64) << "the frame in view is enlarged";
    // The bound is 327,680 bytes: 64 frames of 32 x 32 pixels at 4 bytes take 262,144, with a byte
    // per pixel to spare. Keeping the frames enlarged would break it: already at factor 3 they
    // would need 2,359,296.
    EXPECT_LE(form->AnimationBytes(), 64u * 32 * 32 * 5)
        << "the enlarged, marked picture is made for the frame in view only";
}

TEST_F(CursorTiles, SavePngWritesTheFrameInViewWithoutTheHotSpotMark) {
    QTemporaryDir place;
    OpenBusyAnimation(place);
    SetCursors(true);
    ClickTile(0);
    ASSERT_TRUE(form->CheckBox8->Checked()) << "the hot spot is marked in the preview";
    QTemporaryDir out;
    for (const auto& [at, colour] : {std::pair{0, kRed}, std::pair{100, kBlue}}) {
        // Time 0 falls in the red step 0 and time 100 starts the blue step 1, so each save is
        // checked against a different frame.
        ASSERT_EQ(form->ShowAnimationAt(static_cast<std::uint64_t>(at)), at == 0 ? 0 : 1);
        const QString saved = out.filePath(QStringLiteral("frame-%1").arg(at));
        answers.push_back(saved);
        form->CButton2Click(form->CButton2);
        const QImage image = QImage(saved + QStringLiteral(".png"));
        // The preview's picture is enlarged for the mark, so a size of 32 x 32 shows that the
        // frame itself was saved.
        ASSERT_EQ(image.size(), QSize(32, 32)) << at;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(argb.pixel(0, 0), colour) << "at the hot spot, no mark: " << at;
        EXPECT_EQ(argb.pixel(16, 16), colour) << at;
    }
}

TEST_F(CursorTiles, SavedAsACurFileWithItsHotSpot) {
    SetCursors(true);
    ClickTile(3);
    QTemporaryDir out;
    answers.push_back(out.filePath(QStringLiteral("arrow")));
    form->CButton3Click(form->CButton3);
    const QString saved = out.filePath(QStringLiteral("arrow.cur"));
    ASSERT_TRUE(QFile::exists(saved));
    // Read back from disk, so the hot spot is checked as the file holds it: one group, with one
    // image in it.
    const pe::CursorResources read = pe::CursorResources::Open(saved.toStdString());
    ASSERT_EQ(read.Count(), 1);
    const auto entries = read.ListEntries(0);
    ASSERT_TRUE(entries && entries->size() == 1);
    EXPECT_EQ((*entries)[0].hotSpot, (pe::HotSpot{5, 7}));
}

} // namespace
} // namespace morvane::test
