// Broken and hostile images: each gives a count of 0 or an icon that could not
// be decoded, never a crash, a hang or a huge allocation.
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::AddIconGroup;
using testing::BuildPe;
using testing::DibSpec;
using testing::EntryFor;
using testing::IconEntry;
using testing::MakeDib;
using testing::MakePng;
using testing::PeImage;
using testing::PeKind;
using testing::PutU16;
using testing::PutU32;
using testing::Resource;
using testing::SolidDib;

PeImage TwoGroups(PeKind kind = PeKind::Pe32Plus) {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 1, {EntryFor(MakeDib(SolidDib(32, 32, 24, 0x112233)))}, nextId);
    AddIconGroup(resources, 2, {EntryFor(MakeDib(SolidDib(16, 16, 8, 0x445566)))}, nextId);
    return BuildPe(kind, resources);
}

// The group directory (resource data) of group `index` in a built image.
std::uint32_t GroupDataOffset(const PeImage& pe, std::size_t index) {
    const std::uint32_t language = pe.languageDirectory.at({testing::kRtGroupIcon, index});
    const std::uint32_t dataEntry =
        pe.root + testing::GetU32(pe.bytes, PeImage::Entry(language, 0) + 4);
    return testing::GetU32(pe.bytes, dataEntry) - pe.sectionRva + pe.sectionStart;
}

TEST(BadInput, EveryTruncationIsHandled) {
    for (PeKind kind : {PeKind::Pe32, PeKind::Pe32Plus}) {
        const Bytes whole = TwoGroups(kind).bytes;
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            const int count = IconGroupCount(cut);
            ASSERT_GE(count, 0);
            ASSERT_LE(count, 2);
            for (std::uint16_t k = 0; k < 2; ++k) {
                const auto icon = ExtractIcon(cut, k);
                if (icon) {
                    ASSERT_EQ(icon->bgra.size(), 32u * 32u * 4u);
                }
                (void)ReadIconGroup(cut, k);
            }
        }
        // The name directory of the groups is the last thing in the file.
        EXPECT_EQ(IconGroupCount(Bytes(whole.begin(), whole.end() - 1)), 0);
        EXPECT_EQ(IconGroupCount(whole), 2);
    }
}

// Boundary pairs: a directory that ends exactly at the end of its section is
// read; one byte more and it is not.
TEST(BadInput, DirectoryEndingAtSectionEnd) {
    const PeImage pe = TwoGroups();
    ASSERT_EQ(pe.nameDirectory.at(testing::kRtGroupIcon) + 16 + 2 * 8,
              pe.sectionStart + pe.sectionSize);
    EXPECT_EQ(IconGroupCount(pe.bytes), 2);

    PeImage shorter = pe; // the section claims one byte less than the directory needs
    PutU32(shorter.bytes, pe.sectionHeader + 8, pe.sectionSize - 1);
    EXPECT_EQ(IconGroupCount(shorter.bytes), 0);

    PeImage rawShorter = pe;
    PutU32(rawShorter.bytes, pe.sectionHeader + 16, pe.sectionSize - 1);
    EXPECT_EQ(IconGroupCount(rawShorter.bytes), 0);

    PeImage oneMoreEntry = pe; // the directory claims a third entry past the end
    PutU16(oneMoreEntry.bytes, pe.nameDirectory.at(testing::kRtGroupIcon) + 14, 3);
    EXPECT_EQ(IconGroupCount(oneMoreEntry.bytes), 0);
    oneMoreEntry.bytes.resize(oneMoreEntry.bytes.size() + 8, 0); // now it fits the file,
    EXPECT_EQ(IconGroupCount(oneMoreEntry.bytes), 0);            // but not the section
    PutU32(oneMoreEntry.bytes, pe.sectionHeader + 8, pe.sectionSize + 8);
    PutU32(oneMoreEntry.bytes, pe.sectionHeader + 16, pe.sectionSize + 8);
    EXPECT_EQ(IconGroupCount(oneMoreEntry.bytes), 2); // the zero entry is no directory
}

TEST(BadInput, ImageDataEndingAtEntryEnd) {
    // A 24-bit image needs its full AND mask; a 32-bit one may leave it out.
    const Bytes image24 = MakeDib(SolidDib(16, 16, 24, 0x123456));
    EXPECT_TRUE(DecodeIconEntry(image24));
    EXPECT_FALSE(DecodeIconEntry(Bytes(image24.begin(), image24.end() - 1)));

    DibSpec spec = SolidDib(16, 16, 32, 0xFF123456);
    spec.withMask = false;
    const Bytes image32 = MakeDib(spec);
    EXPECT_TRUE(DecodeIconEntry(image32));
    EXPECT_FALSE(DecodeIconEntry(Bytes(image32.begin(), image32.end() - 1)));
}

