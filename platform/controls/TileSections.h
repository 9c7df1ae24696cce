// A tile grid in sections: each section starts with a header row the width
// of the grid, its tiles fill the rows under it, and its last row may be
// short. Tiles are numbered across the sections in order.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace morvane {

// The rows of a grid of `columns` tiles a row with a header row before each
// section (sections of `sizes` tiles, in order): where each tile is, and
// which tile a moving key reaches.
class TileSections {
public:
    TileSections() = default;
    TileSections(const std::vector<std::size_t>& sizes, int columns);

    int Columns() const { return FColumns; }
    // Header rows and tile rows together.
    int RowCount() const { return FRowCount; }
    int SectionCount() const { return static_cast<int>(FFirst.size()); }
    // The row and column of a tile; -1 for a tile outside every group.
    int RowOfTile(int tile) const;
    int ColumnOfTile(int tile) const;
    // The section whose header is `row`, or -1 when the row holds tiles.
    int SectionOfHeaderRow(int row) const;
    // The header row of a section.
    int HeaderRow(int section) const { return FHeaderRows[static_cast<std::size_t>(section)]; }
    // The tile at `row` and `column`, or -1 (a header, past a row's end).
    int TileAt(int row, int column) const;
    // The tile `rows` tile rows above (negative) or below a tile, in its
    // column or the last of a shorter row; header rows are stepped over, and
    // the first or last tile row stops it.
    int TileRowsAway(int tile, int rows) const;

    // The section a tile or a row (header or tiles) belongs to, or -1.
    int SectionOfTile(int tile) const;
    int SectionOfRow(int row) const;

private:
    // Where a tile is within its section.
    struct Place {
        int section;
        int tileRow; // 0: the row under the header
        int column;
    };
    std::optional<Place> PlaceOf(int tile) const;

    std::vector<std::size_t> FFirst;
    std::vector<std::size_t> FSizes;
    std::vector<int> FHeaderRows;
    int FColumns = 1;
    int FRowCount = 0;
    int FTiles = 0;
};

} // namespace morvane
