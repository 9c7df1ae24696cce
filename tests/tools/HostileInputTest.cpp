/*
 * Runs the command-line tool as a separate process on inputs built to mislead or overload it, and
 * checks its status, messages and the files it leaves. Small PE files whose groups name the same
 * images many times test the bounds on writing, copying and listing. Other inputs carry control
 * characters, names that are not UTF-8, drive paths that climb upwards, symbolic link loops and
 * large interlaced images. The last tests cut a run short, by a file-size limit or a signal, and
 * look for partial files. Each test builds its input in a temporary directory of its own.
 */
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

using namespace morvane::testing;

// Gives the bytes the file system uses, for system calls and for the tests that pass arguments as
// raw bytes.
std::string Raw(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Reads the directory with readdir because the names may not be valid text, which a QString could
// not carry unchanged. Hidden names are included. A directory that cannot be opened gives an empty
// set, the same as an empty one.
std::set<std::string> RawNames(const std::string& directory) {
    std::set<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.insert(name);
            }
        }
        closedir(dir);
    }
    return names;
}

// Counts hidden files and subfolders as well, so temporary files and the folders made by
// --per-file-dirs fall under the limit too. A missing directory counts as 0.
qint64 BytesUnder(const QString& directory) {
    qint64 total = 0;
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        total += QFileInfo(it.next()).size();
    }
    return total;
}

// Four 128 × 128 icons of noise, each named 30 times by each of `groups`
// groups: a small file whose groups, written out whole, would fill gigabytes.
Bytes FewImagesManyTimes(int groups) {
    std::vector<Resource> resources;
    std::vector<IconEntry> entries;
    std::vector<std::uint16_t> ids;
    for (std::uint16_t id = 1; id <= 4; ++id) {
        DibSpec noise = SolidDib(128, 128, 32, 0);
        // Mixes the position and the ID with shifts and xors, so that neighbouring pixels have
        // little in common and a PNG of them stays large. The top bit is set so that no pixel is
        // fully transparent.
        noise.pixel = [id](int x, int y) {
            std::uint32_t v = static_cast<std::uint32_t>(x * 7919 + y * 104729 + id * 15485863);
            v ^= v << 13;
            v ^= v >> 17;
            v ^= v << 5;
            return v | 0x80000000u;
        };
        const Bytes dib = MakeDib(noise);
        // The image is stored once under its ID. The entries below repeat the ID, not the data,
        // which is what keeps the file small.
        resources.push_back({kRtIcon, id, 0x0409, dib});
        for (int i = 0; i < 30; ++i) {
            // entries and ids run in parallel: the entry at a position describes the image whose
            // ID stands at the same position.
            entries.push_back(EntryFor(dib));
            ids.push_back(id);
        }
    }
    const Bytes directory = GroupDirectory(entries, ids);
    for (int g = 1; g <= groups; ++g) {
        // Each group gets the same directory of 4 * 30 = 120 entries. With 65536 bytes of pixels
        // per image, one group written whole is over 7.8 million bytes.
        resources.push_back({kRtGroupIcon, g, 0x0409, directory});
    }
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

TEST(HostileInput, AllSizesWritesAtMost64TimesTheInputAndSaysSo) {
    QTemporaryDir dir;
    const Bytes pe = FewImagesManyTimes(100);
    ASSERT_TRUE(WriteBytes(dir.filePath("bomb.dll"), pe));
    // The bound is 64 times the input, but at least 8 << 20 = 8388608 bytes. The four images alone
    // hold 262144 bytes of pixels, and 64 times that is 16777216, so the factor decides here and
    // not the minimum.
    const qint64 limit = std::max<qint64>(64 * static_cast<qint64>(pe.size()), 8 << 20);
    for (const QStringList& mode :
         {QStringList{"--all-sizes"}, QStringList{"--all-sizes", "--png"}}) {
        // The joined options name the folder, so each mode writes to its own and the byte counts
        // do not mix.
        const QString out = dir.filePath(mode.join(""));
        const ToolResult r = RunTool(QStringList{"extract"} + mode +
                                     QStringList{"-o", out, dir.filePath("bomb.dll")});
        // An export cut short is a failure even though files were written, so a script can tell it
        // from a complete one.
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("bomb.dll")) << r.err.toStdString();
        // The limit's number is looked for in the ICO mode alone. With --png the run may stop for
        // another reason.
        if (mode.size() == 1) {
            // Whole groups of 7.7 MB each: the write limit comes first.
            EXPECT_TRUE(r.err.contains(QString::number(limit))) << r.err.toStdString();
        }
        EXPECT_LE(BytesUnder(out), limit);
        EXPECT_GT(BytesUnder(out), 0) << "what fits is still written";
    }
}

