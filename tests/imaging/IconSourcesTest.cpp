#include "imaging/IconSources.h"

#include "QtTestApplication.h"
#include "common/PeFiles.h"
#include "common/ScopedWinePrefix.h"
#include "platform/SystemDirectory.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using morvane::testing::Bytes;
using morvane::testing::PeWithIcons;
using morvane::testing::WriteBytes;

class IconSources : public ::testing::Test {
protected:
    QString Write(const QString& name, const Bytes& bytes) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(IconSources, CountIsTheNumberOfIconGroupsOrZero) {
    EXPECT_EQ(
        GetFileIconCount(Write("three.dll", PeWithIcons({0xFF0000FF, 0xFF00FF00, 0x80FF0000}))), 3);
    EXPECT_EQ(GetFileIconCount(Write("none.dll", PeWithIcons({}))), 0);
    EXPECT_EQ(GetFileIconCount(Write("text.exe", Bytes{'h', 'e', 'l', 'l', 'o'})), 0);
    EXPECT_EQ(GetFileIconCount(Write("empty.exe", Bytes{})), 0);
    EXPECT_EQ(GetFileIconCount(dir_.filePath("missing.exe")), 0);
    EXPECT_EQ(GetFileIconCount(dir_.path()), 0);
}

TEST_F(IconSources, ExtractFillsTheCallersImageWithThatIcon) {
    const QString path = Write("two.exe", PeWithIcons({0xFF102030, 0x80405060}));
    PngImage image(COLOR_PALETTE, 8, 1, 1);
    const PngImage* identity = &image;
    const std::uint16_t index = 1;
    EXPECT_TRUE(ExtractFileIconPng(path, &image, index));
    EXPECT_EQ(&image, identity);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(image.Width(), 32);
    ASSERT_EQ(image.Header().ColorType, COLOR_RGBALPHA);
    EXPECT_EQ(image.Pixel(5, 5), RGB(0x40, 0x50, 0x60));
    EXPECT_EQ(image.AlphaScanline(31)[31], 0x80);

    // The last valid index.
    EXPECT_TRUE(ExtractFileIconPng(path, &image, 0));
    EXPECT_EQ(image.Pixel(0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(image.AlphaScanline(0)[0], 0xFF);
}

TEST_F(IconSources, AnIndexWithoutUsableIconGivesATransparent32x32Image) {
    const QString path = Write("one.dll", PeWithIcons({0xFF102030}));
    for (const QString& file : {path, dir_.filePath("missing.dll")}) {
        PngImage image(COLOR_RGB, 8, 2, 2);
        EXPECT_FALSE(ExtractFileIconPng(file, &image, 5));
        ASSERT_EQ(image.Width(), 32);
        ASSERT_EQ(image.Height(), 32);
        ASSERT_NE(image.AlphaScanline(0), nullptr);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(image.AlphaScanline(y)[x], 0);
            }
        }
    }
    bool usable = true;
    const Icon icon = ExtractFileIcon(path, 9, &usable);
    EXPECT_FALSE(usable);
    EXPECT_EQ(icon.Width(), 32);
}

TEST(IconSourcesPaths, DriveLetterPathsAreReadFromTheWinePrefix) {
    const morvane::testing::ScopedWinePrefix prefix;
    ASSERT_TRUE(
        WriteBytes(prefix.MakeSystem32() + "/app.exe", PeWithIcons({0xFF000000, 0xFF000000})));
    EXPECT_EQ(GetFileIconCount("C:\\Windows\\system32\\app.exe"), 2);
}

TEST(ShellIconPng, TwoExecutablesGiveIdenticalImagesOfTheStandardSizes) {
    PngImage a;
    PngImage b;
    GetShellIconPng("C:\\Windows\\system32\\notepad.exe", &a, true);
    GetShellIconPng("/nowhere/winver.EXE", &b, true);
    ASSERT_EQ(a.Width(), 16);
    ASSERT_EQ(a.Header().ColorType, COLOR_RGBALPHA);
    ASSERT_EQ(b.Width(), 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y));
            ASSERT_EQ(a.AlphaScanline(y)[x], b.AlphaScanline(y)[x]);
        }
    }
    GetShellIconPng("x.exe", &a, false);
    EXPECT_EQ(a.Width(), 32);
}

} // namespace
} // namespace morvane
