// The details view: one row per shown icon with its picture and facts in
// columns under a header; a click on a column's header sorts by it
// (ascending, again descending), a drag on the edge between two titles
// widens or narrows the column on its left (a double click fits it to its
// texts), and columns wider than the view scroll sideways. It keeps no
// selection of its own: the tile list's current and selected tiles are the
// selection of both views, so switching views, the menu and the export see
// the same icons.
#pragma once

#include "platform/controls/Controls.h"

#include <QImage>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QScrollBar;

namespace morvane {

class TControlList;

enum class DetailsColumn { Picture, File, Index, Resource, Sizes, Depth, Formats, Bytes, Copies };
inline constexpr int kDetailsColumnCount = 9;

// What the rows show, by tile number (the tile list's numbering).
struct DetailsSource {
    std::function<QString(int tile, DetailsColumn column)> cell;
    // The picture for a display of pixel ratio `ratio`, the image's own ratio
    // set to what it was drawn for (1 for the catalogue's 32 px image).
    std::function<QImage(int tile, qreal ratio)> picture;
    // Whether a column is shown (none given: every column).
    std::function<bool(DetailsColumn column)> shown;
    std::function<QString(int tile)> hint;
    // The tiles in the order of `column` (none: tile order), descending or not.
    std::function<std::vector<int>(std::optional<DetailsColumn> column, bool descending)> order;
    // The current tile changed by a click or a key (the preview follows).
    std::function<void()> currentChanged;
    std::function<void()> selectionChanged;
    std::function<void(QPoint globalPos)> menu;
};

class TDetailsView : public TControl {
    Q_OBJECT
public:
    TDetailsView(TControlList* tiles, DetailsSource source, QObject* AOwner = nullptr);

    // The shown tiles changed (filter, load, fold): the rows are ordered again.
    void RowsChanged();
    int RowCount() const;
    // The tile shown in row `row`, and back (-1 when not shown).
    int TileOfRow(int row) const;
    int RowOfTile(int tile) const;
    std::optional<DetailsColumn> SortedBy() const { return FSortColumn; }
    bool SortedDescending() const { return FDescending; }
    // A header click: sorts by `column`, the second click descending.
    void SortBy(DetailsColumn column);
    // Where row `row` and the header of `column` are drawn.
    QRect RowRect(int row) const;
    QRect HeaderRect(DetailsColumn column) const;
    static QString ColumnTitle(DetailsColumn column);
    // Brings row `row` into view.
    void ScrollToRow(int row);
    // A column's width as a drag on its header's right edge sets it (kept
    // within bounds); FitColumn makes it as wide as its title and texts.
    void SetColumnWidth(DetailsColumn column, int width);
    void FitColumn(DetailsColumn column);
    // The widths the columns were given by a drag or a fit, in column order,
    // 0 for a column at its own width: what the window remembers.
    std::array<int, kDetailsColumnCount> GivenColumnWidths() const { return FGivenWidth; }
    // Gives the columns widths back as GivenColumnWidths had them; false, and
    // every column at its own width, when one is not such a width.
    bool SetGivenColumnWidths(const std::array<int, kDetailsColumnCount>& widths);
    // A width GivenColumnWidths may hold for `column`.
    static bool IsGivenWidth(DetailsColumn column, int width);
    // Where the drag on a column's right edge starts (the header's middle).
    QPoint ColumnEdge(DetailsColumn column) const;
    // Every column side by side, and what of it is in view.
    int ContentWidth() const;
    int ViewWidth() const;
    QScrollBar* HorizontalScrollBar() const { return FHScroll; }
    QScrollBar* VerticalScrollBar() const { return FScroll; }
    static constexpr int kMinColumnWidth = 24;
    static constexpr int kMaxColumnWidth = 2000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int RowHeight() const;
    int HeaderHeight() const;
    // The rows' height in view (above the sideways scroll bar when shown).
    int RowsHeight() const;
    int VisibleRows() const;
    // Every column's width: a hidden one 0, the file column taking what the
    // others leave unless it was given a width.
    std::array<int, kDetailsColumnCount> ColumnWidths() const;
    // A column's left edge in the view (scrolled sideways).
    int ColumnLeft(int column) const;
    int ColumnWidth(int column) const;
    int NaturalWidth(int column) const;
    int TitleWidth(int column) const;
    // The column whose header's right edge is at `p`, or -1.
    int EdgeAt(QPoint p) const;
    int FirstRow() const;
    int RowAt(QPoint p) const;
    // Orders the rows again when the shown tiles or the sort changed.
    void EnsureOrder() const;
    // Places both scroll bars and sets their ranges.
    void LayOut();
    // Moves the current row as a click with these modifiers does.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers);
    // Tells the source the selection (and with `current` the current tile)
    // changed, and repaints.
    void Changed(bool current);

    TControlList* FTiles;
    DetailsSource FSource;
    QScrollBar* FScroll;
    QScrollBar* FHScroll;
    // The widths columns were given (0: their own).
    std::array<int, kDetailsColumnCount> FGivenWidth{};
    int FDragColumn = -1;
    int FDragFromX = 0;
    int FDragFromWidth = 0;
    mutable std::vector<int> FOrder;
    mutable std::vector<int> FRowOfTile;
    mutable bool FStale = true;
    std::optional<DetailsColumn> FSortColumn;
    bool FDescending = false;
    int FAnchorRow = -1;
};

} // namespace morvane
