/*
 * Gathers a directory's own regular .exe and .dll files, matching lower-case extensions only.
 */
#include "tests/support/WineFiles.h"

#include <algorithm>

namespace morvane::testing {

std::vector<std::filesystem::path> ListPeFiles(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With an error_code the constructor does not throw: an unopenable directory gives the end
    // iterator.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file(error) && (ext == ".exe" || ext == ".dll"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace morvane::testing
