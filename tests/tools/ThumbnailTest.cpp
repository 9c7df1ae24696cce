/*
 * Drives the tool's thumbnail command through RunTool and judges it from outside: by its exit
 * status, its error text and the PNG it leaves behind. The inputs are small executables and icon
 * files built by the fixtures in a temporary directory that each test makes for itself, so no test
 * depends on another's files. Solid colours stand for icon entries, which lets one pixel of the
 * result tell which entry was used. The parameterised suite covers the choice of size; the other
 * tests cover PNG entries, URIs, unusable inputs, ICO files and output paths.
 */
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <ostream>

namespace morvane {
namespace {

using namespace morvane::testing;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// 16 red, 32 green, 48 blue: the colour tells which entry was taken.
Bytes ThreeSizes() {
    // The second group holds one white 32 entry. Were it taken instead of the first group, exact32
    // would read white where it expects green.
    return PeWithGroups(
        {SolidEntries({{16, kRed}, {32, kGreen}, {48, kBlue}}), SolidEntries({{32, 0xFFFFFFFF}})});
}

struct SizeCase {
    const char* name;
    // Left empty, no -s is passed and the tool's default size applies.
    QStringList sizeArgs;
    int side;
    QRgb colour;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class ThumbnailSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ThumbnailSize, TakesTheSmallestEntryAtLeastThatLargeAndNeverEnlarges) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("app.exe"), ThreeSizes()));
    const QString out = dir.filePath("thumb.png");
    const ToolResult r = RunTool(QStringList{"thumbnail"} + GetParam().sizeArgs +
                                 QStringList{dir.filePath("app.exe"), out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage image(out);
    // A QImage that could not load its file has size 0 x 0, so this also catches a missing or
    // unreadable thumbnail.
    ASSERT_EQ(image.size(), QSize(GetParam().side, GetParam().side));
    EXPECT_TRUE(image.hasAlphaChannel());
    // Scaling a solid square leaves its colour alone, so the centre pixel still names the source
    // entry: for down24From32, pixel (12, 12) is green.
    EXPECT_EQ(image.pixel(GetParam().side / 2, GetParam().side / 2), GetParam().colour);
    // Hidden files are listed too, so a leftover with a leading dot would raise the count above
    // two.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "only the input and the thumbnail";
}

// For 24, the 16 entry is too small and the 32 one is reduced. For 64, no entry is large enough,
// so the 48 one comes out at its own size. The names become part of the test names, which
// GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbnailSize,
    ::testing::Values(SizeCase{"exact16", {"-s", "16"}, 16, kRed},
                      SizeCase{"exact32", {"-s", "32"}, 32, kGreen},
                      SizeCase{"down24From32", {"-s", "24"}, 24, kGreen},
                      SizeCase{"down40From48", {"-s", "40"}, 40, kBlue},
                      SizeCase{"tiny", {"-s", "1"}, 1, kRed},
                      SizeCase{"largerThanAllIs48AsStored", {"-s", "64"}, 48, kBlue},
                      SizeCase{"default256Is48AsStored", {}, 48, kBlue}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(Thumbnail, A256PngEntryIsWrittenWithItsExactPixelsAndAlpha) {
    QTemporaryDir dir;
    const IconEntry png = GradientPngEntry();
    // One group holds both entries, and the first run passes no size, so the default of 256 must
    // prefer the PNG over the red 32 entry.
    ASSERT_TRUE(
        WriteBytes(dir.filePath("app.exe"), PeWithGroups({{SolidEntries({{32, kRed}})[0], png}})));
    const ToolResult r = RunTool({"thumbnail", dir.filePath("app.exe"), dir.filePath("t.png")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // QImage compares formats as well as pixels, so both sides are brought to ARGB32 first.
    const QImage written = QImage(dir.filePath("t.png")).convertToFormat(QImage::Format_ARGB32);
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(png.image.data(), static_cast<int>(png.image.size()), "PNG"));
    EXPECT_EQ(written, stored.convertToFormat(QImage::Format_ARGB32));

    // Scaled down, the picture keeps an alpha channel that is not all opaque.
    ASSERT_EQ(
        RunTool({"thumbnail", "-s", "128", dir.filePath("app.exe"), dir.filePath("s.png")}).status,
        0);
    const QImage small(dir.filePath("s.png"));
    ASSERT_EQ(small.size(), QSize(128, 128));
    // Halved, pixel (2, 2) comes from around (4, 4) in the gradient, whose alpha there is x + y =
    // 8, far below 255.
    EXPECT_LT(qAlpha(small.pixel(2, 2)), 255);
}

TEST(Thumbnail, TakesFileUrisWithEscapesAndRefusesOtherSchemes) {
    QTemporaryDir dir;
    // The space, # and % in the name each need an escape in the URI (%20, %23 and %25), while the
    // plain path form must be taken literally.
    const QString input = dir.filePath("my app #1 %.exe");
    ASSERT_TRUE(WriteBytes(input, ThreeSizes()));
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(input).toEncoded());
    ASSERT_TRUE(uri.contains("%20")) << uri.toStdString();
    // QString::replace edits in place, so the variants are made from copies of uri.
    for (const QString& form :
         {uri, QString(uri).replace("file:///", "file://localhost/"), QString(input)}) {
        const QString out = dir.filePath("out.png");
        // Without this, a thumbnail from the previous form could satisfy the size check below.
        QFile::remove(out);
        const ToolResult r = RunTool({"thumbnail", "-s", "32", form, out});
        EXPECT_EQ(r.status, 0) << form.toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(QImage(out).size(), QSize(32, 32)) << form.toStdString();
    }
    // A foreign scheme, a foreign host and a damaged escape. Cutting each %20 to %2 turns the part
    // before the 1 into %2%23, where %2 lacks its second hex digit.
    for (const QString& bad :
         {QStringLiteral("http://example.invalid/app.exe"),
          QStringLiteral("file://elsewhere/x.exe"), QString(uri).replace("%20", "%2")}) {
        const QString out = dir.filePath("bad.png");
        const ToolResult r = RunTool({"thumbnail", bad, out});
        EXPECT_EQ(r.status, 1) << bad.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << bad.toStdString();
    }
}

TEST(Thumbnail, AFileWithoutIconsGivesOneLineAndNoOutput) {
    QTemporaryDir dir;
    // Three kinds of unusable file: an executable with no icons, two bytes of text, and an icon
    // that is broken. The loop's fourth name, missing.exe, is deliberately never written, which is
    // why three files remain at the end.
    ASSERT_TRUE(WriteBytes(dir.filePath("none.exe"), PeWithIcons({})));
    ASSERT_TRUE(WriteBytes(dir.filePath("text.exe"), {'h', 'i'}));
    ASSERT_TRUE(WriteBytes(dir.filePath("broken.exe"), PeWithBrokenIcon()));
    for (const char* name : {"none.exe", "text.exe", "broken.exe", "missing.exe"}) {
        const QString out = dir.filePath(QStringLiteral("%1.png").arg(name));
        const ToolResult r = RunTool({"thumbnail", dir.filePath(name), out});
        EXPECT_EQ(r.status, 1) << name;
        // One newline means the whole complaint fits on a single line.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(name)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3)
        << "nothing written, not even a temporary file";
}

TEST(Thumbnail, AnIcoFileIsItsOwnIcon) {
    QTemporaryDir dir;
    ASSERT_TRUE(
        WriteBytes(dir.filePath("a.ico"), IcoFile(SolidEntries({{16, kRed}, {48, kBlue}}))));
    const ToolResult r =
        RunTool({"thumbnail", "-s", "32", dir.filePath("a.ico"), dir.filePath("t.png")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage image(dir.filePath("t.png"));
    ASSERT_EQ(image.size(), QSize(32, 32));
    // 16 is below the requested 32, so the blue 48 entry is the one reduced.
    EXPECT_EQ(image.pixel(16, 16), kBlue);
    const ToolResult count = RunTool({"count", dir.filePath("a.ico")});
    EXPECT_EQ(count.out, QStringLiteral("1\t%1\n").arg(dir.filePath("a.ico")));
}

TEST(Thumbnail, ReplacesAnExistingOutputAndWritesIntoNoMissingDirectory) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("app.exe"), ThreeSizes()));
    // These three bytes are no PNG, so reading a 16 x 16 image afterwards proves the old content
    // was replaced.
    ASSERT_TRUE(WriteBytes(dir.filePath("t.png"), {'o', 'l', 'd'}));
    ASSERT_EQ(
        RunTool({"thumbnail", "-s", "16", dir.filePath("app.exe"), dir.filePath("t.png")}).status,
        0);
    EXPECT_EQ(QImage(dir.filePath("t.png")).size(), QSize(16, 16));
    const ToolResult r =
        RunTool({"thumbnail", dir.filePath("app.exe"), dir.filePath("nowhere/t.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("nowhere/t.png")) << r.err.toStdString();
}

} // namespace
} // namespace morvane
