// Wine's drives on this machine: the letters a prefix maps under
// $WINEPREFIX/dosdevices ("c:" -> ../drive_c, "z:" -> /, "d:" -> a folder or
// a disc), drive-letter paths mapped to local files and local files named
// with a drive letter again. Paths are byte strings: no encoding is assumed,
// so any file name the system allows passes through unchanged. No Qt: the
// command-line tool and the window share it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvane::core {

inline constexpr std::string_view kSystemDirectoryName = "C:\\Windows\\system32";
inline constexpr std::string_view kWineLibraryDirectory =
    "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";

// $WINEPREFIX, or ~/.wine.
std::filesystem::path WinePrefix();

// The local folder drive `letter` (any case) stands for: the prefix's
// dosdevices entry "x:" when it names a folder; without a dosdevices folder
// Wine's defaults, drive_c for C: and / for Z:. Empty when unmapped.
std::filesystem::path DriveRoot(char letter);

// The prefix's windows/system32 when it is a folder, else
// `wineLibraryDirectory` when that is one, else empty.
std::filesystem::path
LocalSystemDirectory(const std::filesystem::path& wineLibraryDirectory = kWineLibraryDirectory);

// True for a drive-letter path such as "D:\Games" (either separator).
bool IsDrivePath(std::string_view path);

// A drive-letter path mapped to the local file system. Both separators count;
// "." and ".." are resolved within the drive first, as Windows does, so
// nothing climbs out of the folder the drive maps to. Each name is matched
// as Wine matches it: exactly when that exists, else ignoring the case of
// ASCII letters. "C:\Windows\system32" is the system directory above.
// std::nullopt for a letter the prefix does not map, or no drive path.
std::optional<std::filesystem::path>
MapDrivePath(std::string_view path,
             const std::filesystem::path& wineLibraryDirectory = kWineLibraryDirectory);

// A local file named as a Windows program sees it: the drive whose folder
// holds it most closely ("C:\users\me\app.exe", "Z:\home\me\app.exe" for a
// file outside drive C:), with '\' between names. The local path unchanged
// when no drive holds it.
std::string WindowsPath(const std::filesystem::path& local);

} // namespace morvane::core
