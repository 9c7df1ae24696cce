/*
 * Translates between drive-letter paths and local files by asking the file system and the
 * environment anew on every call; no state is kept. Towards local files, a path is split into
 * components, its drive letter gives a starting folder, and the names are then looked up one at a
 * time beneath it. Towards Windows, the file and the drive folders are brought to canonical form
 * and the deepest folder holding the file gives the letter. Both directions treat system32
 * separately, because it may lie outside drive C:.
 */
#include "core/WineDrives.h"

#include <cstdlib>
#include <vector>

namespace morvane::core {

namespace fs = std::filesystem;

namespace {

// Follows links, so a dosdevices link to a folder counts. A failed query reads as no folder
// instead of throwing.
bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// Looks at the link itself, so a dangling link still counts as an existing name.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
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
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // `<=` admits one last empty part after a trailing separator, which is dropped; the step past
    // the end then stops the loop. `users\me\..\app.exe` yields users, app.exe.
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
        start = end + 1;
    }
    return parts;
}

// `name` inside `folder` as Wine finds it: the name itself when it exists,
// else the first (in byte order) whose letters differ only in case, else the
// name as given (which then does not exist).
fs::path FindName(const fs::path& folder, std::string_view name) {
    fs::path exact = folder / fs::path(std::string(name));
    if (Exists(exact)) {
        return exact;
    }
    std::error_code error;
    std::string found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        // Directory order is unspecified, so the smallest match is kept to make the answer
        // repeatable: for "foo", "FOO" wins over "Foo".
        if (EqualsIgnoringCase(candidate, name) && (found.empty() || candidate < found)) {
            found = candidate;
        }
    }
    return found.empty() ? exact : folder / found;
}

// Starts at index `first`, for callers whose `folder` already stands for the earlier parts. Below
// a missing name nothing can be listed, so the remaining names are appended as given.
fs::path Descend(fs::path folder, const std::vector<std::string_view>& parts, std::size_t first) {
    for (std::size_t i = first; i < parts.size(); ++i) {
        folder = FindName(folder, parts[i]);
    }
    return folder;
}

// How many leading components of `path` are `root`'s, or -1 when `root` does
// not hold it.
int HeldDepth(const fs::path& root, const fs::path& path) {
    // Compares whole components, so /home/me does not hold /home/mel. The root directory counts as
    // one: "/" gives depth 1, /home/me gives 3.
    auto r = root.begin();
    auto p = path.begin();
    int depth = 0;
    for (; r != root.end(); ++r, ++p, ++depth) {
        if (r->empty()) {
            break; // a trailing separator
        }
        if (p == path.end() || *r != *p) {
            return -1;
        }
    }
    return depth;
}

// Resolves links as far as the path exists. Drive folders are often links, so both sides of a
// HeldDepth comparison must pass through here first.
fs::path Canonical(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

std::string BackslashJoined(char letter, const fs::path& relative) {
    std::string out{UpperAscii(letter), ':', '\\'};
    bool first = true;
    for (const fs::path& part : relative) {
        // A file that is the root itself arrives as "." and leaves just the drive, such as `C:\`.
        if (part.empty() || part == ".") {
            continue;
        }
        if (!first) {
            out += '\\';
        }
        out += part.string();
        first = false;
    }
    return out;
}

} // namespace

fs::path WinePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    // An empty WINEPREFIX counts as unset.
    if (prefix && *prefix) {
        return prefix;
    }
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".wine";
}

fs::path DriveRoot(char letter) {
    letter = LowerAscii(letter);
    if (letter < 'a' || letter > 'z') {
        return {};
    }
    const fs::path prefix = WinePrefix();
    const fs::path devices = prefix / "dosdevices";
    // Once dosdevices exists it alone decides: even C: and Z: are unmapped without an entry there.
    if (IsDirectory(devices)) {
        const fs::path drive = devices / std::string{letter, ':'};
        return IsDirectory(drive) ? drive : fs::path();
    }
    // A prefix Wine has not set up yet: the two drives it always makes.
    if (letter == 'c') {
        return prefix / "drive_c";
    }
    return letter == 'z' ? fs::path("/") : fs::path();
}

