// Cursor groups of executables and .cur files: entries, hot spots, pixels
// and the file written back.
#include "pe/CursorReader.h"

#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::CursorEntry;
using testing::EntryFor;
using testing::MakeDib;
using testing::MakePng;
using testing::SolidDib;

// A 1-bit 16 × 16 cursor: the left half black and opaque, the right half's
// top rows inverting the screen (mask set, colour white), the rest transparent.
Bytes MonochromeDib() {
    // The pixel function returns a palette index, 0 for black and 1 for white, while the mask is
    // set by a separate function. Together they give three kinds of pixel: index 0 unmasked is
    // black, index 0 masked is transparent, and index 1 masked inverts. The tests below rely on
    // this exact layout.
    testing::DibSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.bitCount = 1;
    spec.palette = {0x000000, 0xFFFFFF};
    spec.pixel = [](int x, int y) { return x >= 8 && y < 4 ? 1u : 0u; };
    spec.transparent = [](int x, int) { return x >= 8; };
    return MakeDib(spec);
}

// The hot spot is stored unchecked, so a test can place it outside the image on purpose.
CursorEntry Cursor(Bytes image, std::uint16_t x, std::uint16_t y) {
    return CursorEntry{EntryFor(std::move(image)), x, y};
}

// The two entries differ in size, depth and hot spot, so any one of these tells which entry a
// reader picked.
std::vector<CursorEntry> TwoSizes() {
    return {Cursor(MakeDib(SolidDib(32, 32, 32, 0xFF102030)), 5, 7), Cursor(MonochromeDib(), 2, 3)};
}

TEST(CursorReader, PeGroupsWithHotSpots) {
    for (const auto kind : {testing::PeKind::Pe32, testing::PeKind::Pe32Plus}) {
        std::vector<testing::Resource> resources;
        // Cursor and icon images are numbered apart: both series start at 1, and since the
        // resource type is part of the key, cursor 1 and icon 1 do not collide.
        std::uint16_t nextCursor = 1;
        std::uint16_t nextIcon = 1;
        // Added first, yet expected at index 1 below, because the named group sorts ahead of it.
        testing::AddCursorGroup(resources, 32512, TwoSizes(), nextCursor);
        testing::AddCursorGroup(resources, std::u16string(u"HAND"),
                                {Cursor(MakeDib(SolidDib(32, 32, 32, 0xFFFF0000)), 9, 1)},
                                nextCursor);
        testing::AddIconGroup(resources, 1, {EntryFor(MakeDib(SolidDib(16, 16, 32, 0xFF00FF00)))},
                              nextIcon);
        const Bytes pe = testing::BuildPe(kind, resources).bytes;

        // Cursors and icons are separate groups of one file.
        EXPECT_EQ(IconGroupCount(pe), 1);
        const CursorResources cursors = CursorResources::FromBytes(pe);
        // Named groups come first, as the resource directory stores them.
        ASSERT_EQ(cursors.Count(), 2);
        EXPECT_FALSE(cursors.IsAnimation());
        EXPECT_EQ(cursors.Name(0), std::optional<ResourceName>(std::u16string(u"HAND")));
        EXPECT_EQ(cursors.Name(1), std::optional<ResourceName>(std::uint16_t{32512}));
        EXPECT_EQ(cursors.FrameCount(0), 1);
        // A still cursor reports one frame and one step, not an empty list.
        EXPECT_EQ(cursors.Steps(0), (std::vector<CursorStep>{{0, 0}}));

        const auto entries = cursors.ListEntries(1);
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), 2u);
        EXPECT_EQ((*entries)[0].entry.width, 32);
        EXPECT_EQ((*entries)[0].entry.height, 32);
        EXPECT_EQ((*entries)[0].entry.bitDepth, 32);
        EXPECT_EQ((*entries)[0].hotSpot, (HotSpot{5, 7}));
        // This is the height of the picture alone. The image's own header counts colour rows and
        // mask rows together, which makes 32 for this entry.
        EXPECT_EQ((*entries)[1].entry.height, 16);
        EXPECT_EQ((*entries)[1].entry.bitDepth, 1);
        EXPECT_EQ((*entries)[1].hotSpot, (HotSpot{2, 3}));
        EXPECT_FALSE((*entries)[1].hotSpotClamped);

        const auto large = cursors.DecodeFrame(1, 0, 32, false);
        ASSERT_TRUE(large);
        EXPECT_EQ(Argb(large->icon, 4, 4), 0xFF102030u);
        EXPECT_EQ(large->hotSpot, (HotSpot{5, 7}));
        // A depth of 1 proves that the stored 16-pixel entry was used; scaling down the 32-pixel
        // one would have given a depth of 32.
        const auto small = cursors.DecodeFrame(1, 0, 16, false);
        ASSERT_TRUE(small);
        EXPECT_EQ(small->icon.bitDepth, 1);
        EXPECT_EQ(small->hotSpot, (HotSpot{2, 3}));
        // Scaled with its image: the 32-pixel entry shown 16 wide.
        const auto hand = cursors.DecodeFrame(0, 0, 16, false);
        ASSERT_TRUE(hand);
        EXPECT_EQ(hand->icon.width, 16);
        // The hot spot (9, 1) is halved with the image and rounded down: 9 * 16 / 32 = 4 and 1 *
        // 16 / 32 = 0.
        EXPECT_EQ(hand->hotSpot, (HotSpot{4, 0}));
        EXPECT_EQ(cursors.DecodeFrameEntries(1, 0).size(), 2u);
        // Group 1 has only frame 0, and the next line asks for group 2 where the last is 1. Both
        // give no picture.
        EXPECT_FALSE(cursors.DecodeFrame(1, 1, 32, false));
        EXPECT_FALSE(cursors.DecodeFrame(2, 0, 32, false));
    }
}

