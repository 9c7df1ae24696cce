/*
 * Turns a folder of Windows cursors into an Xcursor theme directory. WriteCursorTheme drives it:
 * FindThemeFiles lists the folder, lets ReadInstallInf parse an install.inf and fills the
 * remaining gaps from file names; then each cursor found is converted, written and linked under
 * its aliases, and index.theme follows last. What ties the steps together is the role index: a
 * position in CursorRoles() means the same role in byRole of every ThemeFiles. A failure that ends
 * the work goes into the report's problem, while a role or link left out goes into its notes.
 */
#include "core/CursorTheme.h"

#include "core/XcursorFile.h"
#include "pe/CursorReader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <unistd.h>

namespace morvane::core {

namespace {

// install.inf files and the folders they sit in are small; a larger one is
// not a cursor scheme.
constexpr std::uintmax_t kMaxInfBytes = 1u << 20;
// Counts entries of all kinds, subfolders included, so a huge folder cannot hold up the scan. A
// cursor past the limit is not seen.
constexpr std::size_t kMaxFolderEntries = 4096;

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char holds for non-ASCII bytes on platforms where it is signed.
std::string Lower(std::string_view text) {
    std::string out;
    for (const char c : text)
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// Letters and digits only, lower case: "Text Select", "text_select" and
// "TextSelect" are one name.
std::string Loose(std::string_view text) {
    // Digits have to stay: without them "Diagonal Resize 1" and "Diagonal Resize 2" would become
    // one name and both files would land on the same role.
    std::string out;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// The result is a view into the caller's text and lives no longer than that text; blank input
// gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Strips spaces outside the quotes but keeps those inside, and removes one pair at most. A lone
// quote is shorter than two characters and stays as it is.
std::string Unquoted(std::string_view text) {
    text = Trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

// The line before a ';' that is not inside quotes.
std::string_view WithoutComment(std::string_view line) {
    // Each quote flips the state, so a ';' in a quoted path survives. After an unbalanced quote
    // the rest of the line counts as quoted and is kept whole.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ';' && !quoted)
            return line.substr(0, i);
    }
    return line;
}

// The comma-separated fields of an inf line; commas inside quotes belong to
// the field.
std::vector<std::string> Fields(std::string_view line) {
    // Starts with one empty field, so the result is never empty and callers may use back(). Quotes
    // are copied along while splitting and removed at the end: a,"b,c",d gives a / b,c / d, and
    // two commas in a row give an empty field that keeps later positions right.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back().push_back(c);
    }
    for (std::string& field : fields)
        field = Unquoted(field);
    return fields;
}

// %NAME% replaced by the [Strings] value of NAME (names without regard to
// case); %10% and other numbers, which name system folders, by nothing.
std::string Expand(std::string_view text, const std::map<std::string, std::string>& strings) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('%', at);
        // When no opening sign is found, close takes over npos as well, so the single test below
        // covers both a text without '%' and one with an unpaired '%'. Either way the rest is
        // copied unchanged: "50%" stays "50%".
        const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
        if (close == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, open - at));
        // The keys were lowered when ReadInstallInf stored them, so the name is lowered here too.
        // With cur_dir = Cursors\Neon, "%10%\%CUR_DIR%\a.cur" becomes "\Cursors\Neon\a.cur".
        const auto known = strings.find(Lower(text.substr(open + 1, close - open - 1)));
        if (known != strings.end())
            out.append(known->second);
        at = close + 1;
    }
    return out;
}

// Accepts both slashes, since inf paths use the backslash, which std::filesystem does not treat as
// a separator on Linux. A path ending in a slash gives an empty string. The result is a copy, so a
// temporary may be passed in.
std::string LastPathPart(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(Trim(slash == std::string_view::npos ? path : path.substr(slash + 1)));
}

// Returns the position in CursorRoles(), the first match winning: "Text Select" loosens to
// "textselect" and finds IBeam at 5. The X names and aliases are not searched, as they can mean
// another role: "Pointer" is a file name of Arrow here, whereas the alias "pointer" belongs to
// Hand.
std::optional<std::size_t> RoleNamed(std::string_view name) {
    const std::string loose = Loose(name);
    const auto& roles = CursorRoles();
    for (std::size_t i = 0; i < roles.size(); ++i) {
        if (Loose(roles[i].windows) == loose)
            return i;
        for (const std::string_view other : roles[i].fileNames)
            if (Loose(other) == loose)
                return i;
    }
    return std::nullopt;
}

