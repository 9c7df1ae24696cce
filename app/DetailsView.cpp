/*
 * Draws the tile list's items as a table with sortable, resizable columns. The current item and
 * the selection stay in FTiles, while FSource supplies the order, the cell texts and the pictures
 * through callbacks that may be unset. Rows are positions in the sorted order and tiles are
 * FTiles' indices; FOrder and FRowOfTile translate between them. A change of rows or sorting sets
 * FStale, and EnsureOrder rebuilds both maps when they are next needed. Widths are worked out
 * afresh from FGivenWidth, and LayOut must follow a change to them so that the scroll bars fit.
 */
#include "app/DetailsView.h"

#include "platform/controls/ControlList.h"
#include "platform/graphics/QtColor.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

namespace morvane {

namespace {

// What each column is wide enough for beside its title; the file column
// takes what the others leave.
constexpr std::array<const char*, kDetailsColumnCount> kWidest{
    "", "", "000", "00000", "16 24 32 48 256", "00", "BMP, PNG", "0,000,000", "0000"};
constexpr int kMinFileWidth = 90;
constexpr int kPictureColumn = 40;
constexpr int kFontPixels = 12;
constexpr int kPicture = 32;
constexpr int kPadding = 4;
// How near an edge between two titles a drag takes it, in pixels either side.
constexpr int kEdgeGrip = 3;
constexpr int kSidewaysStep = 20;
// Rows a fitted column measures at most.
constexpr int kFitRows = 4096;

} // namespace

TDetailsView::TDetailsView(TControlList* tiles, DetailsSource source, QObject* AOwner)
    : TControl(AOwner), FTiles(tiles), FSource(std::move(source)),
      FScroll(new QScrollBar(Qt::Vertical, this)), FHScroll(new QScrollBar(Qt::Horizontal, this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Its own smaller font, not the header's: the columns need the room.
    SetParentFont(false);
    QFont small = font();
    small.setPixelSize(kFontPixels);
    setFont(small);
    // Moves must arrive with no button held, or the cursor could not change over a column edge.
    setMouseTracking(true);
    // Hidden explicitly, so that showing the view does not show this bar too; LayOut decides when
    // it appears.
    FHScroll->hide();
    FHScroll->setSingleStep(kSidewaysStep);
    connect(FScroll, &QScrollBar::valueChanged, this, [this] { update(); });
    connect(FHScroll, &QScrollBar::valueChanged, this, [this] { update(); });
}

QString TDetailsView::ColumnTitle(DetailsColumn column) {
    switch (column) {
    case DetailsColumn::Picture:
        return QString();
    case DetailsColumn::File:
        return tr("File");
    case DetailsColumn::Index:
        return tr("Index");
    case DetailsColumn::Resource:
        return tr("Resource");
    case DetailsColumn::Sizes:
        return tr("Sizes");
    case DetailsColumn::Depth:
        return tr("Depth");
    case DetailsColumn::Formats:
        return tr("Formats");
    case DetailsColumn::Bytes:
        return tr("Bytes");
    case DetailsColumn::Copies:
        return tr("Copies");
    }
    return QString();
}

int TDetailsView::RowHeight() const {
    return kPicture + 4;
}
int TDetailsView::HeaderHeight() const {
    return fontMetrics().height() + 10;
}

// The vertical bar's width is taken off even when there is nothing to scroll, so the columns do
// not shift as rows come and go.
int TDetailsView::ViewWidth() const {
    return std::max(0, width() - FScroll->sizeHint().width());
}

int TDetailsView::RowsHeight() const {
    // isHidden() reflects LayOut's choice even before the view itself is on screen, when
    // isVisible() would be false.
    const int sideways = FHScroll->isHidden() ? 0 : FHScroll->sizeHint().height();
    return std::max(0, height() - HeaderHeight() - sideways);
}

// Counts whole rows, the unit of scrolling: 200 pixels of 36-pixel rows give 5. It is at least 1,
// so a very low view still has a page to scroll by.
int TDetailsView::VisibleRows() const {
    return std::max(1, RowsHeight() / RowHeight());
}

int TDetailsView::TitleWidth(int column) const {
    // The title leaves room for the sort arrow.
    return fontMetrics().horizontalAdvance(ColumnTitle(static_cast<DetailsColumn>(column))) + 12 +
           2 * kPadding + 4;
}

int TDetailsView::NaturalWidth(int column) const {
    if (column == static_cast<int>(DetailsColumn::Picture)) {
        return kPictureColumn;
    }
    const int sample = fontMetrics().horizontalAdvance(
        QString::fromLatin1(kWidest[static_cast<std::size_t>(column)]));
    return std::max(TitleWidth(column), sample + 2 * kPadding + 4);
}

// Hidden columns get width 0, which callers take as absent. A width set in FGivenWidth wins over
// the natural one; 0 there means none was set. The file column, if shown and not set, fills the
// rest: in a view of 600 with 450 taken it gets 150. With 550 taken it is held at 90, the total
// becomes 640 and the sideways bar gets a range of 40.
std::array<int, kDetailsColumnCount> TDetailsView::ColumnWidths() const {
    std::array<int, kDetailsColumnCount> widths{};
    constexpr auto file = static_cast<std::size_t>(DetailsColumn::File);
    int others = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (FSource.shown && !FSource.shown(static_cast<DetailsColumn>(c))) {
            continue;
        }
        widths[c] = FGivenWidth[c] > 0 ? FGivenWidth[c] : NaturalWidth(static_cast<int>(c));
        others += c == file ? 0 : widths[c];
    }
    if (widths[file] > 0 && FGivenWidth[file] == 0) {
        widths[file] = std::max(kMinFileWidth, ViewWidth() - others);
    }
    return widths;
}

int TDetailsView::ColumnWidth(int column) const {
    return ColumnWidths()[static_cast<std::size_t>(column)];
}

int TDetailsView::ColumnLeft(int column) const {
    const auto widths = ColumnWidths();
    return std::accumulate(widths.begin(), widths.begin() + column, 0) - FHScroll->value();
}

int TDetailsView::ContentWidth() const {
    const auto widths = ColumnWidths();
    return std::accumulate(widths.begin(), widths.end(), 0);
}

void TDetailsView::SetColumnWidth(DetailsColumn column, int width) {
    if (column == DetailsColumn::Picture) {
        return;
    }
    FGivenWidth[static_cast<std::size_t>(column)] =
        std::clamp(width, kMinColumnWidth, kMaxColumnWidth);
    LayOut();
    update();
}

bool TDetailsView::IsGivenWidth(DetailsColumn column, int width) {
    return width == 0 || (column != DetailsColumn::Picture && width >= kMinColumnWidth &&
                          width <= kMaxColumnWidth);
}

// All or nothing: one width out of range drops the whole set, so no column keeps a given width and
// false is returned. The picture column accepts only 0.
bool TDetailsView::SetGivenColumnWidths(const std::array<int, kDetailsColumnCount>& widths) {
    bool usable = true;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        usable = usable && IsGivenWidth(static_cast<DetailsColumn>(c), widths[c]);
    }
    FGivenWidth = usable ? widths : std::array<int, kDetailsColumnCount>{};
    LayOut();
    update();
    return usable;
}

