// Which entry of a group becomes the 32 × 32 icon, and how it is scaled.
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::DibSpec;
using testing::EntryFor;
using testing::IconEntry;
using testing::MakeDib;
using testing::MakePng;
using testing::SolidDib;

// An entry of the given size and depth whose colour names it: red = width,
// green = bit depth, blue = position in the group.
IconEntry Tagged(int size, int bits, std::uint32_t position) {
    const std::uint32_t colour = (static_cast<std::uint32_t>(size & 0xFF) << 16) |
                                 (static_cast<std::uint32_t>(bits) << 8) | position;
    DibSpec spec = SolidDib(size, size, bits, bits == 32 ? 0xFF000000u | colour : colour);
    return EntryFor(MakeDib(spec));
}

struct Choice {
    std::string name;
    std::vector<std::pair<int, int>> entries; // size, bit depth
    std::size_t chosen;
};

class EntryChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(EntryChoice, PicksAsThePlatformDoes) {
    const Choice& c = GetParam();
    IconGroup group;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const IconEntry e =
            Tagged(c.entries[i].first, c.entries[i].second, static_cast<std::uint32_t>(i));
        group.entries.push_back(
            {e.width, e.height, e.colorCount, 0, e.planes, e.bitCount, e.image});
    }
    const auto icon = DecodeIconGroup(group);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->bitDepth, c.entries[c.chosen].second);
    EXPECT_EQ(Argb(*icon, 16, 16) & 0xFF, c.chosen) << "blue names the entry";
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, EntryChoice,
    ::testing::Values(
        Choice{"ExactSizeBeatsDeeperColour", {{16, 32}, {32, 4}, {48, 32}, {256, 32}}, 1},
        Choice{"DeepestColourAmongExact", {{32, 4}, {32, 32}, {32, 8}, {32, 24}}, 1},
        Choice{"FirstStoredAmongEqualDepth", {{48, 32}, {32, 24}, {32, 24}}, 1},
        Choice{"NearestLargerWithoutExact", {{16, 32}, {64, 32}, {48, 8}, {256, 32}}, 2},
        Choice{"DeeperAmongNearestLarger", {{48, 8}, {48, 32}, {64, 32}}, 1},
        Choice{"LargestWhenAllSmaller", {{16, 32}, {24, 4}, {20, 32}}, 1},
        Choice{"SingleEntry", {{16, 1}}, 0}),
    [](const auto& info) { return info.param.name; });

TEST(EntryChoice, ImageHeaderWinsOverDirectorySizes) {
    IconEntry small = Tagged(32, 8, 0);
    IconEntry large = Tagged(48, 32, 1);
    small.width = small.height = 48; // the directory claims the other way round
    large.width = large.height = 32;
    IconGroup group;
    for (const IconEntry& e : {small, large})
        group.entries.push_back({e.width, e.height, 0, 0, 1, e.bitCount, e.image});
    const auto icon = DecodeIconGroup(group);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->bitDepth, 8);
}

TEST(EntryChoice, UnreadableEntriesArePassedOver) {
    IconGroup group;
    group.entries.push_back({32, 32, 0, 0, 1, 32, Bytes(40, 0xEE)});
    const IconEntry e = Tagged(16, 4, 1);
    group.entries.push_back({e.width, e.height, 0, 0, 1, 4, e.image});
    const auto icon = DecodeIconGroup(group);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->bitDepth, 4);
    EXPECT_FALSE(DecodeIconGroup(IconGroup{}));
}

IconGroup OneEntry(Bytes image) {
    IconGroup group;
    group.entries.push_back({0, 0, 0, 0, 1, 32, std::move(image)});
    return group;
}

