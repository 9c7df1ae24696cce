/*
 * Creates, removes and re-icons desktop entries that start Windows programs through Wine, together
 * with their PNG icons in the user's hicolor theme. The desktop entry doubles as the record of
 * ownership: private keys in it list the icon sizes and links made, and later calls read them back
 * to tell their own files from those of other programs. MakeLauncher and SetLauncherIcon check for
 * conflicts first, then hand their files to WriteAll, which writes temporaries and renames them.
 * RemoveLauncher works from the recorded keys alone. Successful changes end with a refresh of the
 * icon cache.
 */
#include "core/Launcher.h"

#include "core/DesktopEntry.h"
#include "core/WineDrives.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; the spawned cache tool gets our environment
// through it.
extern char** environ;

namespace morvane::core {

namespace fs = std::filesystem;

namespace {

// The "X-" start marks extension keys in a desktop entry, which other readers pass over. Changing
// one of these spellings would orphan launchers already on disk, since ReadOwnEntry would no
// longer recognise them or their files.
constexpr std::string_view kOwnerKey = "X-Morvane-Launcher";
constexpr std::string_view kSizesKey = "X-Morvane-Icon-Sizes";
constexpr std::string_view kLinksKey = "X-Morvane-Links";
// Appended after ".desktop", so the backup no longer has the extension by which menus find
// entries.
constexpr std::string_view kBackupSuffix = ".morvane-backup";
// A desktop entry larger than this is no desktop entry.
constexpr std::uintmax_t kMaxEntryBytes = 1u << 20;

struct PendingFile {
    fs::path target;
    std::string bytes;
};

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// One write may take only part of the bytes: if 4 of 10 go out, the view shrinks to the other 6
// and the loop goes on. An interrupted call is repeated, and a result of 0 counts as failure so
// that the loop cannot spin.
bool WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes every file or none: each is written aside in its own folder first
// (folders made as needed), and only when all are written are they renamed
// into place. On failure the temporary files and the folders made go again.
std::string WriteAll(const std::vector<PendingFile>& files) {
    std::vector<fs::path> madeFolders;
    std::vector<std::pair<fs::path, fs::path>> written; // temporary, target
    std::string error;
    for (const PendingFile& file : files) {
        // Collected from the deepest folder upwards and made in reverse, because a parent must
        // exist before its child. For /a/b/c/x with only /a present, the list is /a/b/c, /a/b and
        // the making starts with /a/b.
        std::vector<fs::path> missing;
        for (fs::path folder = file.target.parent_path(); !folder.empty() && !fs::exists(folder);
             folder = folder.parent_path()) {
            missing.push_back(folder);
        }
        for (auto it = missing.rbegin(); it != missing.rend() && error.empty(); ++it) {
            if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) {
                error = "Cannot make the folder " + it->string() + ": " + ErrnoText(errno);
            } else {
                madeFolders.push_back(*it);
            }
        }
        if (!error.empty()) {
            break;
        }
        // The temporary lies in the target's own folder because rename cannot cross file systems.
        // mkstemp replaces the X's in place, which is why the string is not const.
        std::string temporary = (file.target.parent_path() / ".morvane-XXXXXX").string();
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0) {
            error =
                "Cannot write to " + file.target.parent_path().string() + ": " + ErrnoText(errno);
            break;
        }
        // mkstemp creates the file readable by its owner only; fchmod gives it the usual mode of a
        // data file before it takes its final name.
        const bool ok = WriteWhole(fd, file.bytes) && ::fchmod(fd, 0644) == 0;
        // Saved at once, since close may change errno before the message is built.
        const int writeError = errno;
        ::close(fd);
        // Listed before `ok` is looked at, so that a half-written temporary is also removed below.
        written.emplace_back(temporary, file.target);
        if (!ok) {
            error = "Cannot write " + file.target.string() + ": " + ErrnoText(writeError);
            break;
        }
    }
    if (error.empty()) {
        for (const auto& [temporary, target] : written) {
            if (::rename(temporary.c_str(), target.c_str()) != 0 && error.empty()) {
                error = "Cannot write " + target.string() + ": " + ErrnoText(errno);
            }
        }
        if (error.empty()) {
            return {};
        }
    }
    for (const auto& [temporary, target] : written) {
        ::unlink(temporary.c_str());
    }
    // Deepest first, as rmdir takes only empty folders. That also spares a folder in which
    // something else has been stored meanwhile.
    for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) {
        ::rmdir(it->c_str());
    }
    return error;
}

