/*
 * Counts the icon groups of PE images built in memory or written to a temporary folder, and checks
 * which group each index reaches. The parameterized tests build their images from a resource list
 * and run once as 32-bit and once as 64-bit PE, so both header layouts must give the same answers.
 * The plain tests cover input without groups: bytes that are no executable, an image stripped of
 * its resource directory, and paths that cannot be read. In those cases the expected count is
 * zero, not an error.
 */
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::AddIconGroup;
using testing::BuildPe;
using testing::EntryFor;
using testing::MakeDib;
using testing::PeKind;
using testing::Resource;
using testing::SolidDib;

class CountByKind : public ::testing::TestWithParam<PeKind> {};

TEST_P(CountByKind, CountsEveryIconGroup) {
    for (std::size_t groups : {0u, 1u, 3u, 40u}) {
        const Bytes image =
            ImageWithGroups(GetParam(), std::vector<std::uint32_t>(groups, 0xFF112233));
        EXPECT_EQ(IconGroupCount(image), static_cast<int>(groups)) << groups << " groups";
    }
}

TEST_P(CountByKind, OtherResourceTypesDoNotCount) {
    // Types 16 and 24 are version information and manifest; neither may add to the count.
    std::vector<Resource> resources = {{16, 1, 0x409, Bytes(64, 1)}, {24, 1, 0x409, Bytes(10, 2)}};
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 5, {EntryFor(MakeDib(SolidDib(16, 16, 4, 0xFF0000)))}, nextId);
    // Cursors and their groups are not icons.
    resources.push_back({12, 9, 0x409, Bytes(20, 0)});
    // Type 1 is a single cursor and 12 above is a cursor group, the counterparts of icon types 3
    // and 14.
    resources.push_back({1, 9, 0x409, Bytes(20, 0)});
    EXPECT_EQ(IconGroupCount(BuildPe(GetParam(), resources).bytes), 1);
}

TEST_P(CountByKind, IconsFollowStoredOrderNamedGroupsFirst) {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    // Ids stored out of numeric order, and one named group, which is stored first.
    AddIconGroup(resources, 7, {EntryFor(MakeDib(SolidDib(32, 32, 24, 0x0000FF)))}, nextId);
    AddIconGroup(resources, 2, {EntryFor(MakeDib(SolidDib(32, 32, 24, 0x00FF00)))}, nextId);
    AddIconGroup(resources, std::u16string(u"MAINICON"),
                 {EntryFor(MakeDib(SolidDib(32, 32, 24, 0xFF0000)))}, nextId);
    const Bytes image = BuildPe(GetParam(), resources).bytes;
    ASSERT_EQ(IconGroupCount(image), 3);
    // Red is the named group, blue is id 7 and green is id 2. Sorting by id would swap the last
    // two. The top byte is 0 because 24-bit pixels carry no alpha.
    const std::uint32_t expected[] = {0x00FF0000, 0x000000FF, 0x0000FF00};
    for (std::uint16_t k = 0; k < 3; ++k) {
        const auto icon = ExtractIcon(image, k);
        ASSERT_TRUE(icon) << k;
        EXPECT_EQ(Argb(*icon, 5, 5), expected[k]) << k;
    }
    // Index 3 is one past the last group, and both readers must refuse it.
    EXPECT_FALSE(ExtractIcon(image, 3));
    EXPECT_FALSE(ReadIconGroup(image, 3));
}

INSTANTIATE_TEST_SUITE_P(PeKinds, CountByKind, ::testing::Values(PeKind::Pe32, PeKind::Pe32Plus),
                         [](const auto& info) {
                             return info.param == PeKind::Pe32 ? std::string("Pe32")
                                                               : std::string("Pe32Plus");
                         });

TEST(IconGroupCount, NotAnExecutableImageCountsZero) {
    const Bytes png = testing::MakePng(4, 4, [](int, int) { return 0xFF000000u; });
    // From nothing at all, through a bare MZ signature and a zero-filled block, to real pictures
    // that are not executables.
    for (const Bytes& bytes :
         {Bytes{}, Bytes{'M', 'Z'}, Bytes(4096, 0), png, MakeDib(SolidDib(8, 8, 8, 0))})
        EXPECT_EQ(IconGroupCount(bytes), 0);
}

TEST(IconGroupCount, ImageWithoutResourceDirectoryCountsZero) {
    testing::PeImage pe = BuildPe(PeKind::Pe32, {});
    // Only these four bytes change, so the image keeps its valid headers and the zero count comes
    // from the cleared directory entry alone.
    testing::PutU32(pe.bytes, pe.dataDirectory, 0);
    EXPECT_EQ(IconGroupCount(pe.bytes), 0);
}

TEST(IconGroupCount, FilesThatCannotBeOpenedCountZero) {
    TempDir dir;
    EXPECT_EQ(IconGroupCount(dir.path() / "missing.dll"), 0);
    EXPECT_EQ(IconGroupCount(dir.path()), 0); // a directory
    // A good file in the same folder gives 2, so the zeros above are not caused by the folder or
    // by reading from disk.
    const auto file = dir.write("two.dll", ImageWithGroups(PeKind::Pe32Plus, {1, 2}));
    EXPECT_EQ(IconGroupCount(file), 2);
}

} // namespace
} // namespace morvane::pe::test
