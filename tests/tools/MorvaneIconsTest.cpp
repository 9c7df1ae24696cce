/*
 * Runs the tool as a user would and checks its exit status, its output and the files it writes,
 * for extract, count, launcher, scan and the command line itself. The first tests take Wine's
 * shell32.dll as a large real sample and compare the written images with what the library
 * functions return for the same index; they are skipped where that file is not installed. The
 * others build small programs in temporary directories. Throughout, status 0 means success, 1
 * means that some file or operation failed, and 2 means that the command line was wrong.
 */
#include "QtTestApplication.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"
#include "imaging/IconSources.h"
#include "pe/IconReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace morvane {
namespace {

using morvane::testing::PeWithIcons;
using morvane::testing::WriteBytes;

const QString kWineDirectory = QStringLiteral("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows");

using Result = morvane::testing::ToolResult;
using morvane::testing::RunTool;

// Returns an empty string when the file is not there, which the callers take as the sign to skip.
QString Shell32() {
    const QString path = kWineDirectory + QStringLiteral("/shell32.dll");
    return QFileInfo::exists(path) ? path : QString();
}

TEST(MorvaneIcons, ExtractWritesEveryIconOfShell32AsTheCataloguesImage) {
    const QString shell32 = Shell32();
    if (shell32.isEmpty()) {
        GTEST_SKIP() << "Wine's shell32.dll is not installed";
    }
    QTemporaryDir out;
    const Result r = RunTool({"extract", "-o", out.path(), shell32});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList written = QDir(out.path()).entryList({"*.png"}, QDir::Files);
    // The count belongs to the installed shell32.dll; a Wine build with another number of icons
    // would need a new number here and in the loops.
    ASSERT_EQ(written.size(), 184);

    for (int k = 0; k < 184; ++k) {
        PngImage file;
        file.LoadFromFile(out.filePath(QStringLiteral("shell32.dll-%1.png").arg(k)));
        PngImage catalogue;
        ExtractFileIconPng(shell32, &catalogue, static_cast<std::uint16_t>(k));
        ASSERT_EQ(file.Width(), catalogue.Width()) << k;
        // With equal colour types, both images have an alpha channel or neither has, which the row
        // comparison below relies on.
        ASSERT_EQ(file.Header().ColorType, catalogue.Header().ColorType) << k;
        for (int y = 0; y < file.Height(); ++y) {
            // A row holds three colour bytes for each pixel, so a 32-pixel row compares 96 bytes;
            // alpha is kept in rows of its own with one byte for each pixel.
            ASSERT_EQ(0, std::memcmp(file.Scanline(y), catalogue.Scanline(y),
                                     static_cast<std::size_t>(file.Width() * 3)))
                << k << " row " << y;
            // The alpha row is null for an image without an alpha channel, and then there is
            // nothing more to compare.
            if (catalogue.AlphaScanline(y)) {
                ASSERT_EQ(0, std::memcmp(file.AlphaScanline(y), catalogue.AlphaScanline(y),
                                         static_cast<std::size_t>(file.Width())))
                    << k << " row " << y;
            }
        }
    }
}

TEST(MorvaneIcons, IcoFilesReadBackInQtWithTheSamePixels) {
    const QString shell32 = Shell32();
    if (shell32.isEmpty()) {
        GTEST_SKIP() << "Wine's shell32.dll is not installed";
    }
    QTemporaryDir out;
    const Result r = RunTool({"extract", "--ico", "-o", out.path(), shell32});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(QDir(out.path()).entryList({"*.ico"}, QDir::Files).size(), 184);
    for (int k = 0; k < 184; ++k) {
        QImageReader reader(out.filePath(QStringLiteral("shell32.dll-%1.ico").arg(k)), "ico");
        // Without --all-sizes, an ICO file holds just the one image and not the whole group.
        ASSERT_EQ(reader.imageCount(), 1) << k;
        // Both sides are brought to premultiplied form, where a fully transparent pixel has no
        // colour left, so a difference in hidden colour does not fail the test.
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage expected = ExtractFileIcon(shell32, static_cast<std::uint16_t>(k))
                                    .ToImage()
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(read.size(), QSize(32, 32)) << k;
        ASSERT_EQ(read, expected) << k;
    }
}

TEST(MorvaneIcons, AllSizesWritesTheWholeGroupAsStored) {
    const QString shell32 = Shell32();
    if (shell32.isEmpty()) {
        GTEST_SKIP() << "Wine's shell32.dll is not installed";
    }
    QTemporaryDir out;
    const Result r = RunTool({"extract", "--all-sizes", "--index", "3", "-o", out.path(), shell32});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The file keeps the icon's index in its name even when it is the only one written: index 3
    // gives -3, not -0.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"shell32.dll-3.ico"});
    QFile file(out.filePath("shell32.dll-3.ico"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto group = pe::ReadIconGroup(std::filesystem::path(shell32.toStdString()), 3);
    ASSERT_TRUE(group);
    // The stored group, encoded by the library, must match the written file byte for byte, so
    // nothing may be scaled or converted on the way.
    const std::vector<std::uint8_t> expected = pe::EncodeIcoFile(*group);
    ASSERT_EQ(static_cast<std::size_t>(bytes.size()), expected.size());
    EXPECT_EQ(0, std::memcmp(bytes.constData(), expected.data(), expected.size()));
    QImageReader reader(out.filePath("shell32.dll-3.ico"), "ico");
    // Qt's own reader gives a second opinion on the directory: it must find as many images as the
    // group has entries.
    EXPECT_EQ(reader.imageCount(), static_cast<int>(group->entries.size()));
}

TEST(MorvaneIcons, CountPrintsOneLinePerFileAndNamesUnreadableOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("two.dll"), PeWithIcons({0xFF000000, 0xFF000000})));
    ASSERT_TRUE(WriteBytes(dir.filePath("text.exe"), {'h', 'i'}));
    const QString missing = dir.filePath("missing.exe");
    const Result r = RunTool({"count", dir.filePath("two.dll"), missing, dir.filePath("text.exe")});
    EXPECT_EQ(r.status, 1);
    // A readable file that is no program counts as 0 and keeps its line, whereas the missing file
    // gets no line here and is named on standard error only. It alone accounts for the status 1.
    EXPECT_EQ(
        r.out,
        QStringLiteral("2\t%1\n0\t%2\n").arg(dir.filePath("two.dll"), dir.filePath("text.exe")));
    EXPECT_TRUE(r.err.contains(missing)) << r.err.toStdString();
}

TEST(MorvaneIcons, EveryDriveWineMapsIsReadByItsLetter) {
    QTemporaryDir prefix;
    QTemporaryDir games;
    ASSERT_TRUE(QDir(prefix.path()).mkpath("dosdevices"));
    // Wine maps a drive by a link in dosdevices named after the letter in lower case, here d: to
    // the games directory.
    ASSERT_TRUE(QFile::link(games.path(), prefix.filePath("dosdevices/d:")));
    ASSERT_TRUE(WriteBytes(games.filePath("My App.exe"), PeWithIcons({0xFF000000, 0xFF000000})));
    const std::string environment = "WINEPREFIX=" + prefix.path().toStdString();
    // The second path differs from the file's name in case, so the lookup has to ignore case as
    // Windows does. The output repeats each path as it was typed.
    const auto raw =
        morvane::testing::RunToolRaw({"count", "D:\\My App.exe", "d:\\MY APP.EXE"}, {environment});
    EXPECT_EQ(raw.status, 0) << raw.err;
    EXPECT_EQ(raw.out, "2\tD:\\My App.exe\n2\td:\\MY APP.EXE\n");
    // The prefix has no link for e:, so the path leads nowhere and the count fails.
    const auto unmapped = morvane::testing::RunToolRaw({"count", "E:\\x.exe"}, {environment});
    EXPECT_EQ(unmapped.status, 1);
}

TEST(MorvaneIcons, LauncherMakesAnEntryWithTheIconsAndRemovesIt) {
    QTemporaryDir data;
    QTemporaryDir games;
    const QString program = games.filePath("Big Game.exe");
    ASSERT_TRUE(WriteBytes(program, PeWithIcons({0xFF0000FF, 0xFF00FF00})));
    const std::vector<std::string> environment{"XDG_DATA_HOME=" + data.path().toStdString()};
    // The ",1" after the icon's path picks the second icon, the green one; taking the first by
    // mistake would give another colour in the check below.
    const auto made =
        morvane::testing::RunToolRaw({"launcher", "--prefix", "/p", "--icon",
                                      program.toStdString() + ",1", program.toStdString()},
                                     environment);
    ASSERT_EQ(made.status, 0) << made.err;
    // Only the first line is compared. The launcher's name comes from the program's: "Big
    // Game.exe" becomes big-game behind the morvane- prefix.
    EXPECT_EQ(made.out.substr(0, made.out.find('\n')), "Made the launcher morvane-big-game");
    // Each size must be a file of its own with exactly those dimensions. The centre pixel is
    // enough to tell the icons apart, since each is a single colour.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage icon(data.filePath(
            QStringLiteral("icons/hicolor/%1x%1/apps/morvane-big-game.png").arg(size)));
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_EQ(icon.pixelColor(size / 2, size / 2), QColor(0, 255, 0)) << "icon 1, " << size;
    }
    QFile entry(data.filePath("applications/morvane-big-game.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The program's path has a space in it, so the quotes are needed to keep it one argument.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=env WINEPREFIX=/p wine \"%1\"\n").arg(program)))
        << text.toStdString();
    // A name that climbs out of the directory with ../ is refused. This runs before the real
    // removal, which must still find its launcher afterwards.
    const auto refused =
        morvane::testing::RunToolRaw({"launcher", "--remove", "morvane-../x"}, environment);
    EXPECT_EQ(refused.status, 1);
    const auto removed =
        morvane::testing::RunToolRaw({"launcher", "--remove", "morvane-big-game"}, environment);
    EXPECT_EQ(removed.status, 0) << removed.err;
    // QFile::exists looks the name up again, so the handle still open from the reading above does
    // not hide the removal.
    EXPECT_FALSE(entry.exists());
    const auto usage = morvane::testing::RunToolRaw({"launcher", "--icon", "x", "a.exe"});
    EXPECT_EQ(usage.status, 2);
}

