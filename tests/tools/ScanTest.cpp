/*
 * Runs the tool's scan command over generated folders and checks its text and JSON summaries,
 * partly against a catalogue built in the test from the same folder and partly against
 * hand-counted values. The comparison with the catalogue relies on order as well as totals, since
 * the n-th blank icon reported must be the n-th one the catalogue recorded. Other tests cover the
 * default folder under a Wine prefix, the grouping of identical icons and the progress bar. The
 * last of these needs a pseudo-terminal, because the tool otherwise runs without one.
 */
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "app/catalogue/Catalogue.h"
#include "common/PeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace morvane {
namespace {

using namespace morvane::testing;

// Executables and libraries of every kind the listing meets: upper-case
// extensions, a link, a directory with a matching name, an unreadable icon,
// an NE file, files without icons and files of other types.
void WriteMixedDirectory(const QString& dir) {
    // The ASSERT macros return from the enclosing function, which therefore has to be void; a
    // failure here ends the helper, not the calling test.
    ASSERT_TRUE(WriteBytes(dir + "/a.exe", PeWithIcons({0xFF0000FF, 0xFF00FF00})));
    ASSERT_TRUE(WriteBytes(dir + "/B.DLL", PeWithIcons({0xFFFF0000}, PeKind::Pe32)));
    ASSERT_TRUE(WriteBytes(dir + "/broken.dll", PeWithBrokenIcon()));
    ASSERT_TRUE(WriteBytes(dir + "/none.exe", PeWithIcons({})));
    ASSERT_TRUE(WriteBytes(dir + "/text.dll", {'h', 'i'}));
    // A valid PE with an icon under a foreign extension, the reverse of text.dll, which has the
    // extension but no PE content.
    ASSERT_TRUE(WriteBytes(dir + "/c.txt", PeWithIcons({0xFFFF0000})));
    ASSERT_TRUE(WriteBytes(dir + "/d.ico", IcoFile(SolidEntries({{16, 0xFF000000}}))));
    std::vector<Resource> ne;
    std::uint16_t nextId = 1;
    AddIconGroup(ne, 1, {EntryFor(MakeDib(SolidDib(32, 32, 4, 0)))}, nextId);
    ASSERT_TRUE(WriteBytes(dir + "/old.exe", BuildNe(ne)));
    ASSERT_TRUE(QDir().mkpath(dir + "/folder.dll"));
    // Link targets are relative to the folder that holds the link, so this one resolves to the
    // a.exe beside it and the next one to nothing.
    ASSERT_EQ(symlink("a.exe", QFile::encodeName(dir + "/link.dll").constData()), 0);
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(dir + "/dangling.exe").constData()), 0);
}

TEST(Scan, CountsWhatTheWindowsCatalogueBuildCounts) {
    QTemporaryDir dir;
    WriteMixedDirectory(dir.path());
    std::vector<TDataItems> items;
    CatalogueTouchPoints touchPoints;
    // Points the catalogue at the temporary folder in place of the system directory, so that both
    // sides read the same files.
    touchPoints.systemDirectory = LocalDirectory(dir.path());
    const CatalogueLoadReport report = BuildCatalogue(items, touchPoints);
    // Without an icon found, the comparisons below could pass on two empty results.
    ASSERT_GT(report.icons, 0u);

    const ToolResult text = RunTool({"scan", dir.path()});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    // Anchored at both ends, so standard output must be this one line and nothing else; messages
    // about blank icons belong on standard error.
    const QRegularExpression line(QStringLiteral("^files=%1 icons=%2 seconds=\\d+\\.\\d{3} "
                                                 "peak_mb=\\d+\\.\\d\n$")
                                      .arg(report.files)
                                      .arg(report.icons));
    EXPECT_TRUE(line.match(text.out).hasMatch()) << text.out.toStdString();
    EXPECT_EQ(text.err.count("has no usable image"),
              static_cast<qsizetype>(report.blankEntries.size()));

    const ToolResult json = RunTool({"scan", "--json", dir.path()});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(summary["directory"].toString(), dir.path());
    EXPECT_EQ(summary["files"].toInteger(), static_cast<qint64>(report.files));
    EXPECT_EQ(summary["icons"].toInteger(), static_cast<qint64>(report.icons));
    EXPECT_TRUE(summary["seconds"].isDouble());
    EXPECT_GT(summary["peakMb"].toDouble(), 0.0);
    const QJsonArray blanks = summary["blankIcons"].toArray();
    ASSERT_EQ(blanks.size(), static_cast<qsizetype>(report.blankEntries.size()));
    // blankEntries holds positions in items, so each reported blank is traced to its catalogue row
    // by file and index.
    for (qsizetype i = 0; i < blanks.size(); ++i) {
        const TDataItems& item = items[report.blankEntries[static_cast<std::size_t>(i)]];
        EXPECT_EQ(blanks[i].toObject()["file"].toString(), item.FileName);
        EXPECT_EQ(blanks[i].toObject()["index"].toInt(), item.Index);
    }
}

