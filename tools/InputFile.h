// A file named on the command line: the name as given, for messages, and the
// local path that is both checked and read, resolved once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvane::tools {

struct InputFile {
    // The argument as given (bytes unchanged), for messages and listings.
    std::string shown;
    // Where it is read: the argument itself, its drive-letter mapping, or the
    // path of a file:// URI.
    std::filesystem::path local;
};

// What Unreadable says of a path that names something other than a regular
// file or a folder (a FIFO, a device, a socket).
inline constexpr std::string_view kNotARegularFile = "Not a regular file";

// Resolves an argument. A file:// URI (only when `allowUri`) is
// percent-decoded; a drive-letter path is mapped. std::nullopt, with the
// reason in `why`, for another URI scheme or a malformed URI.
std::optional<InputFile> ResolveInput(std::string_view argument, bool allowUri, std::string& why);

// Why the regular file at `path` cannot be read ("No such file or
// directory", "Too many levels of symbolic links", "Is a directory", "Not a
// regular file", "Permission denied"), or an empty string when it can.
// Anything but a regular file is refused: a FIFO or device could block or
// never end.
std::string Unreadable(const std::filesystem::path& path);

// Which file a path names on this system (links followed): two paths with
// the same identity are one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

// The file's size in bytes, 0 when it cannot be read.
std::uint64_t FileSize(const std::filesystem::path& path);

} // namespace morvane::tools
