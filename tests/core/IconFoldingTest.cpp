// Identical icons: the 32 px picture cuts, the stored entries confirm, size
// by size; a broken icon folds with nothing.
#include "core/IconFolding.h"

#include "core/ExactBytesPool.h"
#include "tests/support/PeWriter.h"

#include <gtest/gtest.h>

namespace morvane::core::test {
namespace {

using morvane::testing::Bytes;
using morvane::testing::EntryFor;
using morvane::testing::MakeDib;
using morvane::testing::MakePng;
using morvane::testing::Resource;
using morvane::testing::SolidDib;

// An icon's facts from (width, entry number) pairs, all 32-bit BMP entries.
IconFacts Facts(const std::vector<std::pair<int, std::uint32_t>>& entries) {
    IconFacts facts;
    for (const auto& [width, id] : entries) {
        facts.entries.push_back({width, width, 32, false});
        facts.entryIds.push_back(id);
    }
    return facts;
}

TEST(ExactBytesPool, EqualBytesShareANumberAndOthersDoNot) {
    ExactBytesPool pool;
    const Bytes a{1, 2, 3};
    const Bytes b{1, 2, 4};
    const std::uint32_t first = pool.Intern(a);
    EXPECT_EQ(pool.Intern(Bytes{1, 2, 3}), first);
    EXPECT_NE(pool.Intern(b), first);
    EXPECT_EQ(pool.KeptBytes(), 6u);
}

TEST(ExactBytesPool, PastItsBoundNewImagesStayApart) {
    ExactBytesPool pool(4);
    const Bytes big{9, 9, 9, 9, 9};
    const std::uint32_t first = pool.Intern(big);
    // Not kept, so never found again: two numbers for equal bytes, which only
    // keeps icons apart, never folds different ones.
    EXPECT_NE(pool.Intern(big), first);
    EXPECT_EQ(pool.KeptBytes(), 0u);
}

TEST(IconFolding, SamePictureAndEntriesFoldOntoTheFirst) {
    const IconFacts a = Facts({{16, 1}, {32, 2}});
    const IconFacts b = Facts({{16, 1}, {32, 2}});
    const IconFacts other = Facts({{16, 7}, {32, 8}});
    const std::vector<FoldCandidate> icons = {
        {5, true, &a}, {6, true, &other}, {5, true, &b}, {5, true, &a}};
    const auto first = FoldIdentical(icons);
    EXPECT_EQ(first, (std::vector<std::size_t>{0, 1, 0, 0}));
    EXPECT_EQ(DistinctCount(first), 2u);
}

TEST(IconFolding, TheStoredEntriesConfirmThePicture) {
    struct Case {
        const char* what;
        IconFacts a;
        IconFacts b;
        bool folds;
    };
    const std::vector<Case> cases = {
        {"a larger entry differs", Facts({{32, 1}, {256, 2}}), Facts({{32, 1}, {256, 3}}), false},
        {"only shared sizes count", Facts({{32, 1}, {48, 2}}), Facts({{32, 1}, {256, 9}}), true},
        {"one group stores more depths at a size", Facts({{32, 1}}), Facts({{32, 1}, {32, 4}}),
         false},
        {"no entries known", Facts({}), Facts({}), false},
    };
    for (const Case& c : cases) {
        const auto first = FoldIdentical({{1, true, &c.a}, {1, true, &c.b}});
        EXPECT_EQ(first[1] == 0, c.folds) << c.what;
    }
}

TEST(IconFolding, EveryMemberAgreesWithEveryOther) {
    // b agrees with a (no shared 48), c agrees with b but not with a at 48:
    // c must not join a's fold through b.
    const IconFacts a = Facts({{32, 1}, {48, 2}});
    const IconFacts b = Facts({{32, 1}});
    const IconFacts c = Facts({{32, 1}, {48, 3}});
    const auto first = FoldIdentical({{1, true, &a}, {1, true, &b}, {1, true, &c}});
    EXPECT_EQ(first, (std::vector<std::size_t>{0, 0, 2}));
}

TEST(IconFolding, ABrokenIconFoldsWithNothing) {
    const IconFacts facts = Facts({{32, 1}});
    const auto first = FoldIdentical(
        {{1, false, &facts}, {1, true, &facts}, {1, false, &facts}, {1, true, nullptr}});
    EXPECT_EQ(first, (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(IconFacts, ReadFromAFileWithPooledEntries) {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    const auto small = EntryFor(MakeDib(SolidDib(16, 16, 8, 0x102030)));
    const auto large = EntryFor(MakePng(64, 64, [](int, int) { return 0xFF00FF00u; }));
    morvane::testing::AddIconGroup(resources, 101, {small, large}, nextId);
    morvane::testing::AddIconGroup(resources, std::u16string(u"MAIN"), {small}, nextId);
    const Bytes image =
        morvane::testing::BuildPe(morvane::testing::PeKind::Pe32Plus, resources).bytes;
    const pe::IconResources file = pe::IconResources::FromBytes(image);
    ExactBytesPool pool;
    // Named groups come first in a PE file.
    IconFactsReader reader(file, &pool);
    const IconFacts named = reader.Read(0);
    const IconFacts numbered = reader.Read(1);
    EXPECT_EQ(named.name, pe::ResourceName(u"MAIN"));
    EXPECT_EQ(numbered.name, pe::ResourceName(std::uint16_t{101}));
    EXPECT_EQ(StoredWidths(numbered), (std::vector<int>{16, 64}));
    EXPECT_EQ(DeepestDepth(numbered), 32);
    EXPECT_TRUE(HasPngEntry(numbered));
    EXPECT_TRUE(HasBmpEntry(numbered));
    EXPECT_FALSE(HasPngEntry(named));
    ASSERT_EQ(numbered.entryIds.size(), 2u);
    ASSERT_EQ(named.entryIds.size(), 1u);
    EXPECT_EQ(named.entryIds[0], numbered.entryIds[0]); // the same stored DIB
    EXPECT_EQ(numbered.groupBytes, small.image.size() + large.image.size());
    // A group the file lacks: no facts, which folds with nothing.
    EXPECT_TRUE(reader.Read(9).entries.empty());
}

// A file whose groups all name one large stored image, and one more group.
Bytes ManyGroupsOfOneImage(int groups) {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    morvane::testing::AddIconGroup(
        resources, 1,
        {EntryFor(MakePng(128, 128,
                          [](int x, int) { return 0xFF000000u | static_cast<std::uint32_t>(x); }))},
        nextId);
    const std::uint16_t shared = 1; // the icon resource the first group made
    Bytes directory = morvane::testing::GroupDirectory(
        {EntryFor(MakePng(128, 128,
                          [](int x, int) { return 0xFF000000u | static_cast<std::uint32_t>(x); }))},
        {shared});
    for (int g = 2; g <= groups; ++g)
        resources.push_back({morvane::testing::kRtGroupIcon, g, 0x0409, directory});
    return morvane::testing::BuildPe(morvane::testing::PeKind::Pe32, resources).bytes;
}

TEST(IconFacts, AnImageManyGroupsNameIsReadOnce) {
    const Bytes image = ManyGroupsOfOneImage(50);
    const pe::IconResources file = pe::IconResources::FromBytes(image);
    ASSERT_EQ(file.GroupCount(), 50);
    ExactBytesPool pool;
    const auto entry = file.ListPlacedEntries(0);
    ASSERT_TRUE(entry && entry->size() == 1);
    // Room for the one image only: every group still gets its number.
    IconFactsReader reader(file, &pool, (*entry)[0].size);
    std::vector<FoldCandidate> icons;
    std::vector<IconFacts> facts;
    for (int g = 0; g < 50; ++g)
        facts.push_back(reader.Read(static_cast<std::uint16_t>(g)));
    for (const IconFacts& f : facts) {
        ASSERT_EQ(f.entryIds.size(), 1u);
        icons.push_back({1, true, &f});
    }
    EXPECT_EQ(DistinctCount(FoldIdentical(icons)), 1u);
    EXPECT_EQ(pool.KeptBytes(), (*entry)[0].size);
}

TEST(IconFacts, PastTheFilesBoundGroupsKeepNoNumbers) {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    for (int g = 1; g <= 3; ++g)
        morvane::testing::AddIconGroup(
            resources, g,
            {EntryFor(MakeDib(SolidDib(32, 32, 32, 0xFF000000u | static_cast<std::uint32_t>(g))))},
            nextId);
    const Bytes image = morvane::testing::BuildPe(morvane::testing::PeKind::Pe32, resources).bytes;
    const pe::IconResources file = pe::IconResources::FromBytes(image);
    ExactBytesPool pool;
    const std::uint64_t one = file.ListPlacedEntries(0)->at(0).size;
    IconFactsReader reader(file, &pool, one * 2);
    EXPECT_EQ(reader.Read(0).entryIds.size(), 1u);
    EXPECT_EQ(reader.Read(1).entryIds.size(), 1u);
    const IconFacts third = reader.Read(2);
    EXPECT_TRUE(third.entryIds.empty());
    EXPECT_EQ(third.entries.size(), 1u); // its sizes are still known
}

} // namespace
} // namespace morvane::core::test
