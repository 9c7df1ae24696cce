// A catalogue file's group entries and its best-fitting entry, for an
// executable and for an ICO file (one group).
#include "QtTestApplication.h"
#include "app/catalogue/SourceFile.h"
#include "common/PeFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

using testing::Bytes;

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
    EXPECT_EQ((*entries)[2].width, 48);
    EXPECT_EQ((*entries)[2].bitDepth, 32);
    EXPECT_FALSE(file.ListEntries(1)) << "no second group";

    PngImage image;
    ASSERT_TRUE(file.DecodeBestPng(&image, 0, 48));
    EXPECT_EQ(image.Width(), 48);
    EXPECT_EQ(image.Pixel(24, 24), RGB(0, 0, 255)) << "the deepest 48 px entry";
    ASSERT_TRUE(file.DecodeBestPng(&image, 0, 256));
    EXPECT_EQ(image.Width(), 48) << "never enlarged";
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

} // namespace
} // namespace morvane
