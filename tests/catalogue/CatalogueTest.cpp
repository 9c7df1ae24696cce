/*
 * Builds catalogues from small generated files and checks the entries, their images, the progress
 * written and what is left after a failure. Most tests add files to the system32 of a temporary
 * Wine prefix, call BuildCatalogue with touch points that record into the fixture, and then read
 * the item list and those records. Files must be added before the build, since it lists the
 * directory as it stands. Icon colours serve as identities, read back from the pixels. The last
 * two tests do without the prefix: one reads a single file's icons, the other fills the global
 * catalogue and empties it again.
 */
#include "app/catalogue/Catalogue.h"

#include "QtTestApplication.h"
#include "app/catalogue/FileIcons.h"
#include "common/PeFiles.h"
#include "common/ScopedWinePrefix.h"
#include "platform/base/Errors.h"
#include "platform/host/DirectoryListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <stdexcept>

namespace morvane {
namespace {

using morvane::testing::Bytes;
using morvane::testing::PeWithIcons;
using morvane::testing::WriteBytes;

// A Wine prefix in a temporary directory, in use for the test's lifetime.
class FakeWinePrefix : public ::testing::Test {
protected:
    // The name is appended as it stands, so backslashes in it become part of the file's own name.
    void Add(const QString& name, const Bytes& bytes) {
        ASSERT_TRUE(WriteBytes(system32_ + u'/' + name, bytes));
    }

    // Touch points recording every progress write.
    CatalogueTouchPoints TouchPoints(bool small = false) {
        // The callbacks hold a pointer to the fixture, so the touch points must not be used after
        // the test ends.
        CatalogueTouchPoints t;
        t.smallExeIcons = [this, small] {
            ++optionReads_;
            return small;
        };
        // Reads the same member that setPosition stores to, so the build sees its own last write,
        // and a test can preset the position a former load left behind.
        t.position = [this] { return position_; };
        t.setPosition = [this](int p) {
            position_ = p;
            writes_.push_back(p);
        };
        t.systemDirectory = MappedSystemDirectory(QDir::temp().filePath("no-wine-library-here"));
        return t;
    }

    // Must be declared before system32_, whose initialiser calls it: members are initialised in
    // the order they are declared.
    morvane::testing::ScopedWinePrefix prefix_;
    QString system32_ = prefix_.MakeSystem32();
    int position_ = 0;
    int optionReads_ = 0;
    std::vector<int> writes_;
};

// Takes what follows the last backslash; a path without one comes back whole.
QString Name(const QString& path) {
    return path.section(u'\\', -1);
}

TEST_F(FakeWinePrefix, ExecutablesComeBeforeLibrariesInListingOrder) {
    Add("zeta.dll", PeWithIcons({0xFF000001, 0xFF000002}));
    Add("alpha.exe", PeWithIcons({0xFF000003}));
    Add("Mid.DLL", PeWithIcons({0xFF000004}));
    Add("OMEGA.EXE", PeWithIcons({0xFF000005, 0xFF000006, 0xFF000007}));
    Add("readme.txt", PeWithIcons({0xFF000008}));
    Add("noicons.dll", PeWithIcons({}));
    // A directory whose name fits the pattern must not be counted as a file.
    ASSERT_TRUE(QDir(system32_).mkpath("folder.exe"));

    std::vector<TDataItems> items;
    const CatalogueLoadReport report = BuildCatalogue(items, TouchPoints());

    // alpha.exe, OMEGA.EXE, zeta.dll, Mid.DLL and noicons.dll count, the last though it yields no
    // entry. readme.txt holds an icon but fits neither pattern. The icons are 1 + 3 + 2 + 1 = 7.
    EXPECT_EQ(report.files, 5u);
    ASSERT_EQ(report.icons, 7u);
    ASSERT_EQ(items.size(), 7u);
    EXPECT_TRUE(report.blankEntries.empty());

    // Expected: the listing's own order, executables first.
    std::vector<std::pair<QString, int>> expected;
    const SystemDirectory dir = MappedSystemDirectory();
    // The order within one pattern is taken from GetFiles itself, so the test fixes only that the
    // entries follow it and that executables come first.
    for (const char* pattern : {"*.exe", "*.dll"}) {
        for (const ListedFile& f : GetFiles(dir, pattern)) {
            const int count = Name(f.path) == "alpha.exe"   ? 1
                              : Name(f.path) == "OMEGA.EXE" ? 3
                              : Name(f.path) == "zeta.dll"  ? 2
                              : Name(f.path) == "Mid.DLL"   ? 1
                                                            : 0;
            for (int k = 0; k < count; ++k) {
                expected.emplace_back(f.path, k);
            }
        }
    }
    ASSERT_EQ(expected.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].FileName, expected[i].first) << i;
        EXPECT_EQ(items[i].Index, expected[i].second) << i;
        EXPECT_TRUE(items[i].FileName.startsWith("C:\\Windows\\system32\\")) << i;
        ASSERT_TRUE(items[i].PNG);
        EXPECT_EQ(items[i].PNG->Width(), 32);
    }
    // Each entry holds its own icon: the colour's blue byte names it.
    for (const TDataItems& item : items) {
        const int id = GetBValue(item.PNG->Pixel(0, 0));
        const QString name = Name(item.FileName);
        // The first colour number of each file. OMEGA.EXE holds 5 to 7, so its entry with index 2
        // must show 5 + 2 = 7; an image given to the wrong entry would break the sum.
        const int first = name == "zeta.dll"    ? 1
                          : name == "alpha.exe" ? 3
                          : name == "Mid.DLL"   ? 4
                                                : 5;
        EXPECT_EQ(id, first + item.Index) << name.toStdString();
    }
}

