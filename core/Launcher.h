// A menu entry that starts a Windows program with Wine, with the program's
// own icon: PNGs in the user's hicolor theme and a desktop entry in the
// user's applications folder, both named by one ID. What a launcher writes
// it records in its desktop entry, so it replaces and removes its own files
// and never another program's.
#pragma once

#include "pe/IconReader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::core {

// The sizes every launcher gets beside those its icon group stores.
inline constexpr int kLauncherSizes[] = {16, 24, 32, 48, 64, 128, 256};

struct LauncherIcon {
    int size = 0;                  // written as NxN
    std::vector<std::uint8_t> png; // the PNG file
};

struct LauncherRequest {
    std::string name;              // the menu's name (UTF-8)
    std::filesystem::path program; // the .exe, absolute
    std::filesystem::path prefix;  // the Wine prefix it runs in
    std::vector<LauncherIcon> icons;
};

// $XDG_DATA_HOME, or ~/.local/share.
std::filesystem::path DataHome();

// The square sizes `entries` store (1 to 1024) and kLauncherSizes, ascending.
std::vector<int> LauncherIconSizes(const std::vector<pe::IconEntryInfo>& entries);

// The ID made from a name: "morvane-" and its ASCII letters and digits in
// lower case, every other run of characters one '-'.
std::string LauncherId(std::string_view name);
// Whether `id` is one LauncherId can make (nothing that leaves a folder).
bool IsLauncherId(std::string_view id);

// The Wine prefix a program lies in (the folder above its drive_c), else
// WinePrefix().
std::filesystem::path GuessPrefix(const std::filesystem::path& program);
// The window class Wine gives a program's windows: its file name in lower
// case.
std::string WineWindowClass(const std::filesystem::path& program);
// env WINEPREFIX=PREFIX wine PROGRAM.
std::vector<std::string> LauncherCommand(const LauncherRequest& request);

// The desktop entry's text; empty when a name or path cannot be written in
// one (not UTF-8, or control characters).
std::string LauncherEntryText(const LauncherRequest& request, std::string_view id);

struct LauncherOutcome {
    std::string id;
    std::vector<std::filesystem::path> written;
    std::string error; // empty on success; then nothing was written
};

// Writes the launcher under `dataHome`: icons/hicolor/NxN/apps/ID.png and
// applications/ID.desktop. Refuses when a file of that ID is not one this
// launcher wrote, or a folder cannot be written; then it writes nothing.
// Refreshes the icon cache when gtk-update-icon-cache is installed.
LauncherOutcome MakeLauncher(const LauncherRequest& request,
                             const std::filesystem::path& dataHome = DataHome());

// Removes the launcher `id` made: its desktop entry and the icons it lists,
// nothing else. Returns the files removed, or the reason in `error`.
LauncherOutcome RemoveLauncher(std::string_view id,
                               const std::filesystem::path& dataHome = DataHome());

// Gives the desktop entry `chosenFile` (a link: the entry it names) the icon `icons`: PNGs under a
// name of its own in the user's theme, then Icon= rewritten. A file the user may write keeps its
// old text as FILE.morvane-backup (the first one kept); one of the system is copied to the user's
// applications folder and changed there.
LauncherOutcome SetLauncherIcon(const std::filesystem::path& chosenFile,
                                const std::vector<LauncherIcon>& icons,
                                const std::filesystem::path& dataHome = DataHome());

} // namespace morvane::core
