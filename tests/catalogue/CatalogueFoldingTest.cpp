// Identical icons across a catalogue's files, the facts each entry carries,
// and the filter's tokens and resource names over them.
#include "app/catalogue/CatalogueFolding.h"

#include "QtTestApplication.h"
#include "app/catalogue/CatalogueFilter.h"
#include "common/PeFiles.h"
#include "platform/host/DirectoryListing.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::testing;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

// a.exe: red, green; b.dll: green, red (copies of a.exe's); c.dll:
// a red that stores a 256 px PNG as well, under the name "BIG"; d.dll and
// e.dll one broken icon each.
std::vector<TDataItems> Build(const QTemporaryDir& dir, bool identify) {
    EXPECT_TRUE(WriteBytes(dir.filePath("a.exe"), PeWithIcons({kRed, kGreen})));
    EXPECT_TRUE(WriteBytes(dir.filePath("b.dll"), PeWithIcons({kGreen, kRed})));
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, std::u16string(u"BIG"),
                 {EntryFor(MakeDib(SolidDib(32, 32, 32, kRed))),
                  EntryFor(MakePng(256, 256, [](int, int) { return kGreen; }))},
                 nextId);
    EXPECT_TRUE(WriteBytes(dir.filePath("c.dll"), BuildPe(PeKind::Pe32Plus, resources).bytes));
    EXPECT_TRUE(WriteBytes(dir.filePath("d.dll"), PeWithBrokenIcon()));
    EXPECT_TRUE(WriteBytes(dir.filePath("e.dll"), PeWithBrokenIcon()));
    std::vector<TDataItems> items;
    CatalogueTouchPoints touchPoints;
    touchPoints.systemDirectory = LocalDirectory(dir.path());
    touchPoints.identifyIcons = identify;
    BuildCatalogue(items, touchPoints);
    return items;
}

TEST(CatalogueFolding, IdenticalIconsFoldOntoTheFirstAndBrokenOnesStayApart) {
    QTemporaryDir dir;
    const std::vector<TDataItems> items = Build(dir, true);
    ASSERT_EQ(items.size(), 7u);
    const CatalogueFolds folds = FoldCatalogue(items);
    // a:0 red, a:1 green, b:0 green, b:1 red, c:0 red (+256), d:0, e:0 broken.
    EXPECT_EQ(folds.first, (std::vector<std::size_t>{0, 1, 1, 0, 0, 5, 6}));
    EXPECT_EQ(folds.copies, (std::vector<std::uint32_t>{3, 2, 2, 3, 3, 1, 1}));
    EXPECT_EQ(folds.next[0], 3u);
    EXPECT_EQ(folds.next[3], 4u);
    EXPECT_EQ(folds.next[4], SIZE_MAX);
}

TEST(CatalogueFolding, APlainBuildReadsNoStoredImagesAndFoldsNothing) {
    QTemporaryDir dir;
    const std::vector<TDataItems> items = Build(dir, false);
    ASSERT_EQ(items.size(), 7u);
    // The facts the views show are there all the same.
    EXPECT_EQ(items[4].Facts.name, pe::ResourceName(u"BIG"));
    EXPECT_EQ(core::StoredWidths(items[4].Facts), (std::vector<int>{32, 256}));
    EXPECT_GT(items[4].Facts.groupBytes, 0u);
    EXPECT_TRUE(items[4].Facts.entryIds.empty());
    const CatalogueFolds folds = FoldCatalogue(items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(folds.first[i], i);
    }
}

TEST(CatalogueFilter, TokensAndResourceNamesNarrowTheTiles) {
    QTemporaryDir dir;
    const std::vector<TDataItems> items = Build(dir, false);
    CatalogueFilter filter;
    filter.Index(items);
    struct Case {
        const char* text;
        std::vector<std::size_t> shown;
    };
    const std::vector<Case> cases = {
        {"big", {4}}, // a resource name, not a file name
        {"size:256", {4}},
        {"png", {4}},
        {"size:32 b.dll", {2, 3}},
        {"id:2", {1, 3}},
        {"id:big", {4}},
        {"depth:32 a.", {0, 1}},
        {"size:>=16", {0, 1, 2, 3, 4, 5, 6}}, // a broken icon still lists its entry
        {"weight:3", {}},
        {"a. weight:3", {}},
        {"size:", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter.Match(QString::fromUtf8(c.text)), c.shown) << c.text;
    }
}

// A file promising tens of thousands of icons, every group naming one large
// stored image: the image is read and numbered once, and they fold to one.
TEST(CatalogueFolding, ManyGroupsOfOneImageFoldToOne) {
    constexpr int kGroups = 30000;
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    const IconEntry entry = EntryFor(MakePng(256, 256, [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 256 + y);
    }));
    AddIconGroup(resources, 1, {entry}, nextId);
    const Bytes directory = GroupDirectory({entry}, {1});
    for (int g = 2; g <= kGroups; ++g) {
        resources.push_back({kRtGroupIcon, g, 0x0409, directory});
    }
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("many.dll"), BuildPe(PeKind::Pe32Plus, resources).bytes));
    std::vector<TDataItems> items;
    CatalogueTouchPoints touchPoints;
    touchPoints.systemDirectory = LocalDirectory(dir.path());
    touchPoints.identifyIcons = true;
    BuildCatalogue(items, touchPoints);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kGroups));
    const CatalogueFolds folds = FoldCatalogue(items);
    EXPECT_EQ(folds.copies[0], static_cast<std::uint32_t>(kGroups));
    EXPECT_EQ(folds.first.back(), 0u);
    CatalogueFilter filter;
    filter.Index(items);
    EXPECT_EQ(filter.Match(QStringLiteral("size:256 png")).size(),
              static_cast<std::size_t>(kGroups));
}

} // namespace
} // namespace morvane