TEST_F(FakeWinePrefix, ReloadEmptiesFirstAndGivesTheSameEntries) {
    Add("a.exe", PeWithIcons({0xFF000001, 0xFF000002}));
    Add("b.dll", PeWithIcons({0xFF000003}));
    std::vector<TDataItems> items;
    BuildCatalogue(items, TouchPoints());
    std::vector<std::pair<QString, int>> first;
    for (const auto& item : items) {
        first.emplace_back(item.FileName, item.Index);
    }
    // The list still holds the first load's three entries here; a build that only appended would
    // leave six.
    BuildCatalogue(items, TouchPoints());
    ASSERT_EQ(items.size(), first.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].FileName, first[i].first);
        EXPECT_EQ(items[i].Index, first[i].second);
    }
}

struct ProgressCase {
    int files;
    std::vector<int> writes;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a case, in place of a
// dump of its bytes.
void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << c.files << " files";
}

// With 100 files the value after file 53 is still 52 and after file 59 still 58, so neither causes
// a write and 98 values remain.
std::vector<int> HundredWrites() {
    std::vector<int> w;
    for (int i = 1; i <= 100; ++i) {
        if (i != 53 && i != 59) {
            w.push_back(i == 52 ? 52 : i == 58 ? 58 : i);
        }
    }
    return w;
}

// FakeWinePrefix already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CatalogueProgressWrites : public FakeWinePrefix,
                                public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(CatalogueProgressWrites, AfterEachFileOnlyWhenTheValueChanges) {
    const ProgressCase& c = GetParam();
    // Files with and without icons both count.
    for (int i = 0; i < c.files; ++i) {
        // Files 0, 4, 8 and so on hold one icon, the others are just two bytes long.
        Add(QStringLiteral("f%1.dll").arg(i),
            i % 4 == 0 ? PeWithIcons({0xFF000000}) : Bytes{'M', 'Z'});
    }
    std::vector<TDataItems> items;
    BuildCatalogue(items, TouchPoints());
    EXPECT_EQ(writes_, c.writes);
    EXPECT_EQ(position_, 100);
}

