#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "app/catalogue/Catalogue.h"
#include "common/PeFiles.h"

#include <QDir>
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
    ASSERT_TRUE(WriteBytes(dir + "/a.exe", PeWithIcons({0xFF0000FF, 0xFF00FF00})));
    ASSERT_TRUE(WriteBytes(dir + "/B.DLL", PeWithIcons({0xFFFF0000}, PeKind::Pe32)));
    ASSERT_TRUE(WriteBytes(dir + "/broken.dll", PeWithBrokenIcon()));
    ASSERT_TRUE(WriteBytes(dir + "/none.exe", PeWithIcons({})));
    ASSERT_TRUE(WriteBytes(dir + "/text.dll", {'h', 'i'}));
    ASSERT_TRUE(WriteBytes(dir + "/c.txt", PeWithIcons({0xFFFF0000})));
    ASSERT_TRUE(WriteBytes(dir + "/d.ico", IcoFile(SolidEntries({{16, 0xFF000000}}))));
    std::vector<Resource> ne;
    std::uint16_t nextId = 1;
    AddIconGroup(ne, 1, {EntryFor(MakeDib(SolidDib(32, 32, 4, 0)))}, nextId);
    ASSERT_TRUE(WriteBytes(dir + "/old.exe", BuildNe(ne)));
    ASSERT_TRUE(QDir().mkpath(dir + "/folder.dll"));
    ASSERT_EQ(symlink("a.exe", QFile::encodeName(dir + "/link.dll").constData()), 0);
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(dir + "/dangling.exe").constData()), 0);
}

TEST(Scan, CountsWhatTheWindowsCatalogueBuildCounts) {
    QTemporaryDir dir;
    WriteMixedDirectory(dir.path());
    std::vector<TDataItems> items;
    CatalogueTouchPoints touchPoints;
    touchPoints.systemDirectory = LocalDirectory(dir.path());
    const CatalogueLoadReport report = BuildCatalogue(items, touchPoints);
    ASSERT_GT(report.icons, 0u);

    const ToolResult text = RunTool({"scan", dir.path()});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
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
    for (qsizetype i = 0; i < blanks.size(); ++i) {
        const TDataItems& item = items[report.blankEntries[static_cast<std::size_t>(i)]];
        EXPECT_EQ(blanks[i].toObject()["file"].toString(), item.FileName);
        EXPECT_EQ(blanks[i].toObject()["index"].toInt(), item.Index);
    }
}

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
    const RawResult r = RunToolRaw(
        {"scan", "--json"}, {"WINEPREFIX=" + QFile::encodeName(prefix.path()).toStdString()});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject summary = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(summary["directory"].toString(), "C:\\Windows\\system32");
    EXPECT_EQ(summary["blankIcons"].toArray()[0].toObject()["file"].toString(),
              "C:\\Windows\\system32\\broken.dll");
}

// On a terminal, and only there, a bar shows the progress file by file.
TEST(Scan, DrawsItsProgressBarOnlyOnATerminal) {
    if (QStandardPaths::findExecutable("script").isEmpty()) {
        GTEST_SKIP() << "script(1) is not installed to give the tool a terminal";
    }
    QTemporaryDir dir;
    WriteMixedDirectory(dir.path());
    QProcess terminal;
    terminal.start("script",
                   {"-q", "-e", "-c", ToolPath() + " scan '" + dir.path() + "'", "/dev/null"});
    ASSERT_TRUE(terminal.waitForFinished(60000));
    const QString screen = QString::fromLocal8Bit(terminal.readAllStandardOutput());
    EXPECT_EQ(terminal.exitCode(), 0) << screen.toStdString();
    EXPECT_TRUE(screen.contains("\r[" + QString(40, u'#') + "] 100%")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("files=")) << screen.toStdString();
}

} // namespace
} // namespace morvane
