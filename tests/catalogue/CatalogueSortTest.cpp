// Sorting a details list by each column: stable, ascending then descending.
#include "app/catalogue/CatalogueSort.h"

#include "QtTestApplication.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TDataItems Item(const char* file, std::uint16_t index, std::optional<pe::ResourceName> name,
                std::vector<pe::IconEntryInfo> entries, std::uint64_t bytes) {
    TDataItems item;
    item.FileName = QString::fromUtf8(file);
    item.Index = index;
    item.Facts.name = std::move(name);
    item.Facts.entries = std::move(entries);
    item.Facts.groupBytes = bytes;
    return item;
}

// Several entries tie on purpose, such as 0 and 2 with 300 bytes, so that the cases can tell a
// stable sort from a reversed one. Entry 3 has no name and no stored images.
std::vector<TDataItems> Items() {
    return {
        Item("C:\\w\\zeta.dll", 0, std::uint16_t{7}, {{32, 32, 8, false}}, 300),
        Item("C:\\w\\zeta.dll", 1, std::u16string(u"Main"), {{256, 256, 32, true}}, 900),
        Item("C:\\w\\Alpha.exe", 0, std::uint16_t{100}, {{16, 16, 4, false}, {48, 48, 32, false}},
             300),
        Item("C:\\w\\beta.dll", 0, std::nullopt, {}, 0),
        Item("C:\\w\\beta.dll", 1, std::u16string(u"apple"), {{32, 32, 32, false}}, 100),
    };
}

TEST(CatalogueSort, EachColumnAscendingAndDescendingStably) {
    const std::vector<TDataItems> items = Items();
    const std::vector<std::size_t> all = {0, 1, 2, 3, 4};
    struct Case {
        SortColumn column;
        std::vector<std::size_t> ascending;
        std::vector<std::size_t> descending;
    };
    // Descending keeps tied entries in their given order, so File gives 0, 1, 3, 4, 2 and not the
    // ascending list backwards. Resource puts numbers before names, ignores case in names (apple
    // before Main) and ends with the unnamed entry. Sizes and Depth go by a group's largest value:
    // entry 2, with 16 and 48 px, sorts as 48. Without folds Copies has nothing to compare and
    // leaves the order alone.
    const std::vector<Case> cases = {
        {SortColumn::File, {2, 3, 4, 0, 1}, {0, 1, 3, 4, 2}},
        {SortColumn::Index, {0, 2, 3, 1, 4}, {1, 4, 0, 2, 3}},
        {SortColumn::Resource, {0, 2, 4, 1, 3}, {3, 1, 4, 2, 0}},
        {SortColumn::Sizes, {3, 0, 4, 2, 1}, {1, 2, 0, 4, 3}},
        {SortColumn::Depth, {3, 0, 1, 2, 4}, {1, 2, 4, 0, 3}},
        {SortColumn::Bytes, {3, 4, 0, 2, 1}, {1, 0, 2, 4, 3}},
        {SortColumn::Copies, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SortEntries(items, all, c.column, false), c.ascending)
            << static_cast<int>(c.column);
        EXPECT_EQ(SortEntries(items, all, c.column, true), c.descending)
            << static_cast<int>(c.column);
    }
    // Only the shown entries, and the copies a fold counts.
    CatalogueFolds folds;
    // Copies are looked up by entry, not by place in the shown list: entries 4, 3 and 1 have 1, 2
    // and 3, so descending gives 1, 3, 4.
    folds.copies = {1, 3, 1, 2, 1};
    EXPECT_EQ(SortEntries(items, {4, 3, 1}, SortColumn::Copies, true, &folds),
              (std::vector<std::size_t>{1, 3, 4}));
}

} // namespace
} // namespace morvane
