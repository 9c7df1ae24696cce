// Where outputs land: what is not a regular file is never replaced, the
// input is never overwritten, a link is followed, a file a thumbnail service
// created and holds open gets the picture, names at the length limit work,
// two inputs of one name never write the same outputs, and a file is only
// ever under its name whole.
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"
#include "tools/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace morvane {
namespace {

using namespace morvane::testing;

std::string Raw(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

mode_t NodeType(const QString& path) {
    struct stat status {};
    return lstat(Raw(path).c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};

bool StartsAsPng(const std::string& bytes) {
    return bytes.size() > 8 && std::equal(std::begin(kPngSignature), std::end(kPngSignature),
                                          reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

struct TargetCase {
    const char* name;
    // Makes the output node beside app.exe in `dir`; returns its path.
    std::function<QString(const QString& dir)> make;
    bool written;  // the command succeeds
    mode_t keptAs; // what the output node still is afterwards (lstat)
};

TEST(OutputTarget, WhatIsNotARegularFileIsNeverReplaced) {
    const std::vector<TargetCase> cases = {
        {"characterDevice", [](const QString&) { return QStringLiteral("/dev/null"); }, true,
         S_IFCHR},
        {"directory",
         [](const QString& dir) {
             QDir(dir).mkdir("out.png");
             return dir + "/out.png";
         },
         false, S_IFDIR},
        {"danglingLink",
         [](const QString& dir) {
             symlink("nowhere.png", Raw(dir + "/out.png").c_str());
             return dir + "/out.png";
         },
         false, S_IFLNK},
        {"theInputItself", [](const QString& dir) { return dir + "/app.exe"; }, false, S_IFREG},
        {"aHardLinkOfTheInput",
         [](const QString& dir) {
             link(Raw(dir + "/app.exe").c_str(), Raw(dir + "/out.png").c_str());
             return dir + "/out.png";
         },
         false, S_IFREG},
        {"fifoNobodyReads",
         [](const QString& dir) {
             mkfifo(Raw(dir + "/out.png").c_str(), 0600);
             return dir + "/out.png";
         },
         false, S_IFIFO},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const Bytes exe = PeWithIcons({0xFF0000FF});
        ASSERT_TRUE(WriteBytes(dir.filePath("app.exe"), exe));
        const QString output = c.make(dir.path());
        const ToolResult r = RunTool({"thumbnail", "-s", "16", dir.filePath("app.exe"), output});
        EXPECT_EQ(r.status, c.written ? 0 : 1) << r.err.toStdString();
        if (!c.written) {
            EXPECT_TRUE(r.err.contains(output)) << r.err.toStdString();
        }
        EXPECT_EQ(NodeType(output), c.keptAs);
        QFile input(dir.filePath("app.exe"));
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        EXPECT_EQ(input.readAll().size(), static_cast<qint64>(exe.size())) << "the input is intact";
    }
}

TEST(OutputTarget, AFifoWithAReaderIsWrittenInto) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("app.exe"), PeWithIcons({0xFF0000FF})));
    const QString fifo = dir.filePath("out.png");
    ASSERT_EQ(mkfifo(Raw(fifo).c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] {
        const int fd = open(Raw(fifo).c_str(), O_RDONLY);
        char buffer[4096];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            read.append(buffer, static_cast<std::size_t>(n));
        close(fd);
    });
    // The reader's open waits for a writer; the tool retries until it is there.
    ToolResult r;
    for (int attempt = 0; attempt < 50; ++attempt) {
        r = RunTool({"thumbnail", "-s", "16", dir.filePath("app.exe"), fifo});
        if (r.status == 0)
            break;
        usleep(20000);
    }
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(StartsAsPng(read));
    EXPECT_EQ(NodeType(fifo), static_cast<mode_t>(S_IFIFO));
}

// Written aside and named once whole: nothing else is ever in the folder,
// the mode is what the umask leaves of 0666, and a new file never replaces
// one that is there.
TEST(OutputTarget, AFileIsWholeUnderItsNameAloneWithTheModeTheUmaskLeaves) {
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        QTemporaryDir dir;
        const std::string path = Raw(dir.filePath("a.png"));
        const mode_t saved = umask(mask);
        const std::string why = tools::WriteOutputFile(path, Bytes{1, 2, 3});
        const int again = tools::WriteNewOutputFile(path, Bytes{4});
        umask(saved);
        EXPECT_EQ(why, "");
        EXPECT_EQ(again, EEXIST);
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0666 & ~mask);
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"a.png"});
        QFile file(dir.filePath("a.png"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("\x01\x02\x03", 3)) << "the first file, kept";
        file.close();
        EXPECT_EQ(tools::WriteOutputFile(path, Bytes{5}), "") << "replaced when asked to";
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("\x05", 1));
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0666 & ~saved) << "the replacing file's mode";
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"a.png"})
            << "no temporary name left by the replace";
    }
}

