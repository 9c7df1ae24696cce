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
        // The reader's and writer's own refusals, as they always read.
        EnglishCase{{Kind::SourceNotRegular, {}, 0}, "Not a regular file"},
        EnglishCase{{Kind::WriteThroughDanglingLink, {}, 0},
                    "not writing through a dangling symbolic link"},
        EnglishCase{{Kind::WriteOverTheInput, {}, 0}, "it is the input file"},
        EnglishCase{{Kind::WriteOverOtherKind, {}, 0},
                    "not a regular file, a character device or a FIFO"},
        // Parts missing from a reason never reach past its end.
        EnglishCase{{Kind::NoImageAtSize, {}, 0}, "icon  has no usable image at that size"}));

struct OwnTextCase {
    Kind given;
    const char* text;
    Kind kind;
};

class OwnTexts : public testing::TestWithParam<OwnTextCase> {};

// The reader's and writer's own texts get kinds of their own, so the window
// can say them in its language; the tool's text stays the same.
TEST_P(OwnTexts, GetAKindOfTheirOwn) {
    const ExportReason reason = SystemReason(GetParam().given, GetParam().text);
    EXPECT_EQ(reason.kind, GetParam().kind);
    EXPECT_EQ(reason.error, 0);
    EXPECT_EQ(EnglishText(reason), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, OwnTexts,
    testing::Values(
        OwnTextCase{Kind::SourceUnreadable, "Not a regular file", Kind::SourceNotRegular},
        OwnTextCase{Kind::WriteFailed, "not writing through a dangling symbolic link",
                    Kind::WriteThroughDanglingLink},
        OwnTextCase{Kind::WriteFailed, "it is the input file", Kind::WriteOverTheInput},
        OwnTextCase{Kind::WriteFailed, "not a regular file, a character device or a FIFO",
                    Kind::WriteOverOtherKind},
        // Only where that text comes from: elsewhere it is just a text.
        OwnTextCase{Kind::WriteFailed, "Not a regular file", Kind::WriteFailed},
        OwnTextCase{Kind::SourceUnreadable, "it is the input file", Kind::SourceUnreadable},
        OwnTextCase{Kind::WriteFailed, "it is the input file ", Kind::WriteFailed}));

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