// Writes `bytes` to `path` through a file beside it, renamed over it.
bool WriteAside(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary file sits in the target's own directory because a rename works only within one
    // file system. The process id keeps two processes writing the same theme from sharing it.
    const std::filesystem::path aside =
        path.parent_path() /
        ("." + path.filename().string() + ".part-" + std::to_string(::getpid()));
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Buffered data may reach the disk only at the flush, so an open, write or disk-full error
        // is caught here, before the target has been touched.
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(aside, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(aside, path, error);
    if (error)
        std::filesystem::remove(aside, error);
    return !error;
}

// A link `alias` → `target` in `directory`, replacing a file or link there.
bool Link(const std::filesystem::path& directory, std::string_view alias, std::string_view target) {
    const std::filesystem::path path = directory / std::string(alias);
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link or one to a directory is still
    // replaced, whereas a real directory is refused below.
    const auto status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::is_directory(status))
        return false;
    if (std::filesystem::exists(status) || std::filesystem::is_symlink(status))
        std::filesystem::remove(path, error);
    // The target is a bare file name, resolved relative to the link's directory, so the links
    // still work after the theme folder is moved.
    std::filesystem::create_symlink(std::string(target), path, error);
    return !error;
}

} // namespace

const std::vector<CursorRole>& CursorRoles() {
    // The order is fixed: a scheme line in install.inf lists its paths by position, and
    // ReadInstallInf assigns path i to role i. Moving or inserting a row would give cursors to the
    // wrong roles. No alias may equal the X name of a role either, since Link would remove that
    // role's cursor file to put a link in its place.
    static const std::vector<CursorRole> roles = {
        {"Arrow",
         {"Normal", "Normal Select", "Pointer"},
         "left_ptr",
         {"default", "arrow", "top_left_arrow", "left-arrow"}},
        {"Help",
         {"Help Select"},
         "help",
         {"question_arrow", "whats_this", "left_ptr_help", "dnd-ask"}},
        {"AppStarting",
         {"Working", "Working in Background"},
         "left_ptr_watch",
         {"progress", "half-busy"}},
        {"Wait", {"Busy"}, "watch", {"wait"}},
        {"Crosshair",
         {"Cross", "Precision", "Precision Select"},
         "crosshair",
         {"cross", "tcross", "cross_reverse", "diamond_cross"}},
        {"IBeam", {"Text", "Text Select"}, "xterm", {"text", "ibeam"}},
        {"NWPen", {"Handwriting", "Pen"}, "pencil", {"draft"}},
        {"No",
         {"Unavailable"},
         "not-allowed",
         {"crossed_circle", "forbidden", "no-drop", "circle", "dnd-no-drop"}},
        {"SizeNS",
         {"Vertical", "Vertical Resize"},
         "sb_v_double_arrow",
         {"ns-resize", "v_double_arrow", "size_ver", "n-resize", "s-resize", "row-resize",
          "top_side", "bottom_side", "double_arrow", "split_v"}},
        {"SizeWE",
         {"Horizontal", "Horizontal Resize"},
         "sb_h_double_arrow",
         {"ew-resize", "h_double_arrow", "size_hor", "e-resize", "w-resize", "col-resize",
          "left_side", "right_side", "split_h"}},
        {"SizeNWSE",
         {"Diagonal1", "Diagonal Resize 1"},
         "bd_double_arrow",
         {"nwse-resize", "size_fdiag", "nw-resize", "se-resize", "top_left_corner",
          "bottom_right_corner"}},
        {"SizeNESW",
         {"Diagonal2", "Diagonal Resize 2"},
         "fd_double_arrow",
         {"nesw-resize", "size_bdiag", "ne-resize", "sw-resize", "top_right_corner",
          "bottom_left_corner"}},
        {"SizeAll", {"Move"}, "fleur", {"move", "all-scroll", "size_all", "dnd-move", "grabbing"}},
        {"UpArrow",
         {"Alternate", "Alternate Select"},
         "center_ptr",
         {"up-arrow", "up_arrow", "sb_up_arrow"}},
        {"Hand", {"Link", "Link Select"}, "hand2", {"pointer", "hand1", "hand", "pointing_hand"}},
    };
    return roles;
}