// lstat does not follow links, so a symbolic link is not regular here even when it names a regular
// file.
bool IsRegularFile(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A dangling link also counts as existing, since its name is taken all the same.
bool Exists(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The size is asked before anything is read, so a huge file is turned away without being loaded.
std::optional<std::string> ReadSmallFile(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > kMaxEntryBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    return in.bad() ? std::nullopt : std::optional(text);
}

// Reads back what SizesValue writes: "16;48;" gives 16 and 48. Items that are empty, longer than
// four characters or not all digits are skipped, which also keeps std::stoi from throwing.
std::set<int> ParseSizes(const std::string& list) {
    std::set<int> sizes;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(';', start);
        end = end == std::string::npos ? list.size() : end;
        const std::string item = list.substr(start, end - start);
        if (!item.empty() && item.size() <= 4 &&
            item.find_first_not_of("0123456789") == std::string::npos) {
            sizes.insert(std::stoi(item));
        }
        start = end + 1;
    }
    return sizes;
}

std::string SizesValue(const std::vector<LauncherIcon>& icons) {
    std::string value;
    for (const LauncherIcon& icon : icons) {
        value += std::to_string(icon.size) + ';';
    }
    return value;
}

fs::path IconFile(const fs::path& dataHome, int size, std::string_view id) {
    const std::string n = std::to_string(size);
    return dataHome / "icons/hicolor" / (n + 'x' + n) / "apps" / (std::string(id) + ".png");
}

// What a launcher recorded in its desktop entry at `entry`: the sizes of its
// icons and the links it made ("folder;prefix;"). std::nullopt when the entry
// is not one of ours.
struct OwnEntry {
    std::set<int> sizes;
    std::vector<std::string> links;
};

// Ownership needs a regular file that carries the owner key with exactly "true". A link, an
// oversized file and a missing one all give std::nullopt, so callers use Exists to tell a foreign
// entry from none.
std::optional<OwnEntry> ReadOwnEntry(const fs::path& entry) {
    if (!IsRegularFile(entry)) {
        return std::nullopt;
    }
    const auto text = ReadSmallFile(entry);
    if (!text) {
        return std::nullopt;
    }
    const auto keys = ReadDesktopEntryGroup(*text);
    const auto owner = keys.find(std::string(kOwnerKey));
    if (owner == keys.end() || owner->second != "true") {
        return std::nullopt;
    }
    OwnEntry own;
    const auto sizes = keys.find(std::string(kSizesKey));
    if (sizes != keys.end()) {
        own.sizes = ParseSizes(sizes->second);
    }
    const auto links = keys.find(std::string(kLinksKey));
    // Just these two names are looked for, so whatever else the value holds, RemoveLinks is never
    // asked to remove another name.
    for (const std::string name : {"folder", "prefix"}) {
        if (links != keys.end() && links->second.find(name + ';') != std::string::npos) {
            own.links.push_back(name);
        }
    }
    return own;
}

// Why an icon named `id` in the user's theme is not ours to replace, when
// one of the files is not among `own` (the sizes our entry records).
std::string ForeignIcon(const fs::path& dataHome, std::string_view id, const std::set<int>& own) {
    std::error_code error;
    const fs::path theme = dataHome / "icons/hicolor";
    // Without a theme folder the iterator sets `error`, the loop does not run and nothing is
    // foreign.
    for (fs::directory_iterator it(theme, error), end; !error && it != end; it.increment(error)) {
        for (const char* extension : {".png", ".svg", ".xpm"}) {
            const fs::path file = it->path() / "apps" / (std::string(id) + extension);
            if (!Exists(file)) {
                continue;
            }
            const std::string folder = it->path().filename().string();
            const std::size_t x = folder.find('x');
            // Ours means a regular .png in a square size folder whose size is recorded: "48x48"
            // with 48 in `own` passes. "scalable" has no 'x' and "48x48@2" has unequal halves, so
            // a file of this name there is foreign. atoi stops at the 'x' and yields 48.
            const bool ours = std::string_view(extension) == ".png" && x != std::string::npos &&
                              folder.substr(0, x) == folder.substr(x + 1) &&
                              own.count(std::atoi(folder.c_str())) == 1 && IsRegularFile(file);
            if (!ours) {
                return "The icon " + file.string() +
                       " belongs to another program; nothing was written. Choose another name.";
            }
        }
    }
    return {};
}

// Follows PATH from left to right and takes the first match; empty elements are skipped. Without a
// colon, substr takes the whole rest, which is then the last folder.
std::optional<fs::path> FindProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            const fs::path candidate = fs::path(std::string(folder)) / std::string(name);
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
    }
    return std::nullopt;
}