// Opening a FIFO for reading normally blocks until a writer comes, and none comes here. A tool
// that simply opened the path would hang, and so would the test.
TEST(MorvaneIcons, AFifoIsRefusedNotWaitedFor) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.dll");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QStringList& args :
         {QStringList{"count", fifo}, QStringList{"extract", "-o", dir.filePath("out"), fifo}}) {
        const Result r = RunTool(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(fifo)) << r.err.toStdString();
    }
}

// One command line and the status it must end with. The name becomes part of the test's name, so
// it may hold only letters, digits and underscores and must not occur twice.
struct UsageCase {
    const char* name;
    QStringList args;
    int status;
};

// GoogleTest finds this by argument lookup and prints the name in its messages; without it, the
// struct would be shown as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << c.name;
}

class MorvaneIconsUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(MorvaneIconsUsage, ExitStatus) {
    const Result r = RunTool(GetParam().args);
    EXPECT_EQ(r.status, GetParam().status) << r.err.toStdString();
    // A wrong command line explains itself on standard error and leaves standard output empty, so
    // a script reading the output never takes the message for a result.
    if (GetParam().status == 2) {
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// The names x.dll and x.exe are not created by the test: a wrong command line has to be noticed as
// such and give 2, not the 1 of a file that cannot be read. The limits are tried just outside the
// range: 0 and 1025 for a thumbnail's size, -1 and 65536 for an index, 65535 being the largest a
// 16-bit index can hold. The function at the end turns a case into a name such as
// Cases/MorvaneIconsUsage.ExitStatus/badIndex.
INSTANTIATE_TEST_SUITE_P(
    Cases, MorvaneIconsUsage,
    ::testing::Values(
        UsageCase{"help", {"--help"}, 0}, UsageCase{"extractHelp", {"extract", "--help"}, 0},
        UsageCase{"thumbnailHelp", {"thumbnail", "--help"}, 0},
        UsageCase{"helpCommand", {"help", "thumbnail"}, 0}, UsageCase{"helpAlone", {"help"}, 0},
        UsageCase{"version", {"--version"}, 0}, UsageCase{"helpUnknown", {"help", "nope"}, 2},
        UsageCase{"nothing", {}, 2}, UsageCase{"unknownCommand", {"frobnicate"}, 2},
        UsageCase{"listWithoutFiles", {"list", "--json"}, 2},
        UsageCase{"listUnknownOption", {"list", "--xml", "x.dll"}, 2},
        UsageCase{"thumbnailSizeZero", {"thumbnail", "-s", "0", "x.exe", "x.png"}, 2},
        UsageCase{"thumbnailSizeTooLarge", {"thumbnail", "-s", "1025", "x.exe", "x.png"}, 2},
        UsageCase{"thumbnailSizeNotANumber", {"thumbnail", "-s", "big", "x.exe", "x.png"}, 2},
        UsageCase{"thumbnailSizeMissing", {"thumbnail", "-s"}, 2},
        UsageCase{"thumbnailWithoutOutput", {"thumbnail", "x.exe"}, 2},
        UsageCase{"thumbnailThreeOperands", {"thumbnail", "a", "b", "c"}, 2},
        UsageCase{"extractSizeZero", {"extract", "--size", "0", "-o", "/tmp", "x.dll"}, 2},
        UsageCase{"extractSizeWithIco", {"extract", "--size", "48", "--ico", "-o", "/tmp", "x"}, 2},
        UsageCase{"extractIcoAndPng", {"extract", "--ico", "--png", "-o", "/tmp", "x.dll"}, 2},
        UsageCase{"scanUnknownOption", {"scan", "--xml"}, 2},
        UsageCase{"countWithoutFiles", {"count"}, 2},
        UsageCase{"unknownOption", {"count", "--fast", "x.dll"}, 2},
        UsageCase{"extractWithoutDirectory", {"extract", "x.dll"}, 2},
        UsageCase{"extractWithoutFiles", {"extract", "-o", "/tmp"}, 2},
        UsageCase{"badIndex", {"extract", "--index", "-1", "-o", "/tmp", "x.dll"}, 2},
        UsageCase{"indexTooLarge", {"extract", "--index", "65536", "-o", "/tmp", "x.dll"}, 2},
        UsageCase{
            "scanOptionOnExtract", {"extract", "--small-exe-icons", "-o", "/tmp", "x.dll"}, 2},
        UsageCase{"twoScanDirectories", {"scan", "/tmp", "/usr"}, 2}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST(MorvaneIcons, AFailedWriteNamesTheFileAndTheOthersAreStillDone) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("a.dll"), PeWithIcons({0xFF0000FF, 0xFF00FF00})));
    ASSERT_TRUE(WriteBytes(dir.filePath("b.dll"), PeWithIcons({0xFFFF0000})));
    const QString out = dir.filePath("out");
    // Something that is not a file already stands where icon 0 of a.dll goes.
    ASSERT_TRUE(QDir().mkpath(out + "/a.dll-0.png"));
    const Result r = RunTool({"extract", "-o", out, dir.filePath("a.dll"),
                              dir.filePath("missing.dll"), dir.filePath("b.dll")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(out + "/a.dll-0.png")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(dir.filePath("missing.dll"))) << r.err.toStdString();
    // The failure of icon 0 stops neither the next icon of the same file nor, after the missing
    // file, the icon of b.dll.
    EXPECT_TRUE(QFileInfo(out + "/a.dll-1.png").isFile());
    EXPECT_TRUE(QFileInfo(out + "/b.dll-0.png").isFile());

    ASSERT_TRUE(WriteBytes(dir.filePath("plainfile"), {'x'}));
    // No directory can be made below a regular file, so here the output directory itself is what
    // fails.
    EXPECT_EQ(
        RunTool({"extract", "-o", dir.filePath("plainfile/sub"), dir.filePath("b.dll")}).status, 1);
}

// An icon that cannot be read is an error for that icon in every mode, and
// no picture stands in for it.
TEST(MorvaneIcons, ExtractOfAnUnusableIconIsAnErrorAndWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("broken.dll"), morvane::testing::PeWithBrokenIcon()));
    for (const QStringList& mode :
         {QStringList{}, QStringList{"--ico"}, QStringList{"--size", "48"},
          QStringList{"--all-sizes", "--png"}}) {
        // Each mode writes to a directory of its own, such as out--ico or out--size48, so a file
        // left by one mode cannot be blamed on another.
        const QString out = dir.filePath("out" + mode.join(""));
        const Result r = RunTool(QStringList{"extract"} + mode +
                                 QStringList{"-o", out, dir.filePath("broken.dll")});
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("broken.dll")) << r.err.toStdString();
        // Hidden files are listed as well, so a temporary file left under a dotted name would also
        // fail the test. A directory that was never made gives an empty list and passes.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << mode.join(' ').toStdString();
    }
}

