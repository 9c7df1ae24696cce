// A group's entries listed with their sizes, depths and kinds.
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::EntryFor;
using testing::IconEntry;
using testing::MakeDib;
using testing::MakePng;
using testing::SolidDib;

struct Listed {
    std::string name;
    IconEntry entry;    // as the group directory stores it
    IconEntryInfo info; // what the list says of it
};

// Changes the directory fields alone. The image bytes and the plane count stay, so directory and
// image can be made to disagree. Sizes are single bytes, so 256 has to be given as 0.
IconEntry WithFields(IconEntry entry, std::uint8_t width, std::uint8_t height,
                     std::uint16_t bitCount) {
    entry.width = width;
    entry.height = height;
    entry.bitCount = bitCount;
    return entry;
}

// Together the cases fix where a depth comes from: planes times bits if that makes a depth, else
// the bit count alone; the image's own header if the bit count is 0; and 0 if that image cannot be
// read. Sizes follow the directory even against the image: 48 × 40 is listed for a 32 × 32 bitmap.
std::vector<Listed> Entries() {
    const Bytes dib4 = MakeDib(SolidDib(16, 16, 4, 0x00FF00));
    const Bytes dib32 = MakeDib(SolidDib(32, 32, 32, 0xFF0000FF));
    const Bytes png = MakePng(256, 256, [](int, int) { return 0xFF123456u; });
    return {
        {"DirectoryFields", EntryFor(dib4), {16, 16, 4, false}},
        {"DepthFromTheImageWhenTheDirectoryHasNone",
         WithFields(EntryFor(dib32), 32, 32, 0),
         {32, 32, 32, false}},
        {"DirectoryWinsOverTheImage", WithFields(EntryFor(dib32), 48, 40, 8), {48, 40, 8, false}},
        {"ZeroMeans256", EntryFor(png), {256, 256, 32, true}},
        {"PngDepthFromItsHeader", WithFields(EntryFor(png), 0, 0, 0), {256, 256, 32, true}},
        // Windows 3.x: 16 colours as 4 planes of 1 bit.
        {"PlanesTimesBits",
         [&] {
             IconEntry e = WithFields(EntryFor(dib4), 16, 16, 1);
             // 4 × 1 = 4; with the planes ignored the entry would be listed at 1 bit.
             e.planes = 4;
             return e;
         }(),
         {16, 16, 4, false}},
        {"PlanesThatMakeNoDepthAreLeftOut",
         [&] {
             IconEntry e = WithFields(EntryFor(dib32), 32, 32, 32);
             // 3 × 32 = 96 is no colour depth, so the 32 stands alone.
             e.planes = 3;
             return e;
         }(),
         {32, 32, 32, false}},
        {"LargestFieldsDoNotOverflow",
         [&] {
             IconEntry e = WithFields(EntryFor(dib32), 32, 32, 0xFFFF);
             // The product, 0xFFFE0001, does not fit a signed 32-bit int, the type two 16-bit
             // values are multiplied in. The bit count is listed as stored.
             e.planes = 0xFFFF;
             return e;
         }(),
         {32, 32, 0xFFFF, false}},
        {"UnreadableImageHasNoDepth",
         WithFields(EntryFor(Bytes(30, 0xEE)), 24, 24, 0),
         {24, 24, 0, false}},
    };
}

// The checks do not stop at a mismatch, so one run shows all the wrong fields of an entry; what
// tells the case and the route it was read by.
void ExpectInfo(const IconEntryInfo& actual, const IconEntryInfo& expected,
                const std::string& what) {
    EXPECT_EQ(actual.width, expected.width) << what;
    EXPECT_EQ(actual.height, expected.height) << what;
    EXPECT_EQ(actual.bitDepth, expected.bitDepth) << what;
    EXPECT_EQ(actual.isPng, expected.isPng) << what;
}

// Every entry in one group, listed from the group read into memory and from
// the file opened as resources: both say the same.
TEST(EntryList, FromTheGroupAndFromTheFile) {
    const auto cases = Entries();
    std::vector<IconEntry> entries;
    for (const Listed& c : cases)
        entries.push_back(c.entry);
    std::vector<testing::Resource> resources;
    std::uint16_t nextId = 1;
    // Entries go in as ordered in the table, and the loop below pairs lists and cases by index.
    testing::AddIconGroup(resources, 1, entries, nextId);
    const Bytes image = testing::BuildPe(testing::PeKind::Pe32Plus, resources).bytes;

    const auto group = ReadIconGroup(image, 0);
    ASSERT_TRUE(group);
    const auto fromGroup = ListIconEntries(*group);
    const auto fromFile = IconResources::FromBytes(image).ListEntries(0);
    ASSERT_TRUE(fromFile);
    // Equal sizes show that no entry was dropped, not even the unreadable one, and keep the
    // indexing below within bounds.
    ASSERT_EQ(fromGroup.size(), cases.size());
    ASSERT_EQ(fromFile->size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ExpectInfo(fromGroup[i], cases[i].info, cases[i].name + " (group)");
        ExpectInfo((*fromFile)[i], cases[i].info, cases[i].name + " (file)");
    }
}

TEST(EntryList, NoSuchGroup) {
    const Bytes image = ImageWithGroups(testing::PeKind::Pe32, {0xFF000000});
    const IconResources resources = IconResources::FromBytes(image);
    EXPECT_TRUE(resources.ListEntries(0));
    // One colour makes one group, so index 1 is the first that does not exist. A missing group
    // gives no value, while a group without entries gives an empty list.
    EXPECT_FALSE(resources.ListEntries(1));
    EXPECT_TRUE(ListIconEntries(IconGroup{}).empty());
    // A hundred zero bytes are no PE image: opening them still yields an object, and the failure
    // shows when its entries are asked for.
    EXPECT_FALSE(IconResources::FromBytes(Bytes(100, 0)).ListEntries(0));
}

} // namespace
} // namespace morvane::pe::test