// The export options are bounded the same way: whole groups stop at the
// read bound, files at 64 times the input.
TEST(HostileInput, ExportOptionsAreBoundedAsExtractIs) {
    QTemporaryDir dir;
    const Bytes pe = FewImagesManyTimes(100);
    ASSERT_TRUE(WriteBytes(dir.filePath("bomb.dll"), pe));
    const qint64 limit = std::max<qint64>(64 * static_cast<qint64>(pe.size()), 8 << 20);
    // The first mode adds -n to whole groups, the second asks for sizes in a folder per file. The
    // count of bytes includes that subfolder.
    for (const QStringList& mode : {QStringList{"--all-sizes", "-n"},
                                    QStringList{"--sizes", "256,stored", "--per-file-dirs"}}) {
        const QString out = dir.filePath(mode.join(""));
        const ToolResult r = RunTool(QStringList{"extract"} + mode +
                                     QStringList{"-o", out, dir.filePath("bomb.dll")});
        EXPECT_EQ(r.status, 1) << mode.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("bomb.dll")) << r.err.toStdString();
        EXPECT_LE(BytesUnder(out), limit) << mode.join(' ').toStdString();
        EXPECT_GT(BytesUnder(out), 0) << "what fits is still written";
    }
}

// Listing and best-size extraction copy no image; copying whole groups stops
// at a bound set by the file's size.
TEST(HostileInput, CopyingWholeGroupsIsBoundedByTheFilesSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("bomb.dll"), FewImagesManyTimes(100)));
    const ToolResult list = RunTool({"list", "--json", dir.filePath("bomb.dll")});
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    const QJsonObject file = QJsonDocument::fromJson(list.out.toUtf8()).object();
    EXPECT_EQ(file["groups"].toArray().size(), 100);
    // Each group lists its 4 * 30 entries, although they name just four images.
    EXPECT_EQ(file["groups"].toArray()[99].toObject()["entries"].toArray().size(), 120);

    const ToolResult sized =
        RunTool({"extract", "--size", "16", "-o", dir.filePath("sized"), dir.filePath("bomb.dll")});
    // Taking one size reads a single image from each group, so all 100 icons come out and the
    // status is 0.
    EXPECT_EQ(sized.status, 0) << sized.err.toStdString();
    EXPECT_EQ(QDir(dir.filePath("sized")).entryList(QDir::Files).size(), 100);

    const ToolResult all = RunTool(
        {"extract", "--all-sizes", "--png", "-o", dir.filePath("all"), dir.filePath("bomb.dll")});
    EXPECT_EQ(all.status, 1);
    // Here the bound on copying stops the run, and the message names the icon it did not reach.
    EXPECT_TRUE(all.err.contains("stopped before icon")) << all.err.toStdString();
    EXPECT_LT(QDir(dir.filePath("all")).entryList(QDir::Files).size(), 400);
}

// A 1024 x 1024 PNG entry, plain or Adam7 interlaced, at 8 or 16 bits.
IconEntry LargePngEntry(bool interlaced, int bitDepth) {
    // At 1024 pixels a side the image is larger than the 256 an icon directory can state, so the
    // real size has to come from the PNG itself.
    PngSpec spec;
    spec.width = spec.height = 1024;
    spec.compressed = true;
    spec.interlaced = interlaced;
    spec.bitDepth = bitDepth;
    // The colour depends on both x and y, so rows or columns that are shifted, swapped or lost
    // change the picture. x ^ y stays below 1024, so its shifted bits reach at most bit 25, where
    // alpha is already set, and each pixel is opaque.
    spec.argb = [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>((x << 8) | (y & 0xFF) | ((x ^ y) << 16));
    };
    return EntryFor(MakePng(spec));
}