// Percentages are cut, not rounded: two of three files give 66, and three of seven, 42.86, give
// 42.
INSTANTIATE_TEST_SUITE_P(Counts, CatalogueProgressWrites,
                         ::testing::Values(ProgressCase{1, {100}}, ProgressCase{3, {33, 66, 100}},
                                           ProgressCase{7, {14, 28, 42, 57, 71, 85, 100}},
                                           ProgressCase{100, HundredWrites()}),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) {
                             return "files" + std::to_string(info.param.files);
                         });

TEST_F(FakeWinePrefix, NoFilesLeavesTheProgressAsItWas) {
    position_ = 100;
    // Starts with one stale entry, to show that the list is emptied even when there is nothing to
    // load.
    std::vector<TDataItems> items(1);
    const auto report = BuildCatalogue(items, TouchPoints());
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(report.files, 0u);
    EXPECT_TRUE(writes_.empty());
    EXPECT_EQ(position_, 100);
}

TEST_F(FakeWinePrefix, TheProgressIsNeverResetAtTheStart) {
    position_ = 100;
    Add("a.dll", Bytes{});
    Add("b.dll", Bytes{});
    std::vector<TDataItems> items;
    BuildCatalogue(items, TouchPoints());
    // One file of two gives 50, written straight over the 100 left from before; a reset would show
    // as a 0 ahead of it.
    EXPECT_EQ(writes_, (std::vector<int>{50, 100}));
}

TEST_F(FakeWinePrefix, SmallIconOptionAppliesToEverythingButDll) {
    Add("foo.EXE", PeWithIcons({0xFF0000FF, 0xFF0000FF}));
    Add("bar.exe", PeWithIcons({0xFF00FF00}));
    Add("baz.DLL", PeWithIcons({0xFFFF0000, 0xFFFF0000}));
    std::vector<TDataItems> items;
    BuildCatalogue(items, TouchPoints(true));
    ASSERT_EQ(items.size(), 5u);
    // Three icons in the .exe files and two in baz.DLL make five reads, so the option is read for
    // libraries as well, although their images stay at 32 px.
    EXPECT_EQ(optionReads_, 5); // read afresh for every icon

    const PngImage* shell = nullptr;
    for (const TDataItems& item : items) {
        const QString name = Name(item.FileName);
        if (name == "baz.DLL") {
            EXPECT_EQ(item.PNG->Width(), 32);
            EXPECT_EQ(item.PNG->Pixel(3, 3), clRed);
            continue;
        }
        EXPECT_EQ(item.PNG->Width(), 16) << name.toStdString();
        // foo.EXE stores another colour than bar.exe, yet all their small images must equal the
        // first one met, in colour and in alpha: with the option on, the picture does not come
        // from the file.
        if (!shell) {
            shell = item.PNG.get();
            continue;
        }
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                ASSERT_EQ(item.PNG->Pixel(x, y), shell->Pixel(x, y));
                ASSERT_EQ(item.PNG->AlphaScanline(y)[x], shell->AlphaScanline(y)[x]);
            }
        }
    }
    // foo.EXE keeps its two indices although both show the same icon.
    std::vector<int> fooIndices;
    for (const TDataItems& item : items) {
        if (Name(item.FileName) == "foo.EXE") {
            fooIndices.push_back(item.Index);
        }
    }
    EXPECT_EQ(fooIndices, (std::vector<int>{0, 1}));
}

// The shown name is for display; the entry is read by the bytes the listing gave.
TEST_F(FakeWinePrefix, EntriesKeepTheListedLocalPath) {
    // On the host a backslash is an ordinary character in a file name, so this file lies in
    // system32 itself, although its shown name looks like a path leading out of it.
    Add("..\\..\\trick.dll", PeWithIcons({0xFFFF0000}));
    std::vector<TDataItems> items;
    BuildCatalogue(items, TouchPoints());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].FileName, "C:\\Windows\\system32\\..\\..\\trick.dll");
    EXPECT_EQ(items[0].LocalPath, QFile::encodeName(system32_ + "/..\\..\\trick.dll"));
    // The red pixel shows that the file was really read through its local path.
    EXPECT_EQ(items[0].PNG->Pixel(16, 16), clRed);
}

