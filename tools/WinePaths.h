// Where Wine keeps drive C: and "C:\Windows\system32" on this machine, and
// drive-letter paths mapped there. Paths are byte strings: no encoding is
// assumed, so any file name the system allows passes through unchanged.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvane::tools {

inline constexpr std::string_view kSystemDirectoryName = "C:\\Windows\\system32";
inline constexpr std::string_view kWineLibraryDirectory =
    "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";

// $WINEPREFIX, or ~/.wine.
std::filesystem::path WinePrefix();

// The prefix's drive_c/windows/system32 when it is a directory, else Wine's
// own library directory when that is one, else empty.
std::filesystem::path LocalSystemDirectory();

// True for a drive-letter path such as "C:\Windows".
bool IsDrivePath(std::string_view path);

// A drive-C: path mapped to the local file system: under
// "C:\Windows\system32" to the system directory above, otherwise under the
// prefix's drive_c. Both separators count and "." and ".." are resolved
// within the drive first, as Windows does, so nothing can climb out of the
// directory it maps to. std::nullopt for another drive letter.
std::optional<std::filesystem::path> MapDrivePath(std::string_view path);

} // namespace morvane::tools