// Interlaced entries once overran a row buffer; through every command they
// give the same pixels as the plain encoding of the same image.
TEST(HostileInput, InterlacedPngEntriesGiveThePlainEntrysPixels) {
    QTemporaryDir dir;
    // This entry is the reference: the interlaced ones are compared with it rather than with fixed
    // pixel values.
    const IconEntry plain = LargePngEntry(false, 8);
    ASSERT_TRUE(
        WriteBytes(dir.filePath("two.dll"),
                   PeWithGroups({{plain}, {LargePngEntry(true, 8)}, {LargePngEntry(true, 16)}})));
    ASSERT_TRUE(WriteBytes(dir.filePath("two.ico"), IcoFile({plain, LargePngEntry(true, 8)})));

    const ToolResult sized =
        RunTool({"extract", "--size", "256", "-o", dir.filePath("sized"), dir.filePath("two.dll")});
    ASSERT_EQ(sized.status, 0) << sized.err.toStdString();
    const QImage first(dir.filePath("sized/two.dll-0.png"));
    // The size is checked first, because two files that both failed to load would be equal null
    // images.
    ASSERT_EQ(first.size(), QSize(256, 256));
    EXPECT_EQ(QImage(dir.filePath("sized/two.dll-1.png")), first);
    // The third icon has 16 bits a channel, so reducing it to 8 must give the same values as the
    // image stored with 8.
    EXPECT_EQ(QImage(dir.filePath("sized/two.dll-2.png")), first);

    const ToolResult all = RunTool(
        {"extract", "--all-sizes", "--png", "-o", dir.filePath("all"), dir.filePath("two.ico")});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    // Both entries have the same size, so the second file gets "-1" after it to keep the names
    // apart.
    EXPECT_EQ(QImage(dir.filePath("all/two.ico-0-1024x1024.png")),
              QImage(dir.filePath("all/two.ico-0-1024x1024-1.png")));

    const ToolResult scan = RunTool({"scan", dir.path()});
    EXPECT_EQ(scan.status, 0) << scan.err.toStdString();
    // The directory also holds two.ico and the PNG files written above. The scan counts two.dll
    // alone, with its three icons.
    EXPECT_TRUE(scan.out.startsWith("files=1 icons=3 ")) << scan.out.toStdString();
}

// kGroupsNamingOneDirectory groups of `type` that all name one group
// directory of 256 entries, `wide` (naming resource 1, `image`): listed
// whole, a small file would print gigabytes.
constexpr std::size_t kGroupsNamingOneDirectory = 1024;
// The image is stored as resource 1, which the entries of both directories name. The types are
// parameters so that icons and cursors can share this code.
Bytes GroupsNamingOneDirectory(std::uint16_t imageType, const Bytes& image, std::uint16_t type,
                               const Bytes& wide, const Bytes& narrow) {
    std::vector<Resource> resources = {{imageType, 1, 0x0409, image}, {type, 1, 0x0409, wide}};
    // Groups 2 to 1024 start with the narrow directory, so the file does not hold the wide one
    // 1024 times.
    for (std::size_t g = 2; g <= kGroupsNamingOneDirectory; ++g)
        resources.push_back({type, static_cast<int>(g), 0x0409, narrow});
    PeImage pe = BuildPe(PeKind::Pe32Plus, resources);
    // Has to follow BuildPe, since it changes the finished image: the groups then share the data
    // of the first one, the wide directory. Listed whole, that is 1024 * 256 = 262144 entries.
    ShareFirstResourceData(pe, type, kGroupsNamingOneDirectory);
    return pe.bytes;
}

