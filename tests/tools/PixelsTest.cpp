/*
 * Runs the tool's extract command on generated files and compares its outputs with what the
 * catalogue's own functions return for the same file. The shared fixture holds seven icon groups,
 * and a group's position there is both the index handed to the catalogue and the number in the
 * output's name. Its last group fails on purpose, so those runs end with status 1 while the other
 * six outputs must still match. A second fixture, with three entries in one group, covers chosen
 * sizes and the names of stored images.
 */
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"
#include "imaging/IconSources.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::testing;

// Groups of every kind of entry the catalogue converts: 32-bit with and
// without alpha, paletted with a mask, 24-bit, PNG only, a larger entry that
// is scaled down, and none that decodes.
Bytes EveryKindOfEntry() {
    DibSpec alpha = SolidDib(32, 32, 32, 0);
    // Alpha grows with x and red with y, so no two pixels are alike: x = 16, y = 4 gives
    // 0x80204080, and column 0 is fully transparent.
    alpha.pixel = [](int x, int y) {
        return static_cast<std::uint32_t>(((x * 8) << 24) | (y * 8) << 16 | 0x4080);
    };
    // The alpha byte is zero in every pixel, so only the mask can tell what is transparent: one
    // side of the diagonal, with the diagonal itself opaque.
    DibSpec noAlpha = SolidDib(32, 32, 32, 0x00336699);
    noAlpha.transparent = [](int x, int y) { return x < y; };
    DibSpec paletted = SolidDib(32, 32, 8, 0);
    paletted.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    paletted.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 4); };
    paletted.transparent = [](int x, int) { return x % 3 == 0; };
    // A 16 px entry must still come out at 32 by 32, like the others that decode.
    DibSpec four = SolidDib(16, 16, 4, 0);
    four.palette = {0x000000, 0xFFFFFF};
    four.pixel = [](int x, int) { return static_cast<std::uint32_t>(x % 2); };
    DibSpec rgb = SolidDib(48, 48, 24, 0x00A0B0C0);
    // The fields promise 32 by 32 pixels of 32 bits, 4096 bytes, but the image has four.
    IconEntry broken;
    broken.image = {1, 2, 3, 4};
    broken.width = 32;
    broken.height = 32;
    broken.bitCount = 32;
    return PeWithGroups({{EntryFor(MakeDib(alpha))},
                         {EntryFor(MakeDib(noAlpha))},
                         {EntryFor(MakeDib(paletted))},
                         {EntryFor(MakeDib(four))},
                         {EntryFor(MakeDib(rgb))},
                         {GradientPngEntry()},
                         {broken}});
}

// The last group of EveryKindOfEntry(): it cannot be read, which is an error
// for that icon alone.
constexpr std::uint16_t kBrokenIcon = 6;

// The tool's PNGs hold, pixel for pixel with alpha, the catalogue's images.
TEST(Pixels, ExtractWritesTheCataloguesPixels) {
    QTemporaryDir dir;
    const QString file = dir.filePath("kinds.dll");
    ASSERT_TRUE(WriteBytes(file, EveryKindOfEntry()));
    const ToolResult r = RunTool({"extract", "-o", dir.filePath("out"), file});
    ASSERT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("icon 6")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("out/kinds.dll-6.png")));
    for (std::uint16_t k = 0; k < kBrokenIcon; ++k) {
        PngImage catalogue;
        ExtractFileIconPng(file, &catalogue, k);
        // QImage's comparison needs equal formats, and the format a PNG loads in depends on its
        // content, so both sides are brought to one.
        const QImage expected = catalogue.ToImage().convertToFormat(QImage::Format_ARGB32);
        const QImage written = QImage(dir.filePath(QStringLiteral("out/kinds.dll-%1.png").arg(k)))
                                   .convertToFormat(QImage::Format_ARGB32);
        // Also rules out a null image on both sides, which would compare equal.
        ASSERT_EQ(written.size(), QSize(32, 32)) << k;
        EXPECT_EQ(written, expected) << "icon " << k;
    }
}

// Compares bytes rather than pixels, so the icon file's headers and entry order count too.
TEST(Pixels, IcoOutputIsTheCataloguesIconFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("kinds.dll");
    ASSERT_TRUE(WriteBytes(file, EveryKindOfEntry()));
    const ToolResult r = RunTool({"extract", "--ico", "-o", dir.filePath("out"), file});
    ASSERT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("out/kinds.dll-6.ico")));
    for (std::uint16_t k = 0; k < kBrokenIcon; ++k) {
        QFile written(dir.filePath(QStringLiteral("out/kinds.dll-%1.ico").arg(k)));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << k;
        const QByteArray bytes = written.readAll();
        const std::vector<std::uint8_t> expected = ExtractFileIcon(file, k).SaveToBytes();
        EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected.data()),
                                    static_cast<qsizetype>(expected.size())))
            << "icon " << k;
    }
}

TEST(Pixels, SizeAndAllSizesPngGiveTheChosenAndTheStoredImages) {
    QTemporaryDir dir;
    const QString file = dir.filePath("app.exe");
    ASSERT_TRUE(WriteBytes(file, PeWithGroups({SolidEntries(
                                     {{16, 0xFFFF0000}, {48, 0xFF0000FF}, {16, 0x80FF0000}})})));
    // The 48 px blue entry is the source, not a red 16 px one.
    ASSERT_EQ(RunTool({"extract", "--size", "96", "-o", dir.filePath("big"), file}).status, 0);
    const QImage big(dir.filePath("big/app.exe-0.png"));
    ASSERT_EQ(big.size(), QSize(96, 96)) << "enlarged only when a size is asked for";
    EXPECT_EQ(big.pixel(50, 50), 0xFF0000FFu);

    const ToolResult all =
        RunTool({"extract", "--all-sizes", "--png", "-o", dir.filePath("all"), file});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    QStringList names = QDir(dir.filePath("all")).entryList(QDir::Files);
    names.sort();
    // The second entry of one size gets "-2", and '-' sorts before '.', so it leads the list.
    EXPECT_EQ(names,
              (QStringList{"app.exe-0-16x16-2.png", "app.exe-0-16x16.png", "app.exe-0-48x48.png"}));
    EXPECT_EQ(QImage(dir.filePath("all/app.exe-0-16x16.png")).pixel(3, 3), 0xFFFF0000u);
    // Half-transparent red was the later 16 px entry, so the suffix follows stored order.
    EXPECT_EQ(qAlpha(QImage(dir.filePath("all/app.exe-0-16x16-2.png")).pixel(3, 3)), 0x80);
}

} // namespace
} // namespace morvane
