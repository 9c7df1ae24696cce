// Tiles and details rows on a display of pixel ratio 2 draw from the group's
// 64 px entry, or without one from its best larger entry once read.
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

class SharpTiles : public WindowFixture {
protected:
    // Enough 32 px icons, sorted first, that the tiles and rows after them are
    // out of view while the load draws: their pictures are first asked for
    // when the test brings them into view.
    bool WriteIconsInFront() const {
        return testing::WriteBytes(SystemFile(QStringLiteral("a_first.dll")),
                                   testing::PeWithIcons(std::vector<std::uint32_t>(400, kRed)));
    }
};

TEST_F(SharpTiles, DrawFromTheEntryOfTheDeviceSizeWhenTheGroupHasOne) {
    ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("stripes.dll")), StripedLibrary()));
    LoadWindow();
    ASSERT_EQ(form->ControlList1->devicePixelRatioF(), 2.0);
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
    LoadWindow();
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
    ASSERT_TRUE(WriteIconsInFront());
    LoadWindow();
    form->ShowDetails(true);
    TDetailsView* view = form->DetailsView();
    const int row = view->RowCount() - 1;
    ASSERT_TRUE(IconItems[*form->EntryOfTile(view->TileOfRow(row))].FileName.endsWith(
        QStringLiteral("large.dll")));
    view->ScrollToRow(row);
    const auto middle = [view, row] {
        const QImage screen = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return screen.pixel(QPoint(view->HeaderRect(DetailsColumn::Picture).center().x(),
                                   view->RowRect(row).center().y()) *
                            2);
    };
    EXPECT_EQ(middle(), kGreen | 0xFF000000u) << "the 32 px image while the larger one is read";
    form->FinishTileReads();
    EXPECT_EQ(middle(), kBlue | 0xFF000000u) << "then the picture from the 128 px entry";
}

// Stored as Wine's icons are, 16, 32, 48 and 256 px and no 64: red, green,
// yellow, and blue and white stripes four pixels wide, one device pixel each
// once the 256 px entry is made 64 px.
testing::Bytes WineLikeLibrary() {
    using namespace testing;
    DibSpec stripes = SolidDib(256, 256, 32, kBlue);
    stripes.pixel = [](int x, int) { return (x / 4) % 2 == 0 ? kBlue : kWhite; };
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 1,
                 {EntryFor(MakeDib(SolidDib(16, 16, 32, kRed))),
                  EntryFor(MakeDib(SolidDib(32, 32, 32, kGreen))),
                  EntryFor(MakeDib(SolidDib(48, 48, 32, kYellow))), EntryFor(MakeDib(stripes))},
                 nextId);
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

TEST_F(SharpTiles, TilesWithoutAnEntryOfTheDeviceSizeDrawFromALargerOneOnceRead) {
    ASSERT_TRUE(WriteIconsInFront());
    ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("b_wine.dll")), WineLikeLibrary()));
    ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("c_plain.dll")),
                                    testing::PeWithIcons({kGreen})));
    ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("d_broken.dll")),
                                    testing::PeWithBrokenIcon()));
    LoadWindow();
    ASSERT_EQ(form->ShownCount(), 403);
    const auto tileOf = [this](const char* file) {
        for (int tile = 0; tile < form->ShownCount(); ++tile) {
            if (IconItems[*form->EntryOfTile(tile)].FileName.endsWith(QLatin1String(file))) {
                return tile;
            }
        }
        return -1;
    };
    const int wine = tileOf("b_wine.dll");
    const int plain = tileOf("c_plain.dll");
    const int broken = tileOf("d_broken.dll");
    ASSERT_GE(std::min({wine, plain, broken}), 0);
    ASSERT_FALSE(form->ControlList1->rect().intersects(form->ControlList1->ItemRect(wine)));
    form->ControlList1->MakeItemVisible(std::max({wine, plain, broken}));
    const auto grab = [this] {
        return form->ControlList1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto centre = [this](int tile) {
        return form->ControlList1->ItemRect(tile).center() * 2;
    };
    const auto picture = [this](const QImage& screen, int tile) {
        const QRect r = form->ControlList1->ItemRect(tile);
        return screen.copy(QRect(r.topLeft() * 2, r.size() * 2));
    };

    const QImage before = grab();
    const QPoint at = centre(wine);
    EXPECT_EQ(before.pixel(at), kGreen | 0xFF000000u) << "the 32 px image while the 256 is read";
    EXPECT_EQ(before.pixel(at + QPoint(1, 0)), kGreen | 0xFF000000u);
    const QImage glyph = picture(before, broken);

    form->FinishTileReads();
    const QImage after = grab();
    // Stripes one device pixel wide: detail a 32 px image enlarged cannot have.
    const QRgb here = after.pixel(at);
    ASSERT_TRUE(here == (kBlue | 0xFF000000u) || here == kWhite) << std::hex << here;
    for (int dx = 1; dx <= 4; ++dx) {
        EXPECT_NE(after.pixel(at + QPoint(dx, 0)), after.pixel(at + QPoint(dx - 1, 0)))
            << "device column " << dx;
    }
    EXPECT_EQ(after.pixel(centre(plain)), kGreen | 0xFF000000u) << "only 32 px: as it was";
    EXPECT_EQ(picture(after, broken), glyph) << "a broken icon keeps its glyph";
    int inked = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            inked += (glyph.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 40) << "the glyph is drawn";
}

} // namespace
} // namespace morvane::test
