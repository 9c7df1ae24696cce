/*
 * Finds Wine's directories from the environment and rewrites drive-C: paths as local ones.
 * MapDrivePath resolves the components before it picks a local root, so C:\x\..\WINDOWS/System32
 * still reaches the system directory. Nothing is cached: each call reads the environment again.
 */
#include "tools/WinePaths.h"

#include <cstdlib>
#include <vector>

namespace morvane::tools {

namespace {

bool IsDirectory(const std::filesystem::path& path) {
    std::error_code error;
    // With the error_code overload, a path that cannot be examined counts as no directory instead
    // of throwing.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// The components below the drive root, "." dropped and ".." taking off the
// one before it (at the root it stays there, as on Windows).
std::vector<std::string_view> DriveComponents(std::string_view rest) {
    // The parts are views into `rest`, whose bytes must outlive them.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = rest.size();
        }
        const std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        // At the last part end is rest.size(), so start passes it and the loop stops.
        start = end + 1;
    }
    return parts;
}

} // namespace

std::filesystem::path WinePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    // An empty WINEPREFIX counts as unset.
    if (prefix && *prefix) {
        return prefix;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".wine";
}

std::filesystem::path LocalSystemDirectory() {
    std::filesystem::path system32 = WinePrefix() / "drive_c" / "windows" / "system32";
    if (IsDirectory(system32)) {
        return system32;
    }
    const std::filesystem::path wine(kWineLibraryDirectory);
    return IsDirectory(wine) ? wine : std::filesystem::path();
}

bool IsDrivePath(std::string_view path) {
    const char d = LowerAscii(path.empty() ? '\0' : path[0]);
    return path.size() >= 3 && d >= 'a' && d <= 'z' && path[1] == ':' &&
           (path[2] == '\\' || path[2] == '/');
}

std::optional<std::filesystem::path> MapDrivePath(std::string_view path) {
    if (!IsDrivePath(path) || LowerAscii(path[0]) != 'c') {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = DriveComponents(path.substr(3));
    // Resolved once, here: the result has no ".." left, so it stays inside
    // the directory it starts from.
    std::filesystem::path local;
    std::size_t first = 0;
    if (parts.size() >= 2 && EqualsIgnoringCase(parts[0], "windows") &&
        EqualsIgnoringCase(parts[1], "system32")) {
        local = LocalSystemDirectory();
        if (local.empty()) {
            // With neither directory present, the result still names the place in the prefix.
            local = WinePrefix() / "drive_c" / "windows" / "system32";
        }
        // The chosen root already covers the first two parts.
        first = 2;
    } else {
        local = WinePrefix() / "drive_c";
    }
    for (std::size_t i = first; i < parts.size(); ++i) {
        // A part holds no '/', so it is never absolute; appending an absolute path would replace
        // `local` instead of extending it.
        local /= std::filesystem::path(std::string(parts[i]));
    }
    return local;
}

} // namespace morvane::tools