TEST(BadInput, OffsetsPastTheEnd) {
    const PeImage pe = TwoGroups();
    struct Patch {
        const char* what;
        std::uint32_t at;
        std::uint32_t value;
        int count;
        bool firstIconDecodes;
    };
    const std::uint32_t language = pe.languageDirectory.at({testing::kRtGroupIcon, 0});
    const std::uint32_t dataEntry =
        pe.root + testing::GetU32(pe.bytes, PeImage::Entry(language, 0) + 4);
    const Patch patches[] = {
        {"resource directory address", pe.dataDirectory, 0x7FFFFFF0, 0, false},
        {"section file offset", pe.sectionHeader + 20, 0xFFFFFF00, 0, false},
        {"section file offset wraps", pe.sectionHeader + 20, 0xFFFFFFFF, 0, false},
        {"group data address", dataEntry, 0xFFFFFFF0, 2, false},
        {"group data size", dataEntry + 4, 0xFFFFFFFF, 2, false},
        {"name directory offset", PeImage::Entry(pe.root, 1) + 4, 0xFFFFFFFF, 0, false},
        {"language directory offset", PeImage::Entry(pe.nameDirectory.at(14), 0) + 4, 0xFFFFFFF0, 2,
         false},
        {"data entry offset", PeImage::Entry(language, 0) + 4, 0x7FFFFFF0, 2, false},
        {"PE header offset", 0x3C, 0xFFFFFFFE, 0, false},
        {"section count", 0x46, 0xFFFF, 0, false},
        {"optional header size", 0x54, 0xFFFF, 0, false},
    };
    for (const Patch& p : patches) {
        PeImage broken = pe;
        if (p.at == 0x46 || p.at == 0x54)
            PutU16(broken.bytes, p.at, p.value);
        else
            PutU32(broken.bytes, p.at, p.value);
        EXPECT_EQ(IconGroupCount(broken.bytes), p.count) << p.what;
        EXPECT_EQ(ExtractIcon(broken.bytes, 0).has_value(), p.firstIconDecodes) << p.what;
        EXPECT_FALSE(ReadIconGroup(broken.bytes, 0)) << p.what;
    }
}

TEST(BadInput, DirectoriesPointingBackAreFollowedOnce) {
    const PeImage pe = TwoGroups();
    const std::uint32_t groups = pe.nameDirectory.at(testing::kRtGroupIcon);
    const std::uint32_t icons = pe.nameDirectory.at(testing::kRtIcon);

    PeImage rootLoop = pe; // the icon-group type points at the root itself
    PutU32(rootLoop.bytes, PeImage::Entry(pe.root, 1) + 4, pe.SubdirectoryRef(pe.root));
    EXPECT_EQ(IconGroupCount(rootLoop.bytes), 0);

    PeImage selfLoop = pe; // a group that is its own parent directory
    PutU32(selfLoop.bytes, PeImage::Entry(groups, 0) + 4, pe.SubdirectoryRef(groups));
    EXPECT_EQ(IconGroupCount(selfLoop.bytes), 1);
    const auto icon = ExtractIcon(selfLoop.bytes, 0);
    ASSERT_TRUE(icon);
    EXPECT_EQ(Argb(*icon, 0, 0), 0x445566u); // the second group is now the first

    PeImage sameTwice = pe; // both groups name the same directory: one group
    PutU32(sameTwice.bytes, PeImage::Entry(groups, 1) + 4,
           testing::GetU32(pe.bytes, PeImage::Entry(groups, 0) + 4));
    EXPECT_EQ(IconGroupCount(sameTwice.bytes), 1);

    PeImage sharedTypes = pe; // icon groups and icons share one directory
    PutU32(sharedTypes.bytes, PeImage::Entry(pe.root, 1) + 4, pe.SubdirectoryRef(icons));
    EXPECT_EQ(IconGroupCount(sharedTypes.bytes), 0);
}

TEST(BadInput, NestingDeeperThanThreeLevels) {
    const PeImage pe = TwoGroups();
    const std::uint32_t language = pe.languageDirectory.at({testing::kRtGroupIcon, 0});
    PeImage deeper = pe; // the language level points to yet another directory
    PutU32(deeper.bytes, PeImage::Entry(language, 0) + 4, pe.SubdirectoryRef(pe.root));
    EXPECT_EQ(IconGroupCount(deeper.bytes), 2);
    EXPECT_FALSE(ExtractIcon(deeper.bytes, 0));
    EXPECT_FALSE(ReadIconGroup(deeper.bytes, 0));
    EXPECT_TRUE(ExtractIcon(deeper.bytes, 1));

    PeImage shallow = pe; // a group whose name level holds data instead of a directory
    const std::uint32_t groups = pe.nameDirectory.at(testing::kRtGroupIcon);
    PutU32(shallow.bytes, PeImage::Entry(groups, 0) + 4,
           testing::GetU32(pe.bytes, PeImage::Entry(language, 0) + 4));
    EXPECT_EQ(IconGroupCount(shallow.bytes), 1);
}

