/*
 * Checks which catalogue entries a typed text keeps. Entries makes bare items of a file name and
 * an index, Index takes them in, and Match returns the positions of those kept, in ascending
 * order. Only the part after the last separator is compared, be it a slash or a backslash, and
 * case is ignored beyond ASCII too. Index has to run before Match, and a later Index replaces what
 * an earlier one took in.
 */
#include "app/catalogue/CatalogueFilter.h"

#include "QtTestApplication.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// Positions run on from file to file: counts of 3, 1, 1 and 2 give 0 to 2, 3, 4, and 5 to 6.
std::vector<TDataItems> Entries(const std::vector<std::pair<const char*, int>>& files) {
    std::vector<TDataItems> items;
    for (const auto& [name, icons] : files) {
        for (int k = 0; k < icons; ++k) {
            TDataItems& e = items.emplace_back();
            e.FileName = QString::fromUtf8(name);
            e.Index = static_cast<std::uint16_t>(k);
        }
    }
    return items;
}

struct FilterCase {
    const char* name;
    const char* text;
    std::vector<std::size_t> shown;
};

class Filtering : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filtering, KeepsEntriesWhoseFileNameContainsTheText) {
    const auto items = Entries({{"C:\\Windows\\system32\\Shell32.dll", 3},
                                {"C:\\Windows\\system32\\notepad.exe", 1},
                                {"/home/u/icons/shell/a.ico", 1},
                                {"/home/u/Ärger.dll", 2}});
    CatalogueFilter filter;
    filter.Index(items);
    EXPECT_EQ(filter.Size(), 7u);
    EXPECT_EQ(filter.Match(QString::fromUtf8(GetParam().text)), GetParam().shown);
}

// SHELL keeps the three icons of Shell32.dll but not position 4, where only the folder is called
// shell.
INSTANTIATE_TEST_SUITE_P(Cases, Filtering,
                         ::testing::Values(FilterCase{"Empty", "", {0, 1, 2, 3, 4, 5, 6}},
                                           FilterCase{"IgnoresCase", "SHELL", {0, 1, 2}},
                                           FilterCase{"NotTheFolder", "icons", {}},
                                           FilterCase{"NotTheWindowsFolder", "system32", {}},
                                           FilterCase{"Extension", ".exe", {3}},
                                           FilterCase{"BeyondAscii", "ärg", {5, 6}},
                                           FilterCase{"NoMatch", "zzz", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueFilter, SameNameInTwoFoldersAreTwoFiles) {
    const auto items = Entries({{"/a/x.dll", 1}, {"/b/x.dll", 2}, {"/a/y.dll", 1}});
    CatalogueFilter filter;
    filter.Index(items);
    EXPECT_EQ(filter.Match(QStringLiteral("x.")), (std::vector<std::size_t>{0, 1, 2}));
    // After an empty list even the empty text, which otherwise keeps every entry, must match
    // nothing.
    filter.Index({});
    EXPECT_TRUE(filter.Match(QStringLiteral("x")).empty());
    EXPECT_TRUE(filter.Match(QString()).empty());
}

} // namespace
} // namespace morvane
