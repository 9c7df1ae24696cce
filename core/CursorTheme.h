// An X cursor theme made from a folder of Windows cursors: the files named
// after the Windows roles (Arrow.cur, IBeam.ani …), or as an install.inf in
// the folder lists them, each written as the X cursor of its role with the
// usual other names of that cursor as symbolic links to it, and an
// index.theme naming the theme.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::core {

struct CursorRole {
    std::string_view windows;                // the role's registry name (Arrow, IBeam …)
    std::vector<std::string_view> fileNames; // other names files of it go by, compared loosely
    std::string_view x;                      // the X cursor's file name
    std::vector<std::string_view> aliases;   // other names programs ask for, linked to it
};

// The roles, in the order a cursor scheme in the registry lists them.
const std::vector<CursorRole>& CursorRoles();

// Which file of the folder stands for each role (by position in
// CursorRoles(); empty where none), and the theme's name where install.inf
// gives one.
struct ThemeFiles {
    std::vector<std::filesystem::path> byRole;
    std::string schemeName;
    std::vector<std::string> notes;
};
ThemeFiles FindThemeFiles(const std::filesystem::path& folder);

// The cursor files of an install.inf's text: by role, as the registry lines
// set them (the scheme's list, then each role's own line), each the last
// part of its path.
ThemeFiles ReadInstallInf(std::string_view text);

// A theme name that is one plain directory name: separators and control
// characters become '_'; empty when nothing is left.
std::string ThemeDirectoryName(std::string_view name);

struct ThemeReport {
    std::string problem; // why nothing was written; empty on success
    std::filesystem::path themeDirectory;
    int cursors = 0; // X cursor files written
    int links = 0;
    std::vector<std::string> notes; // roles without a file, cursors that could not be converted
};

// Writes DIR/NAME/cursors/… and DIR/NAME/index.theme for the cursors of
// `folder`. NAME is `name` or else the scheme's or the folder's name. Each
// X cursor may be at most `limitFor(input size)` bytes. Files are written
// aside and renamed; an existing file or link of an alias is replaced.
ThemeReport WriteCursorTheme(const std::filesystem::path& folder,
                             const std::filesystem::path& directory,
                             std::optional<std::string> name,
                             const std::function<std::uint64_t(std::uint64_t)>& limitFor);

} // namespace morvane::core