// The listing of `bytes` (with `options`) stops at the file's bound, still
// valid JSON whose `key` array is cut, and says before which `what` it stopped.
void ExpectListingStopsAtTheBound(const Bytes& bytes, const std::vector<std::string>& options,
                                  const char* key, const std::string& what) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("wide.dll"), bytes));
    // The listing may take 8 times the file's size, but at least 1 << 20 = 1048576 bytes.
    const qint64 limit = std::max<qint64>(8 * static_cast<qint64>(bytes.size()), 1 << 20);
    // Runs the same listing as JSON or as text, so that both forms are held to the bound with the
    // same options.
    const auto list = [&](bool json) {
        std::vector<std::string> args = {"list"};
        args.insert(args.end(), options.begin(), options.end());
        if (json)
            args.push_back("--json");
        args.push_back(Raw(dir.filePath("wide.dll")));
        return RunToolRaw(args);
    };

    const RawResult json = list(true);
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.err.find("stopped listing before " + what + ' '), std::string::npos) << json.err;
    // JSON may go up to 256 bytes past the limit, while the text below may not. A cut JSON listing
    // still has to close its arrays and say that it is truncated.
    EXPECT_LE(static_cast<qint64>(json.out.size()), limit + 256);
    const QJsonObject file = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_TRUE(file["truncated"].toBool());
    // The two checks together show a real cut: some groups are listed, but not all 1024.
    EXPECT_GT(file[key].toArray().size(), 10);
    EXPECT_LT(file[key].toArray().size(), static_cast<int>(kGroupsNamingOneDirectory));

    const RawResult text = list(false);
    EXPECT_EQ(text.status, 1);
    EXPECT_LE(static_cast<qint64>(text.out.size()), limit);
}

TEST(HostileInput, ListingIsBoundedByTheFilesSize) {
    // The smallest image keeps the file small, so the length of the listing comes from the number
    // of entries and not from the pixels.
    const IconEntry tiny = EntryFor(MakeDib(SolidDib(1, 1, 24, 0)));
    ExpectListingStopsAtTheBound(
        GroupsNamingOneDirectory(
            kRtIcon, tiny.image, kRtGroupIcon,
            GroupDirectory(std::vector<IconEntry>(256, tiny), std::vector<std::uint16_t>(256, 1)),
            GroupDirectory({tiny}, {1})),
        {}, "groups", "icon");
}

TEST(HostileInput, CursorListingIsBoundedByTheFilesSize) {
    // The cursor form of the test above. A cursor resource has its hotspot ahead of the image, so
    // the data comes from CursorResourceData instead of the bare image bytes.
    const CursorEntry tiny{EntryFor(MakeDib(SolidDib(1, 1, 24, 0))), 0, 0};
    ExpectListingStopsAtTheBound(
        GroupsNamingOneDirectory(kRtCursor, CursorResourceData(tiny), kRtGroupCursor,
                                 CursorGroupDirectory(std::vector<CursorEntry>(256, tiny),
                                                      std::vector<std::uint16_t>(256, 1)),
                                 CursorGroupDirectory({tiny}, {1})),
        {"--cursors"}, "cursors", "cursor");
}