TEST(MorvaneIcons, ScanReportsTheCatalogueBuild) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("a.exe"), PeWithIcons({0xFF0000FF, 0xFF00FF00})));
    ASSERT_TRUE(WriteBytes(dir.filePath("b.DLL"), PeWithIcons({0xFFFF0000})));
    // This is a valid program under another extension and must be left out, while b.DLL counts
    // despite its capitals: two files with 2 + 1 = 3 icons.
    ASSERT_TRUE(WriteBytes(dir.filePath("c.txt"), PeWithIcons({0xFFFF0000})));
    for (const QStringList& args :
         {QStringList{"scan", dir.path()}, QStringList{"scan", "--small-exe-icons", dir.path()}}) {
        const Result r = RunTool(args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // The time and the memory peak differ from run to run, so only their form is checked; the
        // counts must match exactly, with or without --small-exe-icons.
        const QRegularExpression line(
            QStringLiteral("^files=2 icons=3 seconds=\\d+\\.\\d+ peak_mb=\\d+\\.\\d\n$"));
        EXPECT_TRUE(line.match(r.out).hasMatch()) << r.out.toStdString();
        // Standard error is not a terminal here: no progress bar.
        EXPECT_FALSE(r.err.contains(u'#')) << r.err.toStdString();
    }
    // A directory that does not exist is a failed operation with status 1, not a wrong command
    // line.
    const Result missing = RunTool({"scan", dir.filePath("nowhere")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("The specified path was not found"))
        << missing.err.toStdString();
}

} // namespace
} // namespace morvane
