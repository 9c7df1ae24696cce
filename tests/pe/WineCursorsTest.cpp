// The cursor reader against the real PE files of Wine's library directory.
#include "pe/CursorReader.h"
#include "tests/support/WineFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace morvane::pe::test {
namespace {

using testing::kWinePeDirectory;

// Skipping in SetUp keeps the test bodies from running, so a machine without the library directory
// reports skipped tests and not failures.
class WineCursors : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kWinePeDirectory))
            GTEST_SKIP() << kWinePeDirectory << " is absent (Debian package libwine)";
    }
};

TEST_F(WineCursors, KnownCountsAndHotSpots) {
    const std::map<std::string, int> known = {
        {"user32.dll", 28}, {"comctl32.dll", 4}, {"ole32.dll", 4}, {"riched20.dll", 1}};
    // The file name is printed with a mismatch, since the same check runs for four files.
    for (const auto& [name, count] : known)
        EXPECT_EQ(CursorResources::Open(kWinePeDirectory / name).Count(), count) << name;
    // user32's I-beam (id 32513) points at its stem.
    const CursorResources user32 = CursorResources::Open(kWinePeDirectory / "user32.dll");
    // The cursor is looked up by its resource id and not by position. Name gives an optional, so
    // an index without a name compares unequal and is passed over.
    for (int k = 0; k < user32.Count(); ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        if (user32.Name(index) != std::optional<ResourceName>(std::uint16_t{32513}))
            continue;
        const auto image = user32.DecodeFrame(index, 0, 32, false);
        // The result must hold an image before its hot spot is read.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->hotSpot, (HotSpot{3, 9}));
    }
}

TEST_F(WineCursors, EveryEntryOfEveryFileDecodes) {
    int cursors = 0;
    // Two ways of reading the same cursor are compared: the entry list and the decoded images must
    // agree in number, width and hot spot.
    for (const auto& file : testing::ListPeFiles()) {
        const CursorResources resources = CursorResources::Open(file);
        // The counter advances with k, so it adds up the cursors of the whole directory.
        for (int k = 0; k < resources.Count(); ++k, ++cursors) {
            const auto index = static_cast<std::uint16_t>(k);
            const auto entries = resources.ListEntries(index);
            ASSERT_TRUE(entries) << file << ' ' << k;
            const auto images = resources.DecodeFrameEntries(index, 0);
            // Equal sizes are asserted first because the loop below indexes both lists with the
            // same i.
            ASSERT_EQ(images.size(), entries->size()) << file << ' ' << k;
            for (std::size_t i = 0; i < images.size(); ++i) {
                EXPECT_EQ(images[i].icon.width, (*entries)[i].entry.width) << file;
                EXPECT_EQ(images[i].hotSpot, (*entries)[i].hotSpot) << file;
                EXPECT_FALSE((*entries)[i].hotSpotClamped) << file;
            }
        }
    }
    // 37 is the sum of the known counts above: 28 + 4 + 4 + 1.
    EXPECT_GE(cursors, 37);
}

} // namespace
} // namespace morvane::pe::test
