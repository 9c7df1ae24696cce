// The entry shown at a given size (thumbnails, previews): which one, at what
// size, and what happens when it cannot be decoded.
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::DibSpec;
using testing::EntryFor;
using testing::IconEntry;
using testing::MakeDib;
using testing::MakePng;

// An entry whose colour names it: green = its bit depth, blue = its position.
// Width × height, or a 32-bit PNG; `broken` cuts a PNG's image data or a DIB's
// mask short (which only DIBs below 32 bits must have), so its header still
// reads but it cannot be decoded.
struct Spec {
    int width;
    int height;
    int bits; // 32 with png
    bool png = false;
    bool broken = false;
};

IconEntry Make(const Spec& s, std::uint32_t position) {
    const std::uint32_t colour = 0xFF000000u | (static_cast<std::uint32_t>(s.bits) << 8) | position;
    Bytes image;
    if (s.png) {
        image = MakePng(s.width, s.height, [colour](int, int) { return colour; });
    } else {
        DibSpec spec =
            testing::SolidDib(s.width, s.height, s.bits, s.bits == 32 ? colour : colour & 0xFFFFFF);
        image = MakeDib(spec);
    }
    if (s.broken) // a PNG's image data, or a DIB's mask, cut in half
        image.resize(s.png ? image.size() / 2 : image.size() - 8);
    return EntryFor(std::move(image));
}

struct Pick {
    std::string name;
    std::vector<Spec> entries;
    int size;
    bool enlarge;
    std::optional<std::size_t> chosen; // by position; none: nothing decodes
    int width;                         // of the result
    int height;
};

std::vector<Pick> Picks() {
    return {
        {"ExactSizeAsStored",
         {{16, 16, 32}, {32, 32, 32}, {48, 48, 32}, {256, 256, 32, true}},
         48,
         false,
         2,
         48,
         48},
        {"SmallestWiderScaledDown",
         {{16, 16, 32}, {256, 256, 32, true}, {32, 32, 32}, {64, 64, 8}},
         48,
         false,
         3,
         48,
         48},
        {"DeepestAmongEqualSizes", {{48, 48, 4}, {48, 48, 32}, {48, 48, 8}}, 40, false, 1, 40, 40},
        {"FirstStoredAmongEqualDepths", {{48, 48, 24}, {48, 48, 24}}, 48, false, 0, 48, 48},
        {"LargestAsStoredWhenAllNarrower",
         {{16, 16, 32}, {32, 32, 4}, {24, 24, 32}},
         48,
         false,
         1,
         32,
         32},
        {"LargestEnlarged", {{16, 16, 32}, {32, 32, 4}}, 48, true, 1, 48, 48},
        {"EnlargedOnlyWhenNarrower", {{64, 64, 32}}, 48, true, 0, 48, 48},
        {"HeightFollowsWidth", {{64, 32, 32}}, 32, false, 0, 32, 16},
        {"BrokenChoiceFallsToTheNextWider",
         {{48, 48, 24, false, true}, {256, 256, 32, true}, {16, 16, 32}},
         48,
         false,
         1,
         48,
         48},
        {"BrokenWiderOnesFallToTheNarrower",
         {{48, 48, 32, true, true}, {64, 64, 24, false, true}, {16, 16, 32}},
         48,
         false,
         2,
         16,
         16},
        {"NothingDecodes",
         {{48, 48, 32, true, true}, {32, 32, 24, false, true}},
         32,
         false,
         std::nullopt,
         0,
         0},
    };
}

class BestEntry : public ::testing::TestWithParam<Pick> {};

void ExpectPicked(const std::optional<DecodedIcon>& icon, const Pick& p, const char* how) {
    if (!p.chosen) {
        EXPECT_FALSE(icon) << how;
        return;
    }
    ASSERT_TRUE(icon) << how;
    EXPECT_EQ(icon->width, p.width) << how;
    EXPECT_EQ(icon->height, p.height) << how;
    EXPECT_EQ(Argb(*icon, 0, 0) & 0xFF, *p.chosen) << how << ": blue names the entry";
    EXPECT_EQ(icon->bitDepth, p.entries[*p.chosen].bits) << how;
}

TEST_P(BestEntry, FromTheGroupAndFromTheFile) {
    const Pick& p = GetParam();
    std::vector<IconEntry> entries;
    for (std::size_t i = 0; i < p.entries.size(); ++i)
        entries.push_back(Make(p.entries[i], static_cast<std::uint32_t>(i)));
    IconGroup group;
    for (const IconEntry& e : entries)
        group.entries.push_back(
            {e.width, e.height, e.colorCount, 0, e.planes, e.bitCount, e.image});
    ExpectPicked(DecodeBestEntry(group, p.size, p.enlarge), p, "group");

    std::vector<testing::Resource> resources;
    std::uint16_t nextId = 1;
    testing::AddIconGroup(resources, 1, entries, nextId);
    const Bytes image = testing::BuildPe(testing::PeKind::Pe32, resources).bytes;
    const IconResources file = IconResources::FromBytes(image);
    ExpectPicked(file.DecodeBestEntry(0, p.size, p.enlarge), p, "file");
    ExpectPicked(file.DecodeBestEntry(0, p.size, p.enlarge), p, "file, again");
}

INSTANTIATE_TEST_SUITE_P(Groups, BestEntry, ::testing::ValuesIn(Picks()),
                         [](const auto& info) { return info.param.name; });

TEST(BestEntry, SizesOutOfRange) {
    IconGroup group;
    const IconEntry e = Make({32, 32, 32}, 0);
    group.entries.push_back({e.width, e.height, 0, 0, 1, 32, e.image});
    for (int size : {0, -1, 1025})
        EXPECT_FALSE(DecodeBestEntry(group, size, true)) << size;
    EXPECT_TRUE(DecodeBestEntry(group, 1024, true));
    EXPECT_TRUE(DecodeBestEntry(group, 1, false));
    EXPECT_FALSE(DecodeBestEntry(IconGroup{}, 32, false));
    const IconResources none = IconResources::FromBytes(Bytes{});
    EXPECT_FALSE(none.DecodeBestEntry(0, 32, false));
}

// Sizes asked for one after another from one opened file each give their
// own picture (what is remembered per size does not leak into another).
TEST(BestEntry, OneFileManySizes) {
    std::vector<testing::Resource> resources;
    std::uint16_t nextId = 1;
    testing::AddIconGroup(resources, 1, {Make({16, 16, 32}, 0), Make({64, 64, 32}, 1)}, nextId);
    const Bytes image = testing::BuildPe(testing::PeKind::Pe32Plus, resources).bytes;
    const IconResources file = IconResources::FromBytes(image);
    for (int round = 0; round < 2; ++round)
        for (auto [size, enlarge, width] :
             {std::tuple{16, false, 16}, std::tuple{32, false, 32}, std::tuple{100, false, 64},
              std::tuple{100, true, 100}, std::tuple{8, false, 8}}) {
            const auto icon = file.DecodeBestEntry(0, size, enlarge);
            ASSERT_TRUE(icon) << size;
            EXPECT_EQ(icon->width, width) << size << (enlarge ? " enlarged" : "");
        }
    EXPECT_EQ(file.ExtractIcon(0)->width, kLargeIconSize);
}

} // namespace
} // namespace morvane::pe::test
