// Tile images are made ready once per catalogue image and stay the same
// pixels; another image never gets the ready copy of an earlier one.
#include "app/TileImages.h"

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

std::shared_ptr<const PngImage> Image(std::uint8_t red, std::uint8_t alpha) {
    auto image = std::make_shared<PngImage>(COLOR_RGBALPHA, 8, 2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            image->Scanline(y)[3 * x + 2] = red;
            image->AlphaScanline(y)[x] = alpha;
        }
    }
    return image;
}

TEST(TileImages, AReadyCopyPerImageWithTheSamePixels) {
    TileImages tiles;
    auto first = Image(200, 128);
    const auto ready = tiles.Get(first);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->DrawnImage(), first->DrawnImage());
    EXPECT_EQ(tiles.Get(first), ready);
    EXPECT_EQ(tiles.Get(nullptr), nullptr);

    // The catalogue lets its image go and makes another: the ready copy held
    // the old one, so the new one cannot be taken for it.
    const PngImage* firstAddress = first.get();
    std::weak_ptr<const PngImage> gone = first;
    first.reset();
    EXPECT_FALSE(gone.expired());
    const auto second = Image(10, 255);
    EXPECT_NE(second.get(), firstAddress);
    EXPECT_EQ(tiles.Get(second)->DrawnImage(), second->DrawnImage());

    tiles.Clear();
    EXPECT_TRUE(gone.expired());
}

} // namespace
} // namespace morvane::test
