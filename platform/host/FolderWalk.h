// The regular files of a folder the user chose, optionally with all its
// subfolders. The order is stable: in each folder its files by name (byte
// order), then its subfolders by name, depth first. No folder is visited
// twice, so a symlink loop ends where it closes; a symlink may lead out of the
// chosen tree once, but from there no further symlink leads out again. Files
// that are not regular (FIFOs, sockets, devices) are never listed: reading
// them could block.
#pragma once

#include "platform/host/DirectoryListing.h"

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <vector>

namespace morvane {

struct FolderWalkOptions {
    bool subfolders = false;
    // Which file names to list (the name's bytes); every file when empty.
    std::function<bool(const QByteArray& name)> accept;
};

struct FolderWalk {
    // Each file's path is its local path: path and localPath decoded for
    // display, localBytes as the folders gave the bytes.
    std::vector<ListedFile> files;
    // Entries seen in the folders walked, listed or not (0: all were empty).
    std::size_t entriesSeen = 0;
    // Subfolders that could not be read, one line each; the walk goes on.
    QStringList problems;
    // Files of an accepted name that are not regular, one line each.
    QStringList skipped;
};

// Throws EMorvaneError naming the folder when the folder itself does not
// exist, is not a folder or cannot be read.
FolderWalk WalkFolder(const QByteArray& folder, const FolderWalkOptions& options);

} // namespace morvane