TEST_F(FakeWinePrefix, TheOptionIsReadForEachIcon) {
    Add("one.exe", PeWithIcons({0xFF0000FF, 0xFF0000FF, 0xFF0000FF}));
    std::vector<TDataItems> items;
    CatalogueTouchPoints t = TouchPoints();
    int reads = 0;
    // True on the second read only. An option read once per file or per load would give three
    // images of one size, not 32, 16, 32.
    t.smallExeIcons = [&reads] { return ++reads == 2; };
    BuildCatalogue(items, t);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].PNG->Width(), 32);
    EXPECT_EQ(items[1].PNG->Width(), 16);
    EXPECT_EQ(items[2].PNG->Width(), 32);
    EXPECT_EQ((std::vector<bool>{items[0].ShellIcon, items[1].ShellIcon, items[2].ShellIcon}),
              (std::vector<bool>{false, true, false}))
        << "marked where the image is the desktop's, not the file's";
}

TEST_F(FakeWinePrefix, AMissingDirectoryFailsAfterTheCatalogueWasEmptied) {
    ASSERT_TRUE(QDir(system32_).removeRecursively());
    // Two stale entries, one with an image, have to be gone even though the build throws.
    std::vector<TDataItems> items(2);
    items[0].PNG = std::make_unique<PngImage>();
    try {
        BuildCatalogue(items, TouchPoints());
        // Needed because a build that emptied the list and returned quietly would satisfy the two
        // checks after the catch.
        FAIL() << "no error";
    } catch (const EMorvaneError& e) {
        EXPECT_STREQ(e.what(), "The specified path was not found");
    }
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(writes_.empty());
}

TEST_F(FakeWinePrefix, EntriesMadeBeforeAnErrorStay) {
    Add("a.exe", PeWithIcons({0xFF0000FF, 0xFF0000FF, 0xFF0000FF}));
    std::vector<TDataItems> items;
    CatalogueTouchPoints t = TouchPoints();
    int reads = 0;
    t.smallExeIcons = [&reads]() -> bool {
        // The third read throws, while the third icon's entry is being made.
        if (++reads == 3) {
            throw std::runtime_error("option unavailable");
        }
        return false;
    };
    EXPECT_THROW(BuildCatalogue(items, t), std::runtime_error);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].PNG->Width(), 32);
    // The entry is added before the option is read, so the third one exists with an empty image,
    // while the first two are complete.
    EXPECT_TRUE(items[2].PNG->Empty());
}

TEST_F(FakeWinePrefix, APromisedIconThatCannotBeDecodedGivesATransparentEntry) {
    Add("good.exe", PeWithIcons({0xFF00FF00}));
    Add("broken.dll", morvane::testing::PeWithBrokenIcon());

    std::vector<TDataItems> items;
    const auto report = BuildCatalogue(items, TouchPoints());
    ASSERT_EQ(items.size(), 2u);
    // Holds positions in the item list: good.exe is entry 0, as executables come first, and
    // broken.dll is entry 1.
    EXPECT_EQ(report.blankEntries, (std::vector<std::size_t>{1}));
    const PngImage& blank = *items[1].PNG;
    ASSERT_EQ(blank.Width(), 32);
    ASSERT_EQ(blank.Header().ColorType, COLOR_RGBALPHA);
    // Alpha must be 0 at each pixel, so that the entry keeps its place in the list but draws
    // nothing.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(blank.AlphaScanline(y)[x], 0);
        }
    }
}

