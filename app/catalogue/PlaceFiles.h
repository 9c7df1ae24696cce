// The files a load reads from places the user chose: folders (optionally
// with their subfolders) and single files. A folder gives its executables,
// libraries, control-panel items, ActiveX controls, screen savers, .mun
// resource files and icon files, names matched without regard to case;
// executables come first, then the rest, each in the walk's order.
#pragma once

#include "platform/host/DirectoryListing.h"

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <vector>

namespace morvane {

// Whether a folder gives this file: its name ends in one of the extensions above.
bool IsIconFileName(const QByteArray& name);
// Whether the name ends in ".exe" (any case): those are listed first.
bool IsExecutableName(const QByteArray& name);

struct PlaceListing {
    std::vector<ListedFile> files;
    // Entries seen in the folders, listed or not; with no file given directly,
    // 0 means every folder was empty.
    std::size_t entriesSeen = 0;
    // Places that were skipped and subfolders that could not be read, one
    // line each: a missing place, a place that is neither a folder nor a
    // regular file (a FIFO is never opened), an unreadable folder.
    QStringList problems;
    // Files inside the folders that were skipped because they are not
    // regular files (a FIFO named like an executable), one line each.
    QStringList skipped;
    // The places that were there and could be read, in the order given.
    std::vector<QByteArray> readPlaces;
};

// Lists every place in turn. Nothing here throws for a bad place: it becomes
// a problem line and the other places are still listed.
// With `cursors`, folders' .cur and .ani files are listed too.
PlaceListing ListPlaces(const std::vector<QByteArray>& places, bool subfolders,
                        bool cursors = false);
// Whether the name ends in ".cur" or ".ani" (any case).
bool IsCursorFileName(const QByteArray& name);

} // namespace morvane
