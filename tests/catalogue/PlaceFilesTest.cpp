/*
 * Follows icon files from chosen places to catalogue items. Names are first sorted into icon files
 * and executables by extension; then folders and single files are expanded into a listing, with
 * problems kept apart from files; last, that listing is fed to BuildCatalogue through its
 * listFiles hook. The fixture works on real files in a temporary directory, so each test must
 * create its files before it asks for a listing.
 */
#include "app/catalogue/PlaceFiles.h"

#include "QtTestApplication.h"
#include "app/catalogue/Catalogue.h"
#include "common/PeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace morvane {
namespace {

struct NameCase {
    const char* name;
    bool icons;
    bool executable;
};

class IconFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(IconFileNames, MatchTheirExtensionWithoutRegardToCase) {
    const QByteArray name(GetParam().name);
    // The two answers are checked apart because an icon file need not be an executable: "e.scr"
    // counts as the first but not the second.
    EXPECT_EQ(IsIconFileName(name), GetParam().icons);
    EXPECT_EQ(IsExecutableName(name), GetParam().executable);
}

// The dot matters: "exe" alone matches nothing, while ".exe" matches both. "\xFF.dll" is not valid
// UTF-8 and must still match, so names are compared as bytes. Tests are named by index because the
// file names hold characters that GoogleTest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, IconFileNames,
    ::testing::Values(NameCase{"a.exe", true, true}, NameCase{"A.EXE", true, true},
                      NameCase{"b.Dll", true, false}, NameCase{"c.cpl", true, false},
                      NameCase{"d.OCX", true, false}, NameCase{"e.scr", true, false},
                      NameCase{"f.mun", true, false}, NameCase{"g.ICO", true, false},
                      NameCase{"h.txt", false, false}, NameCase{"exe", false, false},
                      NameCase{"i.exe.bak", false, false}, NameCase{"j.dl", false, false},
                      NameCase{"\xFF.dll", true, false}, NameCase{".exe", true, true}),
    [](const auto& info) { return std::to_string(info.index); });

class Places : public ::testing::Test {
protected:
    // Creates missing parent folders, so "sub/h.exe" works as it stands. The default empty content
    // is enough for tests that only list files. The write is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString Make(const QString& relative, const testing::Bytes& bytes = {}) {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(testing::WriteBytes(path, bytes));
        return path;
    }
    // Paths are made relative to the root so that expected lists do not depend on the temporary
    // directory's name; the listing's order is kept, so comparisons check it too.
    static std::vector<QString> Names(const PlaceListing& listing, const QString& root) {
        std::vector<QString> names;
        for (const ListedFile& f : listing.files) {
            names.push_back(QDir(root).relativeFilePath(f.path));
        }
        return names;
    }
    QTemporaryDir dir_;
};

TEST_F(Places, AFolderGivesItsIconFilesExecutablesFirst) {
    for (const char* name :
         {"b.dll", "A.EXE", "c.ICO", "d.scr", "e.txt", "f.Mun", "g.exe", "sub/h.exe", "x.ocx"}) {
        Make(QString::fromLatin1(name));
    }
    const QByteArray root = QFile::encodeName(dir_.path());
    EXPECT_EQ(
        Names(ListPlaces({root}, false), dir_.path()),
        (std::vector<QString>{"A.EXE", "g.exe", "b.dll", "c.ICO", "d.scr", "f.Mun", "x.ocx"}));
    // With subfolders included, "sub/h.exe" joins the executables ahead of "b.dll": the grouping
    // spans the whole listing, not each folder in turn.
    EXPECT_EQ(Names(ListPlaces({root}, true), dir_.path()),
              (std::vector<QString>{"A.EXE", "g.exe", "sub/h.exe", "b.dll", "c.ICO", "d.scr",
                                    "f.Mun", "x.ocx"}));
    // Eight files and the folder "sub" lie at the top level, so entries that are not listed, such
    // as "e.txt", are counted as well.
    EXPECT_EQ(ListPlaces({root}, false).entriesSeen, 9u);
}

