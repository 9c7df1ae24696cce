// ICO files opened like executables: one icon group, its entries as stored.
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::EntryFor;
using testing::MakeDib;
using testing::MakePng;
using testing::PutU16;
using testing::PutU32;
using testing::SolidDib;

// Round-trips icons through the ICO encoder and reads them back through the same IconResources
// calls that serve executables, from a file and from memory. A three-entry group is the shared
// sample: one test checks that it comes back as stored, and the damage cases encode it afresh,
// alter the bytes and count the entries that survive. The last test starts from a single decoded
// icon instead, encodes it, decodes it at its own size and compares mask, alpha and blue.
IconGroup ThreeSizes() {
    IconGroup group;
    // Later checks rely on this order: index 2 must be the 256-pixel PNG, and the damage cases
    // find entries by position.
    for (const auto& e :
         {EntryFor(MakeDib(SolidDib(16, 16, 8, 0x00FF00))),
          EntryFor(MakeDib(SolidDib(32, 32, 32, 0xFF0000FF))),
          EntryFor(MakePng(256, 256, [](int x, int) { return x < 128 ? 0xFFFFFFFFu : 0u; }))})
        group.entries.push_back(
            {e.width, e.height, e.colorCount, 0, e.planes, e.bitCount, e.image});
    return group;
}

void ExpectSameGroup(const IconGroup& actual, const IconGroup& expected) {
    // A failed ASSERT leaves only this helper, not the calling test; here it keeps the loop from
    // indexing past a shorter list.
    ASSERT_EQ(actual.entries.size(), expected.entries.size());
    for (std::size_t i = 0; i < expected.entries.size(); ++i) {
        const RawIconEntry& a = actual.entries[i];
        const RawIconEntry& e = expected.entries[i];
        EXPECT_EQ(a.width, e.width) << i;
        EXPECT_EQ(a.height, e.height) << i;
        EXPECT_EQ(a.colorCount, e.colorCount) << i;
        EXPECT_EQ(a.reserved, e.reserved) << i;
        EXPECT_EQ(a.planes, e.planes) << i;
        EXPECT_EQ(a.bitCount, e.bitCount) << i;
        EXPECT_EQ(a.image, e.image) << i;
    }
}

TEST(IcoFile, OneGroupAsStored) {
    const IconGroup group = ThreeSizes();
    const Bytes ico = EncodeIcoFile(group);
    TempDir dir;
    const auto path = dir.write("three.ico", ico);

    const IconResources resources = IconResources::Open(path);
    ASSERT_EQ(resources.GroupCount(), 1);
    const auto read = resources.ReadIconGroup(0);
    ASSERT_TRUE(read);
    ExpectSameGroup(*read, group);
    // Encoding what was read must give the same bytes, so entry order, directory fields and image
    // positions all survive the round trip.
    EXPECT_EQ(EncodeIcoFile(*read), ico);

    const auto icon = resources.ExtractIcon(0);
    const auto expected = DecodeIconGroup(group);
    ASSERT_TRUE(icon && expected);
    EXPECT_EQ(icon->bgra, expected->bgra);
    EXPECT_EQ(icon->mask, expected->mask);
    EXPECT_EQ(icon->bitDepth, 32);

    // An ICO file's single group has no id or string to report, so even the valid index 0 gives no
    // name.
    EXPECT_FALSE(resources.GroupName(0));
    EXPECT_FALSE(resources.ExtractIcon(1));
    EXPECT_FALSE(resources.ReadIconGroup(1));
    const auto listed = resources.ListEntries(0);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 3u);
    EXPECT_TRUE((*listed)[2].isPng);
    EXPECT_EQ((*listed)[2].width, 256);
    // No stored entry is 128 wide (they are 16, 32 and 256), so this result has to be a scaled
    // one.
    const auto preview = resources.DecodeBestEntry(0, 128, false);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width, 128);

    // The one-call functions and the in-memory image answer alike.
    EXPECT_EQ(IconGroupCount(path), 1);
    EXPECT_EQ(IconGroupCount(ico), 1);
    const auto fromMemory = ExtractIcon(ico, 0);
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(fromMemory->bgra, icon->bgra);
}

// Broken and hostile ICO files: what is left of them, if anything.
struct BrokenIco {
    std::string name;
    std::function<void(Bytes&)> damage;
    int groups;
    std::size_t entries; // read from the group, when there is one
};

