// A sectioned tile grid: where each tile sits under its section's header,
// and which tile a moving key reaches over the headers.
#include "platform/controls/TileSections.h"

#include <gtest/gtest.h>
#include <limits>

namespace morvane {
namespace {

// Like a.dll with 5 icons, b.exe with 1, c.dll with 3.
const std::vector<std::size_t> kSizes = {5, 1, 3};

TEST(TileSections, RowsPutAHeaderBeforeEachFilesTiles) {
    // Three columns: header, [0 1 2], [3 4], header, [5], header, [6 7 8].
    const TileSections rows(kSizes, 3);
    EXPECT_EQ(rows.RowCount(), 7);
    struct Case {
        int tile, row, column;
    };
    for (const Case c : {Case{0, 1, 0}, Case{2, 1, 2}, Case{3, 2, 0}, Case{4, 2, 1}, Case{5, 4, 0},
                         Case{6, 6, 0}, Case{8, 6, 2}}) {
        EXPECT_EQ(rows.RowOfTile(c.tile), c.row) << c.tile;
        EXPECT_EQ(rows.ColumnOfTile(c.tile), c.column) << c.tile;
        EXPECT_EQ(rows.TileAt(c.row, c.column), c.tile) << c.tile;
    }
    for (const int header : {0, 3, 5}) {
        EXPECT_GE(rows.SectionOfHeaderRow(header), 0) << header;
        EXPECT_EQ(rows.TileAt(header, 0), -1) << header;
    }
    EXPECT_EQ(rows.SectionOfHeaderRow(1), -1);
    EXPECT_EQ(rows.HeaderRow(2), 5);
    EXPECT_EQ(rows.TileAt(2, 2), -1); // past the short row's end
    EXPECT_EQ(rows.TileAt(7, 0), -1);
    EXPECT_EQ(rows.RowOfTile(9), -1);
    EXPECT_EQ(rows.RowOfTile(-1), -1);
}

TEST(TileSections, MovingByRowsStepsOverHeaders) {
    const TileSections rows(kSizes, 3);
    struct Case {
        int from, rows, to;
    };
    for (const Case c : {
             Case{1, 1, 4},   // down within the file
             Case{2, 1, 4},   // to a shorter row: its last tile
             Case{4, 1, 5},   // over b.exe's header
             Case{5, 1, 6},   // over c.dll's header
             Case{7, -1, 5},  // up over a header to a one-tile row
             Case{5, -1, 3},  // up into a.dll's short row
             Case{0, -1, 0},  // the first row stops it
             Case{8, 1, 8},   // the last row stops it
             Case{0, 2, 5},   // a page: two tile rows, headers not counted
             Case{1, 100, 7}, // far past the end: the last tile row
             Case{8, -100, 2},
             Case{4, std::numeric_limits<int>::min(), 1}, // as far as a count goes
             Case{4, std::numeric_limits<int>::max(), 7},
         }) {
        EXPECT_EQ(rows.TileRowsAway(c.from, c.rows), c.to) << c.from << " by " << c.rows;
    }
}

TEST(TileSections, ASectionWithoutTilesIsAHeaderAlone) {
    // header, [0 1], header, header, [2 3 4]
    const TileSections rows({2, 0, 3}, 3);
    EXPECT_EQ(rows.RowCount(), 5);
    EXPECT_EQ(rows.SectionOfHeaderRow(2), 1);
    EXPECT_EQ(rows.SectionOfHeaderRow(3), 2);
    EXPECT_EQ(rows.SectionOfTile(2), 2);
    EXPECT_EQ(rows.RowOfTile(2), 4);
    EXPECT_EQ(rows.TileRowsAway(1, 1), 3) << "over both headers, in its column";
    EXPECT_EQ(rows.TileRowsAway(4, -1), 1);
}

TEST(TileSections, OneColumnAndEmpty) {
    const TileSections narrow(kSizes, 0); // at least one column
    EXPECT_EQ(narrow.Columns(), 1);
    EXPECT_EQ(narrow.RowCount(), 12);
    EXPECT_EQ(narrow.TileRowsAway(4, 1), 5);
    const TileSections none({}, 4);
    EXPECT_EQ(none.RowCount(), 0);
    EXPECT_EQ(none.TileRowsAway(0, 1), 0);
    EXPECT_EQ(none.TileAt(0, 0), -1);
}

} // namespace
} // namespace morvane
