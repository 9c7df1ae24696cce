// What the window says about where it looks: the header's caption and
// tooltip for the place being browsed, and the message the empty tile area
// shows.
#pragma once

#include "platform/host/SystemDirectory.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace morvane {

// "C:\Windows\system32" for the system directory (saying so when that is
// Wine's own library folder), the path of one place, or the first path and
// how many more.
QString PlaceCaption(const std::vector<QByteArray>& places, const SystemDirectory& system);
// The full path or paths, one a line; for the system directory the local
// folder it stands for.
QString PlaceTooltip(const std::vector<QByteArray>& places, const SystemDirectory& system);

// The message when the system directory is missing: the paths tried and
// what to do.
QString MissingSystemDirectoryMessage(const QString& winePrefix,
                                      const QString& wineLibraryDirectory = kWineLibraryDirectory);

// Why the tile area is empty.
enum class EmptyReason {
    None,         // not empty, or no load yet
    NoFiles,      // the places hold nothing at all
    NoIcons,      // files, but none with an icon
    NoMatch,      // the filter hides every icon
    NoTokenMatch, // the filter, with words such as size:256, hides every icon
    UnknownWord,  // the filter holds a word it does not know
    Unreadable,   // no place chosen could be read
    LoadFailed,   // the load ended with an error
};

// `filterText`: the filter's text, or the word it does not know.
QString EmptyMessage(EmptyReason reason, const QString& filterText = {});

} // namespace morvane