// Measures the cell texts and stores the result as a given width, so a fitted file column no
// longer stretches with the view. The title's width is the lower bound, and the only measure when
// there is no cell callback.
void TDetailsView::FitColumn(DetailsColumn column) {
    if (column == DetailsColumn::Picture) {
        return;
    }
    const int c = static_cast<int>(column);
    int widest = 0;
    if (FSource.cell) {
        // A bounded number of rows from the first in view: quick on any catalogue.
        const int first = std::clamp(FirstRow(), 0, std::max(0, RowCount() - kFitRows));
        // Near the end the measured stretch moves back to stay full: with 10,000 rows and row
        // 8,000 on top, it runs from 5,904 to 10,000.
        const int last = std::min(RowCount(), first + kFitRows);
        const QFontMetrics m = fontMetrics();
        for (int row = first; row < last; ++row) {
            widest = std::max(widest, m.horizontalAdvance(FSource.cell(TileOfRow(row), column)));
        }
    }
    SetColumnWidth(column, std::max(TitleWidth(c), widest + 2 * kPadding + 1));
}

QPoint TDetailsView::ColumnEdge(DetailsColumn column) const {
    const int c = static_cast<int>(column);
    return {ColumnLeft(c) + ColumnWidth(c) - 1, HeaderHeight() / 2};
}