TEST(BadInput, HugeCounts) {
    const PeImage pe = TwoGroups();
    PeImage rootCount = pe;
    PutU16(rootCount.bytes, pe.root + 12, 0xFFFF);
    PutU16(rootCount.bytes, pe.root + 14, 0xFFFF);
    EXPECT_EQ(IconGroupCount(rootCount.bytes), 0);

    PeImage groupCount = pe;
    PutU16(groupCount.bytes, pe.nameDirectory.at(testing::kRtGroupIcon) + 14, 0xFFFF);
    EXPECT_EQ(IconGroupCount(groupCount.bytes), 0);

    PeImage entryCount = pe; // a group directory claiming 65535 entries
    PutU16(entryCount.bytes, GroupDataOffset(pe, 0) + 4, 0xFFFF);
    EXPECT_EQ(IconGroupCount(entryCount.bytes), 2);
    EXPECT_FALSE(ExtractIcon(entryCount.bytes, 0));
    EXPECT_FALSE(ReadIconGroup(entryCount.bytes, 0));
    EXPECT_TRUE(ExtractIcon(entryCount.bytes, 1));
}

// Many groups, all sharing one directory of 256 ids that no icon carries, beside
// a large icon directory: a lookup that walks the icon directory for every
// missing id multiplies the three sizes into hours of work for a file of a few
// megabytes.
PeImage GroupsNamingMissingIcons(std::size_t groupCount, std::uint16_t iconCount) {
    std::vector<Resource> resources;
    for (std::uint16_t id = 0; id < iconCount; ++id)
        resources.push_back({testing::kRtIcon, 1000 + id, 0x409, {0}});
    const IconEntry entry = EntryFor(MakeDib(SolidDib(16, 16, 8, 0)));
    std::vector<std::uint16_t> missing(256);
    for (std::size_t i = 0; i < missing.size(); ++i)
        missing[i] = static_cast<std::uint16_t>(i + 1);
    resources.push_back({testing::kRtGroupIcon, 1, 0x409,
                         testing::GroupDirectory(std::vector<IconEntry>(256, entry), missing)});
    for (std::size_t g = 1; g < groupCount; ++g)
        resources.push_back({testing::kRtGroupIcon, static_cast<int>(g + 1), 0x409, {0}});
    PeImage pe = BuildPe(PeKind::Pe32, resources);
    // Every group's language entry names the first group's data.
    const std::uint32_t shared = testing::GetU32(
        pe.bytes, PeImage::Entry(pe.languageDirectory.at({testing::kRtGroupIcon, 0}), 0) + 4);
    for (std::size_t g = 1; g < groupCount; ++g)
        PutU32(pe.bytes, PeImage::Entry(pe.languageDirectory.at({testing::kRtGroupIcon, g}), 0) + 4,
               shared);
    return pe;
}

TEST(BadInput, MissingIconIdsDoNotMultiplyWork) {
    PeImage pe = GroupsNamingMissingIcons(100, 4000);
    PeImage unsorted = pe; // the first two icon ids swapped: binary search cannot be trusted
    const std::uint32_t icons = pe.nameDirectory.at(testing::kRtIcon);
    PutU32(unsorted.bytes, PeImage::Entry(icons, 0), 1001);
    PutU32(unsorted.bytes, PeImage::Entry(icons, 1), 1000);
    for (const PeImage* image : {&pe, &unsorted}) {
        ASSERT_EQ(IconGroupCount(image->bytes), 100);
        for (std::uint16_t g = 0; g < 100; ++g)
            EXPECT_FALSE(ExtractIcon(image->bytes, g)) << g;
    }
}