fs::path LocalSystemDirectory(const fs::path& wineLibraryDirectory) {
    const fs::path driveC = DriveRoot('c');
    if (!driveC.empty()) {
        const fs::path system32 = FindName(FindName(driveC, "windows"), "system32");
        if (IsDirectory(system32)) {
            return system32;
        }
    }
    return IsDirectory(wineLibraryDirectory) ? wineLibraryDirectory : fs::path();
}

bool IsDrivePath(std::string_view path) {
    const char d = LowerAscii(path.empty() ? '\0' : path[0]);
    // The length test comes first and guards the indexing. `C:` and `C:app.exe` fail, having no
    // separator after the colon.
    return path.size() >= 3 && d >= 'a' && d <= 'z' && path[1] == ':' &&
           (path[2] == '\\' || path[2] == '/');
}

std::optional<fs::path> MapDrivePath(std::string_view path, const fs::path& wineLibraryDirectory) {
    if (!IsDrivePath(path)) {
        return std::nullopt;
    }
    const char letter = LowerAscii(path[0]);
    const fs::path root = DriveRoot(letter);
    if (root.empty()) {
        return std::nullopt;
    }
    // Resolved once, here: the result has no ".." left, so it stays inside
    // the folder it starts from.
    const std::vector<std::string_view> parts = DriveComponents(path.substr(3));
    // Tested after ".." is resolved, so `C:\x\..\windows\system32\a.dll` matches too. Descending
    // from index 2 skips the two names `system` already stands for.
    if (letter == 'c' && parts.size() >= 2 && EqualsIgnoringCase(parts[0], "windows") &&
        EqualsIgnoringCase(parts[1], "system32")) {
        fs::path system = LocalSystemDirectory(wineLibraryDirectory);
        if (system.empty()) {
            system = root / "windows" / "system32";
        }
        return Descend(system, parts, 2);
    }
    return Descend(root, parts, 0);
}

std::string WindowsPath(const fs::path& local) {
    const fs::path file = Canonical(local);
    int bestDepth = -1;
    char bestLetter = 0;
    fs::path bestRoot;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const fs::path root = DriveRoot(letter);
        if (root.empty()) {
            continue;
        }
        const fs::path canonicalRoot = Canonical(root);
        const int depth = HeldDepth(canonicalRoot, file);
        // Strictly greater, so the earliest letter wins a tie. With Z: on / (depth 1) and C: on
        // /home/me/.wine/drive_c (depth 5), a file in the latter gets C:.
        if (depth > bestDepth) {
            bestDepth = depth;
            bestLetter = letter;
            bestRoot = canonicalRoot;
        }
    }
    // Wine's own library folder, standing for system32 outside drive C:, is
    // what its programs see as C:\Windows\system32.
    const fs::path system = LocalSystemDirectory();
    const fs::path driveC = DriveRoot('c');
    if (!system.empty()) {
        const fs::path canonicalSystem = Canonical(system);
        // Applies just when the system folder lies outside C:, and returns before the drive found
        // above is used; otherwise such a file would be named through a drive like Z:.
        if (HeldDepth(canonicalSystem, file) >= 0 &&
            (driveC.empty() || HeldDepth(Canonical(driveC), canonicalSystem) < 0)) {
            // Cuts off the three characters `C:\`. The folder itself leaves an empty rest, and
            // then no backslash is added.
            const std::string rest =
                BackslashJoined('c', file.lexically_relative(canonicalSystem)).substr(3);
            return std::string(kSystemDirectoryName) + (rest.empty() ? "" : "\\" + rest);
        }
    }
    if (bestDepth < 0) {
        return local.string();
    }
    // Both paths are canonical and the root holds the file, so the relative path has no ".." in
    // it.
    return BackslashJoined(bestLetter, file.lexically_relative(bestRoot));
}

} // namespace morvane::core