// Finds the column whose right edge is within kEdgeGrip of `p`, or -1 if there is none or `p` is
// outside the header. `right` steps along the boundaries in screen pixels, and the loop goes on
// after a match, so with two edges in reach the later column wins. Hidden columns are passed over,
// as they share the boundary of the one before.
int TDetailsView::EdgeAt(QPoint p) const {
    if (p.y() < 0 || p.y() >= HeaderHeight()) {
        return -1;
    }
    const auto widths = ColumnWidths();
    int right = -FHScroll->value();
    int found = -1;
    for (int c = 0; c < kDetailsColumnCount; ++c) {
        right += widths[static_cast<std::size_t>(c)];
        // The picture column keeps its width: its picture does not change size.
        if (widths[static_cast<std::size_t>(c)] > 0 &&
            c != static_cast<int>(DetailsColumn::Picture) && std::abs(p.x() - right) <= kEdgeGrip) {
            found = c;
        }
    }
    return found;
}

int TDetailsView::FirstRow() const {
    return FScroll->value();
}

QRect TDetailsView::RowRect(int row) const {
    return {0, HeaderHeight() + (row - FirstRow()) * RowHeight(), ViewWidth(), RowHeight()};
}

QRect TDetailsView::HeaderRect(DetailsColumn column) const {
    const int c = static_cast<int>(column);
    return {ColumnLeft(c), 0, ColumnWidth(c), HeaderHeight()};
}

// Gives -1 over the header, both scroll bars and the blank area below the last row. A row cut off
// at the bottom still counts.
int TDetailsView::RowAt(QPoint p) const {
    if (p.y() < HeaderHeight()) {
        return -1;
    }
    if (p.y() >= HeaderHeight() + RowsHeight() || p.x() >= ViewWidth()) {
        return -1;
    }
    const int row = FirstRow() + (p.y() - HeaderHeight()) / RowHeight();
    return row < RowCount() ? row : -1;
}

int TDetailsView::RowCount() const {
    EnsureOrder();
    return static_cast<int>(FOrder.size());
}

int TDetailsView::TileOfRow(int row) const {
    EnsureOrder();
    return row >= 0 && row < RowCount() ? FOrder[static_cast<std::size_t>(row)] : -1;
}

// Gives -1 when no row shows the tile, and for a negative index too, so FTiles' ItemIndex() can be
// passed in unchecked.
int TDetailsView::RowOfTile(int tile) const {
    EnsureOrder();
    return tile >= 0 && tile < static_cast<int>(FRowOfTile.size())
               ? FRowOfTile[static_cast<std::size_t>(tile)]
               : -1;
}

// Row numbers may now stand for other tiles, so the anchor is dropped along with the order;
// ClickRow takes a new one from the current item.
void TDetailsView::RowsChanged() {
    FStale = true;
    FAnchorRow = -1;
    update();
}

