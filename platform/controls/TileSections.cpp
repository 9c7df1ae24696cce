/*
 * Turns a list of section sizes into a grid of header rows and tile rows, and answers where a tile
 * lies and which tile a cell holds. The constructor builds two rising tables, the first tile and
 * the header row of each section, and the lookups search them by bisection. Nothing changes after
 * construction; an index outside the grid gives -1 or no place.
 */
#include "platform/controls/TileSections.h"

#include <algorithm>
#include <cstdlib>

namespace morvane {

namespace {

int CeilDiv(std::size_t n, int d) {
    return static_cast<int>((n + static_cast<std::size_t>(d) - 1) / static_cast<std::size_t>(d));
}

} // namespace

// Sizes {5, 0, 3} in 3 columns give first tiles 0, 5, 5 and header rows 0, 3, 4, with 6 rows in
// all: an empty section still takes its header row.
TileSections::TileSections(const std::vector<std::size_t>& sizes, int columns)
    : FSizes(sizes), FColumns(std::max(1, columns)) {
    FFirst.reserve(sizes.size());
    FHeaderRows.reserve(sizes.size());
    std::size_t tiles = 0;
    for (const std::size_t n : sizes) {
        FFirst.push_back(tiles);
        FHeaderRows.push_back(FRowCount);
        FRowCount += 1 + CeilDiv(n, FColumns);
        tiles += n;
    }
    FTiles = static_cast<int>(tiles);
}

int TileSections::SectionOfTile(int tile) const {
    if (tile < 0 || tile >= FTiles) {
        return -1;
    }
    // Finds the last section starting at or before the tile. An empty section shares its start
    // with the next one and is passed over: with starts 0, 5, 5 tile 5 falls in section 2.
    const auto it = std::upper_bound(FFirst.begin(), FFirst.end(), static_cast<std::size_t>(tile));
    return static_cast<int>(it - FFirst.begin()) - 1;
}

int TileSections::SectionOfRow(int row) const {
    if (row < 0 || row >= FRowCount) {
        return -1;
    }
    const auto it = std::upper_bound(FHeaderRows.begin(), FHeaderRows.end(), row);
    return static_cast<int>(it - FHeaderRows.begin()) - 1;
}

std::optional<TileSections::Place> TileSections::PlaceOf(int tile) const {
    const int section = SectionOfTile(tile);
    if (section < 0) {
        return std::nullopt;
    }
    const auto within = static_cast<std::size_t>(tile) - FFirst[static_cast<std::size_t>(section)];
    const auto columns = static_cast<std::size_t>(FColumns);
    return Place{section, static_cast<int>(within / columns), static_cast<int>(within % columns)};
}

int TileSections::RowOfTile(int tile) const {
    const auto place = PlaceOf(tile);
    return place ? HeaderRow(place->section) + 1 + place->tileRow : -1;
}

int TileSections::ColumnOfTile(int tile) const {
    const auto place = PlaceOf(tile);
    return place ? place->column : -1;
}

int TileSections::SectionOfHeaderRow(int row) const {
    const int g = SectionOfRow(row);
    return g >= 0 && FHeaderRows[static_cast<std::size_t>(g)] == row ? g : -1;
}

int TileSections::TileAt(int row, int column) const {
    const int g = SectionOfRow(row);
    if (g < 0 || column < 0 || column >= FColumns) {
        return -1;
    }
    const int tileRow = row - FHeaderRows[static_cast<std::size_t>(g)] - 1;
    if (tileRow < 0) {
        return -1;
    }
    const std::size_t within =
        static_cast<std::size_t>(tileRow) * static_cast<std::size_t>(FColumns) +
        static_cast<std::size_t>(column);
    return within < FSizes[static_cast<std::size_t>(g)]
               ? static_cast<int>(FFirst[static_cast<std::size_t>(g)] + within)
               : -1;
}

int TileSections::TileRowsAway(int tile, int rows) const {
    int row = RowOfTile(tile);
    if (row < 0) {
        return tile;
    }
    const int column = ColumnOfTile(tile);
    const int step = rows < 0 ? -1 : 1;
    int target = tile;
    // In 64 bits: the most negative count has no int opposite.
    for (long long left = std::llabs(static_cast<long long>(rows)); left > 0;) {
        row += step;
        if (row < 0 || row >= FRowCount) {
            break;
        }
        if (SectionOfHeaderRow(row) >= 0) {
            continue;
        }
        // A shorter row ends before the column: its last tile.
        int found = -1;
        // A tile row has at least one tile, so the search succeeds at column 0 at the latest. The
        // starting column is kept: with sizes {5, 0, 3} in 3 columns, one row below tile 2 is tile
        // 4, two rows below is tile 7.
        for (int c = column; c >= 0 && found < 0; --c) {
            found = TileAt(row, c);
        }
        target = found;
        --left;
    }
    return target;
}

} // namespace morvane
