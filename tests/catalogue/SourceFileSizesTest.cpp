// A catalogue file's group entries and its best-fitting entry, for an
// executable and for an ICO file (one group).
#include "QtTestApplication.h"
#include "app/catalogue/SourceFile.h"
#include "common/PeFiles.h"

#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

using testing::Bytes;

// One group with two 48-wide entries, the shallower one first and in another colour, so that a
// choice by width alone, or of the first match, would show up in the decoded pixels.
Bytes PeWithSizes() {
    using namespace testing;
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 1,
                 {EntryFor(MakeDib(SolidDib(16, 16, 32, 0xFFFF0000))),
                  EntryFor(MakeDib(SolidDib(48, 48, 8, 0x00000000))),
                  EntryFor(MakeDib(SolidDib(48, 48, 32, 0xFF0000FF)))},
                 nextId);
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

struct FileCase {
    const char* name;
    const char* fileName;
    Bytes bytes;
};

class SourceFileSizes : public ::testing::TestWithParam<FileCase> {
protected:
    // The file stays in the fixture's folder until the test ends, so it is there for every later
    // call on the returned object. The extension comes from the case, and so does the content.
    SourceFile Open() {
        const QString path = folder_.filePath(QString::fromUtf8(GetParam().fileName));
        EXPECT_TRUE(testing::WriteBytes(path, GetParam().bytes));
        return SourceFile(QFile::encodeName(path));
    }
    QTemporaryDir folder_;
};

TEST_P(SourceFileSizes, ListTheEntriesAndDecodeTheBestAtItsOwnSize) {
    const SourceFile file = Open();
    const auto entries = file.ListEntries(0);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    // Entries keep their stored order: in both cases the third is the 48-wide, 32-bit one.
    EXPECT_EQ((*entries)[2].width, 48);
    EXPECT_EQ((*entries)[2].bitDepth, 32);
    // Groups are addressed by position from 0, not by resource id: the executable's only group has
    // id 1 but is found at 0.
    EXPECT_FALSE(file.ListEntries(1)) << "no second group";

    PngImage image;
    ASSERT_TRUE(file.DecodeBestPng(&image, 0, 48));
    EXPECT_EQ(image.Width(), 48);
    EXPECT_EQ(image.Pixel(24, 24), RGB(0, 0, 255)) << "the deepest 48 px entry";
    ASSERT_TRUE(file.DecodeBestPng(&image, 0, 256));
    EXPECT_EQ(image.Width(), 48) << "never enlarged";
    // A fresh image is needed here, since the earlier one already holds a picture and could not
    // show that a failed decode writes nothing.
    PngImage untouched;
    EXPECT_FALSE(file.DecodeBestPng(&untouched, 1, 48));
    EXPECT_TRUE(untouched.Empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SourceFileSizes,
                         ::testing::Values(FileCase{"Executable", "sizes.dll", PeWithSizes()},
                                           FileCase{"IcoFile", "sizes.ico",
                                                    testing::IcoWithEntries({{16, 0xFFFF0000},
                                                                             {48, 0xFF0000FF},
                                                                             {48, 0xFF0000FF}})}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture that is not square keeps its proportion, centred in a square
// of the asked size (or of its longer side, never enlarged) on transparency.
TEST(SourceFileSizes, ANonSquareEntryIsCentredInASquare) {
    struct Case {
        int width, height, size;
        int side;      // of the square made
        QRect picture; // where the picture lies in it
    };
    // For 103 x 16 at 32, the height is 16 * 32 / 103 = 4.97, rounded to 5, and the top is (32 -
    // 5) / 2 = 13.5, cut to 13. At 256 the side stops at 103, the picture keeps its 16 rows, and
    // the top is 87 / 2, cut to 43.
    for (const Case& c :
         {Case{103, 16, 32, 32, QRect(0, 13, 32, 5)}, Case{16, 103, 32, 32, QRect(13, 0, 5, 32)},
          Case{103, 16, 256, 103, QRect(0, 43, 103, 16)}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.size);
        using namespace testing;
        std::vector<Resource> resources;
        std::uint16_t nextId = 1;
        AddIconGroup(resources, 1, {EntryFor(MakeDib(SolidDib(c.width, c.height, 32, 0xFF00FF00)))},
                     nextId);
        QTemporaryDir folder;
        const QString path = folder.filePath("odd.exe");
        ASSERT_TRUE(WriteBytes(path, BuildPe(PeKind::Pe32Plus, resources).bytes));
        PngImage image;
        ASSERT_TRUE(SourceFile(QFile::encodeName(path)).DecodeBestPng(&image, 0, c.size));
        ASSERT_EQ(image.Width(), c.side);
        ASSERT_EQ(image.Height(), c.side);
        // The source is opaque throughout, so alpha alone tells picture from margin. Every pixel
        // is compared, which catches a shift or a wrong size by a single row or column; QRect(0,
        // 13, 32, 5) covers rows 13 to 17.
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x)
                ASSERT_EQ(image.AlphaScanline(y)[x] != 0, c.picture.contains(x, y))
                    << x << "," << y;
    }
}

} // namespace
} // namespace morvane
