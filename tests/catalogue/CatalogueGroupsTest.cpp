// Shown tiles grouped by file: consecutive entries of one file, filtered or
// folded lists counted by their shown positions.
#include "app/catalogue/CatalogueGroups.h"

#include "QtTestApplication.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TDataItems Item(const char* path, std::uint16_t index) {
    TDataItems item;
    item.FileName = QString::fromUtf8(path);
    item.LocalPath = QByteArray(path);
    item.Index = index;
    return item;
}

// a.dll: 5 icons, b.exe: 1, c.dll: 3.
std::vector<TDataItems> Items() {
    std::vector<TDataItems> items;
    for (std::uint16_t i = 0; i < 5; ++i) {
        items.push_back(Item("/w/a.dll", i));
    }
    items.push_back(Item("/w/b.exe", 0));
    for (std::uint16_t i = 0; i < 3; ++i) {
        items.push_back(Item("/w/c.dll", i));
    }
    return items;
}

TEST(CatalogueGroups, ConsecutiveEntriesOfOneFileMakeOneGroup) {
    const std::vector<TDataItems> items = Items();
    const std::vector<FileGroup> all = GroupByFile(items);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].firstTile, 0u);
    EXPECT_EQ(all[0].tiles, 5u);
    EXPECT_EQ(all[1].firstTile, 5u);
    EXPECT_EQ(all[1].tiles, 1u);
    EXPECT_EQ(all[2].entry, 6u);
    EXPECT_EQ(all[2].tiles, 3u);

    // A filtered (or folded) list: tiles are positions among the shown.
    const std::vector<FileGroup> some = GroupByFile(items, {1, 4, 7, 8});
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].entry, 1u);
    EXPECT_EQ(some[0].tiles, 2u);
    EXPECT_EQ(some[1].firstTile, 2u);
    EXPECT_EQ(some[1].entry, 7u);

    EXPECT_TRUE(GroupByFile(items, {}).empty());
    EXPECT_TRUE(GroupByFile({}).empty());
}

TEST(CatalogueGroups, SameNameInTwoFoldersIsTwoFiles) {
    std::vector<TDataItems> items = {Item("/1/a.dll", 0), Item("/2/a.dll", 0)};
    items[1].FileName = items[0].FileName; // shown alike, read from elsewhere
    EXPECT_EQ(GroupByFile(items).size(), 2u);
    EXPECT_EQ(GroupSizes(GroupByFile(Items())), (std::vector<std::size_t>{5, 1, 3}));
}

} // namespace
} // namespace morvane