TEST(BadInput, OneImageNamedOverAndOverIsNotCopiedWithoutLimit) {
    // 256 directory entries (the most a group may have) all naming one 256 KB
    // image: a complete copy would take 64 MB out of a 256 KB file.
    DibSpec spec = SolidDib(256, 256, 32, 0xFF102030);
    const IconEntry entry = EntryFor(MakeDib(spec));
    std::vector<Resource> resources = {{testing::kRtIcon, 1, 0x409, entry.image}};
    resources.push_back({testing::kRtGroupIcon, 1, 0x409,
                         testing::GroupDirectory(std::vector<IconEntry>(256, entry),
                                                 std::vector<std::uint16_t>(256, 1))});
    resources.push_back({testing::kRtGroupIcon, 2, 0x409,
                         testing::GroupDirectory(std::vector<IconEntry>(257, entry),
                                                 std::vector<std::uint16_t>(257, 1))});
    resources.push_back({testing::kRtGroupIcon, 3, 0x409,
                         testing::GroupDirectory(std::vector<IconEntry>(8, entry),
                                                 std::vector<std::uint16_t>(8, 1))});
    const Bytes image = BuildPe(PeKind::Pe32, resources).bytes;
    ASSERT_EQ(IconGroupCount(image), 3);
    EXPECT_TRUE(ExtractIcon(image, 0)); // choosing and decoding copies nothing
    EXPECT_FALSE(ReadIconGroup(image, 0));
    EXPECT_FALSE(ExtractIcon(image, 1)); // more entries than any real group
    const auto group = ReadIconGroup(image, 2);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->entries.size(), 8u);
}

TEST(BadInput, HugeImageHeadersAreRefusedBeforeAllocating) {
    DibSpec spec = SolidDib(16, 16, 32, 0xFF000000);
    Bytes dib = MakeDib(spec);
    PutU32(dib, 4, 65535);
    PutU32(dib, 8, 2 * 65535);
    EXPECT_FALSE(DecodeIconEntry(dib));
    PutU32(dib, 4, 0x80000000u); // negative width
    EXPECT_FALSE(DecodeIconEntry(dib));
    PutU32(dib, 4, 16);
    PutU32(dib, 8, static_cast<std::uint32_t>(-32)); // top-down rows: not an icon image
    EXPECT_FALSE(DecodeIconEntry(dib));

    Bytes png = MakePng(16, 16, [](int, int) { return 0xFF000000u; });
    png[18] = png[19] = png[22] = png[23] = 0xFF; // IHDR 65535 × 65535
    png[16] = png[17] = png[20] = png[21] = 0;
    EXPECT_FALSE(DecodeIconEntry(png));

    IconGroup group; // the only entry is unreadable: nothing to choose
    group.entries.push_back({0, 0, 0, 0, 1, 32, dib});
    EXPECT_FALSE(DecodeIconGroup(group));
}

TEST(BadInput, CorruptPng) {
    const Bytes png = MakePng(
        32, 32, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * y); });
    ASSERT_TRUE(DecodeIconEntry(png));
    Bytes flipped = png;
    flipped[60] ^= 0x55; // inside IDAT: the chunk's CRC no longer matches
    EXPECT_FALSE(DecodeIconEntry(flipped));
    for (std::size_t length : {std::size_t{8}, std::size_t{30}, std::size_t{100}, png.size() - 13})
        EXPECT_FALSE(
            DecodeIconEntry(Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(length))))
            << length;
    Bytes badHeader = png;
    badHeader[24] = 7; // bit depth 7
    EXPECT_FALSE(DecodeIconEntry(badHeader));

    // In a group, an undecodable chosen entry makes the icon fail, not the file.
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 1, {EntryFor(flipped)}, nextId);
    AddIconGroup(resources, 2, {EntryFor(png)}, nextId);
    const Bytes image = BuildPe(PeKind::Pe32Plus, resources).bytes;
    EXPECT_EQ(IconGroupCount(image), 2);
    EXPECT_FALSE(ExtractIcon(image, 0));
    EXPECT_TRUE(ReadIconGroup(image, 0)); // the raw bytes are still there to save
    EXPECT_TRUE(ExtractIcon(image, 1));
}

TEST(BadInput, MissingIconResources) {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    const IconEntry entry = EntryFor(MakeDib(SolidDib(32, 32, 24, 0x0000FF)));
    AddIconGroup(resources, 1, {entry}, nextId);
    resources.push_back(
        {testing::kRtGroupIcon, 2, 0x409, testing::GroupDirectory({entry, entry}, {1, 99})});
    resources.push_back({testing::kRtGroupIcon, 3, 0x409, testing::GroupDirectory({entry}, {42})});
    const Bytes image = BuildPe(PeKind::Pe32, resources).bytes;
    ASSERT_EQ(IconGroupCount(image), 3);
    const auto partial = ReadIconGroup(image, 1);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->entries.size(), 1u); // the entry naming a missing icon is left out
    EXPECT_TRUE(ExtractIcon(image, 1));
    EXPECT_FALSE(ExtractIcon(image, 2));
    EXPECT_FALSE(ReadIconGroup(image, 2));
}

TEST(BadInput, NotRegularFiles) {
    EXPECT_EQ(IconGroupCount("/dev/null"), 0);
    EXPECT_FALSE(ExtractIcon("/dev/zero", 0));
    EXPECT_EQ(IconGroupCount(""), 0);
}

} // namespace
} // namespace morvane::pe::test