// Time and memory differ from run to run, so only the counts and the directory are compared
// between the two modes.
TEST(Scan, TheShellsIconsComeFromTheGuiHelperWithTheSameCounts) {
    QTemporaryDir dir;
    WriteMixedDirectory(dir.path());
    const ToolResult light = RunTool({"scan", "--json", dir.path()});
    const ToolResult shell = RunTool({"scan", "--json", "--small-exe-icons", dir.path()});
    ASSERT_EQ(shell.status, 0) << shell.err.toStdString();
    const QJsonObject a = QJsonDocument::fromJson(light.out.toUtf8()).object();
    const QJsonObject b = QJsonDocument::fromJson(shell.out.toUtf8()).object();
    EXPECT_EQ(a["files"], b["files"]);
    EXPECT_EQ(a["icons"], b["icons"]);
    EXPECT_EQ(a["directory"], b["directory"]);
}

TEST(Scan, TheDefaultDirectoryIsTheMappedSystemDirectory) {
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("drive_c/windows/system32")));
    WriteMixedDirectory(prefix.filePath("drive_c/windows/system32"));
    // No directory is passed: the tool has to find it through WINEPREFIX, and it reports the
    // Windows form of the path, not the host's.
    const RawResult r = RunToolRaw(
        {"scan", "--json"}, {"WINEPREFIX=" + QFile::encodeName(prefix.path()).toStdString()});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject summary = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(summary["directory"].toString(), "C:\\Windows\\system32");
    EXPECT_EQ(summary["blankIcons"].toArray()[0].toObject()["file"].toString(),
              "C:\\Windows\\system32\\broken.dll");
}

