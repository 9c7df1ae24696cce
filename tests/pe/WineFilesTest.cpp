// The reader against the real PE files of Wine's library directory.
#include "tests/support/WineFiles.h"

#include "pe/IconReader.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace morvane::pe::test {
namespace {

using testing::kWinePeDirectory;

// Without the directory the tests are skipped in SetUp, before a body could fail on absent files.
class WineFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kWinePeDirectory))
            GTEST_SKIP() << kWinePeDirectory << " is absent (Debian package libwine)";
    }
};

TEST_F(WineFiles, KnownCounts) {
    // The counts are exact, so a library release with other icons in these files would need new
    // numbers here.
    const std::map<std::string, int> known = {
        {"shell32.dll", 184}, {"user32.dll", 7}, {"notepad.exe", 1}};
    for (const auto& [name, count] : known)
        EXPECT_EQ(IconGroupCount(kWinePeDirectory / name), count) << name;
}

TEST_F(WineFiles, EveryIconOfEveryFileDecodes) {
    const auto files = testing::ListPeFiles();
    // An empty list would let the loop below finish without having tested anything.
    ASSERT_FALSE(files.empty());
    int icons = 0;
    for (const auto& file : files) {
        const int count = IconGroupCount(file);
        // A negative count has to stop the test here, as the loop over k would run zero times and
        // hide it.
        ASSERT_GE(count, 0) << file;
        const IconResources resources = IconResources::Open(file);
        ASSERT_EQ(resources.GroupCount(), count) << file;
        for (int k = 0; k < count; ++k) {
            const auto index = static_cast<std::uint16_t>(k);
            // The icon is read once straight from the path and once through the opened resources.
            // Both ways must give identical pixels and masks.
            const auto icon = ExtractIcon(file, index);
            ASSERT_TRUE(icon) << file << " icon " << k;
            const auto fromOpened = resources.ExtractIcon(index);
            ASSERT_TRUE(fromOpened) << file << " icon " << k;
            EXPECT_EQ(fromOpened->bgra, icon->bgra) << file << " icon " << k;
            EXPECT_EQ(fromOpened->mask, icon->mask) << file << " icon " << k;
            EXPECT_EQ(icon->width, kLargeIconSize);
            EXPECT_EQ(icon->height, kLargeIconSize);
            // Four bytes a pixel make 4096 bytes of colour, and one mask element a pixel makes
            // 1024.
            EXPECT_EQ(icon->bgra.size(), 32u * 32u * 4u);
            EXPECT_EQ(icon->mask.size(), 32u * 32u);
            const auto group = ReadIconGroup(file, index);
            ASSERT_TRUE(group) << file << " group " << k;
            EXPECT_FALSE(group->entries.empty());
            ++icons;
        }
    }
    // shell32.dll alone has 184 groups, so a larger total shows that icons of other files were
    // decoded too.
    EXPECT_GT(icons, 184);
}

} // namespace
} // namespace morvane::pe::test