TEST_F(FakeWinePrefix, IdenticalIconsShareOneImage) {
    // Many files, read ahead on worker threads: the entries still follow file
    // and icon order, and equal icons (the transparent stand-ins among them)
    // cost one image between them.
    for (int f = 0; f < 40; ++f) {
        // Icons 0 and 2 have the same colour in all the files. Icon 1 has the file's own number, 0
        // to 39, which never meets the shared 0xFF.
        Add(QStringLiteral("f%1.dll").arg(f, 2, 10, QLatin1Char('0')),
            PeWithIcons({0xFF0000FF, 0xFF000000u + static_cast<std::uint32_t>(f), 0xFF0000FF}));
    }
    Add("broken1.dll", morvane::testing::PeWithBrokenIcon());
    Add("broken2.dll", morvane::testing::PeWithBrokenIcon());

    std::vector<TDataItems> items;
    const CatalogueLoadReport report = BuildCatalogue(items, TouchPoints());
    ASSERT_EQ(items.size(), 40u * 3 + 2);
    ASSERT_EQ(report.blankEntries.size(), 2u);
    // Compares pointers, not pixels: the two broken files must hold the very same image.
    EXPECT_EQ(items[report.blankEntries[0]].PNG, items[report.blankEntries[1]].PNG);

    const PngImage* red = nullptr;
    std::set<const PngImage*> distinct;
    for (const TDataItems& item : items) {
        distinct.insert(item.PNG.get());
        // The broken files start with b and are left out here. The third icon of each file is
        // covered by the count of distinct images below, 1 + 40 + 1 = 42 for 122 entries.
        if (item.Index == 0 && Name(item.FileName).startsWith(u'f')) {
            red = red != nullptr ? red : item.PNG.get();
            EXPECT_EQ(item.PNG.get(), red) << Name(item.FileName).toStdString();
        }
    }
    EXPECT_EQ(distinct.size(), 1u + 40u + 1u) << "red, one per file, the blank";
    EXPECT_EQ(writes_.back(), 100);
}

// A file promising thousands of icons, a few good and the rest unreadable:
// its images are shared as they are made, so what it holds (and the load's
// peak) grows with its distinct pictures, not with the icons it promises.
TEST(FileIconsOfOneFile, ShareTheirImagesAsTheyAreMade) {
    using namespace morvane::testing;
    std::vector<Resource> resources;
    const Bytes good = MakeDib(SolidDib(32, 32, 32, 0xFF0000FF));
    // The only stored image, with id 1; groups that name id 2 find nothing.
    resources.push_back({kRtIcon, 1, 0x0409, good});
    constexpr int kGroups = 4096;
    for (int g = 0; g < kGroups; ++g) {
        IconEntry entry = EntryFor(good);
        // Every eighth group names the good image; the others an icon the file lacks.
        resources.push_back(
            {kRtGroupIcon, g + 1, 0x0409,
             GroupDirectory({entry}, {static_cast<std::uint16_t>(g % 8 == 0 ? 1 : 2)})});
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("many.dll");
    ASSERT_TRUE(WriteBytes(path, BuildPe(PeKind::Pe32Plus, resources).bytes));

    const FileIcons icons = ReadFileIcons(QFile::encodeName(path));
    ASSERT_EQ(icons.count, kGroups);
    // Collects addresses, so equal pictures held in separate images would count more than once and
    // fail the check.
    const std::set<const PngImage*> distinct = [&] {
        std::set<const PngImage*> images;
        for (const auto& image : icons.images)
            images.insert(image.get());
        return images;
    }();
    EXPECT_EQ(distinct.size(), 2u) << "the good picture and one blank";
    // Groups 0, 8, 16 and so on name the good image: 4096 / 8 = 512 usable icons.
    EXPECT_EQ(std::count(icons.usable.begin(), icons.usable.end(), true), kGroups / 8);
}

TEST(Catalogue, TheGlobalCatalogueIsBuiltInPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("x.dll"), PeWithIcons({0xFF0000FF})));
    // Only the directory is set; the build has to manage with the option and progress callbacks
    // left unset.
    CatalogueTouchPoints t;
    t.systemDirectory = LocalDirectory(dir.path());
    const auto report = LoadIconCatalogue(t);
    EXPECT_EQ(report.icons, 1u);
    ASSERT_EQ(IconItems.size(), 1u);
    // A local directory shows its files under their own paths, not under C:\Windows\system32 as
    // the mapped one does.
    EXPECT_EQ(IconItems[0].FileName, dir.filePath("x.dll"));
    // The catalogue is global and outlives the test, so it is emptied for those that run after it.
    IconItems.clear();
}

} // namespace
} // namespace morvane