// Names from a file and from the file system reach the terminal escaped:
// no forged lines, no escape sequences; long resource names are cut.
TEST(HostileInput, TextOutputEscapesControlCharactersAndCutsLongNames) {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    // The name tries to start a new line and to change the terminal's colour, and its 1000 further
    // characters make it far too long to print whole.
    const std::u16string forged = u"A\nB\x1b[31mC" + std::u16string(1000, u'x');
    AddIconGroup(resources, forged, {EntryFor(MakeDib(SolidDib(16, 16, 32, 0xFF0000FF)))}, nextId);
    QTemporaryDir dir;
    // The file name holds a newline, an ESC sequence ended by BEL, and the bytes C2 9B. Those two
    // are the UTF-8 form of U+009B, a single control character that some terminals take like ESC
    // followed by "[".
    const std::string name = Raw(dir.filePath("a\nb\x1b]0;t\x07\xc2\x9b.dll"));
    ASSERT_TRUE(WriteRaw(name, BuildPe(PeKind::Pe32Plus, resources).bytes));

    const RawResult count = RunToolRaw({"count", name});
    EXPECT_EQ(count.status, 0) << count.err;
    const RawResult list = RunToolRaw({"list", name});
    EXPECT_EQ(list.status, 0) << list.err;
    for (const std::string& out : {count.out, list.out}) {
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
        EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
        EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos) << out;
        // The control characters appear as readable escapes rather than being dropped, so the name
        // can still be recognised.
        EXPECT_NE(out.find("a\\nb\\x1b]0;t\\x07\\xc2\\x9b.dll"), std::string::npos) << out;
    }
    // One line for `count` and two for `list`: a raw newline from either name would add to these
    // numbers.
    EXPECT_EQ(std::count(count.out.begin(), count.out.end(), '\n'), 1);
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2) << list.out;
    // The name is cut at 256 characters, counted before escaping. "A\nB\x1b[31mC" has 9, so 256 -
    // 9 = 247 of the x's remain before the ellipsis.
    EXPECT_NE(list.out.find("(name A\\nB\\x1b[31mC" + std::string(256 - 9, 'x') + "\u2026)"),
              std::string::npos)
        << list.out;
}

TEST(HostileInput, ScanNamesAFileItCannotReadAndFails) {
    // Root ignores the permission bits, so the tool would read the locked file and the test would
    // fail for no fault of its own.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads a file of mode 000";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("a.exe"), PeWithIcons({0xFF0000FF})));
    ASSERT_TRUE(WriteBytes(dir.filePath("locked.dll"), PeWithIcons({0xFF0000FF})));
    ASSERT_EQ(chmod(Raw(dir.filePath("locked.dll")).c_str(), 0), 0);
    const ToolResult r = RunTool({"scan", dir.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("locked.dll: Permission denied")) << r.err.toStdString();
    // The locked file counts among the files seen but adds no icons: the one icon comes from
    // a.exe. The scan goes on after the error and fails at the end.
    EXPECT_TRUE(r.out.startsWith("files=2 icons=1 ")) << r.out.toStdString();
}

class DrivePaths : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(prefix() + "/drive_c/windows/system32/sub"));
        ASSERT_TRUE(WriteBytes(prefix() + "/drive_c/windows/system32/a.dll",
                               PeWithIcons({0xFF000000, 0xFF000000})));
        ASSERT_TRUE(WriteBytes(prefix() + "/drive_c/top.dll", PeWithIcons({0xFF000000})));
        // Where a path climbing out of the drive would land.
        ASSERT_TRUE(WriteBytes(prefix() + "/outside.dll", PeWithIcons({1, 2, 3})));
        // A second copy one level higher catches the path that climbs one step further than the
        // prefix.
        ASSERT_TRUE(WriteBytes(root_.filePath("outside.dll"), PeWithIcons({1, 2, 3})));
    }
    QString prefix() const { return root_.filePath("prefix"); }
    RawResult Count(const std::string& path) {
        // WINEPREFIX points the tool at the test's prefix, so drive C: is its drive_c folder and
        // not one belonging to the user running the tests.
        return RunToolRaw({"count", path}, {"WINEPREFIX=" + Raw(prefix())});
    }

    QTemporaryDir root_;
};

TEST_F(DrivePaths, ASystemDirectoryPathIsCheckedAndReadWhereItMaps) {
    // The folders on disk are in lower case, so the first two paths need a lookup that ignores
    // case. The others add a detour through sub, forward slashes and a "." component.
    for (const std::string path :
         {"C:\\Windows\\system32\\a.dll", "c:\\WINDOWS\\System32\\a.dll",
          "C:\\Windows\\system32\\sub\\..\\a.dll", "C:/Windows/system32/./a.dll"}) {
        const RawResult r = Count(path);
        EXPECT_EQ(r.status, 0) << path << ": " << r.err;
        // The output repeats the path as it was given, not the Linux path it maps to.
        EXPECT_EQ(r.out, "2\t" + path + "\n") << path;
    }
    const RawResult top = Count("C:\\top.dll");
    EXPECT_EQ(top.out, "1\tC:\\top.dll\n") << top.err;
}