// Runs gtk-update-icon-cache on the user's hicolor theme when installed; a
// failure only leaves the cache as it was.
void RefreshIconCache(const fs::path& dataHome) {
    const auto program = FindProgram("gtk-update-icon-cache");
    const fs::path theme = dataHome / "icons/hicolor";
    if (!program || !fs::is_directory(theme)) {
        return;
    }
    // posix_spawn wants writable char pointers, so the arguments live in named strings that
    // outlast the call. "-t" lets the tool work without an index.theme in the user's folder, and
    // "-f" rebuilds a cache that looks current.
    std::string arg0 = program->string(), quiet = "-q", noIndex = "-t", force = "-f",
                folder = theme.string();
    char* argv[] = {arg0.data(),  quiet.data(),  noIndex.data(),
                    force.data(), folder.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, arg0.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        // Waiting reaps the child, so no zombie is left behind; a signal only restarts the wait.
        // The exit status is not looked at.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Where a launcher's links live: a folder of its own.
fs::path LinkFolder(const fs::path& dataHome, std::string_view id) {
    return dataHome / "morvane/launchers" / std::string(id);
}

// Unlinks symbolic links only, never what they point to, so a real file or folder under one of
// these names stays. The closing rmdir succeeds only when the folder has become empty, so a link
// still in use keeps it.
void RemoveLinks(const fs::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        struct stat status {};
        const fs::path link = folder / name;
        if (::lstat(link.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            ::unlink(link.c_str());
        }
    }
    ::rmdir(folder.c_str());
}

// Makes `link` name `target`, replacing a link of that name.
std::string MakeLink(const fs::path& link, const fs::path& target) {
    std::error_code error;
    fs::create_directories(link.parent_path(), error);
    // symlink fails when its name is taken, so the link is made under a spare name, cleared first,
    // and renamed over the old one. The link's name is therefore never absent during a
    // replacement.
    const fs::path temporary = link.string() + ".new";
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0 ||
        ::rename(temporary.c_str(), link.c_str()) != 0) {
        // The reason is kept before unlink can overwrite errno. A folder that could not be created
        // shows up here too, as a failed symlink.
        const std::string why = ErrnoText(errno);
        ::unlink(temporary.c_str());
        return "Cannot make the link " + link.string() + ": " + why;
    }
    return {};
}

std::string IconPng(const LauncherIcon& icon) {
    return std::string(icon.png.begin(), icon.png.end());
}

// The menu's name on one line: control characters become spaces.
std::string OneLine(std::string_view name) {
    std::string out = ToDesktopText(name);
    // A line break in the name would end the Name line and start another key. The cast matters
    // where char is signed: UTF-8 bytes from 0x80 up would be negative and turn into spaces.
    std::replace_if(
        out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return out;
}

} // namespace

fs::path DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is ignored, and the default below HOME is used instead.
    if (data && *data == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".local/share";
}

// Joins the standard sizes with the square sizes the group stores, from 1 to 1024. A 64x64 entry
// adds 64, a 32x16 one adds nothing; the set makes the result ascending and free of duplicates.
std::vector<int> LauncherIconSizes(const std::vector<pe::IconEntryInfo>& entries) {
    std::set<int> sizes(std::begin(kLauncherSizes), std::end(kLauncherSizes));
    for (const pe::IconEntryInfo& entry : entries) {
        if (entry.width == entry.height && entry.width >= 1 && entry.width <= 1024) {
            sizes.insert(entry.width);
        }
    }
    return {sizes.begin(), sizes.end()};
}

// Each run of other characters becomes one dash, written only when a kept character follows:
// "Notepad++ 7" gives "morvane-notepad-7", with no dash at the end. Non-ASCII bytes are separators
// too. Different names can share an ID, as "A b" and "a-B" do.
std::string LauncherId(std::string_view name) {
    std::string id = "morvane";
    bool dash = true;
    for (const char c : name) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
        if (keep) {
            if (dash) {
                id += '-';
            }
            id += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            dash = false;
        } else {
            dash = true;
        }
        // A pass adds at most two characters, so an ID ends at 81 at the latest, well within the
        // 120 that IsLauncherId allows.
        if (id.size() >= 80) {
            break;
        }
    }
    return id == "morvane" ? "morvane-program" : id;
}

