// An export's reasons as kinds with their parts: the English texts the tool
// prints stay exactly as they are, and a system error is known by its number.
#include "tools/ExportReason.h"

#include "tools/Console.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace morvane::tools {
namespace {

using Kind = ExportReasonKind;

struct EnglishCase {
    ExportReason reason;
    const char* text;
};

class EnglishTexts : public testing::TestWithParam<EnglishCase> {};

TEST_P(EnglishTexts, AreTheToolsOwn) {
    EXPECT_EQ(EnglishText(GetParam().reason), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EnglishTexts,
    testing::Values(
        EnglishCase{{Kind::None, {}, 0}, ""},
        EnglishCase{{Kind::NoIcoSize, {"256"}, 0},
                    "Choose a size of at most 256 for the ICO files."},
        EnglishCase{{Kind::PatternUnknownField, {"colour"}, 0},
                    "The name pattern has an unknown field {colour}."},
        EnglishCase{{Kind::PatternFolder, {".."}, 0},
                    "The name pattern names a folder (\"..\"), not a file."},
        EnglishCase{{Kind::NameTooLong, {"300", "255"}, 0},
                    "the name is too long (300 bytes, at most 255)"},
        EnglishCase{{Kind::NoSuchIcon, {"7", "3"}, 0}, "it has no icon 7 (it has 3)"},
        EnglishCase{{Kind::GroupsTooLarge, {"4"}, 0},
                    "stopped before icon 4: its icon groups name more image data than the "
                    "file could hold"},
        EnglishCase{{Kind::OutputBounded, {"1048576"}, 0},
                    "stopped: one file may write at most 1048576 bytes"},
        EnglishCase{{Kind::AllNumbersTaken, {"a (9999).png"}, 0},
                    "every name up to \"a (9999).png\" is taken"},
        EnglishCase{{Kind::FolderNotMade, {"Permission denied"}, EACCES},
                    "cannot make the folder: Permission denied"},
        // Parts missing from a reason never reach past its end.
        EnglishCase{{Kind::NoImageAtSize, {}, 0}, "icon  has no usable image at that size"}));

TEST(SystemReason, KnowsTheSystemsTextByItsNumber) {
    const ExportReason full = SystemReason(Kind::WriteFailed, ErrnoText(ENOSPC));
    EXPECT_EQ(full.error, ENOSPC);
    EXPECT_EQ(EnglishText(full), ErrnoText(ENOSPC));
    const ExportReason other = SystemReason(Kind::WriteFailed, "it is the input file");
    EXPECT_EQ(other.error, 0);
    EXPECT_EQ(EnglishText(other), "it is the input file");
}

} // namespace
} // namespace morvane::tools
