// A file read through its source gives the file's bytes, whatever was read
// ahead before: a range taken in one read, one the cache cannot hold, one
// that ends exactly at the end of the file or one byte past it.
#include "pe/ImageSource.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::pe::test {
namespace {

constexpr std::uint64_t kBlock = 4096;
// Not a whole number of blocks, so the last one is short.
constexpr std::uint64_t kFileBytes = 40 * kBlock + 123;

std::vector<std::uint8_t> Pattern() {
    std::vector<std::uint8_t> bytes(kFileBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 131 + i / 7) & 0xFF);
    return bytes;
}

class FileSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("morvane-file-source-" + std::to_string(getpid()) + ".bin");
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes_.data()),
                  static_cast<std::streamsize>(bytes_.size()));
    }
    void TearDown() override { std::filesystem::remove(path_); }

    // What the source gives for [offset, offset + length), or std::nullopt.
    static std::optional<std::vector<std::uint8_t>> Got(std::optional<ImageBytes> read) {
        if (!read)
            return std::nullopt;
        const auto bytes = read->view().bytes();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    std::vector<std::uint8_t> Expected(std::uint64_t offset, std::uint64_t length) const {
        return {bytes_.begin() + static_cast<std::ptrdiff_t>(offset),
                bytes_.begin() + static_cast<std::ptrdiff_t>(offset + length)};
    }

    std::vector<std::uint8_t> bytes_ = Pattern();
    std::filesystem::path path_;
};

struct Case {
    const char* name;
    std::uint64_t aheadOffset, aheadLength; // what is read ahead
    std::uint64_t offset, length;           // then read
};

TEST_F(FileSourceTest, ReadsGiveTheFilesBytesWhateverWasReadAhead) {
    const Case cases[] = {
        {"NothingAhead", 0, 0, 5000, 64},
        {"InsideTheRange", 8000, 30000, 9000, 64},
        {"StraddlingTwoBlocks", 8000, 30000, 2 * kBlock - 10, 20},
        {"WholeImageInTheRange", 8000, 30000, 12000, 9000},
        {"ImagePartlyPastTheRange", 8000, 30000, 30000, 12000},
        {"RangeEndsAtTheEndOfTheFile", kFileBytes - 20000, 20000, kFileBytes - 64, 64},
        {"RangeOneBytePastTheEnd", kFileBytes - 20000, 20001, kFileBytes - 64, 64},
        {"RangeTooLargeToCache", 0, 30 * kBlock, 100, 64},
        {"OverlapsWhatIsCached", 0, 3 * kBlock, 0, 5 * kBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = OpenFileSource(path_);
        ASSERT_NE(source, nullptr);
        // A block cached before the read-ahead, in the middle of its range.
        if (const std::uint64_t middle = c.aheadOffset + c.aheadLength / 2; middle < kFileBytes) {
            ASSERT_TRUE(source->read(middle, 1).has_value());
        }
        source->readAhead(c.aheadOffset, c.aheadLength);
        EXPECT_EQ(Got(source->read(c.offset, std::min<std::uint64_t>(c.length, kBlock))),
                  Expected(c.offset, std::min<std::uint64_t>(c.length, kBlock)));
        EXPECT_EQ(Got(source->readDirect(c.offset, c.length)), Expected(c.offset, c.length));
    }
}

TEST_F(FileSourceTest, ReadsEndExactlyAtTheEndOfTheFileAndNotOneBytePast) {
    const auto source = OpenFileSource(path_);
    ASSERT_NE(source, nullptr);
    source->readAhead(kFileBytes - 3 * kBlock, 3 * kBlock);
    EXPECT_EQ(Got(source->read(kFileBytes - 10, 10)), Expected(kFileBytes - 10, 10));
    EXPECT_EQ(Got(source->readDirect(kFileBytes - 5000, 5000)), Expected(kFileBytes - 5000, 5000));
    EXPECT_EQ(Got(source->read(kFileBytes - 10, 11)), std::nullopt);
    EXPECT_EQ(Got(source->readDirect(kFileBytes - 5000, 5001)), std::nullopt);
}

// The file loses its tail after it was opened: a read-ahead into what is
// gone fetches nothing, and the reads that follow still answer from the file
// (whole blocks before the cut; nothing from the block it cuts or after).
TEST_F(FileSourceTest, ReadAheadOverWhatTheFileLostLeavesTheReadsToTheFile) {
    const auto source = OpenFileSource(path_);
    ASSERT_NE(source, nullptr);
    const std::uint64_t cut = 20 * kBlock + 100;
    std::filesystem::resize_file(path_, cut);
    source->readAhead(cut - 2 * kBlock, 6 * kBlock);
    EXPECT_EQ(Got(source->read(cut - kBlock - 164, 64)), Expected(cut - kBlock - 164, 64));
    EXPECT_EQ(Got(source->readDirect(cut - 5000, 4000)), Expected(cut - 5000, 4000));
    EXPECT_EQ(Got(source->read(cut - 64, 64)), std::nullopt);
    EXPECT_EQ(Got(source->read(cut + 10, 64)), std::nullopt);
    EXPECT_EQ(Got(source->readDirect(cut - 5000, 6000)), std::nullopt);
}

// The whole-file read takes a regular file up to its cap and nothing else;
// a FIFO, which would block a plain open, is refused at once.
TEST_F(FileSourceTest, AWholeFileReadTakesOnlyARegularFileWithinItsCap) {
    EXPECT_EQ(ReadRegularFile(path_, kFileBytes), bytes_);
    EXPECT_EQ(ReadRegularFile(path_, kFileBytes + 1), bytes_);
    EXPECT_FALSE(ReadRegularFile(path_, kFileBytes - 1)) << "one byte over the cap";

    const std::filesystem::path fifo = path_.string() + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadRegularFile(fifo, kFileBytes));
    std::filesystem::remove(fifo);

    EXPECT_FALSE(ReadRegularFile(path_.parent_path(), kFileBytes)) << "a directory";
    EXPECT_FALSE(ReadRegularFile(path_.string() + ".missing", kFileBytes));

    const std::filesystem::path empty = path_.string() + ".empty";
    std::ofstream{empty};
    EXPECT_EQ(ReadRegularFile(empty, kFileBytes), std::vector<std::uint8_t>{});
    std::filesystem::remove(empty);
}

} // namespace
} // namespace morvane::pe::test