// The ID becomes part of file paths. Without '/' and '.' in the alphabet it can name nothing
// outside the launcher folders.
bool IsLauncherId(std::string_view id) {
    return id.starts_with("morvane-") && id.size() > 8 && id.size() <= 120 &&
           id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string_view::npos;
}

// Climbs from the program's folder until a drive C lies in something that looks like a prefix.
// Both /p/drive_c/Games/a.exe and /p/dosdevices/c:/Games/a.exe give /p; the second form needs one
// more step up. The climb ends at the root, and WinePrefix() answers when nothing fits.
fs::path GuessPrefix(const fs::path& program) {
    for (fs::path folder = program.parent_path(); folder.has_relative_path();
         folder = folder.parent_path()) {
        const fs::path above = folder.parent_path();
        const bool driveC = folder.filename() == "drive_c" ||
                            (folder.filename() == "c:" && above.filename() == "dosdevices");
        const fs::path prefix = folder.filename() == "c:" ? above.parent_path() : above;
        if (driveC && (Exists(prefix / "system.reg") || Exists(prefix / "dosdevices"))) {
            return prefix;
        }
    }
    return WinePrefix();
}

std::string WineWindowClass(const fs::path& program) {
    std::string name = program.filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return name;
}

// An Exec line is not run by a shell, so a leading WINEPREFIX=... would be taken for the program;
// `env` sets the variable instead.
std::vector<std::string> LauncherCommand(const LauncherRequest& request) {
    return {"env", "WINEPREFIX=" + request.prefix.string(), "wine", request.program.string()};
}

