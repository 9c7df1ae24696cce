// The places on this machine worth browsing in one click: the Windows system
// directory and the Wine prefixes found where Wine, winetricks, Steam's Proton
// and Lutris keep them. Only places that exist are listed, each once.
#pragma once

#include "platform/host/SystemDirectory.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace morvane {

struct WinePlace {
    // A short name for the list ("~/.wine", "Steam 220", ...).
    QString name;
    // What opening it reads: the prefix's system32 folder (its drive_c when
    // it has none); empty for the system directory, which loads as at start.
    QByteArray path;
    // The full path, for a tooltip.
    QString tooltip;
};

// Where to look: the home folder, $WINEPREFIX and Wine's own library folder.
struct WinePlaceRoots {
    QString home;
    QString winePrefix; // $WINEPREFIX, empty when unset
    QString wineLibraryDirectory = kWineLibraryDirectory;
};

// The roots of this process: $HOME and $WINEPREFIX.
WinePlaceRoots CurrentWinePlaceRoots();

// In this order: the system directory; $WINEPREFIX; ~/.wine;
// ~/.local/share/wineprefixes/*; Steam's steamapps/compatdata/*/pfx under
// ~/.steam/steam and ~/.local/share/Steam; Lutris' ~/Games/* that hold a
// drive_c. Names within each group in byte order; a place reached twice (a
// linked Steam folder, $WINEPREFIX = ~/.wine) is listed once.
std::vector<WinePlace> FindWinePlaces(const WinePlaceRoots& roots);

} // namespace morvane
