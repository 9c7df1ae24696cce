// The resource id or name of each icon group, in the order of the icons.
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::EntryFor;
using testing::MakeDib;
using testing::Resource;
using testing::SolidDib;

// Checks which id or string is reported for each icon index in PE32, PE32+ and NE images built
// from the same four icon groups. Each case pairs a function that builds the image with the names
// expected in that format's order, and one parameterised test compares them index by index. A
// separate test damages one name offset in a built PE32 image and checks that the loss stays with
// that one group.
std::vector<Resource> NamedGroups() {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    const auto entry = EntryFor(MakeDib(SolidDib(16, 16, 8, 0x102030)));
    // Adding 7 before 2, with a string between them, lets the order show: PE moves both strings to
    // the front but keeps 7 before 2, and NE keeps all four as added.
    testing::AddIconGroup(resources, 7, {entry}, nextId);
    testing::AddIconGroup(resources, std::u16string(u"MAINICON"), {entry}, nextId);
    testing::AddIconGroup(resources, 2, {entry}, nextId);
    testing::AddIconGroup(resources, std::u16string(u"Z\u00e9"), {entry}, nextId);
    return resources;
}

struct Format {
    std::string name;
    std::function<Bytes()> make;
    std::vector<ResourceName> names; // in icon order
};

std::vector<Format> Formats() {
    // PE stores named entries first, NE in the order given.
    return {
        {"Pe32",
         [] { return testing::BuildPe(testing::PeKind::Pe32, NamedGroups()).bytes; },
         {u"MAINICON", u"Z\u00e9", std::uint16_t{7}, std::uint16_t{2}}},
        {"Pe32Plus",
         [] { return testing::BuildPe(testing::PeKind::Pe32Plus, NamedGroups()).bytes; },
         {u"MAINICON", u"Z\u00e9", std::uint16_t{7}, std::uint16_t{2}}},
        {"Ne",
         [] { return testing::BuildNe(NamedGroups()); },
         {std::uint16_t{7}, u"MAINICON", std::uint16_t{2}, u"Z\u00e9"}},
    };
}

class GroupName : public ::testing::TestWithParam<Format> {};

TEST_P(GroupName, IdsAndStringsInIconOrder) {
    const Bytes image = GetParam().make();
    const IconResources resources = IconResources::FromBytes(image);
    const auto& names = GetParam().names;
    ASSERT_EQ(resources.GroupCount(), static_cast<int>(names.size()));
    for (std::size_t k = 0; k < names.size(); ++k) {
        const auto name = resources.GroupName(static_cast<std::uint16_t>(k));
        ASSERT_TRUE(name) << k;
        EXPECT_EQ(*name, names[k]) << k;
    }
    // With four names this asks for index 4, one past the last, which must give no name.
    EXPECT_FALSE(resources.GroupName(static_cast<std::uint16_t>(names.size())));
}

INSTANTIATE_TEST_SUITE_P(Formats, GroupName, ::testing::ValuesIn(Formats()),
                         [](const auto& info) { return info.param.name; });

TEST(GroupName, StringPastTheSectionIsUnreadable) {
    testing::PeImage pe = testing::BuildPe(testing::PeKind::Pe32, NamedGroups());
    const std::uint32_t groups = pe.nameDirectory.at(testing::kRtGroupIcon);
    // The first (named) entry's string offset, far past the section.
    testing::PutU32(pe.bytes, testing::PeImage::Entry(groups, 0), 0x80000000u | 0x00FFFFF0u);
    const IconResources resources = IconResources::FromBytes(pe.bytes);
    ASSERT_EQ(resources.GroupCount(), 4);
    EXPECT_FALSE(resources.GroupName(0));
    // Group 1 keeps its index and its name, so an unreadable name doesn't shift the groups after
    // it.
    EXPECT_EQ(resources.GroupName(1), ResourceName(u"Z\u00e9"));
    EXPECT_TRUE(resources.ExtractIcon(0)); // the name is all that is lost
}

} // namespace
} // namespace morvane::pe::test