// Returns an empty string when the name, program or prefix cannot stand in a desktop entry;
// MakeLauncher takes that as its sign to stop. The recorded sizes come from request.icons, so the
// same icons must be written with the entry.
std::string LauncherEntryText(const LauncherRequest& request, std::string_view id) {
    const std::string name = OneLine(request.name);
    for (const std::string& text : {name, request.program.string(), request.prefix.string()}) {
        if (!IsDesktopText(text)) {
            return {};
        }
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           EscapeDesktopString(name) +
           "\n"
           "Comment=Runs " +
           EscapeDesktopString(request.program.filename().string()) +
           " with Wine\n"
           "Exec=" +
           ExecValue(LauncherCommand(request)) +
           "\nPath=" + EscapeDesktopString(request.program.parent_path().string()) +
           "\nIcon=" + std::string(id) +
           "\nStartupWMClass=" + EscapeDesktopString(WineWindowClass(request.program)) +
           "\n"
           "Terminal=false\n" +
           std::string(kOwnerKey) + "=true\n" + std::string(kSizesKey) + '=' +
           SizesValue(request.icons) + '\n';
}

LauncherOutcome MakeLauncher(const LauncherRequest& request, const fs::path& dataHome) {
    LauncherOutcome outcome;
    outcome.id = LauncherId(request.name);
    // A folder or prefix whose name is no UTF-8 text cannot stand in a
    // desktop entry: it is reached through a link of ours with a plain name.
    const fs::path linkFolder = LinkFolder(dataHome, outcome.id);
    std::vector<std::pair<std::string, fs::path>> links;
    // The text is made from this copy, whose paths may lead through our links, while the links
    // themselves point at the paths of `request`. Only the folder can be replaced this way; the
    // file name stays in the path and must be UTF-8 itself.
    LauncherRequest written = request;
    if (!IsDesktopText(request.program.parent_path().string())) {
        links.emplace_back("folder", request.program.parent_path());
        written.program = linkFolder / "folder" / request.program.filename();
    }
    if (!IsDesktopText(request.prefix.string())) {
        links.emplace_back("prefix", request.prefix);
        written.prefix = linkFolder / "prefix";
    }
    std::string text = LauncherEntryText(written, outcome.id);
    if (text.empty()) {
        outcome.error = "The program's file name is not UTF-8 text, which a desktop entry cannot "
                        "hold; nothing was written. Rename the file first.";
        return outcome;
    }
    if (!links.empty()) {
        text += std::string(kLinksKey) + '=';
        for (const auto& [name, target] : links) {
            text += name + ';';
        }
        text += '\n';
    }
    if (request.icons.empty()) {
        outcome.error = "The icon has no picture; nothing was written.";
        return outcome;
    }
    const fs::path entry = dataHome / "applications" / (outcome.id + ".desktop");
    const std::optional<OwnEntry> own = ReadOwnEntry(entry);
    if (Exists(entry) && !own) {
        outcome.error = "The launcher " + entry.string() +
                        " belongs to another program; nothing was written. Choose another name.";
        return outcome;
    }
    const OwnEntry old = own.value_or(OwnEntry{});
    // Asked before any link or file is made, so a refusal leaves the disk untouched. For a new
    // launcher old.sizes is empty, and any icon of this name counts as foreign.
    outcome.error = ForeignIcon(dataHome, outcome.id, old.sizes);
    if (!outcome.error.empty()) {
        return outcome;
    }
    std::vector<std::string> madeLinks;
    // The links come before the entry, whose Exec and Path lines may run through them.
    for (const auto& [name, target] : links) {
        outcome.error = MakeLink(linkFolder / name, target);
        if (!outcome.error.empty()) {
            RemoveLinks(linkFolder, madeLinks);
            outcome.error += "; nothing was written.";
            return outcome;
        }
        madeLinks.push_back(name);
    }
    std::vector<PendingFile> files;
    std::set<int> sizes;
    for (const LauncherIcon& icon : request.icons) {
        files.push_back({IconFile(dataHome, icon.size, outcome.id), IconPng(icon)});
        sizes.insert(icon.size);
    }
    // Last in the list, so its rename comes after those of the icons it names.
    files.push_back({entry, text});
    outcome.error = WriteAll(files);
    if (!outcome.error.empty()) {
        RemoveLinks(linkFolder, madeLinks);
        outcome.error += "; nothing was written.";
        return outcome;
    }
    // Icons of the earlier launcher go only after the new entry is in place. With 16 and 48
    // recorded and only 48 written now, the 16 px file is removed; left there, it would no longer
    // be recorded and would count as foreign next time.
    for (const int size : old.sizes) {
        if (sizes.count(size) == 0) {
            ::unlink(IconFile(dataHome, size, outcome.id).c_str());
        }
    }
    std::vector<std::string> unused;
    for (const std::string& name : old.links) {
        if (std::find(madeLinks.begin(), madeLinks.end(), name) == madeLinks.end()) {
            unused.push_back(name);
        }
    }
    // The test matters because RemoveLinks also tries to remove the folder. Links made again in
    // this call are not in `unused`.
    if (!unused.empty()) {
        RemoveLinks(linkFolder, unused);
    }
    for (const auto& [name, target] : links) {
        outcome.written.push_back(linkFolder / name);
    }
    for (const PendingFile& file : files) {
        outcome.written.push_back(file.target);
    }
    RefreshIconCache(dataHome);
    return outcome;
}

// Here outcome.written lists what was removed. The ID is checked before it is put into a path, and
// the files to remove are those the entry records.
LauncherOutcome RemoveLauncher(std::string_view id, const fs::path& dataHome) {
    LauncherOutcome outcome;
    outcome.id = std::string(id);
    if (!IsLauncherId(id)) {
        outcome.error = "\"" + std::string(id) + "\" is not the ID of a launcher Morvane made.";
        return outcome;
    }
    const fs::path entry = dataHome / "applications" / (std::string(id) + ".desktop");
    const std::optional<OwnEntry> own = ReadOwnEntry(entry);
    if (!own) {
        outcome.error = Exists(entry) ? "The launcher " + entry.string() +
                                            " was not made by Morvane; nothing was removed."
                                      : "There is no launcher " + entry.string() + ".";
        return outcome;
    }
    const std::vector<std::string>& links = own->links;
    if (!links.empty()) {
        RemoveLinks(LinkFolder(dataHome, id), links);
        for (const std::string& name : links) {
            outcome.written.push_back(LinkFolder(dataHome, id) / name);
        }
    }
    for (const int size : own->sizes) {
        const fs::path icon = IconFile(dataHome, size, id);
        if (IsRegularFile(icon) && ::unlink(icon.c_str()) == 0) {
            outcome.written.push_back(icon);
        }
    }
    // The entry goes last because it holds the only record of the sizes and links. If it cannot be
    // removed, another call can still read that record.
    if (::unlink(entry.c_str()) != 0) {
        outcome.error = "Cannot remove " + entry.string() + ": " + ErrnoText(errno);
        return outcome;
    }
    outcome.written.push_back(entry);
    RefreshIconCache(dataHome);
    return outcome;
}

LauncherOutcome SetLauncherIcon(const fs::path& chosenFile, const std::vector<LauncherIcon>& icons,
                                const fs::path& dataHome) {
    LauncherOutcome outcome;
    // A link (on the desktop, say) changes the entry it names.
    std::error_code error;
    const fs::path desktopFile = fs::canonical(chosenFile, error);
    const std::optional<std::string> text =
        !error && IsRegularFile(desktopFile) ? ReadSmallFile(desktopFile) : std::nullopt;
    if (!text || text->find("[Desktop Entry]") == std::string::npos) {
        outcome.error = chosenFile.string() + " is not a desktop entry.";
        return outcome;
    }
    if (icons.empty()) {
        outcome.error = "The icon has no picture; nothing was written.";
        return outcome;
    }
    // Replacing the file by rename needs write access to its folder, not just to the file.
    // Otherwise the change goes to a copy of the same name in the user's applications folder,
    // which desktops prefer to the system's entry.
    const bool own = ::access(desktopFile.c_str(), W_OK) == 0 &&
                     ::access(desktopFile.parent_path().c_str(), W_OK) == 0;
    const fs::path target = own ? desktopFile : dataHome / "applications" / desktopFile.filename();
    // The suffix keeps these icons apart from a launcher's own: "gimp.desktop" gives
    // "morvane-gimp-icon".
    outcome.id = LauncherId(desktopFile.stem().string()) + "-icon";
    // Icons of that name are ours when the entry records them.
    const auto keys = ReadDesktopEntryGroup(*text);
    const auto recorded = keys.find(std::string(kSizesKey));
    outcome.error =
        ForeignIcon(dataHome, outcome.id,
                    recorded == keys.end() ? std::set<int>{} : ParseSizes(recorded->second));
    if (!outcome.error.empty()) {
        return outcome;
    }
    // Both edits build on the text as read, so the entry's other content is carried along. The
    // sizes are recorded so that a later change of the same entry knows these icons as its own.
    std::string changed = SetDesktopEntryKey(*text, "Icon", outcome.id);
    changed = SetDesktopEntryKey(changed, kSizesKey, SizesValue(icons));
    std::vector<PendingFile> files;
    for (const LauncherIcon& icon : icons) {
        files.push_back({IconFile(dataHome, icon.size, outcome.id), IconPng(icon)});
    }
    const fs::path backup = target.string() + std::string(kBackupSuffix);
    // An existing backup is never replaced, so it keeps the entry as it was before the first
    // change, not the result of an earlier one. It stands before the target in the list and is
    // therefore renamed into place first.
    if (Exists(target) && !Exists(backup)) {
        const auto old = target == desktopFile ? text : ReadSmallFile(target);
        files.push_back({backup, old.value_or(std::string())});
    }
    files.push_back({target, changed});
    outcome.error = WriteAll(files);
    if (!outcome.error.empty()) {
        outcome.error += "; nothing was written.";
        return outcome;
    }
    for (const PendingFile& file : files) {
        outcome.written.push_back(file.target);
    }
    RefreshIconCache(dataHome);
    return outcome;
}

} // namespace morvane::core