ThemeFiles ReadInstallInf(std::string_view text) {
    ThemeFiles files;
    files.byRole.resize(CursorRoles().size());
    std::map<std::string, std::string> strings;
    // Lines are held back until the whole text is read, because [Strings] may come after the lines
    // that use its names.
    std::vector<std::string> registryLines;
    std::string section;
    std::size_t at = 0;
    // The bound is inclusive, so text without a final newline still has its last line read. At the
    // end, at becomes size + 1 and the loop stops.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        line = WithoutComment(line);
        line = Trim(line);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            section = Lower(Trim(line.substr(1, line.find(']') - 1)));
            continue;
        }
        if (section == "strings") {
            const std::size_t equals = line.find('=');
            if (equals != std::string_view::npos)
                strings[Lower(Trim(line.substr(0, equals)))] = Unquoted(line.substr(equals + 1));
            continue;
        }
        // The match ignores the section name and also takes in the Schemes subkey, whose path
        // begins the same way. The two kinds are told apart later by field 1.
        if (Lower(line).find("control panel\\cursors") != std::string::npos)
            registryLines.emplace_back(line);
    }
    // The scheme's line names every role in order; a role's own line wins.
    for (const bool scheme : {true, false}) {
        for (const std::string& line : registryLines) {
            const std::vector<std::string> fields = Fields(line);
            // The five fields are root key, subkey, value name, flags and value. A shorter line
            // has no value to read.
            if (fields.size() < 5)
                continue;
            const bool isScheme = Lower(fields[1]).find("schemes") != std::string::npos;
            if (isScheme != scheme)
                continue;
            if (scheme) {
                if (files.schemeName.empty())
                    files.schemeName = Expand(fields[2], strings);
                // The quoted value is one field of the line and is split again here, after
                // expansion. An empty path leaves its role alone but still takes its position:
                // "a.cur,,b.cur" sets roles 0 and 2. Paths beyond the last role are dropped.
                const std::vector<std::string> paths = Fields(Expand(fields.back(), strings));
                for (std::size_t i = 0; i < paths.size() && i < files.byRole.size(); ++i)
                    if (!LastPathPart(paths[i]).empty())
                        files.byRole[i] = LastPathPart(paths[i]);
            } else if (const auto role = RoleNamed(fields[2])) {
                const std::string file = LastPathPart(Expand(fields.back(), strings));
                if (!file.empty())
                    files.byRole[*role] = file;
            }
        }
    }
    return files;
}

ThemeFiles FindThemeFiles(const std::filesystem::path& folder) {
    ThemeFiles found;
    found.byRole.resize(CursorRoles().size());
    // The folder's files by their lower-case names.
    std::map<std::string, std::filesystem::path> names;
    // An unreadable folder ends the loop at once and leaves all roles empty, which
    // WriteCursorTheme reports as a folder without cursors.
    std::error_code error;
    std::size_t seen = 0;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator() && seen < kMaxFolderEntries;
         it.increment(error), ++seen) {
        if (it->is_regular_file(error))
            names.emplace(Lower(it->path().filename().string()), it->path());
    }
    if (seen == kMaxFolderEntries)
        found.notes.push_back("only the first " + std::to_string(kMaxFolderEntries) +
                              " entries of the folder are looked at");
    if (const auto inf = names.find("install.inf"); inf != names.end()) {
        std::error_code sizeError;
        if (std::filesystem::file_size(inf->second, sizeError) <= kMaxInfBytes && !sizeError) {
            std::ifstream in(inf->second, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            ThemeFiles listed = ReadInstallInf(text);
            found.schemeName = listed.schemeName;
            for (std::size_t i = 0; i < listed.byRole.size(); ++i) {
                if (listed.byRole[i].empty())
                    continue;
                // Compared in lower case because an inf often spells a file differently from the
                // folder, which matters on a case-sensitive file system. If the file is missing
                // the role stays empty, and the pass over file names below may still fill it.
                const auto file = names.find(Lower(listed.byRole[i].string()));
                if (file != names.end())
                    found.byRole[i] = file->second;
                else
                    found.notes.push_back("install.inf names " + listed.byRole[i].string() +
                                          " for " + std::string(CursorRoles()[i].windows) +
                                          ", which the folder lacks");
            }
        }
    }
    // Files named after a role stand in where install.inf names none.
    for (const auto& [lower, path] : names) {
        const std::string extension = Lower(path.extension().string());
        if (extension != ".cur" && extension != ".ani")
            continue;
        // The map is walked in order of lower-case names and the first match keeps the role, so
        // with both Arrow.ani and Arrow.cur present the .ani file is taken.
        if (const auto role = RoleNamed(path.stem().string()); role && found.byRole[*role].empty())
            found.byRole[*role] = path;
    }
    return found;
}