std::vector<BrokenIco> Breakages() {
    // The header takes 6 bytes and each directory entry 16, with the image size at +8 and its
    // offset at +12. So the first entry's size is at 14 and its offset at 18, the second's offset
    // is at 34, and three entries need 54 bytes, more than the 38 that DirectoryPastTheEnd leaves.
    constexpr std::size_t kEntry = 6; // the first directory entry
    return {
        {"Intact", [](Bytes&) {}, 1, 3},
        {"Cursor", [](Bytes& b) { PutU16(b, 2, 2); }, 0, 0},
        {"ReservedNotZero", [](Bytes& b) { PutU16(b, 0, 1); }, 0, 0},
        {"NoEntries", [](Bytes& b) { PutU16(b, 4, 0); }, 0, 0},
        {"MoreEntriesThanAnyGroup", [](Bytes& b) { PutU16(b, 4, 257); }, 0, 0},
        {"DirectoryPastTheEnd", [](Bytes& b) { b.resize(6 + 16 * 2); }, 0, 0},
        {"ImagePastTheEnd", [](Bytes& b) { PutU32(b, kEntry + 12, 0xFFFFFF00u); }, 1, 2},
        {"ImageLongerThanTheFile", [](Bytes& b) { PutU32(b, kEntry + 8, 0xFFFFFFFFu); }, 1, 2},
        {"EmptyImage", [](Bytes& b) { PutU32(b, kEntry + 8, 0); }, 1, 2},
        {"ImagesOverlapping",
         [](Bytes& b) { PutU32(b, kEntry + 16 + 12, testing::GetU32(b, kEntry + 12)); }, 1, 3},
        {"FileCutInsideTheLastImage", [](Bytes& b) { b.resize(b.size() - 100); }, 1, 2},
    };
}

class IcoDamage : public ::testing::TestWithParam<BrokenIco> {};

TEST_P(IcoDamage, ReadsWhatIsThere) {
    Bytes ico = EncodeIcoFile(ThreeSizes());
    GetParam().damage(ico);
    const IconResources resources = IconResources::FromBytes(ico);
    ASSERT_EQ(resources.GroupCount(), GetParam().groups);
    const auto group = resources.ReadIconGroup(0);
    // Returning here keeps the dereference below off an empty result.
    if (GetParam().groups == 0 || GetParam().entries == 0) {
        EXPECT_FALSE(group);
        return;
    }
    ASSERT_TRUE(group);
    EXPECT_EQ(group->entries.size(), GetParam().entries);
    (void)resources.ExtractIcon(0);
    (void)resources.DecodeBestEntry(0, 64, true);
}

INSTANTIATE_TEST_SUITE_P(Files, IcoDamage, ::testing::ValuesIn(Breakages()),
                         [](const auto& info) { return info.param.name; });

// One decoded icon written as a one-entry ICO file and read back: pixels and
// mask as they were; colours without alpha get the mask as their alpha.
TEST(IcoFile, OneIconWrittenReadsBackAsItWas) {
    // A row of 33 pixels needs 5 mask bytes, padded to 8, and 256 doesn't fit the directory's
    // one-byte width.
    for (const int side : {1, 33, 256}) {
        for (const bool withAlpha : {true, false}) {
            SCOPED_TRACE(::testing::Message() << side << (withAlpha ? " alpha" : " no alpha"));
            DecodedIcon icon;
            icon.width = icon.height = side;
            icon.bitDepth = 32;
            const auto pixels = static_cast<std::size_t>(side * side);
            for (std::size_t i = 0; i < pixels; ++i) {
                // Pixels 0, 3, 6 and so on are masked out. With alpha they get 0 and the others
                // 200; without it all get 0, so only the mask tells them apart.
                const bool clear = i % 3 == 0;
                const auto alpha = static_cast<std::uint8_t>(!withAlpha ? 0 : clear ? 0 : 200);
                icon.bgra.insert(icon.bgra.end(), {static_cast<std::uint8_t>(i), 7,
                                                   static_cast<std::uint8_t>(i >> 8), alpha});
                icon.mask.push_back(clear ? 1 : 0);
            }
            const Bytes ico = EncodeIcoFile(icon);
            ASSERT_FALSE(ico.empty());
            EXPECT_EQ(ico[6], side == 256 ? 0 : side) << "the directory's width";
            const auto back = IconResources::FromBytes(ico).DecodeBestEntry(0, side, false);
            ASSERT_TRUE(back);
            ASSERT_EQ(back->width, side);
            EXPECT_EQ(back->mask, icon.mask);
            for (std::size_t i = 0; i < pixels; ++i) {
                const std::uint8_t alpha = withAlpha
                                               ? icon.bgra[4 * i + 3]
                                               : static_cast<std::uint8_t>(icon.mask[i] ? 0 : 255);
                ASSERT_EQ(back->bgra[4 * i + 3], alpha) << i;
                ASSERT_EQ(back->bgra[4 * i], icon.bgra[4 * i]) << i;
            }
        }
    }
    DecodedIcon broken;
    broken.width = broken.height = 4;
    // A 4 × 4 icon needs 64 colour bytes; 60 cover 15 pixels, while the mask has its full 16, so
    // the colours alone cause the empty result.
    broken.bgra.resize(60);
    broken.mask.resize(16);
    EXPECT_TRUE(EncodeIcoFile(broken).empty()) << "fewer pixels than its size";
}

} // namespace
} // namespace morvane::pe::test
