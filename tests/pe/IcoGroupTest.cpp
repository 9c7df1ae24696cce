// An ICO file held in memory read as one group, as the reader reads it from disk.
#include "pe/IconGroupDirectory.h"
#include "pe/IconReader.h"
#include "tests/support/PeWriter.h"

#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing::Bytes;

TEST(IcoGroup, ReadsEveryEntryAsStored) {
    const Bytes ico = testing::IcoWithEntries({{16, 0xFFFF0000}, {32, 0xFF00FF00}});
    const auto group = pe::ReadIcoGroup(ico);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->entries.size(), 2u);
    EXPECT_EQ(group->entries[0].width, 16);
    EXPECT_EQ(group->entries[1].height, 32);
    EXPECT_EQ(group->entries[1].bitCount, 32);
    // Equality with the source buffer also pins the layout: header, directory, then the images in
    // entry order with nothing between or after them.
    EXPECT_EQ(pe::EncodeIcoFile(*group), ico) << "written back byte for byte";
    const auto decoded = pe::DecodeIconGroup(*group);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 32) << "the 32 x 32 entry is the one taken";
}

struct BrokenIco {
    const char* name;
    std::function<void(Bytes&)> damage;
    std::size_t entries; // 0: not read at all
};

class BrokenIcoFiles : public ::testing::TestWithParam<BrokenIco> {};

TEST_P(BrokenIcoFiles, GiveNothingOrOnlyTheEntriesInside) {
    // A case damages its own fresh copy. With two entries the directory runs from 6 to 38: entry 0
    // starts at 6 and entry 1 at 22, and within an entry the size is at +8 and the offset at +12.
    Bytes ico = testing::IcoWithEntries({{16, 0xFFFF0000}, {32, 0xFF00FF00}});
    GetParam().damage(ico);
    const auto group = pe::ReadIcoGroup(ico);
    if (GetParam().entries == 0) {
        EXPECT_FALSE(group);
    } else {
        ASSERT_TRUE(group);
        EXPECT_EQ(group->entries.size(), GetParam().entries);
    }
}

// An entry whose image does not lie inside the file is dropped and the others stay, while a bad
// header or a short directory loses the whole group. For example 6 + 16 + 12 = 34 is the offset
// field of entry 1, so damage there leaves one entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenIcoFiles,
    ::testing::Values(BrokenIco{"Empty", [](Bytes& b) { b.clear(); }, 0},
                      BrokenIco{"HeaderOnly", [](Bytes& b) { b.resize(6); }, 0},
                      BrokenIco{"CursorType", [](Bytes& b) { b[2] = 2; }, 0},
                      BrokenIco{"ReservedSet", [](Bytes& b) { b[0] = 1; }, 0},
                      BrokenIco{"NoEntries", [](Bytes& b) { b[4] = 0; }, 0},
                      BrokenIco{"MoreEntriesThanTheDirectoryHolds",
                                [](Bytes& b) {
                                    // The count becomes 65535, which would need 6 + 16 * 65535 =
                                    // 1048566 bytes of directory.
                                    b[4] = 0xFF;
                                    b[5] = 0xFF;
                                },
                                0},
                      BrokenIco{"SecondOffsetPastTheEnd",
                                [](Bytes& b) { testing::PutU32(b, 6 + 16 + 12, 0xFFFFFFF0u); }, 1},
                      BrokenIco{"SecondSizeWraps",
                                [](Bytes& b) { testing::PutU32(b, 6 + 16 + 8, 0xFFFFFFFFu); }, 1},
                      BrokenIco{"ZeroSize", [](Bytes& b) { testing::PutU32(b, 6 + 8, 0); }, 1},
                      BrokenIco{"Truncated", [](Bytes& b) { b.resize(b.size() / 2); }, 1},
                      BrokenIco{"EveryEntryOutside",
                                [](Bytes& b) {
                                    // Both offsets, at 18 and 34, now point past the end. With no
                                    // entry left the answer is nothing, not an empty group.
                                    testing::PutU32(b, 6 + 12, 0x7FFFFFFFu);
                                    testing::PutU32(b, 6 + 16 + 12, 0x7FFFFFFFu);
                                },
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries may all point at the same large block: the total, not each entry,
// is what memory is spent on.
TEST(IcoGroup, OverlappingEntriesBeyondTheGroupLimitAreRefused) {
    const std::size_t count = pe::kMaxGroupEntries;
    // Twice an even share of the byte limit, so all entries together claim about double the limit
    // while the entry count itself stays at its maximum.
    const std::size_t block = (pe::kMaxGroupBytes / count) * 2;
    // The block is stored once, so the file is far smaller than the sum its entries claim.
    Bytes ico(6 + 16 * count + block, 0);
    testing::PutU16(ico, 2, 1);
    testing::PutU16(ico, 4, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        testing::PutU32(ico, 6 + 16 * i + 8, static_cast<std::uint32_t>(block));
        // The shared block starts right after the directory. Each entry taken alone lies wholly
        // inside the file, so a bounds check per entry would let them all pass.
        testing::PutU32(ico, 6 + 16 * i + 12, static_cast<std::uint32_t>(6 + 16 * count));
    }
    EXPECT_FALSE(pe::ReadIcoGroup(ico));
}

} // namespace
} // namespace morvane