// Rebuilds the order and its inverse if they are stale; const because the lookups that call it
// are. For an order of {2, 0, 5} the highest tile is 5, so FRowOfTile gets six places: {1, -1, 0,
// -1, -1, 2}, with -1 for tiles that have no row.
void TDetailsView::EnsureOrder() const {
    if (!FStale) {
        return;
    }
    // Cleared before LayOut is called below, which returns at once while it is set.
    FStale = false;
    FOrder = FSource.order ? FSource.order(FSortColumn, FDescending) : std::vector<int>{};
    const int tiles = FOrder.empty() ? 0 : *std::max_element(FOrder.begin(), FOrder.end()) + 1;
    FRowOfTile.assign(static_cast<std::size_t>(std::max(0, tiles)), -1);
    for (std::size_t row = 0; row < FOrder.size(); ++row) {
        if (FOrder[row] >= 0) {
            FRowOfTile[static_cast<std::size_t>(FOrder[row])] = static_cast<int>(row);
        }
    }
    // The row count sets the vertical bar's range, so a new order needs a new layout; the cast is
    // there because LayOut is not const.
    const_cast<TDetailsView*>(this)->LayOut();
}

void TDetailsView::SortBy(DetailsColumn column) {
    if (column == DetailsColumn::Picture) {
        return;
    }
    // Worked out before FSortColumn changes: the same column again flips the direction, another
    // one starts ascending.
    FDescending = FSortColumn == column && !FDescending;
    FSortColumn = column;
    FStale = true;
    // RowOfTile rebuilds the order because FStale is set, so this is the current item's row in the
    // new sorting. The old anchor row could now stand for another tile.
    FAnchorRow = RowOfTile(FTiles->ItemIndex());
    ScrollToRow(RowOfTile(FTiles->ItemIndex()));
    update();
}

void TDetailsView::LayOut() {
    // With a stale order the row count is out of date; EnsureOrder calls back here once it is
    // rebuilt.
    if (FStale) {
        return;
    }
    const int content = ContentWidth();
    const int view = ViewWidth();
    const int sideways = FHScroll->sizeHint().height();
    // Shown or hidden before RowsHeight() and VisibleRows() are used below, as both leave room for
    // this bar only when it is not hidden.
    FHScroll->setVisible(content > view);
    FHScroll->setGeometry(0, height() - sideways, view, sideways);
    FHScroll->setRange(0, std::max(0, content - view));
    FHScroll->setPageStep(std::max(1, view));
    FScroll->setGeometry(width() - FScroll->sizeHint().width(), HeaderHeight(),
                         FScroll->sizeHint().width(), RowsHeight());
    const int visible = VisibleRows();
    // The highest value puts the last row at the bottom: 100 rows with 12 visible stop at 88.
    FScroll->setRange(0, std::max(0, static_cast<int>(FOrder.size()) - visible));
    FScroll->setPageStep(visible);
    FScroll->setSingleStep(1);
}

// Moves as little as needed: a row above the view comes to the top, a row below it to the bottom.
// With 10 rows visible from row 0 and row 25 asked for, the top row becomes 16.
void TDetailsView::ScrollToRow(int row) {
    if (row < 0) {
        return;
    }
    const int visible = VisibleRows();
    if (row < FirstRow()) {
        FScroll->setValue(row);
    } else if (row >= FirstRow() + visible) {
        FScroll->setValue(row - visible + 1);
    }
}

void TDetailsView::resizeEvent(QResizeEvent* event) {
    TControl::resizeEvent(event);
    // EnsureOrder lays out only when the order was stale, so LayOut is still called for the new
    // size.
    EnsureOrder();
    LayOut();
}

