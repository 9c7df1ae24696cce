// Wine's directory of Windows PE libraries and programs (Debian's libwine):
// real files for tests and benchmarks of the icon reader.
#pragma once

#include <filesystem>
#include <vector>

namespace morvane::testing {

inline const std::filesystem::path kWinePeDirectory =
    "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";

// Every *.exe and *.dll directly in `directory`, sorted by name; empty when the
// directory is absent.
std::vector<std::filesystem::path>
ListPeFiles(const std::filesystem::path& directory = kWinePeDirectory);

} // namespace morvane::testing