// Icons that repeat across files, two that differ only in a larger entry,
// and two broken ones.
TEST(Scan, JsonCountsDistinctPicturesAndIconsListsEachWithItsFirstCopy) {
    QTemporaryDir dir;
    const std::uint32_t red = 0xFFFF0000;
    const std::uint32_t green = 0xFF00FF00;
    ASSERT_TRUE(WriteBytes(dir.filePath("a.exe"), PeWithIcons({red, green})));
    ASSERT_TRUE(WriteBytes(dir.filePath("b.exe"), PeWithIcons({green, red, red})));
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    // A PE resource directory lists named groups before numbered ones, so BIG is c.dll's icon 0
    // and group 7 its icon 1. Passing nextId on keeps the image ids of the two groups apart.
    AddIconGroup(resources, std::u16string(u"BIG"),
                 {EntryFor(MakeDib(SolidDib(32, 32, 32, red))),
                  EntryFor(MakeDib(SolidDib(48, 48, 32, green)))},
                 nextId);
    AddIconGroup(resources, 7,
                 {EntryFor(MakeDib(SolidDib(32, 32, 32, red))),
                  EntryFor(MakeDib(SolidDib(48, 48, 32, 0xFF0000FF)))},
                 nextId);
    ASSERT_TRUE(WriteBytes(dir.filePath("c.dll"), BuildPe(PeKind::Pe32Plus, resources).bytes));
    // Two files with the same unreadable icon: with no picture to compare, neither counts as a
    // copy of the other.
    ASSERT_TRUE(WriteBytes(dir.filePath("d.dll"), PeWithBrokenIcon()));
    ASSERT_TRUE(WriteBytes(dir.filePath("e.dll"), PeWithBrokenIcon()));

    // The files hold 2 + 3 + 2 + 1 + 1 = 9 icons, copies and broken ones included.
    const ToolResult plain = RunTool({"scan", "--json", dir.path()});
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(plain.out.toUtf8()).object();
    // red (with a green 48 px entry where one is stored), green, red with a
    // blue 48 px entry, and each broken icon.
    EXPECT_EQ(summary["icons"].toInteger(), 9);
    EXPECT_EQ(summary["distinct"].toInteger(), 5);
    // The list of single icons appears only when --icons asks for it.
    EXPECT_FALSE(summary.contains("iconRecords"));

    const ToolResult listed = RunTool({"scan", "--json", "--icons", dir.path()});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const QJsonArray records =
        QJsonDocument::fromJson(listed.out.toUtf8()).object()["iconRecords"].toArray();
    ASSERT_EQ(records.size(), 9);
    // Executables first, then libraries, each in name order as the listing gives them.
    std::vector<int> first;
    // identicalTo is a position in this same array, and a first copy points at itself. b.exe:0 is
    // green and gives 1, the place of a.exe:1. c.dll:1 shares the 32 px red but has blue at 48 px
    // where c.dll:0 has green, so it stands for itself at 6.
    for (const auto& record : records) {
        first.push_back(record.toObject()["identicalTo"].toInt());
    }
    QStringList files;
    for (const auto& record : records) {
        files << QFileInfo(record.toObject()["file"].toString()).fileName() + ":" +
                     QString::number(record.toObject()["index"].toInt());
    }
    // Fatal on a mismatch, because the positions checked below mean nothing in another order.
    ASSERT_EQ(files.join(' '),
              "a.exe:0 a.exe:1 b.exe:0 b.exe:1 b.exe:2 c.dll:0 c.dll:1 d.dll:0 e.dll:0");
    // c.dll's first red stores only 32 px where a.exe's does: the same icon.
    EXPECT_EQ(first, (std::vector<int>{0, 1, 1, 0, 0, 0, 6, 7, 8}));
    // Position 5 is c.dll:0, the group with a string name, which is why its id is null while
    // a.exe's first icon has a number.
    const QJsonObject big = records[5].toObject();
    EXPECT_EQ(big["name"].toString(), "BIG");
    EXPECT_TRUE(big["id"].isNull());
    EXPECT_EQ(big["sizes"].toArray(), (QJsonArray{32, 48}));
    EXPECT_EQ(records[0].toObject()["id"].toInt(), 1);
    // The hash is of the 32 px picture: c.dll's red matches a.exe's.
    EXPECT_EQ(big["hash"].toString(), records[0].toObject()["hash"].toString());
    // The length check also shows that the two equal hashes above were not both empty strings.
    EXPECT_EQ(big["hash"].toString().size(), 16);
    // Position 7 is d.dll's broken icon, which has no picture to hash.
    EXPECT_TRUE(records[7].toObject()["hash"].isNull());

    // Asking for the icon list without --json ends with status 2 instead of a text listing.
    EXPECT_EQ(RunTool({"scan", "--icons", dir.path()}).status, 2);
}

// On a terminal, and only there, a bar shows the progress file by file.
TEST(Scan, DrawsItsProgressBarOnlyOnATerminal) {
    if (QStandardPaths::findExecutable("script").isEmpty()) {
        GTEST_SKIP() << "script(1) is not installed to give the tool a terminal";
    }
    QTemporaryDir dir;
    WriteMixedDirectory(dir.path());
    QProcess terminal;
    // The -e option makes script return the tool's own exit status, which the check below depends
    // on. The command passes through a shell, hence the quotes around the folder, and the
    // typescript goes to /dev/null.
    terminal.start("script",
                   {"-q", "-e", "-c", ToolPath() + " scan '" + dir.path() + "'", "/dev/null"});
    ASSERT_TRUE(terminal.waitForFinished(60000));
    // A terminal carries standard output and standard error in one stream and may change line
    // ends, so the checks look for fragments rather than whole lines.
    const QString screen = QString::fromLocal8Bit(terminal.readAllStandardOutput());
    EXPECT_EQ(terminal.exitCode(), 0) << screen.toStdString();
    // The carriage return takes each redraw back to the start of the line; a finished bar is forty
    // marks wide.
    EXPECT_TRUE(screen.contains("\r[" + QString(40, u'#') + "] 100%")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("files=")) << screen.toStdString();
}

} // namespace
} // namespace morvane