TEST_F(DrivePaths, NoComponentOrSeparatorTrickLeavesTheDrive) {
    // From system32, three steps up leave drive_c and reach the prefix, and four reach the folder
    // above it. Each holds an outside.dll, so a path that escaped would find a file and print 3.
    for (const std::string path :
         {"C:\\Windows\\system32\\..\\..\\..\\outside.dll",
          "C:\\Windows\\system32\\..\\..\\..\\..\\outside.dll",
          "C:\\Windows\\system32/../../../outside.dll", "C:\\..\\outside.dll",
          "C:\\Windows\\system32\\sub\\..\\..\\..\\..\\..\\outside.dll", "C:/../../outside.dll"}) {
        const RawResult r = Count(path);
        EXPECT_EQ(r.status, 1) << path << " read " << r.out;
        EXPECT_TRUE(r.out.empty()) << path;
        // The path is reported as a file that does not exist, and nothing goes to standard output.
        EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
    }
}

// A name such as "C:\Windows\system32\..\..\..\outside.dll" is also a valid
// relative file name on Linux: one standing in the working directory must
// not let the check pass while the mapped path, elsewhere, is read.
TEST_F(DrivePaths, TheFileCheckedIsTheFileRead) {
    const std::string climbing = "C:\\Windows\\system32\\..\\..\\..\\outside.dll";
    QTemporaryDir cwd;
    // Backslashes are ordinary characters in a Linux name, so this creates one file in the working
    // directory. Its two bytes are no PE file, so it has no icons to count.
    ASSERT_TRUE(WriteRaw(Raw(cwd.path()) + "/" + climbing, {'h', 'i'}));
    const RawResult r =
        RunToolRaw({"count", climbing}, {"WINEPREFIX=" + Raw(prefix())}, {}, Raw(cwd.path()));
    EXPECT_EQ(r.status, 1) << r.out;
    // A 3 would mean that the file in the working directory passed the check and outside.dll was
    // then read in its place.
    EXPECT_EQ(r.out.find("3\t"), std::string::npos) << "read " << r.out;
}

TEST(HostileInput, FileNamesThatAreNotUtf8AreReadAndWrittenAsTheyAre) {
    QTemporaryDir dir;
    const std::string base = Raw(dir.path());
    // The bytes FF and FE cannot occur in UTF-8, and E9 is not followed by the bytes it would
    // need. A round trip through a QString could change this name.
    const std::string name = "ic\xFF\xFEon\xE9.dll";
    ASSERT_TRUE(WriteRaw(base + "/" + name, PeWithIcons({0xFF0000FF, 0xFF00FF00})));
    const std::string input = base + "/" + name;

    const RawResult count = RunToolRaw({"count", input});
    EXPECT_EQ(count.status, 0) << count.err;
    // These bytes are printed unchanged, unlike control characters, so the output still gives the
    // exact path.
    EXPECT_EQ(count.out, "2\t" + input + "\n");

    const std::string out = base + "/out\xFF";
    const RawResult extract = RunToolRaw({"extract", "-o", out, input});
    EXPECT_EQ(extract.status, 0) << extract.err;
    // The output names are built from the input's raw bytes, and the folder's own name is not
    // valid text either.
    EXPECT_EQ(RawNames(out), (std::set<std::string>{name + "-0.png", name + "-1.png"}));

    const std::string thumb = base + "/th\xFF.png";
    const RawResult thumbnail = RunToolRaw({"thumbnail", input, thumb});
    EXPECT_EQ(thumbnail.status, 0) << thumbnail.err;
    EXPECT_TRUE(RawNames(base).count("th\xFF.png"));

    const RawResult list = RunToolRaw({"list", "--json", input});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("\"groups\":[{"), std::string::npos) << list.out;
    // QTemporaryDir cannot remove names that are not text.
    std::filesystem::remove_all(base);
}