void TDetailsView::paintEvent(QPaintEvent*) {
    EnsureOrder();
    QPainter p(this);
    const QColor background = ToQColor(FTiles->Color());
    const QColor selected = ToQColor(FTiles->SelectedColor());
    const QColor text = palette().color(QPalette::WindowText);
    const QColor line = background.darker(112);
    p.fillRect(rect(), background);
    const auto widths = ColumnWidths();
    std::array<int, kDetailsColumnCount> lefts{};
    for (std::size_t c = 0, left = 0; c < lefts.size();
         left += static_cast<std::size_t>(widths[c]), ++c) {
        lefts[c] = static_cast<int>(left) - FHScroll->value();
    }

    // The header: each title, the sorted one with its direction's arrow, a
    // short line at each edge a drag can move.
    const int header = HeaderHeight();
    const int view = ViewWidth();
    p.fillRect(QRect(0, 0, width(), header), background.darker(104));
    p.setPen(line);
    p.drawLine(0, header - 1, width(), header - 1);
    p.setClipRect(QRect(0, 0, view, header));
    for (int c = 0; c < kDetailsColumnCount; ++c) {
        const auto column = static_cast<DetailsColumn>(c);
        const int w = widths[static_cast<std::size_t>(c)];
        if (w == 0) {
            continue;
        }
        const QRect title(lefts[static_cast<std::size_t>(c)], 0, w, header);
        if (column != DetailsColumn::Picture) {
            p.setPen(line);
            p.drawLine(title.right(), 4, title.right(), header - 5);
        }
        const QRect cell = title.adjusted(kPadding, 0, -kPadding, 0);
        p.setPen(text);
        p.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(ColumnTitle(column), Qt::ElideRight,
                                            cell.width() - (FSortColumn == column ? 10 : 0)));
        if (FSortColumn == column) {
            // Points down for descending and up for ascending, in the 10 pixels the title gave up.
            const qreal x = cell.right() - 6, y = header / 2.0, s = 3.5;
            const QPolygonF arrow =
                FDescending ? QPolygonF({{x - s, y - s / 2}, {x + s, y - s / 2}, {x, y + s / 2}})
                            : QPolygonF({{x - s, y + s / 2}, {x + s, y + s / 2}, {x, y - s / 2}});
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(text);
            p.drawPolygon(arrow);
            p.setRenderHint(QPainter::Antialiasing, false);
        }
    }

    p.setClipRect(QRect(0, header, view, RowsHeight()));
    // One more than fits whole, for the row cut off at the bottom; the clip keeps it off the
    // sideways bar.
    const int visible = RowsHeight() / RowHeight() + 1;
    const int current = FTiles->ItemIndex();
    const qreal ratio = devicePixelRatioF();
    for (int row = FirstRow(); row < std::min(RowCount(), FirstRow() + visible); ++row) {
        const int tile = TileOfRow(row);
        const QRect r = RowRect(row);
        if (FTiles->IsItemSelected(tile)) {
            p.fillRect(r, selected);
        }
        if (tile == current && hasFocus()) {
            p.setPen(QPen(text, 1, Qt::DotLine));
            // The header's arrow leaves its brush set, which would fill this row.
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        for (int c = 0; c < kDetailsColumnCount; ++c) {
            const auto column = static_cast<DetailsColumn>(c);
            const QRect cell(lefts[static_cast<std::size_t>(c)], r.top(),
                             widths[static_cast<std::size_t>(c)], r.height());
            // Columns out of view are skipped before FSource is asked for their text or picture.
            if (cell.width() == 0 || cell.right() < 0 || cell.left() >= view) {
                continue;
            }
            if (column == DetailsColumn::Picture) {
                if (FSource.picture) {
                    const QImage image = FSource.picture(tile, ratio);
                    if (!image.isNull()) {
                        const QRect target(cell.left() + (cell.width() - kPicture) / 2,
                                           cell.top() + (cell.height() - kPicture) / 2, kPicture,
                                           kPicture);
                        // Drawn 1:1 when the image is of the display's ratio.
                        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                        p.drawImage(target, image);
                    }
                }
                continue;
            }
            p.setPen(text);
            const QString value = FSource.cell ? FSource.cell(tile, column) : QString();
            const QRect inner = cell.adjusted(kPadding, 0, -kPadding, 0);
            p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                       fontMetrics().elidedText(value, Qt::ElideMiddle, inner.width()));
        }
    }
}

