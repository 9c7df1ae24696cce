/*
 * Checks how a file name is completed with a default extension and how its extension is found.
 * Both depend on the last dot after the last separator, where slash and backslash both count as
 * separators.
 */
#include "platform/base/FileNames.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

struct NameCase {
    const char* name;
    const char* chosen;
    const char* completed;
};

class CompletingAName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CompletingAName, AppendsTheExtensionOnlyWhenTheNameHasNone) {
    EXPECT_EQ(CompleteFileName(QString::fromUtf8(GetParam().chosen), QStringLiteral(".png")),
              QString::fromUtf8(GetParam().completed));
}

// In "my.folder/icon" the dot belongs to the folder, so ".png" is added. A trailing dot as in
// "icon." and a leading one as in ".icon" both count as an extension, and those names stay
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletingAName,
    ::testing::Values(NameCase{"Plain", "icon", "icon.png"},
                      NameCase{"OtherExtensionKept", "icon.bmp", "icon.bmp"},
                      NameCase{"DotInFolderSlash", "my.folder/icon", "my.folder/icon.png"},
                      NameCase{"DotInFolderBackslash", "my.folder\\icon", "my.folder\\icon.png"},
                      NameCase{"TrailingDot", "icon.", "icon."},
                      NameCase{"HiddenFileHasOne", "/tmp/.icon", "/tmp/.icon"},
                      NameCase{"AbsolutePath", "/tmp/a.b/c", "/tmp/a.b/c.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileExtensionTest, FromTheLastDotOfTheFileNameInItsOwnCase) {
    EXPECT_EQ(FileExtension(QStringLiteral("C:\\Windows\\system32\\shell32.dll")),
              QStringLiteral(".dll"));
    EXPECT_EQ(FileExtension(QStringLiteral("C:\\Windows\\system32\\NOTEPAD.EXE")),
              QStringLiteral(".EXE"));
    // The dot lies before the last slash, so the file itself has no extension.
    EXPECT_EQ(FileExtension(QStringLiteral("/tmp/x.y/file")), QString());
    EXPECT_EQ(FileExtension(QStringLiteral("archive.tar.gz")), QStringLiteral(".gz"));
}

} // namespace
} // namespace morvane
