// 16-bit NE executables: icon groups of the resource table.
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::AddIconGroup;
using testing::BuildNe;
using testing::DibSpec;
using testing::EntryFor;
using testing::MakeDib;
using testing::PutU16;
using testing::Resource;
using testing::SolidDib;

std::vector<Resource> WindowsThreeIcons() {
    std::vector<Resource> resources = {{6, 1, 0, Bytes(40, 'x')}}; // a string table first
    std::uint16_t nextId = 1;
    DibSpec mono;
    mono.width = 32;
    mono.height = 32;
    mono.bitCount = 1;
    mono.palette = {0x000000, 0xFFFFFF};
    // Odd columns take palette entry 1, white, and even ones entry 0, black. The top four rows are
    // transparent.
    mono.pixel = [](int x, int) { return static_cast<std::uint32_t>(x % 2); };
    mono.transparent = [](int, int y) { return y < 4; };
    AddIconGroup(resources, 1,
                 {EntryFor(MakeDib(mono)), EntryFor(MakeDib(SolidDib(32, 32, 4, 0x800000)))},
                 nextId);
    AddIconGroup(resources, 2, {EntryFor(MakeDib(SolidDib(16, 16, 4, 0x008080)))}, nextId);
    return resources;
}

// The parameter is the alignment shift: the resource table stores positions and lengths in units
// of 1 << shift bytes.
class NeImage : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(NeImage, CountsAndDecodesIconGroups) {
    const Bytes ne = BuildNe(WindowsThreeIcons(), GetParam());
    ASSERT_EQ(IconGroupCount(ne), 2);
    const auto first = ExtractIcon(ne, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bitDepth, 4); // deeper of the two 32 × 32 entries
    // Column 3 is odd and would be white in the 1-bit entry, so this colour proves that the 4-bit
    // one was decoded.
    EXPECT_EQ(Argb(*first, 3, 10), 0x800000u);
    const auto second = ExtractIcon(ne, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(Argb(*second, 31, 31), 0x008080u); // 16 × 16 scaled up
    EXPECT_FALSE(ExtractIcon(ne, 2));

    const auto group = ReadIconGroup(ne, 0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->entries.size(), 2u);
    EXPECT_EQ(group->entries[0].bitCount, 1);
    const auto mono = DecodeIconEntry(group->entries[0].image);
    ASSERT_TRUE(mono);
    EXPECT_EQ(Argb(*mono, 0, 10), 0x000000u);
    EXPECT_EQ(Argb(*mono, 1, 10), 0xFFFFFFu);
    // Rows 3 and 4 lie on either side of the mask's edge, so a mask read upside down or one row
    // off fails.
    EXPECT_EQ(Mask(*mono, 1, 3), 1);
    EXPECT_EQ(Mask(*mono, 1, 4), 0);
}

// Units of 1, 16 and 512 bytes.
INSTANTIATE_TEST_SUITE_P(AlignmentShifts, NeImage, ::testing::Values(0, 4, 9));

TEST(NeImage, BrokenResourceTables) {
    const Bytes good = BuildNe(WindowsThreeIcons(), 4);
    constexpr std::size_t table = 0x80; // NE header at 0x40, table 0x40 into it

    Bytes shift = good;
    // One unit would be 1 << 30 bytes, so even position 1 lies a gigabyte into the file.
    PutU16(shift, table, 30); // positions shifted past any file
    EXPECT_EQ(IconGroupCount(shift), 0);

    Bytes huge = good;
    // The string table comes first, and its 65535 records of 12 bytes would take 786420 bytes. The
    // icon types behind it can then not be reached.
    PutU16(huge, table + 4, 0xFFFF); // the first type claims 65535 resources
    EXPECT_EQ(IconGroupCount(huge), 0);

    Bytes tableOffset = good;
    // Header field 0x24 holds the table's offset from the header, so the table would start at 0x40
    // + 0xFFFF = 0x1003F.
    PutU16(tableOffset, 0x40 + 0x24, 0xFFFF);
    EXPECT_EQ(IconGroupCount(tableOffset), 0);

    // Cuts the file at every length from 0 up, so the end falls once inside each header, record
    // and image.
    for (std::size_t length = 0; length < good.size(); ++length) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        // A cut file may still list groups, so the count only has an upper limit. The two reads
        // after it may succeed or fail; they just have to return.
        ASSERT_LE(IconGroupCount(cut), 2);
        (void)ExtractIcon(cut, 0);
        (void)ReadIconGroup(cut, 1);
    }
}

} // namespace
} // namespace morvane::pe::test
