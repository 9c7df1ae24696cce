// The export shared by the window and `extract`: sizes and formats, names,
// every choice for existing files, a destination that fails or fills up, a
// cancel, and sources that changed since they were loaded. Nothing partial
// is ever left behind.
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "pe/IconReader.h"
#include "tools/ExportJob.h"
#include "tools/StoredPng.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace morvane {
namespace {

using namespace morvane::testing;
using namespace morvane::tools;

// Three icons: 16/32/48 solid DIBs, a 256 PNG with a 32 DIB, a lone 24.
Bytes ThreeIcons() {
    // Colours are 0xAARRGGBB. No group stores all of 16, 48 and 256, so tests that ask for those
    // sizes also exercise scaling.
    return PeWithGroups({SolidEntries({{16, 0xFFFF0000}, {32, 0xFF00FF00}, {48, 0xFF0000FF}}),
                         {GradientPngEntry(256), SolidEntries({{32, 0x80102030}})[0]},
                         SolidEntries({{24, 0xFF808080}})});
}

// Gives each test a temporary folder holding lib.dll and settings that write sizes 16 and 48 to
// "out". A test changes settings_ first and then calls Run, which reads them at that moment.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteRaw(Path("lib.dll"), ThreeIcons()));
        settings_.folder = Path("out");
        settings_.sizes = {16, 48};
    }
    // The export takes paths as raw bytes, so the Qt name is encoded as the file system expects
    // it.
    std::string Path(const QString& name) const {
        return QFile::encodeName(dir_.filePath(name)).toStdString();
    }
    // The icon list stays empty, which exports every icon in the file, and no load stamp is set.
    // Tests about changed files must set `loaded` themselves.
    ExportSource Source(const QString& name = "lib.dll") const {
        ExportSource source;
        source.path = Path(name);
        return source;
    }
    // Without a writer the files go to the real disk. Two workers run, so tests must not rely on
    // the order of problems from different sources.
    ExportReport Run(const std::vector<ExportSource>& sources, ExportWriter* writer = nullptr) {
        DiskWriter disk;
        ExportProgress progress;
        return RunExport(settings_, sources, writer ? *writer : disk, progress, 2);
    }
    // Hidden files are listed too, so a leftover temporary file makes a comparison fail. Sorting
    // by name makes the result independent of the order of writing, and a folder that was not
    // created gives an empty list.
    QStringList Files(const QString& folder = "out") const {
        return QDir(dir_.filePath(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // A file that is missing or cannot be decoded gives a null image, whose size matches none of
    // the expected ones.
    QImage Image(const QString& name) const { return QImage(dir_.filePath("out/" + name)); }

    QTemporaryDir dir_;
    ExportSettings settings_;
};

TEST_F(ExportTest, EveryIconAtEverySizeUnderThePatternsName) {
    settings_.sizes = {16, 48, 256};
    const ExportReport report = Run({Source()});
    // Three icons at three sizes give nine files.
    EXPECT_EQ(report.written, 9u);
    EXPECT_EQ(report.problemCount, 0u);
    EXPECT_EQ(Files().size(), 9);
    for (const int k : {0, 1, 2}) {
        for (const int size : {16, 48, 256}) {
            const QString name = QStringLiteral("lib.dll-%1-%2.png").arg(k).arg(size);
            EXPECT_EQ(Image(name).size(), QSize(size, size)) << name.toStdString();
        }
    }
    // Stored 16 of icon 0 as stored: solid red, opaque.
    EXPECT_EQ(Image("lib.dll-0-16.png").pixel(3, 3), 0xFFFF0000u);
    // A stored 256 PNG is copied as stored: its very pixels.
    const auto group = pe::ReadIconGroup(Path("lib.dll"), 1);
    ASSERT_TRUE(group);
    const auto stored = pe::DecodeIconEntry(group->entries[0].image);
    ASSERT_TRUE(stored);
    // The saved PNG may load in another pixel format, so it is converted before its pixels are
    // compared.
    const QImage copied = Image("lib.dll-1-256.png").convertToFormat(QImage::Format_ARGB32);
    // The decoded bytes run blue, green, red, alpha in rows of 256 pixels. Pixel (40, 7) starts at
    // (7 * 256 + 40) * 4 = 7328, so red is at 7330, green at 7329, blue at 7328 and alpha at 7331,
    // reordered here for qRgba.
    EXPECT_EQ(copied.pixel(40, 7),
              qRgba(stored->bgra[(7 * 256 + 40) * 4 + 2], stored->bgra[(7 * 256 + 40) * 4 + 1],
                    stored->bgra[(7 * 256 + 40) * 4], stored->bgra[(7 * 256 + 40) * 4 + 3]));
}

TEST_F(ExportTest, AStoredPngIsWrittenAsStoredWhetherOrNotItHadToBeDecodedFirst) {
    // As stored; with a byte after its end (left to a decode, then copied);
    // with a row no decoder takes (its 32 px neighbour enlarged instead).
    IconEntry trailing = GradientPngEntry(256);
    // The extra byte leaves the picture intact but means the entry does not end where its PNG
    // does.
    trailing.image.push_back(0);
    PngSpec broken;
    broken.width = broken.height = 256;
    // The damage sits in row 100, so the header still reads as a good 256 x 256 image and the
    // fault appears only once the rows are decoded.
    broken.badFilterRow = 100;
    ASSERT_TRUE(WriteRaw(Path("png.dll"), PeWithGroups({{GradientPngEntry(256)},
                                                        {trailing},
                                                        {EntryFor(MakePng(broken)),
                                                         SolidEntries({{32, 0xFF00FF00}})[0]}})));
    settings_.sizes = {256};
    const ExportReport report = Run({Source("png.dll")});
    // The damaged entry costs neither a file nor a problem, because its group has another image to
    // use.
    EXPECT_EQ(report.written, 3u);
    EXPECT_EQ(report.problemCount, 0u);
    for (const int k : {0, 1}) {
        const auto group = pe::ReadIconGroup(Path("png.dll"), static_cast<std::uint16_t>(k));
        ASSERT_TRUE(group);
        const auto picture = pe::DecodeIconEntry(group->entries[0].image);
        ASSERT_TRUE(picture);
        QFile file(dir_.filePath(QStringLiteral("out/png.dll-%1-256.png").arg(k)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Compares whole files rather than pixels: encoding the picture again could keep every
        // pixel and still give other bytes.
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                  StoredPngAsFile(group->entries[0].image, *picture))
            << k;
    }
    // The neighbour is one solid green, so enlarging it from 32 to 256 leaves the centre pixel
    // exactly that colour.
    EXPECT_EQ(Image("png.dll-2-256.png").pixel(128, 128), 0xFF00FF00u);
}

TEST_F(ExportTest, AFileOfManyIconsIsSharedByTheWorkersAndBoundedAsOne) {
    std::vector<std::vector<IconEntry>> groups(40, SolidEntries({{16, 0xFF00FF00}}));
    ASSERT_TRUE(WriteRaw(Path("many.dll"), PeWithGroups(groups)));
    ExportSource source = Source("many.dll");
    // The icons are named one by one, as a caller that has already loaded the file would do.
    for (std::uint16_t k = 0; k < 40; ++k) {
        source.icons.push_back(k);
    }
    // The stamp has to be taken after the file is written and before it is replaced below.
    // Otherwise the second run would have no change to notice.
    source.loaded = StampOf(source.path);
    settings_.sizes = {16};
    DiskWriter disk;
    ExportProgress progress;
    const ExportReport report = RunExport(settings_, {source}, disk, progress, 4);
    EXPECT_EQ(report.written, 40u);
    EXPECT_EQ(progress.sourcesDone, 1u) << "one file, however many parts";
    EXPECT_EQ(Files().size(), 40);

    // Changed since the load: said once, not once a part.
    ASSERT_TRUE(WriteRaw(Path("many.dll"), PeWithGroups({SolidEntries({{16, 0xFF000000}})})));
    // A new folder keeps the 40 files of the first run out of the second run's result.
    settings_.folder = Path("again");
    ExportProgress again;
    const ExportReport changed = RunExport(settings_, {source}, disk, again, 4);
    // The 40 icons are split among four workers, yet the changed file must give one problem and
    // not one from each part.
    EXPECT_EQ(changed.problemCount, 1u);
    EXPECT_EQ(changed.written, 0u);
}

TEST_F(ExportTest, IcoFilesOfTheChosenSizesAndAsStored) {
    settings_.png = false;
    settings_.icoOfSizes = true;
    settings_.icoAsStored = true;
    settings_.sizes = {16, 32, 256};
    const ExportReport report = Run({Source()});
    // Each of the three icons gives one ICO of the chosen sizes and one as stored, six files in
    // all. The first problem's reason is printed if the count is off.
    EXPECT_EQ(report.written, 6u) << (report.problems.empty() ? "" : report.problems[0].reason);
    // An ICO holds several sizes, so {size} becomes the sizes joined with "+". Icon 1 stores 256
    // and 32 only, so its 16 has to be made.
    QFile sized(dir_.filePath("out/lib.dll-1-16+32+256.ico"));
    ASSERT_TRUE(sized.open(QIODevice::ReadOnly));
    const QByteArray bytes = sized.readAll();
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const auto icons = pe::IconResources::FromBytes(data);
    ASSERT_EQ(icons.GroupCount(), 1);
    const auto entries = icons.ListEntries(0);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    // The entries follow the chosen sizes from small to large. An ICO directory writes a width of
    // 256 as 0, but the listing must report 256.
    EXPECT_EQ((*entries)[0].width, 16);
    EXPECT_EQ((*entries)[2].width, 256);
    EXPECT_TRUE((*entries)[2].isPng);

    QFile stored(dir_.filePath("out/lib.dll-0-stored.ico"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray storedBytes = stored.readAll();
    const auto group = pe::ReadIconGroup(Path("lib.dll"), 0);
    ASSERT_TRUE(group);
    // The stored ICO must match the encoded group byte for byte, which shows that no image was
    // scaled or encoded again.
    const std::vector<std::uint8_t> expected = pe::EncodeIcoFile(*group);
    EXPECT_EQ(std::vector<std::uint8_t>(storedBytes.begin(), storedBytes.end()), expected);
}

TEST_F(ExportTest, EachStoredSizeOnceBesideTheChosenOnes) {
    settings_.sizes = {48};
    settings_.eachStoredSize = true;
    const ExportReport report = Run({Source()});
    EXPECT_EQ(report.problemCount, 0u);
    // Icon 0 stores 16, 32 and 48, so the chosen 48 adds no second file. Icon 1 adds 48 to its 256
    // and 32, and icon 2 adds 48 to its 24. Names sort as text, so "256" comes before "32".
    EXPECT_EQ(Files(), (QStringList{"lib.dll-0-16.png", "lib.dll-0-32.png", "lib.dll-0-48.png",
                                    "lib.dll-1-256.png", "lib.dll-1-32.png", "lib.dll-1-48.png",
                                    "lib.dll-2-24.png", "lib.dll-2-48.png"}));
    EXPECT_EQ(Image("lib.dll-2-24.png").size(), QSize(24, 24));
}

TEST_F(ExportTest, EachChoiceForExistingFiles) {
    // `written` and `skipped` are the counts expected in the report. `oldKept` tells whether the
    // file that stood there first still holds its old content.
    struct Case {
        ExistingFiles existing;
        std::uint64_t written, skipped;
        QStringList files;
        bool oldKept;
    };
    const Case cases[] = {
        {ExistingFiles::Replace, 1, 0, {"lib.dll-0-16.png"}, false},
        {ExistingFiles::Skip, 0, 1, {"lib.dll-0-16.png"}, true},
        {ExistingFiles::KeepBoth, 1, 0, {"lib.dll-0-16 (2).png", "lib.dll-0-16.png"}, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a new folder holding just the old file, so no result carries over
        // from the case before.
        QDir(dir_.filePath("out")).removeRecursively();
        QDir(dir_.path()).mkdir("out");
        QFile old(dir_.filePath("out/lib.dll-0-16.png"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        settings_.existing = c.existing;
        settings_.sizes = {16};
        ExportSource source = Source();
        // One icon at one size gives a single target name, the one already taken. KeepBoth then
        // numbers the new file from 2.
        source.icons = {0};
        const ExportReport report = Run({source});
        EXPECT_EQ(report.written, c.written);
        EXPECT_EQ(report.skipped, c.skipped);
        EXPECT_EQ(Files(), c.files);
        QFile kept(dir_.filePath("out/lib.dll-0-16.png"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Anything but the exact text "old" means the file was replaced.
        EXPECT_EQ(kept.readAll() == "old", c.oldKept);
    }
}

// The disk, with a test's own Write.
class OnDisk : public ExportWriter {
public:
    // Looking up names and making folders go straight to the real disk, so a derived writer
    // changes what happens in Write and nothing else.
    bool Exists(const std::filesystem::path& target) override { return disk_.Exists(target); }
    std::string MakeFolder(const std::filesystem::path& folder) override {
        return disk_.MakeFolder(folder);
    }

protected:
    DiskWriter disk_;
};

// Fails like a full disk after `okWrites` files.
class FullDisk final : public OnDisk {
public:
    // The count is atomic because several workers may call Write at once.
    explicit FullDisk(int okWrites) : left_(okWrites) {}
    WriteOutcome Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       ExistingFiles existing, const std::optional<FileIdentity>& source) override {
        // The test uses the value before the decrement: starting from 2, the calls see 2 and 1 and
        // write, then 0 and lower fail.
        if (left_-- > 0) {
            return disk_.Write(target, bytes, existing, source);
        }
        // The text is the system's own for ENOSPC. The test relies on that, since the export must
        // find the error number from it.
        return {WriteOutcome::Kind::Failed, target, "No space left on device", true, {}};
    }

private:
    std::atomic<int> left_;
};

TEST_F(ExportTest, AFullDiskStopsTheExportKeepingTheFilesSoFar) {
    FullDisk full(2);
    const ExportReport report = Run({Source()}, &full);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.written, 2u);
    // Two workers may both meet the full disk, but the report holds one problem for it.
    ASSERT_EQ(report.problems.size(), 1u);
    // The text adds that the export stopped, while `why` keeps the bare kind and number for
    // callers that word it themselves.
    EXPECT_EQ(report.problems[0].reason, "No space left on device; the export stopped here");
    EXPECT_EQ(report.problems[0].why.kind, ExportReasonKind::WriteFailed);
    EXPECT_EQ(report.problems[0].why.error, ENOSPC) << "the system's text known by its number";
    EXPECT_TRUE(report.problems[0].stoppedExport);
    EXPECT_EQ(Files(), (QStringList{"lib.dll-0-16.png", "lib.dll-0-48.png"}));
}

TEST_F(ExportTest, AWriteThatFailsMidwayLeavesNoPartialFile) {
    // A file-size limit makes the real write fail part of the way through.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit belongs to the whole process, so the old value is kept to be put back after the
    // run.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // With SIGXFSZ ignored, a write past 512 bytes returns an error instead of ending the test
    // process. Just the soft limit is lowered, so it can be raised again without privileges.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    settings_.sizes = {256};
    const ExportReport report = Run({Source()});
    // Restored before the checks, so that nothing after the run meets the small limit, even if a
    // check throws.
    setrlimit(RLIMIT_FSIZE, &saved);
    // One 256 file for each of the three icons fails. Unlike a full disk, this error does not stop
    // the export at the first file.
    EXPECT_EQ(report.problemCount, 3u);
    EXPECT_NE(report.problems.at(0).reason.find("too large"), std::string::npos)
        << report.problems.at(0).reason;
    EXPECT_EQ(Files(), QStringList()) << "neither a temporary file nor a truncated one";
}

// Cancels the export once `after` files are written.
class CancelAfter final : public OnDisk {
public:
    // Keeps a reference to the progress object, which therefore has to outlive this writer. The
    // test declares the progress first for that reason.
    CancelAfter(int after, ExportProgress& progress) : after_(after), progress_(progress) {}
    WriteOutcome Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       ExistingFiles existing, const std::optional<FileIdentity>& source) override {
        WriteOutcome outcome = disk_.Write(target, bytes, existing, source);
        // Counts down after the write has returned, so the file that triggers the cancel is
        // already complete. Starting from 3, the count reaches 0 on the third call and the flag is
        // set once.
        if (--after_ == 0) {
            progress_.cancel = true;
        }
        return outcome;
    }

private:
    std::atomic<int> after_;
    ExportProgress& progress_;
};

TEST_F(ExportTest, ACancelEndsBetweenWholeFiles) {
    ExportProgress progress;
    CancelAfter cancel(3, progress);
    // A single worker makes the count exact. With more, another file could be under way when the
    // cancel is set, and four might be written.
    const ExportReport report = RunExport(settings_, {Source()}, cancel, progress, 1);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.written, 3u);
    EXPECT_EQ(Files().size(), 3) << Files().join(' ').toStdString();
    for (const QString& name : Files()) {
        // A name starting with a dot would be a leftover temporary file, and a null image would be
        // a file cut short.
        EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
        EXPECT_FALSE(Image(name).isNull()) << name.toStdString();
    }
}

TEST_F(ExportTest, ASourceChangedOrGoneSinceTheLoadIsItsOwnProblem) {
    ASSERT_TRUE(WriteRaw(Path("changed.dll"), ThreeIcons()));
    ASSERT_TRUE(WriteRaw(Path("gone.dll"), ThreeIcons()));
    std::vector<ExportSource> sources = {Source("changed.dll"), Source("gone.dll"), Source()};
    for (ExportSource& source : sources) {
        // The stamps stand for the moment of loading, so they are taken before one file is
        // rewritten and the other removed.
        source.loaded = StampOf(source.path);
        source.icons = {0};
    }
    ASSERT_TRUE(WriteRaw(Path("changed.dll"), PeWithGroups({SolidEntries({{16, 0xFF000000}})})));
    ASSERT_TRUE(QFile::remove(dir_.filePath("gone.dll")));
    const ExportReport report = Run(sources);
    // The untouched lib.dll still gives icon 0 at 16 and 48, so a bad source does not hold up the
    // good one.
    EXPECT_EQ(report.written, 2u);
    ASSERT_EQ(report.problems.size(), 2u);
    // The workers may report the two files in either order, so the problems are looked up by
    // source. The key is the bare file name, not the path.
    std::map<std::string, ExportProblem> problems;
    for (const ExportProblem& problem : report.problems) {
        problems[problem.source] = problem;
    }
    EXPECT_EQ(problems["changed.dll"].reason, "the file changed since it was loaded");
    EXPECT_EQ(problems["changed.dll"].why.kind, ExportReasonKind::SourceChanged);
    EXPECT_EQ(problems["gone.dll"].reason, "the file is no longer there");
    EXPECT_EQ(problems["gone.dll"].why.kind, ExportReasonKind::SourceGone);
}

TEST_F(ExportTest, TwoFilesOfOneNameNeverOverwriteEachOther) {
    QDir(dir_.path()).mkdir("b");
    ASSERT_TRUE(WriteRaw(Path("b/lib.dll"), ThreeIcons()));
    settings_.sizes = {16};
    // Even a folder per file does not part these two: both are called lib.dll, so both go to
    // out/lib.dll.
    settings_.perFileFolders = true;
    const ExportReport replaced = Run({Source(), Source("b/lib.dll")});
    EXPECT_EQ(replaced.written, 3u);
    // Each source has three icons at size 16, and the names match pair by pair. A name written
    // earlier in the same run counts as taken, so the second of each pair is refused rather than
    // replaced.
    EXPECT_EQ(replaced.problemCount, 3u);
    EXPECT_EQ(replaced.problems.at(0).reason, "another file of this export has that name");
    EXPECT_EQ(Files("out/lib.dll").size(), 3);

    // With KeepBoth the same clash is settled by numbering, so all six files are written. The new
    // folder keeps the first run's files out of the count.
    settings_.existing = ExistingFiles::KeepBoth;
    settings_.folder = Path("kept");
    const ExportReport kept = Run({Source(), Source("b/lib.dll")});
    EXPECT_EQ(kept.written, 6u);
    EXPECT_EQ(kept.problemCount, 0u);
    EXPECT_EQ(Files("kept/lib.dll").size(), 6);
}

TEST_F(ExportTest, SettingsThatCannotWorkAreRefusedBeforeStarting) {
    EXPECT_EQ(SettingsProblem(settings_, {Source()}), "");
    // Two sizes are chosen, so without {size} both pictures of an icon would get the same name.
    settings_.pattern = "{file}-{index}";
    EXPECT_NE(SettingsProblem(settings_, {Source()}).find("{size}"), std::string::npos);
    settings_.pattern = "../{file}-{index}-{size}";
    EXPECT_NE(SettingsProblem(settings_, {Source()}).find("\"/\""), std::string::npos);
    // The good pattern is put back first, or its problem could hide the missing size checked next.
    settings_.pattern = std::string(kDefaultExportPattern);
    settings_.sizes.clear();
    EXPECT_EQ(SettingsProblem(settings_, {Source()}), "Choose a size.");
    // The sizes are still empty here, so this also fixes the order of the checks: having no
    // sources is reported before having no size.
    EXPECT_EQ(SettingsProblem(settings_, {}), "There are no icons to export.");
}

TEST_F(ExportTest, ANameTooLongIsThatFilesProblem) {
    // The source name has 245 + 4 = 249 bytes, which is allowed. The output adds "-0-16.png", 9
    // bytes more, and 258 is over the limit of 255.
    ASSERT_TRUE(WriteRaw(Path(QString(245, 'n') + ".dll"), ThreeIcons()));
    settings_.sizes = {16};
    ExportSource source = Source(QString(245, 'n') + ".dll");
    source.icons = {0};
    const ExportReport report = Run({source, Source()});
    // The ordinary lib.dll is still exported in full, three icons at size 16, after the other file
    // is refused.
    EXPECT_EQ(report.written, 3u);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].reason.find("too long"), std::string::npos);
}

} // namespace
} // namespace morvane