TEST(EntryScaling, DownscaleAveragesTheCoveredArea) {
    // One white pixel in every 3 × 3 block: a third of the size, each target
    // pixel is the mean of its block, 255 / 9.
    DibSpec spec = SolidDib(96, 96, 24, 0);
    spec.pixel = [](int x, int y) { return x % 3 == 1 && y % 3 == 1 ? 0xFFFFFFu : 0u; };
    const auto icon = DecodeIconGroup(OneEntry(MakeDib(spec)));
    ASSERT_TRUE(icon);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(Argb(*icon, x, y), 0x1C1C1Cu) << x << "," << y;
}

TEST(EntryScaling, FractionalCoverageIsWeighted) {
    // 48 → 32: each target column covers 1.5 source columns. With columns
    // alternately black and white, target columns are in turn a third and two
    // thirds white: 0 covers black + half white, 2 covers white + half black.
    DibSpec spec = SolidDib(48, 48, 24, 0);
    spec.pixel = [](int x, int) { return x % 2 == 1 ? 0xFFFFFFu : 0u; };
    const auto icon = DecodeIconGroup(OneEntry(MakeDib(spec)));
    ASSERT_TRUE(icon);
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(Argb(*icon, x, 7), x % 4 < 2 ? 0x555555u : 0xAAAAAAu) << x;
}

TEST(EntryScaling, UpscaleRepeatsPixels) {
    DibSpec spec = SolidDib(16, 16, 24, 0);
    spec.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x * 16 + y); };
    spec.transparent = [](int x, int) { return x >= 8; };
    const auto icon = DecodeIconGroup(OneEntry(MakeDib(spec)));
    ASSERT_TRUE(icon);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(Argb(*icon, x, y), static_cast<std::uint32_t>((x / 2) * 16 + y / 2));
            ASSERT_EQ(Mask(*icon, x, y), x >= 16 ? 1 : 0);
        }
}

TEST(EntryScaling, ColoursOfTransparentPixelsDoNotBleed) {
    // 2 × 2 blocks: one opaque red pixel, three transparent green ones.
    const auto icon = DecodeIconGroup(OneEntry(MakePng(64, 64, [](int x, int y) {
        return x % 2 == 0 && y % 2 == 0 ? 0xFFFF0000u : 0x0000FF00u;
    })));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->bitDepth, 32);
    EXPECT_EQ(Argb(*icon, 3, 9), 0x40FF0000u); // alpha 255 / 4, colour red
    EXPECT_EQ(Mask(*icon, 3, 9), 1);           // three quarters were transparent
}

TEST(EntryScaling, MaskFollowsTheMajorityOfTheArea) {
    // 64 → 32: a target pixel covers 2 × 2 source pixels.
    DibSpec spec = SolidDib(64, 64, 24, 0x808080);
    spec.transparent = [](int x, int y) {
        return (x % 2) + (y % 2) * 2 < (y / 2 % 2 == 0 ? 3 : 2);
    };
    const auto icon = DecodeIconGroup(OneEntry(MakeDib(spec)));
    ASSERT_TRUE(icon);
    EXPECT_EQ(Mask(*icon, 0, 0), 1); // 3 of 4 transparent
    EXPECT_EQ(Mask(*icon, 0, 1), 0); // 2 of 4: not more than half
}

TEST(EntryScaling, Png256IsTheLargerEntryOfAClassicGroup) {
    // A 256 × 256 PNG (directory size 0) and a 16 × 16 DIB: the PNG is scaled down.
    const IconEntry png = EntryFor(MakePng(256, 256, [](int, int) { return 0xFF3366CCu; }));
    EXPECT_EQ(png.width, 0);
    const IconEntry dib = Tagged(16, 32, 1);
    IconGroup group;
    for (const IconEntry& e : {dib, png})
        group.entries.push_back({e.width, e.height, 0, 0, 1, e.bitCount, e.image});
    const auto icon = DecodeIconGroup(group);
    ASSERT_TRUE(icon);
    EXPECT_EQ(Argb(*icon, 0, 0), 0xFF3366CCu);
    EXPECT_EQ(Argb(*icon, 31, 31), 0xFF3366CCu);
}

} // namespace
} // namespace morvane::pe::test