// Applies a click, or a key's move, to the selection in FTiles. Shift takes the run from the
// anchor row to this one, Ctrl adds or removes one row, both together add the run to what is
// selected, and a plain click drops the other rows. A Shift click leaves the anchor in place, so
// repeated ones grow or shrink the same run.
void TDetailsView::ClickRow(int row, Qt::KeyboardModifiers modifiers) {
    const int tile = TileOfRow(row);
    if (tile < 0) {
        return;
    }
    if (FAnchorRow < 0) {
        FAnchorRow = RowOfTile(FTiles->ItemIndex());
    }
    if (modifiers & Qt::ShiftModifier && FAnchorRow >= 0) {
        std::vector<int> tiles;
        if (modifiers & Qt::ControlModifier) {
            tiles = FTiles->SelectedItems();
        }
        for (int r = std::min(FAnchorRow, row); r <= std::max(FAnchorRow, row); ++r) {
            tiles.push_back(TileOfRow(r));
        }
        FTiles->SetItemIndex(tile);
        FTiles->SetSelectedItems(tiles);
    } else if (modifiers & Qt::ControlModifier) {
        std::vector<int> tiles = FTiles->SelectedItems();
        const auto at = std::find(tiles.begin(), tiles.end(), tile);
        // A lone selected row is not taken out: Ctrl on it goes on to the lines below, which leave
        // it selected.
        if (at != tiles.end() && tiles.size() > 1) {
            // Ctrl on a selected row takes it out; the current moves to another.
            tiles.erase(at);
            FTiles->SetItemIndex(tiles.front());
            FTiles->SetSelectedItems(tiles);
            FAnchorRow = row;
            Changed(true);
            return;
        }
        tiles.push_back(tile);
        FTiles->SetItemIndex(tile);
        FTiles->SetSelectedItems(tiles);
        FAnchorRow = row;
    } else {
        FTiles->SetItemIndex(tile);
        FTiles->ClearExtraSelection();
        FAnchorRow = row;
    }
    ScrollToRow(row);
    Changed(true);
}

// Tells the owner what changed, the current item before the selection. `current` is false when
// only the selection did, as for Ctrl+A and Escape.
void TDetailsView::Changed(bool current) {
    if (current && FSource.currentChanged) {
        FSource.currentChanged();
    }
    if (FSource.selectionChanged) {
        FSource.selectionChanged();
    }
    update();
}

void TDetailsView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    if (at.y() < HeaderHeight()) {
        // Edges are tried before titles, so that grabbing one does not also sort.
        if (const int edge = EdgeAt(at); edge >= 0 && event->button() == Qt::LeftButton) {
            FDragColumn = edge;
            FDragFromX = at.x();
            FDragFromWidth = ColumnWidth(edge);
            return;
        }
        if (event->button() == Qt::LeftButton && at.x() < ViewWidth()) {
            for (int c = 0; c < kDetailsColumnCount; ++c) {
                if (ColumnWidth(c) > 0 && HeaderRect(static_cast<DetailsColumn>(c)).contains(at)) {
                    SortBy(static_cast<DetailsColumn>(c));
                }
            }
        }
        return;
    }
    const int row = RowAt(at);
    if (row < 0) {
        return;
    }
    if (event->button() == Qt::RightButton) {
        // A right click on a row outside the selection selects it alone first.
        if (!FTiles->IsItemSelected(TileOfRow(row))) {
            ClickRow(row, Qt::NoModifier);
        }
        if (FSource.menu) {
            FSource.menu(event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() == Qt::LeftButton) {
        ClickRow(row, event->modifiers());
    }
}

void TDetailsView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (FDragColumn >= 0) {
        // Measured from where the drag began, not from the last move, so the column follows the
        // pointer again after hitting a limit: 80 pixels wide, dragged from x 200 to 230, it
        // becomes 110.
        SetColumnWidth(static_cast<DetailsColumn>(FDragColumn),
                       FDragFromWidth + at.x() - FDragFromX);
        return;
    }
    if (EdgeAt(at) >= 0) {
        setCursor(Qt::SplitHCursor);
    } else {
        unsetCursor();
    }
}