TEST(CursorReader, NeGroupsWithUndoubledHeights) {
    const std::vector<CursorEntry> cursors = TwoSizes();
    std::vector<testing::Resource> resources;
    std::vector<std::uint16_t> ids;
    for (std::uint16_t i = 0; i < cursors.size(); ++i) {
        // The id pushed here must equal the id of the resource added next, since the group
        // directory finds its images by id alone.
        ids.push_back(static_cast<std::uint16_t>(i + 1));
        resources.push_back(
            {testing::kRtCursor, i + 1, 0, testing::CursorResourceData(cursors[i])});
    }
    // The false leaves the directory's heights undoubled. A reader that halved them regardless
    // would report 16 for the 32-pixel entry.
    resources.push_back(
        {testing::kRtGroupCursor, 7, 0, testing::CursorGroupDirectory(cursors, ids, false)});
    const Bytes ne = testing::BuildNe(resources);
    const CursorResources read = CursorResources::FromBytes(ne);
    ASSERT_EQ(read.Count(), 1);
    const auto entries = read.ListEntries(0);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    // Sizes from the images, whatever the directory wrote.
    EXPECT_EQ((*entries)[0].entry.height, 32);
    EXPECT_EQ((*entries)[1].hotSpot, (HotSpot{2, 3}));
    const auto picture = read.DecodeFrame(0, 0, 32, false);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->hotSpot, (HotSpot{5, 7}));
}

TEST(CursorReader, CurFileAndItsCopy) {
    // The PNG is opaque blue in columns 0 to 23 and fully transparent from 24 on, so one pixel
    // from each half checks both colour and alpha.
    const std::vector<CursorEntry> cursors = {
        Cursor(MakePng(48, 48, [](int x, int) { return x < 24 ? 0xFF0000FFu : 0u; }), 20, 30),
        Cursor(MakeDib(SolidDib(32, 32, 24, 0x00FF00)), 40, 2)}; // outside: clamped
    const Bytes cur = testing::BuildCur(cursors);
    EXPECT_EQ(IconGroupCount(cur), 0); // a cursor file is no icon file
    const CursorResources read = CursorResources::FromBytes(cur);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_FALSE(read.Name(0));
    const auto entries = read.ListEntries(0);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_TRUE((*entries)[0].entry.isPng);
    // A cursor file's directory keeps the hot spot where an icon file has planes and bit count, so
    // the depth has to come from the image itself.
    EXPECT_EQ((*entries)[0].entry.bitDepth, 32);
    EXPECT_EQ((*entries)[0].hotSpot, (HotSpot{20, 30}));
    EXPECT_EQ((*entries)[1].entry.bitDepth, 24);
    // The stored x of 40 is past the last column of a 32-pixel image and becomes 31; y is inside
    // and stays 2.
    EXPECT_EQ((*entries)[1].hotSpot, (HotSpot{31, 2}));
    EXPECT_TRUE((*entries)[1].hotSpotClamped);

    const auto png = read.DecodeFrame(0, 0, 48, false);
    ASSERT_TRUE(png);
    EXPECT_EQ(Argb(png->icon, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(Argb(png->icon, 30, 0) >> 24, 0u);

    // Written back: the same images, hot spots inside them.
    const auto stored = read.StoredFile(0);
    ASSERT_TRUE(stored);
    const CursorResources again = CursorResources::FromBytes(*stored);
    const auto copied = again.ListEntries(0);
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->size(), 2u);
    EXPECT_EQ((*copied)[0].hotSpot, (HotSpot{20, 30}));
    EXPECT_EQ((*copied)[1].hotSpot, (HotSpot{31, 2}));
    // The copy holds the clamped 31, not the original 40, so reading it again has nothing left to
    // clamp.
    EXPECT_FALSE((*copied)[1].hotSpotClamped);
    const auto pixels = again.DecodeFrame(0, 0, 48, false);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->icon.bgra, png->icon.bgra);
}

