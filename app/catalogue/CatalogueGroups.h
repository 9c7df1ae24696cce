// Shown tiles grouped by their source file: one header row per file, its
// tiles in the rows under it. The catalogue is in load order, file by file,
// so a file's shown entries are consecutive; a folded tile is its first
// copy's entry and so sits under that copy's file.
#pragma once

#include "app/catalogue/Catalogue.h"

#include <cstddef>
#include <vector>

namespace morvane {

struct FileGroup {
    // The group's first tile (a position among the shown tiles) and its count.
    std::size_t firstTile = 0;
    std::size_t tiles = 0;
    // The catalogue entry of its first tile: the file's name and path.
    std::size_t entry = 0;
};

// The groups of `shown` (catalogue positions in catalogue order), in order;
// every shown tile is in exactly one.
std::vector<FileGroup> GroupByFile(const std::vector<TDataItems>& items,
                                   const std::vector<std::size_t>& shown);

// The same when every entry is shown.
std::vector<FileGroup> GroupByFile(const std::vector<TDataItems>& items);

// The tiles of each group, for a sectioned tile list.
std::vector<std::size_t> GroupSizes(const std::vector<FileGroup>& groups);

} // namespace morvane
