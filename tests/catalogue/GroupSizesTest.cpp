/*
 * Checks how a group's icon entries are reduced to a list of widths with their depths, and which
 * stored width serves a picture of a given pixel size. The entries are built in memory, so no icon
 * file is read. The picture choice is run as a table of cases, with one shared list of four widths
 * and a few shorter ones.
 */
#include "app/catalogue/GroupSizes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

pe::IconEntryInfo Entry(int size, int depth, bool png = false) {
    return pe::IconEntryInfo{size, size, depth, png};
}

TEST(GroupSizes, ListsEachWidthOnceWithItsDepthsDeepestFirst) {
    // The three 48-wide entries, two of them alike at 8 bits, must come out as one size with
    // depths 32 and 8.
    const auto sizes = GroupSizes({Entry(48, 8), Entry(16, 32), Entry(48, 32), Entry(256, 32, true),
                                   Entry(32, 4), Entry(48, 8)});
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes[0].size, 16);
    EXPECT_EQ(sizes[1].size, 32);
    EXPECT_EQ(sizes[2].size, 48);
    EXPECT_EQ(sizes[2].depths, (std::vector<int>{32, 8}));
    EXPECT_EQ(sizes[3].size, 256);
    EXPECT_TRUE(sizes[1].Stored());
}

TEST(GroupSizes, AlwaysOfferTheStandardSizeMarkedWhenNotStored) {
    // No entry is 32 wide, so that size is added between 16 and 48; an empty group still yields it
    // alone.
    const auto sizes = GroupSizes({Entry(16, 32), Entry(48, 32)});
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[1].size, 32);
    EXPECT_FALSE(sizes[1].Stored());
    EXPECT_EQ(GroupSizes({}).size(), 1u);
}

struct SourceCase {
    const char* name;
    std::vector<pe::IconEntryInfo> entries;
    int pixels;
    int source;
};

class PictureSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(PictureSource, IsTheSmallestEntryAtLeastThatWideElseTheLargest) {
    EXPECT_EQ(PictureSourceSize(GetParam().entries, GetParam().pixels), GetParam().source);
}

const std::vector<pe::IconEntryInfo> kFull = {Entry(16, 32), Entry(32, 32), Entry(48, 32),
                                              Entry(256, 32, true)};

// A request for 40 passes over 32 and takes 48; 900 exceeds them all and falls back to 256; an
// empty list gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureSource,
    ::testing::Values(
        SourceCase{"Png256ForALargePreview", kFull, 226, 256},
        SourceCase{"Png256AtMostForAHugeOne", kFull, 900, 256},
        SourceCase{"Dib48ForAMiddleOne", kFull, 40, 48}, SourceCase{"ExactFit", kFull, 32, 32},
        SourceCase{"Dib48WhenItIsTheLargest", {Entry(16, 4), Entry(32, 8), Entry(48, 32)}, 226, 48},
        SourceCase{"ThirtyTwoOnly", {Entry(32, 32)}, 226, 32}, SourceCase{"NoEntries", {}, 226, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroupSizes, FindEntriesOfAnExactSize) {
    EXPECT_TRUE(HasEntryOfSize(kFull, 48));
    EXPECT_FALSE(HasEntryOfSize(kFull, 64));
}

} // namespace
} // namespace morvane