std::string ThemeDirectoryName(std::string_view name) {
    std::string out;
    // Keeps the name a single path component: "a/b" becomes "a_b". Replacing control characters
    // also stops a line break from splitting the Name line of index.theme. Bytes from 0x80 up pass
    // through, so UTF-8 names survive.
    for (const char c : Trim(name))
        out.push_back(c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '_' : c);
    // These two would point at the target directory itself or its parent. The empty result tells
    // the caller that the name cannot be used.
    if (out == "." || out == "..")
        return {};
    return out;
}

ThemeReport WriteCursorTheme(const std::filesystem::path& folder,
                             const std::filesystem::path& directory,
                             std::optional<std::string> name,
                             const std::function<std::uint64_t(std::uint64_t)>& limitFor) {
    ThemeReport report;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        report.problem = "not a folder: " + folder.string();
        return report;
    }
    ThemeFiles files = FindThemeFiles(folder);
    report.notes = files.notes;
    if (std::all_of(files.byRole.begin(), files.byRole.end(),
                    [](const std::filesystem::path& p) { return p.empty(); })) {
        report.problem = "the folder holds no cursor named after a Windows role (Arrow.cur, "
                         "IBeam.ani …) and no install.inf naming any";
        return report;
    }
    // A given name wins over the scheme's even when it is empty; an empty one then falls back to
    // the folder's name, not to the scheme's.
    std::string wanted = name ? *name : files.schemeName;
    if (wanted.empty())
        wanted = std::filesystem::absolute(folder, error).lexically_normal().filename().string();
    if (wanted.empty())
        wanted = folder.filename().string();
    const std::string themeName = ThemeDirectoryName(wanted);
    if (themeName.empty()) {
        report.problem = "the theme name " + wanted + " is no directory name";
        return report;
    }
    // The name must have passed through ThemeDirectoryName first: appending an absolute path such
    // as "/x" would discard directory altogether.
    report.themeDirectory = directory / themeName;
    const std::filesystem::path cursors = report.themeDirectory / "cursors";
    std::filesystem::create_directories(cursors, error);
    if (error || !std::filesystem::is_directory(cursors, error)) {
        report.problem =
            "cannot create " + cursors.string() + (error ? ": " + error.message() : "");
        return report;
    }
    const auto& roles = CursorRoles();
    for (std::size_t i = 0; i < roles.size(); ++i) {
        const CursorRole& role = roles[i];
        const std::filesystem::path& source = files.byRole[i];
        if (source.empty()) {
            report.notes.push_back("no cursor for " + std::string(role.windows));
            continue;
        }
        const pe::CursorResources cursor = pe::CursorResources::Open(source);
        std::error_code sizeError;
        const std::uint64_t inputBytes = std::filesystem::file_size(source, sizeError);
        // The limit depends on the size of the input file; a size that cannot be read is passed to
        // limitFor as 0.
        const XcursorResult x = CursorToXcursor(cursor, 0, limitFor(sizeError ? 0 : inputBytes));
        for (const std::string& note : x.notes)
            report.notes.push_back(source.filename().string() + ": " + note);
        // A cursor that cannot be converted costs just its own role. The jump also skips its
        // aliases, which would otherwise be links to a file this run did not write.
        if (!x.problem.empty()) {
            report.notes.push_back(source.filename().string() + " (" + std::string(role.windows) +
                                   ") is left out: " + x.problem);
            continue;
        }
        if (!WriteAside(cursors / std::string(role.x), x.bytes)) {
            report.problem = "cannot write " + (cursors / std::string(role.x)).string();
            return report;
        }
        ++report.cursors;
        // Links come after the cursor file they name. One that fails is noted and the rest go on,
        // since the cursor is still there under its main name.
        for (const std::string_view alias : role.aliases) {
            if (Link(cursors, alias, role.x))
                ++report.links;
            else
                report.notes.push_back("cannot link " + std::string(alias) + " to " +
                                       std::string(role.x));
        }
    }
    // Written after the cursors. Inherits lets the cursor loader look in the parent theme for
    // roles that were left out above.
    const std::string index = "[Icon Theme]\nName=" + themeName +
                              "\nComment=Windows cursors converted by morvane-icons\n"
                              "Inherits=Adwaita\n";
    if (!WriteAside(report.themeDirectory / "index.theme",
                    std::vector<std::uint8_t>(index.begin(), index.end()))) {
        report.problem = "cannot write " + (report.themeDirectory / "index.theme").string();
        return report;
    }
    return report;
}

} // namespace morvane::core