TEST(HostileInput, ASymlinkLoopIsReportedAsOne) {
    QTemporaryDir dir;
    // Each link names the other, so following either one does not end until the system gives up
    // with ELOOP. That error has to reach the user instead of a message that the file is missing.
    ASSERT_EQ(symlink("b.dll", Raw(dir.filePath("a.dll")).c_str()), 0);
    ASSERT_EQ(symlink("a.dll", Raw(dir.filePath("b.dll")).c_str()), 0);
    for (const QStringList& args :
         {QStringList{"count", dir.filePath("a.dll")},
          QStringList{"extract", "-o", dir.filePath("out"), dir.filePath("a.dll")},
          QStringList{"thumbnail", dir.filePath("a.dll"), dir.filePath("t.png")},
          QStringList{"list", dir.filePath("a.dll")}}) {
        const ToolResult r = RunTool(args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Too many levels of symbolic links")) << r.err.toStdString();
    }
}

// Past the file-size limit a write raises SIGXFSZ, which would end the
// process in the middle of a file.
TEST(HostileInput, AWriteBeyondTheFileSizeLimitFailsCleanly) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("noise.dll"), FewImagesManyTimes(2)));
    const std::string out = Raw(dir.filePath("out"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("out")));
    const RawResult r =
        RunToolRaw({"-c", "ulimit -f 16; exec \"$0\" \"$@\"", Raw(ToolPath()), "extract",
                    "--all-sizes", "-o", out, Raw(dir.filePath("noise.dll"))},
                   {}, "/bin/bash");
    // A signal of 0 means that the tool ended by itself, so it must have survived SIGXFSZ to print
    // its message.
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    // The folder was made beforehand, so an empty set means that the tool cleaned up, not that it
    // failed to create the folder.
    EXPECT_EQ(RawNames(out), std::set<std::string>{}) << "nothing partial, nothing temporary";
}

TEST(HostileInput, AnInterruptedExtractLeavesOnlyWholeFiles) {
    QTemporaryDir dir;
    // Enough large icons that the extract is still writing when stopped: one
    // 256 x 256 image named by 400 groups.
    const IconEntry png = GradientPngEntry();
    std::vector<Resource> resources{{kRtIcon, 1, 0x0409, png.image}};
    for (int g = 1; g <= 400; ++g) {
        // All 400 groups name the one stored image, so the input stays small while the extract has
        // 400 files to write.
        resources.push_back({kRtGroupIcon, g, 0x0409, GroupDirectory({png}, {1})});
    }
    ASSERT_TRUE(WriteBytes(dir.filePath("many.dll"), BuildPe(PeKind::Pe32Plus, resources).bytes));
    const QString out = dir.filePath("out");
    QProcess process;
    process.start(ToolPath(), {"extract", "--size", "256", "-o", out, dir.filePath("many.dll")});
    ASSERT_TRUE(process.waitForStarted());
    // Once some outputs exist, the process is mid-way through its writes.
    for (int i = 0; i < 2000 && QDir(out).entryList(QDir::Files).size() < 3; ++i) {
        // Waits at most 2000 times for a millisecond. Hidden files are not counted in the loop's
        // condition, so the three files seen carry final names.
        QThread::msleep(1);
    }
    // terminate sends SIGTERM, which a process can handle, so the tool gets the chance to remove a
    // file it is still writing.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000));
    const QStringList left = QDir(out).entryList(QDir::Files | QDir::Hidden);
    // With all 400 files present, the signal would have come too late and the checks below would
    // prove nothing.
    EXPECT_LT(left.size(), 400) << "stopped before the end";
    for (const QString& name : left) {
        EXPECT_FALSE(name.startsWith('.')) << "a temporary file was left: " << name.toStdString();
        const QImage image(out + "/" + name);
        // An image that does not load has no size, so this also catches an output that cannot be
        // read.
        EXPECT_EQ(image.size(), QSize(256, 256)) << name.toStdString();
    }
}

} // namespace
} // namespace morvane