TEST(CursorReader, InvertedPixelsShownOverWhite) {
    const Bytes cur = testing::BuildCur({Cursor(MonochromeDib(), 0, 0)});
    // Asking for the stored size avoids scaling, so mask and colours can be compared pixel by
    // pixel.
    const auto image = CursorResources::FromBytes(cur).DecodeFrame(0, 0, 16, false);
    ASSERT_TRUE(image);
    // As stored: the inverting pixels are white under a set mask.
    EXPECT_EQ(Mask(image->icon, 12, 1), 1);
    EXPECT_EQ(Argb(image->icon, 12, 1) & 0xFFFFFFu, 0xFFFFFFu);
    std::uint64_t inverted = 0;
    const DecodedIcon shown = ShowInvertedPixels(image->icon, &inverted);
    // Columns 8 to 15 in rows 0 to 3. The masked black pixels below them are not counted.
    EXPECT_EQ(inverted, 8u * 4u);
    // An inverting pixel turns white into black, so it becomes opaque black: its mask is cleared
    // and its colour set to 0.
    EXPECT_EQ(Mask(shown, 12, 1), 0);
    EXPECT_EQ(Argb(shown, 12, 1) & 0xFFFFFFu, 0u);
    EXPECT_EQ(Mask(shown, 12, 8), 1); // transparent stays so
    EXPECT_EQ(Mask(shown, 2, 8), 0);  // black stays black
    EXPECT_EQ(Argb(shown, 2, 8) & 0xFFFFFFu, 0u);

    // Images with alpha are left alone.
    const DecodedIcon alpha = *DecodeIconEntry(MakeDib(SolidDib(4, 4, 32, 0x80FFFFFF)));
    const DecodedIcon same = ShowInvertedPixels(alpha, &inverted);
    // The variable still held 32 from the first call, so this also shows that the count is
    // overwritten, not added to.
    EXPECT_EQ(inverted, 0u);
    EXPECT_EQ(same.bgra, alpha.bgra);
}

TEST(CursorReader, FilesWithoutCursors) {
    const Bytes ico = testing::BuildIco({EntryFor(MakeDib(SolidDib(16, 16, 32, 0xFF000000)))});
    const Bytes pe = ImageWithGroups(testing::PeKind::Pe32Plus, {0xFF00FF00});
    // Two valid files that hold only icons, an empty input, and a bare RIFF tag with nothing after
    // it. Each must read as zero groups, which puts even index 0 out of range for the calls below.
    for (const Bytes& bytes : {ico, pe, Bytes{}, Bytes{'R', 'I', 'F', 'F'}}) {
        const CursorResources read = CursorResources::FromBytes(bytes);
        EXPECT_EQ(read.Count(), 0);
        EXPECT_FALSE(read.ListEntries(0));
        EXPECT_FALSE(read.DecodeFrame(0, 0, 32, false));
        EXPECT_FALSE(read.StoredFile(0));
        EXPECT_FALSE(read.IsAnimation());
    }
    // A path that cannot be opened still yields an object, and IsOpen tells the failure.
    EXPECT_FALSE(CursorResources::Open("/nonexistent/arrow.cur").IsOpen());
}

} // namespace
} // namespace morvane::pe::test