TEST_F(Places, BadPlacesAreProblemsAndTheOthersAreStillListed) {
    const QString file = Make(QStringLiteral("one/readme.txt"));
    Make(QStringLiteral("two/kept.dll"));
    const QString fifo = dir_.filePath(QStringLiteral("pipe.exe"));
    // The pipe is named like an executable so that its extension cannot be what rules it out.
    // Opening a pipe to read can block until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString missing = dir_.filePath(QStringLiteral("gone"));
    const PlaceListing listing =
        ListPlaces({QFile::encodeName(missing), QFile::encodeName(fifo), QFile::encodeName(file),
                    QFile::encodeName(dir_.filePath(QStringLiteral("two")))},
                   false);
    EXPECT_EQ(Names(listing, dir_.path()), (std::vector<QString>{"one/readme.txt", "two/kept.dll"}))
        << "a file chosen by itself is read whatever its name";
    ASSERT_EQ(listing.problems.size(), 2);
    EXPECT_TRUE(listing.problems[0].contains(missing));
    EXPECT_TRUE(listing.problems[0].contains(QStringLiteral("not found")));
    EXPECT_TRUE(listing.problems[1].contains(fifo));
}

TEST_F(Places, TheCatalogueReadsChosenFilesAndIcoFiles) {
    Make(QStringLiteral("pair.dll"), testing::PeWithIcons({0xFFFF0000, 0xFF00FF00}));
    Make(QStringLiteral("tool.exe"), testing::PeWithIcons({0xFF0000FF}));
    Make(QStringLiteral("logo.ico"), testing::IcoWithEntries({{16, 0xFF00FF00}, {32, 0xFFFF0000}}));
    // Six bytes leave no room for a picture: the file counts among the four in the report but adds
    // no item. The four items are one from tool.exe, one from logo.ico and two from pair.dll.
    Make(QStringLiteral("broken.ico"), testing::Bytes{0, 0, 1, 0, 1, 0});
    std::vector<TDataItems> items;
    CatalogueTouchPoints touchPoints;
    touchPoints.listFiles = [&] {
        return ListPlaces({QFile::encodeName(dir_.path())}, false).files;
    };
    const CatalogueLoadReport report = BuildCatalogue(items, touchPoints);
    EXPECT_EQ(report.files, 4u);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].FileName, dir_.filePath(QStringLiteral("tool.exe")));
    EXPECT_EQ(items[0].PNG->Pixel(16, 16), clBlue);
    // broken.ico has no icon, and then logo.ico comes before pair.dll.
    EXPECT_EQ(items[1].FileName, dir_.filePath(QStringLiteral("logo.ico")));
    EXPECT_EQ(items[1].Index, 0);
    EXPECT_EQ(items[1].PNG->Pixel(16, 16), clRed) << "the ICO file's 32 x 32 entry";
    EXPECT_EQ(items[3].PNG->Pixel(16, 16), clLime);
}

TEST_F(Places, SmallIconsGoToExecutablesNotToLibrariesOrIconFiles) {
    Make(QStringLiteral("a.exe"), testing::PeWithIcons({0xFFFF0000}));
    Make(QStringLiteral("b.ocx"), testing::PeWithIcons({0xFFFF0000}));
    Make(QStringLiteral("c.ico"), testing::IcoWithEntries({{32, 0xFFFF0000}}));
    Make(QStringLiteral("d.scr"), testing::PeWithIcons({0xFFFF0000}));
    std::vector<TDataItems> items;
    CatalogueTouchPoints touchPoints;
    touchPoints.smallExeIcons = [] { return true; };
    touchPoints.listFiles = [&] {
        return ListPlaces({QFile::encodeName(dir_.path())}, false).files;
    };
    BuildCatalogue(items, touchPoints);
    ASSERT_EQ(items.size(), 4u);
    std::vector<int> widths;
    for (const TDataItems& e : items) {
        widths.push_back(e.PNG->Width());
    }
    // "d.scr" gets the small icon although IsExecutableName refuses that extension, so the two
    // rules must not be merged.
    EXPECT_EQ(widths, (std::vector<int>{16, 32, 32, 16})); // a.exe, b.ocx, c.ico, d.scr
}

} // namespace
} // namespace morvane
