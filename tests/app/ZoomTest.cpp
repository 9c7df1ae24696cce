// Zooming the tiles: Ctrl with the wheel or Ctrl++ / Ctrl+- steps the tile
// picture 32 → 48 → 64 → 96 → 128, each drawn from the group's entry for its
// size once read, and the step is remembered; started plainly, 32 in 50.
#include "WindowFixture.h"
#include "app/DetailsView.h"
#include "app/WindowSettings.h"
#include "app/ZoomTiles.h"

#include <QTest>
#include <QWheelEvent>

namespace morvane::test {
namespace {

// Tile 0 is taken for the group with two entries and tile 1 for the blue one, and the tests rely
// on that order. The colour at a tile's centre then tells which stored entry was drawn: red for
// the 32 px one, green for the 128 px one.
class Zoom : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A red 32 px entry and a green 128 px one: a zoomed tile turns green.
        ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("two.dll")), [] {
            std::vector<testing::Resource> resources;
            std::uint16_t nextId = 1;
            testing::AddIconGroup(
                resources, 1,
                {testing::EntryFor(testing::MakeDib(testing::SolidDib(32, 32, 32, kRed))),
                 testing::EntryFor(testing::MakeDib(testing::SolidDib(128, 128, 32, kGreen)))},
                nextId);
            return testing::BuildPe(testing::PeKind::Pe32Plus, resources).bytes;
        }()));
        AddFile(QStringLiteral("one.dll"), {kBlue});
        LoadWindow();
    }
    // Sends one wheel event to the middle of the list, with a vertical turn only; 120 is one notch
    // away from the user and -120 one notch back. sendEvent returns once the event is handled, so
    // the callers can check the new size on the next line.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers) {
        QWidget* list = form->ControlList1;
        const QPointF at = list->rect().center();
        QWheelEvent event(at, list->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &event);
    }
    std::uint32_t TileCentre(int tile) const {
        // The mask drops the alpha byte, which is why the expected colours are masked in the same
        // way before they are compared.
        return form->ControlList1->Frame().pixel(form->ControlList1->ItemRect(tile).center()) &
               0xFFFFFF;
    }
};

TEST_F(Zoom, StartedPlainlyTilesAre50WithTheir32PxPicture) {
    EXPECT_EQ(form->TilePictureSize(), 32);
    EXPECT_EQ(form->ControlList1->ItemWidth(), 50);
    EXPECT_EQ(form->ControlList1->ItemHeight(), 50);
    EXPECT_EQ(TileCentre(0), kRed & 0xFFFFFF);
}

TEST_F(Zoom, APlainStartReadsNothingBeyondTheCataloguesImages) {
    // At pixel ratio 1 neither the tiles nor the details rows ask for more.
    ASSERT_EQ(form->ControlList1->devicePixelRatioF(), 1.0);
    // Both views are made to draw before the wait below, so a request for a larger picture made
    // while drawing would show up in the byte count.
    form->ControlList1->Repaint();
    (void)form->ControlList1->grab();
    form->ShowDetails(true);
    (void)form->DetailsView()->grab();
    form->ShowDetails(false);
    form->FinishTileReads();
    EXPECT_EQ(form->LargeTilePictureBytes(), 0u);
    EXPECT_EQ(TileCentre(0), kRed & 0xFFFFFF);
}

TEST_F(Zoom, CtrlAndTheWheelOrKeysStepThroughTheSizesWithinTheirBounds) {
    std::vector<int> sizes;
    // Five notches meet four steps up, so the fifth has to leave the size at 128.
    for (int i = 0; i < 5; ++i) {
        Wheel(120, Qt::ControlModifier);
        sizes.push_back(form->TilePictureSize());
    }
    EXPECT_EQ(sizes, (std::vector<int>{48, 64, 96, 128, 128}));
    // A tile is 18 px wider than its picture: 128 + 18 = 146 here, 32 + 18 = 50 at the smallest
    // step.
    EXPECT_EQ(form->ControlList1->ItemWidth(), 146);
    form->ControlList1->SetFocus();
    QTest::keyClick(form->ControlList1, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(form->TilePictureSize(), 96);
    // Ctrl with the equals key has to zoom in too, as on many keyboards plus is that key with
    // Shift.
    QTest::keyClick(form->ControlList1, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(form->TilePictureSize(), 128);
    // Six notches down from 128 are two more than the steps there are, so the last two must stay
    // at 32.
    for (int i = 0; i < 6; ++i) {
        Wheel(-120, Qt::ControlModifier);
    }
    EXPECT_EQ(form->TilePictureSize(), 32);
    EXPECT_EQ(form->ControlList1->ItemWidth(), 50);
    // Without Ctrl the wheel scrolls as ever.
    Wheel(-120, Qt::NoModifier);
    EXPECT_EQ(form->TilePictureSize(), 32);
}

TEST_F(Zoom, AZoomedTileIsDrawnFromTheEntryOfItsSizeOnceRead) {
    // Steps count from 0 at 32 px, so 4 is the 128 px step.
    form->SetZoomStep(4);
    form->FinishTileReads();
    form->ControlList1->Repaint();
    EXPECT_EQ(TileCentre(0), kGreen & 0xFFFFFF) << "drawn from the 128 px entry";
    EXPECT_EQ(TileCentre(1), kBlue & 0xFFFFFF) << "a group of one 32 px entry, enlarged";
}

TEST_F(Zoom, TheStepIsRemembered) {
    form->SetZoomStep(2);
    form->SaveSettings();
    // The first window goes before the second is made, so the size can only come from the saved
    // settings.
    form.reset();
    CreateWindow();
    EXPECT_EQ(form->TilePictureSize(), 64);
    EXPECT_EQ(form->ControlList1->ItemWidth(), 82);
}

TEST_F(Zoom, TheLargePicturesKeptStayWithinTheirBoundTheLatestDrawnStaying) {
    QObject receiver;
    int arrived = 0;
    // 128 * 128 * 5 + 256 is 82,176 bytes, so the bound of three pictures is 246,528 and the ten
    // asked for below cannot all be kept.
    const std::size_t onePicture = 128 * 128 * 5 + 256;
    ZoomTiles tiles(
        &receiver, [&arrived] { ++arrived; }, 3 * onePicture);
    const QByteArray file = QFile::encodeName(SystemFile(QStringLiteral("two.dll")));
    for (std::size_t entry = 0; entry < 10; ++entry) {
        EXPECT_EQ(tiles.Get(entry, file, 0, 128), nullptr) << "asked for, not read yet";
        // The read is waited for first and pending events are handled after it, so that its
        // arrival is counted before the next entry is asked for.
        tiles.WaitIdle();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(arrived, 10);
    EXPECT_LE(tiles.KeptBytes(), 3 * onePicture);
    // The latest entry is looked up before entry 0, because a miss also asks for a read, and the
    // picture it brings could push out another.
    const auto latest = tiles.Get(9, file, 0, 128);
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->Width(), 128);
    EXPECT_EQ(tiles.Get(0, file, 0, 128), nullptr) << "the oldest went first";
    tiles.Clear();
    EXPECT_EQ(tiles.KeptBytes(), 0u);
}

} // namespace
} // namespace morvane::test
