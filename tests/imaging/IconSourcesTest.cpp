/*
 * Reads icons out of PE files and checks how many are found, what each becomes as a PNG, and what
 * the caller gets when there is none. The fixture writes small generated files into a temporary
 * folder, giving each icon one ARGB colour so that a result can be traced to its index.
 * ExpectSameAnswers then holds an opened IconFile to the results of the one-call functions for the
 * same path, over good, broken, empty and missing files. Further tests cover a resource file kept
 * beside the system directory, a FIFO, drive-letter paths and the standard shell icon.
 */
#include "imaging/IconSources.h"

#include "QtTestApplication.h"
#include "common/PeFiles.h"
#include "common/ScopedWinePrefix.h"
#include "platform/host/SystemDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace morvane {
namespace {

using morvane::testing::Bytes;
using morvane::testing::PeWithIcons;
using morvane::testing::WriteBytes;

class IconSources : public ::testing::Test {
protected:
    // A failed write is only expected against, not asserted, because ASSERT macros need a function
    // returning void. The folder belongs to the fixture, so each test starts with an empty one and
    // its files vanish afterwards.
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
    // A valid file without icons, text, an empty file, a missing file and a folder all answer 0,
    // so a caller cannot tell them apart by the count.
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
    // Indices start at 0, so this picks 0x80405060: alpha 0x80 and colour 40, 50, 60 in
    // hexadecimal.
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
    // The same image object is filled again, so these values also show that nothing of the
    // half-transparent icon remains.
    EXPECT_EQ(image.Pixel(0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(image.AlphaScanline(0)[0], 0xFF);
}

TEST_F(IconSources, AnIndexWithoutUsableIconGivesATransparent32x32Image) {
    const QString path = Write("one.dll", PeWithIcons({0xFF102030}));
    // An index past the end and a file that does not exist must look alike: the call returns false
    // but still fills the image.
    for (const QString& file : {path, dir_.filePath("missing.dll")}) {
        PngImage image(COLOR_RGB, 8, 2, 2);
        EXPECT_FALSE(ExtractFileIconPng(file, &image, 5));
        ASSERT_EQ(image.Width(), 32);
        ASSERT_EQ(image.Height(), 32);
        // Checked before the loops, which index into the returned row.
        ASSERT_NE(image.AlphaScanline(0), nullptr);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(image.AlphaScanline(y)[x], 0);
            }
        }
    }
    // Starts as true so that the call has to clear it for the test to pass.
    bool usable = true;
    const Icon icon = ExtractFileIcon(path, 9, &usable);
    EXPECT_FALSE(usable);
    EXPECT_EQ(icon.Width(), 32);
}

// Size and colour type are asserted first because the loops use the bounds of `a` and its alpha
// rows to read `b`. A failed ASSERT leaves only this function; the caller carries on with its next
// index.
void ExpectSameImage(const PngImage& a, const PngImage& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    ASSERT_EQ(a.Header().ColorType, b.Header().ColorType);
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y));
            if (a.AlphaScanline(y)) {
                ASSERT_EQ(a.AlphaScanline(y)[x], b.AlphaScanline(y)[x]);
            }
        }
    }
}

// An opened file answers as the one-call operations do for its path.
void ExpectSameAnswers(const QString& path) {
    const IconFile file(path);
    const int count = GetFileIconCount(path);
    ASSERT_EQ(file.Count(), count) << path.toStdString();
    // The loop goes one past the last icon on purpose. For three icons it tries 0 to 3, and the
    // last must fail the same way in both forms, with the same substitute image. A file without
    // icons is thus still tried once, at index 0.
    for (int k = 0; k <= count; ++k) {
        PngImage fromFile;
        PngImage fromPath;
        const auto index = static_cast<std::uint16_t>(k);
        EXPECT_EQ(file.ExtractPng(&fromFile, index), ExtractFileIconPng(path, &fromPath, index));
        ExpectSameImage(fromFile, fromPath);
    }
}

TEST_F(IconSources, AnOpenedFileAnswersAsTheOneCallOperations) {
    ExpectSameAnswers(Write("three.dll", PeWithIcons({0xFF0000FF, 0xFF00FF00, 0x80FF0000})));
    ExpectSameAnswers(Write("broken.dll", morvane::testing::PeWithBrokenIcon()));
    ExpectSameAnswers(Write("none.dll", PeWithIcons({})));
    ExpectSameAnswers(Write("empty.dll", Bytes{}));
    ExpectSameAnswers(dir_.filePath("missing.dll"));
    ExpectSameAnswers(dir_.path());
}

TEST_F(IconSources, AnOpenedFileFindsIconsKeptBesideTheSystemDirectory) {
    ASSERT_TRUE(QDir(dir_.path()).mkpath("system32"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("SystemResources"));
    // This file holds no icons itself, so the count of 2 can come only from the .mun file in the
    // neighbouring SystemResources folder.
    const QString path = Write("system32/imageres.dll", PeWithIcons({}));
    Write("SystemResources/imageres.dll.mun", PeWithIcons({0xFF112233, 0xFF445566}));
    EXPECT_EQ(IconFile(path).Count(), 2);
    ExpectSameAnswers(path);
}

TEST_F(IconSources, AnOpenedFifoDoesNotBlock) {
    const QString fifo = dir_.filePath("pipe.dll");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A
    // regression would therefore show as a test that hangs, not as a wrong count.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(IconFile(fifo).Count(), 0);
}

TEST(IconSourcesWine, AnOpenedFileAnswersAsTheOneCallOperationsOnWineFiles) {
    const QString wine = QStringLiteral("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/");
    // Only shell32.dll is looked for. Should another of the files be absent, the comparison still
    // holds, as both forms must agree on a missing file too.
    if (!QFileInfo::exists(wine + "shell32.dll")) {
        GTEST_SKIP() << "Wine's PE library directory is not installed";
    }
    for (const char* name : {"shell32.dll", "notepad.exe", "comctl32.dll", "kernel32.dll"}) {
        ExpectSameAnswers(wine + QString::fromLatin1(name));
    }
}

TEST(IconSourcesPaths, DriveLetterPathsAreReadFromTheWinePrefix) {
    // The prefix object must outlive the count below, since the drive letter is resolved through
    // it. The two icons share a colour yet count as two, because groups are counted and not
    // distinct images.
    const morvane::testing::ScopedWinePrefix prefix;
    ASSERT_TRUE(
        WriteBytes(prefix.MakeSystem32() + "/app.exe", PeWithIcons({0xFF000000, 0xFF000000})));
    EXPECT_EQ(GetFileIconCount("C:\\Windows\\system32\\app.exe"), 2);
}

TEST(ShellIconPng, TwoExecutablesGiveIdenticalImagesOfTheStandardSizes) {
    PngImage a;
    PngImage b;
    // The third argument chooses the size: true gives 16 pixels, false 32. Directory, file name
    // and the case of the extension all differ between the two calls, yet the images must match
    // pixel for pixel.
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