TEST(OutputTarget, ALinkToARegularFileIsFollowedAndKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("app.exe"), PeWithIcons({0xFF0000FF})));
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    ASSERT_TRUE(WriteBytes(dir.filePath("real/t.png"), {'o', 'l', 'd'}));
    ASSERT_EQ(symlink("real/t.png", Raw(dir.filePath("t.png")).c_str()), 0);
    const ToolResult r =
        RunTool({"thumbnail", "-s", "16", dir.filePath("app.exe"), dir.filePath("t.png")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(NodeType(dir.filePath("t.png")), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(QImage(dir.filePath("real/t.png")).size(), QSize(16, 16));
}

// As a thumbnail service calls it: it creates the output, keeps a descriptor
// open, and reads through that descriptor once the command has ended.
TEST(OutputTarget, AThumbnailServiceReadsThePictureFromTheFileItCreated) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("app.exe"), PeWithIcons({0xFF0000FF})));
    const QString output = dir.filePath("tumbler-XXXXXX.png");
    const int fd = open(Raw(output).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    const ToolResult r = RunTool({"thumbnail", "-s", "128", dir.filePath("app.exe"), output});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()))) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    EXPECT_TRUE(StartsAsPng(bytes));
    QImage image;
    EXPECT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                   static_cast<int>(bytes.size()), "PNG"));
}

// Outputs are written aside under a longer hidden name; a name at the limit
// of 255 bytes must still work, and one byte over fails as the system says.
TEST(OutputTarget, NamesAtTheLengthLimitAreWritten) {
    QTemporaryDir dir;
    const Bytes exe = PeWithIcons({0xFF0000FF});
    const QString longest = QString(255 - 4, u'n') + ".png";
    ASSERT_TRUE(WriteBytes(dir.filePath("app.exe"), exe));
    EXPECT_EQ(RunTool({"thumbnail", dir.filePath("app.exe"), dir.filePath(longest)}).status, 0);
    EXPECT_TRUE(QFileInfo(dir.filePath(longest)).isFile());
    const ToolResult over =
        RunTool({"thumbnail", dir.filePath("app.exe"), dir.filePath("n" + longest)});
    EXPECT_EQ(over.status, 1);
    EXPECT_TRUE(over.err.contains("too long")) << over.err.toStdString();

    // extract names its outputs NAME-0.png: an input of 249 bytes gives 255.
    const QString input = QString(249 - 4, u'i') + ".exe";
    ASSERT_TRUE(WriteBytes(dir.filePath(input), exe));
    const ToolResult extract = RunTool({"extract", "-o", dir.filePath("out"), dir.filePath(input)});
    EXPECT_EQ(extract.status, 0) << extract.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("out/" + input + "-0.png")).isFile());
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(OutputTarget, TwoInputsOfOneNameNeverWriteTheSameOutputs) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("a"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("b"));
    ASSERT_TRUE(WriteBytes(dir.filePath("a/app.exe"), PeWithIcons({0xFF0000FF})));
    ASSERT_TRUE(WriteBytes(dir.filePath("b/app.exe"), PeWithIcons({0xFF00FF00})));
    const QString out = dir.filePath("out");
    const ToolResult r =
        RunTool({"extract", "-o", out, dir.filePath("a/app.exe"), dir.filePath("b/app.exe")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(dir.filePath("b/app.exe"))) << r.err.toStdString();
    EXPECT_EQ(QImage(out + "/app.exe-0.png").pixel(16, 16), 0xFF0000FFu) << "a's icon is kept";

    // One file named twice is no conflict.
    EXPECT_EQ(RunTool({"extract", "-o", out, dir.filePath("a/app.exe"), dir.filePath("a/app.exe")})
                  .status,
              0);
}

} // namespace
} // namespace morvane
