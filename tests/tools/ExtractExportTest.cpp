// `extract` with the export options: the same names and bytes as the export
// run in this process (which the window runs), existing files kept with -n,
// a folder per file, and patterns refused before anything is written.
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "tools/ExportJob.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace morvane {
namespace {

using namespace morvane::testing;
using namespace morvane::tools;

// Maps names to bytes, so two folders compare equal just when their names and contents agree.
// Hidden files are included so that leftovers count as differences, and a missing folder gives an
// empty map.
std::map<QString, QByteArray> Contents(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[name] = file.readAll();
    }
    return files;
}

// app.exe holds two icons: index 0 with a 16 and a 48, index 1 with a 256 PNG. The expected names
// and counts below follow from that.
class ExtractExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteRaw(Raw("app.exe"),
                             PeWithGroups({SolidEntries({{16, 0xFFFF0000}, {48, 0xFF0000FF}}),
                                           {GradientPngEntry(256)}})));
    }
    std::string Raw(const QString& name) const {
        return QFile::encodeName(dir_.filePath(name)).toStdString();
    }
    QTemporaryDir dir_;
};

TEST_F(ExtractExportTest, TheSameNamesAndBytesAsTheExportItself) {
    // The tool runs as its own process here. Its arguments and the settings filled in below
    // describe the same export, so a change to one has to be made in the other.
    const ToolResult r =
        RunTool({"extract", "--sizes", "16,32,stored", "--name", "{name}_{id}_{size}", "-o",
                 dir_.filePath("tool"), dir_.filePath("app.exe")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    ExportSettings settings;
    settings.sizes = {16, 32};
    // This is the counterpart of "stored" in the --sizes list.
    settings.eachStoredSize = true;
    settings.pattern = "{name}_{id}_{size}";
    settings.folder = Raw("export");
    ExportSource source;
    source.path = Raw("app.exe");
    DiskWriter writer;
    ExportProgress progress;
    const ExportReport report = RunExport(settings, {source}, writer, progress, 2);
    EXPECT_EQ(report.problemCount, 0u);

    const auto tool = Contents(dir_.filePath("tool"));
    EXPECT_EQ(tool.size(), 6u); // 16, 32, 48 and 16, 32, 256
    // {id} is the resource ID, here 1 for the icon whose {index} is 0. Taking one for the other
    // would change the names.
    EXPECT_TRUE(tool.count("app_1_48.png")) << "the group's resource ID";
    // EXPECT_TRUE keeps a failure from printing the bytes of every file.
    EXPECT_TRUE(tool == Contents(dir_.filePath("export")));
}

TEST_F(ExtractExportTest, NoClobberKeepsWhatIsThereAndTheDefaultNamesCarryTheSize) {
    QDir(dir_.path()).mkdir("out");
    QFile old(dir_.filePath("out/app.exe-0-16.png"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const ToolResult r = RunTool({"extract", "-n", "--sizes", "16,48", "-o", dir_.filePath("out"),
                                  dir_.filePath("app.exe")});
    // A file skipped by -n is not a failure, so the status stays 0.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const auto files = Contents(dir_.filePath("out"));
    // Two icons at two sizes are four names. The old file is one of them, so three are new.
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(files.at("app.exe-0-16.png"), "old");
    EXPECT_TRUE(files.count("app.exe-1-48.png"));

    // Without --sizes the names stay what extract always wrote.
    const ToolResult plain = RunTool({"extract", "--no-clobber", "--per-file-dirs", "-o",
                                      dir_.filePath("dirs"), dir_.filePath("app.exe")});
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_EQ(QDir(dir_.filePath("dirs/app.exe")).entryList(QDir::Files),
              (QStringList{"app.exe-0.png", "app.exe-1.png"}));
}

TEST_F(ExtractExportTest, TheWritersOwnRefusalsAreSaidAsAlways) {
    QDir(dir_.path()).mkdir("out");
    // The link's target does not exist, so writing through it would create a file under another
    // name than the one reported.
    ASSERT_EQ(symlink("nowhere.png", Raw("out/app.exe-0-16.png").c_str()), 0);
    // A hard link shares the input's inode, so the paths differ while the file is the same.
    // Comparing names would miss this, and writing here could destroy the input.
    ASSERT_EQ(link(Raw("app.exe").c_str(), Raw("out/app.exe-1-16.png").c_str()), 0);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = Raw("out/app.exe-0-48.png");
    // The strict comparison leaves room for the terminating NUL, which the zeroed address
    // supplies. A long temporary path would otherwise not fit in sun_path.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // Closing the socket does not remove its name, so the socket file stays in the way of the
    // output.
    close(listening);

    const ToolResult r = RunTool(
        {"extract", "--sizes", "16,48", "-o", dir_.filePath("out"), dir_.filePath("app.exe")});
    EXPECT_EQ(r.status, 1);
    const QString cannot =
        QStringLiteral("morvane-icons: app.exe: cannot write %1/").arg(dir_.filePath("out"));
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(cannot + "app.exe-0-16.png: not writing through a dangling "
                                        "symbolic link"))
        << r.err.toStdString();
    EXPECT_TRUE(lines.contains(cannot + "app.exe-1-16.png: it is the input file"));
    EXPECT_TRUE(lines.contains(
        cannot + "app.exe-0-48.png: not a regular file, a character device or a FIFO"));
    // Three of the four outputs are refused, one line each. The fourth, app.exe-1-48.png, has
    // nothing in its way and must give no message.
    EXPECT_EQ(lines.size(), 3);
}

TEST_F(ExtractExportTest, PatternsThatWouldLeaveTheFolderWriteNothing) {
    // "{file}" stays in the folder but is refused as well, because app.exe has two icons and both
    // would get the same name.
    for (const QString& pattern :
         {QStringLiteral("../{file}-{index}"), QStringLiteral("/tmp/x{index}"),
          QStringLiteral(".."), QStringLiteral(""), QStringLiteral("{file}")}) {
        const ToolResult r = RunTool(
            {"extract", "--name", pattern, "-o", dir_.filePath("out"), dir_.filePath("app.exe")});
        // Status 2 marks arguments that are refused, whereas a run that fails on its files gives
        // 1.
        EXPECT_EQ(r.status, 2) << pattern.toStdString();
        EXPECT_FALSE(r.err.isEmpty());
        // The output folder must not even be created, so the pattern has to be checked before any
        // folder is made.
        EXPECT_FALSE(QDir(dir_.filePath("out")).exists()) << pattern.toStdString();
    }
    // One bad item spoils the whole size list: the valid 16 is not exported on its own.
    EXPECT_EQ(RunTool({"extract", "--sizes", "16,x", "-o", dir_.filePath("out"),
                       dir_.filePath("app.exe")})
                  .status,
              2);
}

} // namespace
} // namespace morvane
