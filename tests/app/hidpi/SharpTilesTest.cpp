// Tiles and details rows on a display of pixel ratio 2 draw from the group's
// 64 px entry.
#include "app/DetailsView.h"
#include "app/WindowFixture.h"

namespace morvane::test {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// Group 0: 32 px green and a 64 px entry of one-pixel blue and white stripes;
// group 1: 32 px green only.
testing::Bytes StripedLibrary() {
    using namespace testing;
    DibSpec stripes = SolidDib(64, 64, 32, kBlue);
    stripes.pixel = [](int x, int) { return x % 2 == 0 ? kBlue : kWhite; };
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 1,
                 {EntryFor(MakeDib(SolidDib(32, 32, 32, kGreen))), EntryFor(MakeDib(stripes))},
                 nextId);
    AddIconGroup(resources, 2, {EntryFor(MakeDib(SolidDib(32, 32, 32, kGreen)))}, nextId);
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

class SharpTiles : public WindowFixture {};

TEST_F(SharpTiles, DrawFromTheEntryOfTheDeviceSizeWhenTheGroupHasOne) {
    ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("stripes.dll")), StripedLibrary()));
    CreateWindow();
    Show();
    ASSERT_EQ(form->ControlList1->devicePixelRatioF(), 2.0);
    form->LoadIcons();
    const QImage screen =
        form->ControlList1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.devicePixelRatio(), 2.0);
    // Tile 0: the stripes one device pixel wide each, as stored.
    const QPoint sharp = form->ControlList1->ItemRect(0).center() * 2;
    EXPECT_EQ(screen.pixel(sharp), kBlue | 0xFF000000u);
    EXPECT_EQ(screen.pixel(sharp + QPoint(1, 0)), kWhite);
    EXPECT_EQ(screen.pixel(sharp + QPoint(2, 0)), kBlue | 0xFF000000u);
    // Tile 1: the catalogue's 32 px image, as always.
    const QPoint plain = form->ControlList1->ItemRect(1).center() * 2;
    EXPECT_EQ(screen.pixel(plain), kGreen | 0xFF000000u);
    EXPECT_EQ(IconItems[0].PNG->Width(), 32) << "the catalogue keeps its 32 px images";
}

TEST_F(SharpTiles, DetailsRowsDrawTheSamePictures) {
    ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("stripes.dll")), StripedLibrary()));
    CreateWindow();
    Show();
    form->LoadIcons();
    form->ShowDetails(true);
    TDetailsView* view = form->DetailsView();
    const QImage screen = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.devicePixelRatio(), 2.0);
    // The picture's middle in row 0: stripes one device pixel wide, not a
    // 32 px image enlarged (that would be two device pixels per colour).
    const QRect picture = view->HeaderRect(DetailsColumn::Picture);
    const auto middle = [&](int row) {
        return QPoint(picture.center().x(), view->RowRect(row).center().y()) * 2;
    };
    ASSERT_EQ(view->TileOfRow(0), 0);
    const QPoint sharp = middle(0);
    const QRgb here = screen.pixel(sharp);
    ASSERT_TRUE(here == (kBlue | 0xFF000000u) || here == kWhite) << std::hex << here;
    for (int dx = 1; dx <= 4; ++dx) {
        EXPECT_NE(screen.pixel(sharp + QPoint(dx, 0)), screen.pixel(sharp + QPoint(dx - 1, 0)))
            << "device column " << dx;
    }
    // Row 1 has no 64 px entry: the catalogue's image, as in its tile.
    EXPECT_EQ(screen.pixel(middle(1)), kGreen | 0xFF000000u);
}

TEST_F(SharpTiles, DetailsRowsWithoutAnEntryOfTheDeviceSizeDrawFromALargerOneOnceRead) {
    // 32 px green and 128 px blue: no 64 px entry.
    using namespace testing;
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 1,
                 {EntryFor(MakeDib(SolidDib(32, 32, 32, kGreen))),
                  EntryFor(MakeDib(SolidDib(128, 128, 32, kBlue)))},
                 nextId);
    ASSERT_TRUE(WriteBytes(SystemFile(QStringLiteral("large.dll")),
                           BuildPe(PeKind::Pe32Plus, resources).bytes));
    CreateWindow();
    Show();
    form->LoadIcons();
    form->ShowDetails(true);
    TDetailsView* view = form->DetailsView();
    const auto middle = [view] {
        const QImage screen = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return screen.pixel(QPoint(view->HeaderRect(DetailsColumn::Picture).center().x(),
                                   view->RowRect(0).center().y()) *
                            2);
    };
    EXPECT_EQ(middle(), kGreen | 0xFF000000u) << "the 32 px image while the larger one is read";
    form->FinishTileReads();
    EXPECT_EQ(middle(), kBlue | 0xFF000000u) << "then the picture from the 128 px entry";
}

} // namespace
} // namespace morvane::test