void TDetailsView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        FDragColumn = -1;
    }
}

// A double click on an edge fits the column to its left. The drag is ended first, so later moves
// do not change the fitted width.
void TDetailsView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int edge = EdgeAt(event->position().toPoint());
    if (edge >= 0 && event->button() == Qt::LeftButton) {
        FDragColumn = -1;
        FitColumn(static_cast<DetailsColumn>(edge));
        return;
    }
    TControl::mouseDoubleClickEvent(event);
}

void TDetailsView::keyPressEvent(QKeyEvent* event) {
    const int current = RowOfTile(FTiles->ItemIndex());
    // One row less than a page, so that a row of the old view stays in sight: with 10 visible rows
    // it moves 9.
    const int page = std::max(1, VisibleRows() - 1);
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current < 0 ? 0 : current - 1;
        break;
    case Qt::Key_Down:
        target = current < 0 ? 0 : current + 1;
        break;
    case Qt::Key_PageUp:
        target = current < 0 ? 0 : current - page;
        break;
    case Qt::Key_PageDown:
        target = current < 0 ? 0 : current + page;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Sideways through columns wider than the view.
        FHScroll->setValue(FHScroll->value() +
                           (event->key() == Qt::Key_Left ? -kSidewaysStep : kSidewaysStep));
        return;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = RowCount() - 1;
        break;
    case Qt::Key_A:
        if (event->modifiers() & Qt::ControlModifier && FTiles->ItemCount() > 0) {
            if (FTiles->ItemIndex() < 0) {
                ClickRow(0, Qt::NoModifier);
            }
            FTiles->SelectAll();
            Changed(false);
            return;
        }
        break;
    case Qt::Key_Escape:
        // With nothing extra selected, Escape goes on to the base class instead of being used up
        // here.
        if (FTiles->ClearExtraSelection()) {
            Changed(false);
            return;
        }
        break;
    case Qt::Key_Menu:
        if (FSource.menu && current >= 0) {
            FSource.menu(mapToGlobal(RowRect(current).center()));
        }
        return;
    default:
        break;
    }
    if (target < 0 || RowCount() == 0) {
        TControl::keyPressEvent(event);
        return;
    }
    target = std::clamp(target, 0, RowCount() - 1);
    // Shift extends from the anchor; the anchor stays where it was.
    const int anchor = FAnchorRow;
    // Ctrl is left out, so Ctrl with an arrow moves like the arrow alone.
    ClickRow(target, event->modifiers() & Qt::ShiftModifier);
    if (event->modifiers() & Qt::ShiftModifier) {
        FAnchorRow = anchor;
    }
}

void TDetailsView::wheelEvent(QWheelEvent* event) {
    QPoint delta = event->angleDelta();
    // Shift turns the wheel sideways, as in other lists.
    if (event->modifiers() & Qt::ShiftModifier && delta.x() == 0) {
        delta = {delta.y(), 0};
    }
    // A usual wheel notch of 120 gives 3 rows here and 20 pixels sideways on the next line; the
    // bars keep the values in range.
    FScroll->setValue(FScroll->value() - delta.y() / 40);
    FHScroll->setValue(FHScroll->value() - delta.x() * kSidewaysStep / 120);
    event->accept();
}

bool TDetailsView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = RowAt(help->pos());
        // No row under the pointer, no hint callback and an empty hint are treated alike: a tip
        // still showing is hidden.
        const QString text = row >= 0 && FSource.hint ? FSource.hint(TileOfRow(row)) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return TControl::event(event);
}

} // namespace morvane
