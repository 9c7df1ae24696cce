// Whole groups read byte for byte, and written out as ICO files.
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::EntryFor;
using testing::IconEntry;
using testing::MakeDib;
using testing::MakePng;
using testing::SolidDib;

// Three different kinds of entry for the read and the encode test: a palette bitmap, a 32-bit
// bitmap and a PNG whose right half is fully transparent.
std::vector<IconEntry> ThreeSizes() {
    return {EntryFor(MakeDib(SolidDib(16, 16, 8, 0x00FF00))),
            EntryFor(MakeDib(SolidDib(32, 32, 32, 0xFF0000FF))),
            EntryFor(MakePng(256, 256, [](int x, int) { return x < 128 ? 0xFFFFFFFFu : 0u; }))};
}

TEST(ReadIconGroup, EntriesAsStored) {
    std::vector<testing::Resource> resources;
    // Image ids start at 10 and the group id is 1, so taking one for the other would not find the
    // images.
    std::uint16_t nextId = 10;
    const auto entries = ThreeSizes();
    testing::AddIconGroup(resources, 1, entries, nextId);
    const Bytes image = testing::BuildPe(testing::PeKind::Pe32Plus, resources).bytes;
    const auto group = ReadIconGroup(image, 0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RawIconEntry& e = group->entries[i];
        EXPECT_EQ(e.width, entries[i].width);
        EXPECT_EQ(e.height, entries[i].height);
        EXPECT_EQ(e.colorCount, entries[i].colorCount);
        EXPECT_EQ(e.planes, entries[i].planes);
        EXPECT_EQ(e.bitCount, entries[i].bitCount);
        EXPECT_EQ(e.image, entries[i].image);
    }
    // The width field is a single byte, in which the icon format writes 256 as 0. The raw group
    // keeps that stored 0, so code that needs the real width must translate it.
    EXPECT_EQ(group->entries[2].width, 0); // 256

    // The group decodes to what ExtractIcon gives.
    const auto fromGroup = DecodeIconGroup(*group);
    const auto extracted = ExtractIcon(image, 0);
    ASSERT_TRUE(fromGroup && extracted);
    EXPECT_EQ(fromGroup->bgra, extracted->bgra);
    EXPECT_EQ(fromGroup->mask, extracted->mask);
}

std::uint32_t U32(const Bytes& b, std::size_t at) {
    return testing::GetU32(b, at);
}
std::uint16_t U16(const Bytes& b, std::size_t at) {
    // Little-endian: bytes 34 12 in hex give 0x1234. Both at and at + 1 must lie inside the
    // buffer.
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(EncodeIcoFile, DirectoryThenImages) {
    // The group is filled by hand, so a failure here points at the encoder and not at the PE
    // reader.
    IconGroup group;
    for (const IconEntry& e : ThreeSizes())
        group.entries.push_back(
            {e.width, e.height, e.colorCount, 0, e.planes, e.bitCount, e.image});
    const Bytes ico = EncodeIcoFile(group);
    // Stops the test before the field reads below could run past a short buffer.
    ASSERT_GE(ico.size(), 6u + 3u * 16u);
    EXPECT_EQ(U16(ico, 0), 0);
    EXPECT_EQ(U16(ico, 2), 1);
    EXPECT_EQ(U16(ico, 4), 3);
    // The first image belongs at 6 + 48 = 54, and each later one where the previous image ended.
    std::size_t expectedOffset = 6 + 3 * 16;
    for (std::size_t i = 0; i < 3; ++i) {
        // The entries start at 6, 22 and 38.
        const std::size_t at = 6 + 16 * i;
        const RawIconEntry& e = group.entries[i];
        EXPECT_EQ(ico[at], e.width);
        EXPECT_EQ(ico[at + 1], e.height);
        EXPECT_EQ(ico[at + 2], e.colorCount);
        EXPECT_EQ(U16(ico, at + 4), e.planes);
        EXPECT_EQ(U16(ico, at + 6), e.bitCount);
        EXPECT_EQ(U32(ico, at + 8), e.image.size());
        EXPECT_EQ(U32(ico, at + 12), expectedOffset);
        EXPECT_TRUE(std::equal(e.image.begin(), e.image.end(),
                               ico.begin() + static_cast<std::ptrdiff_t>(expectedOffset)));
        expectedOffset += e.image.size();
    }
    // After the last image the running offset must equal the file size, which rules out padding
    // and trailing bytes.
    EXPECT_EQ(ico.size(), expectedOffset);
}

TEST(EncodeIcoFile, EmptyGroup) {
    const Bytes ico = EncodeIcoFile(IconGroup{});
    // No entries still gives the full six-byte header: reserved 0, type 1, count 0.
    EXPECT_EQ(ico, (Bytes{0, 0, 1, 0, 0, 0}));
}

} // namespace
} // namespace morvane::pe::test
