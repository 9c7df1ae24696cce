// Why part of an export went wrong, as a kind and its variable parts: the
// tool prints the English text, the window says the same in its own language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::tools {

enum class ExportReasonKind : std::uint8_t {
    None,
    // Before anything is written: the settings and the name pattern.
    NoIcons,
    NoFormat,
    NoSize,
    NoIcoSize, // parts: the largest ICO size
    NoFolder,
    PatternEmpty,
    PatternSlash,
    PatternNul,
    PatternBrace,
    PatternUnknownField, // parts: the field's name
    PatternFolder,       // parts: "." or ".."
    PatternNeedsFile,
    PatternNeedsIndex,
    PatternNeedsSize,
    // A file's name.
    NameEmpty,
    NameIsFolder, // parts: the name
    NameSlash,
    NameTooLong,  // parts: its bytes, the most a name may have
    PatternGives, // parts: what the pattern gave
    NameTaken,
    AllNumbersTaken, // parts: the last numbered name tried
    // A source file and its icons.
    SourceGone,
    SourceChanged,
    SourceUnreadable, // parts: the system's text
    SourceNotRegular, // a FIFO, a device or a socket where the file was
    NoSuchIcon,       // parts: the index, how many the file has
    GroupsTooLarge,   // parts: the index
    GroupUnreadable,  // parts: the index
    NoImageAtSize,    // parts: the index
    OutputBounded,    // parts: the bytes a source may write
    OutOfMemory,
    // The destination.
    FolderNotMade, // parts: the system's text
    WriteFailed,   // parts: the system's (or the writer's) text
    // The writer's own refusals.
    WriteThroughDanglingLink,
    WriteOverTheInput,
    WriteOverOtherKind, // what is there is no file, character device or FIFO
};

struct ExportReason {
    ExportReasonKind kind = ExportReasonKind::None;
    std::vector<std::string> parts;
    // The system's error number behind the text, or 0.
    int error = 0;

    bool Empty() const { return kind == ExportReasonKind::None; }
    bool operator==(const ExportReason&) const = default;
};

// The reason in English, as the tool prints it; empty for none.
std::string EnglishText(const ExportReason& reason);

// A reason of `kind` whose one part is the system's `text` for an error,
// with that error's number where the text is one of the system's own; where
// it is one of the reader's or writer's own texts, a kind of its own instead.
ExportReason SystemReason(ExportReasonKind kind, std::string text);

} // namespace morvane::tools
