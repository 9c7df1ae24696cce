/*
 * Cuts the shown tiles into one group per run of entries from the same file. Both GroupByFile
 * forms share Group and differ only in how a tile maps to its entry.
 */
#include "app/catalogue/CatalogueGroups.h"

#include <algorithm>

namespace morvane {

namespace {

bool SameFile(const TDataItems& a, const TDataItems& b) {
    // Entries of one file share the path's bytes; a compare is the fallback.
    return a.LocalPath == b.LocalPath && a.FileName == b.FileName;
}

// Each tile is compared only with the first entry of the last group, so a file's tiles must be
// consecutive to form one group. If entries 0 and 2 share a file and 5 has another, shown = {0, 2,
// 5} gives groups of 2 and 1 tiles, starting at tiles 0 and 2.
template <typename EntryAt>
std::vector<FileGroup> Group(const std::vector<TDataItems>& items, std::size_t count,
                             EntryAt entryAt) {
    std::vector<FileGroup> groups;
    for (std::size_t tile = 0; tile < count; ++tile) {
        const std::size_t entry = entryAt(tile);
        if (entry >= items.size()) {
            continue;
        }
        if (groups.empty() || !SameFile(items[groups.back().entry], items[entry])) {
            groups.push_back({tile, 0, entry});
        }
        ++groups.back().tiles;
    }
    return groups;
}

} // namespace

std::vector<FileGroup> GroupByFile(const std::vector<TDataItems>& items,
                                   const std::vector<std::size_t>& shown) {
    return Group(items, shown.size(), [&shown](std::size_t tile) { return shown[tile]; });
}

std::vector<FileGroup> GroupByFile(const std::vector<TDataItems>& items) {
    return Group(items, items.size(), [](std::size_t tile) { return tile; });
}

std::vector<std::size_t> GroupSizes(const std::vector<FileGroup>& groups) {
    std::vector<std::size_t> sizes;
    sizes.reserve(groups.size());
    for (const FileGroup& g : groups) {
        sizes.push_back(g.tiles);
    }
    return sizes;
}

} // namespace morvane
