/*
 * Shows a scrolling grid of equal tiles by painting one hidden template control again for each
 * visible tile. FItemCount, the tile size and the optional sections decide the geometry; RowTop,
 * RowAtY, ItemRectIn and ItemAtPos convert between indexes and pixels for painting and input
 * alike. PaintControl draws the visible rows and raises a draw event per tile, while high
 * resolution pictures are collected and added later in paintEvent. The selection is the current
 * tile FItemIndex plus, when several are selected, one flag per tile in FMarked. Mouse and
 * keyboard change it and then notify the owner.
 */
#include "platform/controls/ControlList.h"

#include "platform/base/EventTypes.h"
#include "platform/controls/Image.h"
#include "platform/controls/ToolTip.h"
#include "platform/graphics/QtColor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

namespace morvane {

namespace {

// The outline of the selected tile (the fill is SelectedColor).
constexpr TColor kSelectedBorder = RGB(153, 209, 255);
// The dotted keyboard-focus mark, inset inside the tile so the selection's
// own outline and fill stay as they are without focus.
constexpr TColor kFocusMark = RGB(0, 84, 153);
// Pixels between the tile's edge and the focus mark; the selection outline takes up only the
// outermost one.
constexpr int kFocusInset = 2;
// Qt gives wheel movement in eighths of a degree, and a usual notch is 15 degrees, so 120.
constexpr int kWheelNotch = 120;

// The static local makes the registration run once per process, with the first list constructed,
// however many follow.
void RegisterDrawItemEvent() {
    static const bool registered = [] {
        RegisterEventType<int, Canvas*, TRect, TOwnerDrawState>();
        return true;
    }();
    (void)registered;
}
} // namespace

// ---------------------------------------------------------------------------
// TItemMargins

TItemMargins::TItemMargins(TControlList* list) : TSideMargins(list, 0), FList(list) {}

// Item margins set the template's size inside the tile, so a change needs a new layout and not
// just a repaint.
void TItemMargins::Changed() {
    FList->LayoutChanged();
}

// ---------------------------------------------------------------------------
// TControlList

TControlList::TControlList(QObject* AOwner)
    : TCustomControl(AOwner), FItemMargins(new TItemMargins(this)),
      FSelectedColor(RGB(204, 232, 255)), FHotColor(RGB(229, 243, 255)),
      FTemplate(new TControl(nullptr)), FScrollBar(new QScrollBar(Qt::Vertical, this)) {
    RegisterDrawItemEvent();
    // The template belongs to the list but is never shown: its controls are
    // painted into the tiles.
    FTemplate->setParent(this);
    FTemplate->hide();
    FScrollBar->hide();
    // This is where a scroll takes effect, whether the user moves the bar or SetScrollTop sets its
    // value. UpdateScrollBar blocks the signal and sets FScrollTop itself.
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != FScrollTop) {
            FScrollTop = value;
            Paint();
        }
    });
    // Without tracking, Qt reports moves only while a button is held, and the tile under the
    // pointer could not be highlighted.
    setMouseTracking(true);
    SetBounds(0, 0, 200, 200);
    SetParentColor(false);
    SetColor(clWindow);
    SetTabStop(true);
    UpdateTemplateBounds();
}

TControlList::~TControlList() = default;

void TControlList::Loaded() {
    TCustomControl::Loaded();
    AdoptTemplateChildren();
    LayoutChanged();
}

// Moves controls placed directly on the list into the template. It runs at Loaded and again at the
// start of PaintControl, so controls added at run time are picked up before the next frame. The
// template is realigned only if something moved, which spares ordinary repaints that work.
void TControlList::AdoptTemplateChildren() {
    bool moved = false;
    for (TControl* child : Controls()) {
        if (child != FTemplate) {
            child->SetParent(FTemplate);
            moved = true;
        }
    }
    if (moved) {
        FTemplate->Realign();
    }
}

// Makes the template as large as the tile's content, so a template control's geometry is also its
// place within a tile. A tile 200 wide with 4 pixel margins left and right gives a template 192
// wide, and SetBounds then docks and anchors its children to that. Margins larger than the tile
// give size 0.
void TControlList::UpdateTemplateBounds() {
    const int w = EffectiveItemWidth() - FItemMargins->Left() - FItemMargins->Right();
    const int h = FItemHeight - FItemMargins->Top() - FItemMargins->Bottom();
    FTemplate->SetBounds(0, 0, std::max(0, w), std::max(0, h));
}

// Properties -------------------------------------------------------------------

void TControlList::SetColumnLayout(TControlListColumnLayout value) {
    if (FColumnLayout != value) {
        FColumnLayout = value;
        LayoutChanged();
    }
}

// Negative counts become 0. The marks are dropped because FMarked must be either empty or exactly
// FItemCount long, as it is indexed by tile elsewhere. The current tile moves to the new last one
// if it fell off the end, or to -1 when nothing is left.
void TControlList::SetItemCount(int value) {
    value = std::max(0, value);
    if (value == FItemCount) {
        return;
    }
    FItemCount = value;
    const bool hadMarks = !FMarked.empty();
    FMarked.clear();
    FAnchor = FItemIndex;
    if (FItemCount == 0) {
        FItemIndex = -1;
    } else if (FItemIndex >= FItemCount) {
        FItemIndex = FItemCount - 1;
    }
    if (FHotIndex >= FItemCount) {
        FHotIndex = -1;
    }
    LayoutChanged();
    // The owner is told only if several tiles had been marked; a current tile moved by the new
    // count raises no event.
    if (hadMarks) {
        SelectionChanged();
    }
}

// Sets the current tile from code, with -1 for none, and neither scrolls to it nor raises the item
// click event. If several tiles are marked, the new one joins them; -1 drops the marks.
void TControlList::SetItemIndex(int value) {
    value = std::clamp(value, -1, FItemCount - 1);
    FAnchor = value;
    if (value != FItemIndex) {
        FItemIndex = value;
        Invalidate();
    }
    if (value < 0) {
        ClearExtraSelection();
    } else if (!FMarked.empty()) {
        FMarked[static_cast<std::size_t>(value)] = true;
    }
}

// Several selected --------------------------------------------------------------

void TControlList::SetMultiSelect(bool value) {
    FMultiSelect = value;
    // Only the extra marks go; the current tile stays selected.
    if (!value) {
        ClearExtraSelection();
    }
}

// An empty FMarked means that the current tile alone is selected, which keeps the usual case free
// of a flag per tile. Code that reads the selection has to handle both forms, as SelectedCount and
// SelectedItems do.
bool TControlList::IsItemSelected(int index) const {
    if (index < 0 || index >= FItemCount) {
        return false;
    }
    return FMarked.empty() ? index == FItemIndex : FMarked[static_cast<std::size_t>(index)];
}

int TControlList::SelectedCount() const {
    if (FMarked.empty()) {
        return FItemIndex >= 0 ? 1 : 0;
    }
    return static_cast<int>(std::count(FMarked.begin(), FMarked.end(), true));
}

std::vector<int> TControlList::SelectedItems() const {
    std::vector<int> items;
    if (FMarked.empty()) {
        if (FItemIndex >= 0) {
            items.push_back(FItemIndex);
        }
        return items;
    }
    for (int i = 0; i < FItemCount; ++i) {
        if (FMarked[static_cast<std::size_t>(i)]) {
            items.push_back(i);
        }
    }
    return items;
}

// The current tile is always part of the result, so without one the call does nothing. Indexes out
// of range are skipped and duplicates do no harm. With 10 tiles and tile 3 current, a list of 5
// and 12 selects 3 and 5.
void TControlList::SetSelectedItems(const std::vector<int>& items) {
    if (!FMultiSelect || FItemIndex < 0) {
        return;
    }
    FMarked.assign(static_cast<std::size_t>(FItemCount), false);
    FMarked[static_cast<std::size_t>(FItemIndex)] = true;
    for (const int i : items) {
        if (i >= 0 && i < FItemCount) {
            FMarked[static_cast<std::size_t>(i)] = true;
        }
    }
    // Only the current tile is left, so the selection goes back to its short form.
    if (SelectedCount() == 1) {
        FMarked.clear();
    }
    Invalidate();
    SelectionChanged();
}

void TControlList::SelectAll() {
    if (!FMultiSelect || FItemCount == 0) {
        return;
    }
    // A selection needs a current tile. Choosing the first one this way also scrolls to it and
    // raises the item click event.
    if (FItemIndex < 0) {
        SelectAsClick(0);
    }
    FMarked.assign(static_cast<std::size_t>(FItemCount), true);
    Paint();
    SelectionChanged();
}

// Returns whether there was anything to clear. KeyDown uses this to swallow Escape only when it
// had an effect, and MouseDown to repaint only when needed.
bool TControlList::ClearExtraSelection() {
    if (FMarked.empty()) {
        return false;
    }
    FMarked.clear();
    FAnchor = FItemIndex;
    Invalidate();
    SelectionChanged();
    return true;
}

// Marks the tiles between two indexes in either order, both ends included: 6 and 2 mark five
// tiles. With keep the earlier selection stays, and a current tile not yet flagged is flagged
// first. The index to must be a valid tile. Setting FItemIndex, repainting and notifying are left
// to the caller.
void TControlList::MarkRange(int from, int to, bool keep) {
    if (!keep || FMarked.empty()) {
        FMarked.assign(static_cast<std::size_t>(FItemCount), false);
        if (keep && FItemIndex >= 0) {
            FMarked[static_cast<std::size_t>(FItemIndex)] = true;
        }
    }
    const auto [low, high] = std::minmax(std::clamp(from, 0, FItemCount - 1), to);
    std::fill(FMarked.begin() + low, FMarked.begin() + high + 1, true);
    if (SelectedCount() <= 1) {
        FMarked.clear();
    }
}

void TControlList::SelectionChanged() {
    if (FOnSelectionChange) {
        FOnSelectionChange();
    }
}

void TControlList::SetItemWidth(int value) {
    // Width 0 is a valid setting: EffectiveItemWidth then makes a tile fill the whole client
    // width.
    value = std::max(0, value);
    if (FItemWidth != value) {
        FItemWidth = value;
        LayoutChanged();
    }
}

void TControlList::SetItemHeight(int value) {
    // At least 1, because row calculations divide by the height.
    value = std::max(1, value);
    if (FItemHeight != value) {
        FItemHeight = value;
        LayoutChanged();
    }
}

void TControlList::SetSelectedColor(TColor value) {
    if (FSelectedColor != value) {
        FSelectedColor = value;
        Invalidate();
    }
}

void TControlList::SetEmptyText(const QString& value) {
    if (FEmptyText != value) {
        FEmptyText = value;
        Invalidate();
    }
}

void TControlList::SetHotColor(TColor value) {
    if (FHotColor != value) {
        FHotColor = value;
        Invalidate();
    }
}

// Layout -------------------------------------------------------------------------

int TControlList::ClientItemsWidth() const {
    return std::max(0, width() - (FScrollBarShown ? FScrollBar->sizeHint().width() : 0));
}

// The result is at least 1 even in a list with no width, since ColumnCount and ItemAtPos divide by
// it.
int TControlList::EffectiveItemWidth() const {
    return FItemWidth > 0 ? FItemWidth : std::max(1, ClientItemsWidth());
}

// Counts whole tiles only: 500 pixels with tiles 160 wide give 3 columns, and the last 20 pixels
// stay empty. A tile wider than the list still gets one column.
int TControlList::ColumnCount() const {
    if (FColumnLayout == cltSingle) {
        return 1;
    }
    return std::max(1, ClientItemsWidth() / EffectiveItemWidth());
}

// Sections -------------------------------------------------------------------------

void TControlList::SetSections(std::vector<std::size_t> sizes, int headerHeight,
                               SectionPaintFunction paint, SectionHintFunction hint) {
    FSectionSizes = std::move(sizes);
    // The sum is kept so that Sections() can compare it with FItemCount at each call without
    // adding up the sizes again. Count and sections may therefore be set in either order; until
    // they agree, the list is laid out as a plain grid.
    FSectionTotal = 0;
    for (const std::size_t n : FSectionSizes) {
        FSectionTotal += n;
    }
    FHeaderHeight = std::max(1, headerHeight);
    FSectionPaint = std::move(paint);
    FSectionHint = std::move(hint);
    FSections.reset();
    LayoutChanged();
}

void TControlList::ClearSections() {
    if (FSectionSizes.empty() && !FSectionPaint) {
        return;
    }
    FSectionSizes.clear();
    FSectionTotal = 0;
    FSectionPaint = nullptr;
    FSectionHint = nullptr;
    FSections.reset();
    LayoutChanged();
}

bool TControlList::HasSections() const {
    return Sections() != nullptr;
}

// Returns null for a plain grid, which is the case the callers branch on. The section layout is
// built on first use and again when the column count changes. The pointer refers to that cached
// object, so it must not be held across a change of sections or columns.
const TileSections* TControlList::Sections() const {
    if (FSectionSizes.empty()) {
        return nullptr;
    }
    if (FSectionTotal != static_cast<std::size_t>(FItemCount)) {
        return nullptr; // sizes of another count: laid out plainly
    }
    const int columns = ColumnCount();
    if (!FSections || FSectionColumns != columns) {
        FSections.emplace(FSectionSizes, columns);
        FSectionColumns = columns;
    }
    return &*FSections;
}

// Gives the top of a row in content pixels, before scrolling; header rows count as rows. With
// headers 20 high, tiles 50 high and a first section of two tile rows, row 3 is the second header
// at 1 * 20 + 2 * 50 = 120, and row 4 starts at 2 * 20 + 2 * 50 = 140.
long long TControlList::RowTop(int row) const {
    const TileSections* sections = Sections();
    if (!sections) {
        return static_cast<long long>(row) * FItemHeight;
    }
    // Headers above the row: one per section begun, its own if it is one.
    const int section = sections->SectionOfRow(row);
    const long long headers = section < 0 ? sections->SectionCount()
                              : sections->SectionOfHeaderRow(row) == section ? section
                                                                             : section + 1;
    return headers * FHeaderHeight + (row - headers) * FItemHeight;
}

// The inverse of RowTop for y of 0 or more. In the example there, y 130 is 10 pixels into the
// second header and gives row 3, while y 165 gives row 4. A y below the content gives a row past
// the end, so callers have to check the result.
int TControlList::RowAtY(long long y) const {
    const TileSections* sections = Sections();
    if (!sections) {
        return static_cast<int>(y / FItemHeight);
    }
    // The last section starting at or above y, then the row within it.
    int low = 0;
    int high = sections->SectionCount() - 1;
    while (low < high) {
        // Rounded up so that low = mid always advances; rounded down, low 0 and high 1 would give
        // mid 0 again and the loop would not end.
        const int mid = (low + high + 1) / 2;
        if (RowTop(sections->HeaderRow(mid)) <= y) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    const int header = sections->HeaderRow(low);
    const long long below = y - RowTop(header);
    if (below < FHeaderHeight) {
        return header;
    }
    return header + 1 + static_cast<int>((below - FHeaderHeight) / FItemHeight);
}

// The top of the row after the last one is the height of everything above it.
long long TControlList::ContentHeight() const {
    return RowTop(RowCount());
}

// In widget coordinates, so the result can lie outside the view when scrolled. An unknown section,
// or a list without sections, gives an empty rectangle.
QRect TControlList::SectionHeaderRect(int section) const {
    const TileSections* sections = Sections();
    if (!sections || section < 0 || section >= sections->SectionCount()) {
        return {};
    }
    const long long top = RowTop(sections->HeaderRow(section)) - FScrollTop;
    return QRect(0, static_cast<int>(top), ClientItemsWidth(), FHeaderHeight);
}

int TControlList::SectionHeaderAtPos(QPoint pos) const {
    const TileSections* sections = Sections();
    if (!sections || pos.x() < 0 || pos.y() < 0 || pos.x() >= ClientItemsWidth()) {
        return -1;
    }
    const int row = RowAtY(static_cast<long long>(pos.y()) + FScrollTop);
    // Below the last row RowAtY still returns a number, which must not be looked up as a header.
    return row < RowCount() ? sections->SectionOfHeaderRow(row) : -1;
}

int TControlList::RowCount() const {
    if (const TileSections* sections = Sections()) {
        return sections->RowCount();
    }
    const long long columns = ColumnCount();
    // Rounds up, so a partly filled last row counts: 10 items in 3 columns give 12 / 3 = 4 rows.
    // The columns are held in 64 bits so that the sum cannot overflow with a huge count.
    return static_cast<int>((FItemCount + columns - 1) / columns);
}

QRect TControlList::ItemRect(int index) const {
    return ItemRectIn(index, ColumnCount(), EffectiveItemWidth());
}

// Takes columns and width as arguments so that a paint pass can work them out once for all its
// tiles. With 3 columns, tiles 100 by 50 and a scroll of 60, index 7 is in row 2, column 1, so its
// rectangle starts at x 100, y 40.
QRect TControlList::ItemRectIn(int index, int columns, int w) const {
    if (const TileSections* sections = Sections()) {
        const int row = sections->RowOfTile(index);
        if (row < 0) {
            return {};
        }
        const long long top = RowTop(row) - FScrollTop;
        return QRect(sections->ColumnOfTile(index) * w, static_cast<int>(top), w, FItemHeight);
    }
    const long long top = static_cast<long long>(index / columns) * FItemHeight - FScrollTop;
    return QRect((index % columns) * w, static_cast<int>(top), w, FItemHeight);
}

// Returns -1 for the space right of the last column, under the scroll bar and after the last tile.
// With 3 columns, tiles 100 by 50 and a scroll of 60, the point (120, 10) is content y 70, so row
// 1, column 1 and index 4.
int TControlList::ItemAtPos(QPoint pos) const {
    const int columns = ColumnCount();
    const int w = EffectiveItemWidth();
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= columns * w || pos.x() >= ClientItemsWidth()) {
        return -1;
    }
    if (const TileSections* sections = Sections()) {
        const int row = RowAtY(static_cast<long long>(pos.y()) + FScrollTop);
        return sections->TileAt(row, pos.x() / w);
    }
    const long long row = (static_cast<long long>(pos.y()) + FScrollTop) / FItemHeight;
    const long long index = row * columns + pos.x() / w;
    return index < FItemCount ? static_cast<int>(index) : -1;
}

int TControlList::MaxScrollTop() const {
    // In 64 bits: a huge count must not wrap; the scroll range is an int.
    const long long content = ContentHeight();
    return static_cast<int>(std::clamp(content - height(), 0LL,
                                       static_cast<long long>(std::numeric_limits<int>::max())));
}

// Does not set FScrollTop directly: the value goes through the scroll bar, whose signal stores it
// and repaints, so the bar and the tiles cannot disagree.
void TControlList::SetScrollTop(int value) {
    value = std::clamp(value, 0, MaxScrollTop());
    if (value != FScrollTop) {
        // The scroll bar's signal repaints.
        FScrollBar->setValue(value);
    }
}

// Scrolls only as far as needed: a tile above the view goes to its top edge, a tile below to its
// bottom edge, and a visible one causes no scroll. A plain row 12 of 50 pixel tiles ends at 650,
// so a 400 pixel view at 0 scrolls to 250.
void TControlList::MakeItemVisible(int index) {
    if (index < 0 || index >= FItemCount) {
        return;
    }
    long long top = static_cast<long long>(index / ColumnCount()) * FItemHeight;
    if (const TileSections* sections = Sections()) {
        const int row = sections->RowOfTile(index);
        top = RowTop(row);
        // A section's first row brings its header into view with it.
        if (sections->SectionOfHeaderRow(row - 1) >= 0) {
            top -= FHeaderHeight;
        }
    }
    // Positions are 64 bit, the scroll value is an int; this limits them before the cast so that a
    // huge list does not wrap to a negative value.
    const auto limited = [](long long v) {
        return static_cast<int>(std::min<long long>(v, std::numeric_limits<int>::max()));
    };
    if (top < FScrollTop) {
        SetScrollTop(limited(top));
    } else if (const long long bottom = ItemRect(index).bottom() + 1LL + FScrollTop;
               bottom > static_cast<long long>(FScrollTop) + height()) {
        SetScrollTop(limited(bottom - height()));
    }
}

void TControlList::UpdateScrollBar() {
    // Whether the rows overflow decides the bar, and the bar narrows the rows.
    FScrollBarShown = false;
    // Measured as if there were no bar, so a bar left from the previous layout cannot keep itself
    // alive.
    if (ContentHeight() > height()) {
        FScrollBarShown = true;
    }
    const int barWidth = FScrollBar->sizeHint().width();
    FScrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    // Measured again with the flag set, since the narrower width can cost a column. At width 300
    // with tiles 100 wide and a bar of 17, 3 columns become 2, and 10 items grow from 4 rows to 5.
    const int maximum = MaxScrollTop();
    // setRange may change the bar's value and emit its signal, which would repaint in the middle
    // of the update.
    const QSignalBlocker block(FScrollBar);
    FScrollBar->setRange(0, maximum);
    FScrollBar->setPageStep(std::max(1, height()));
    FScrollBar->setSingleStep(FItemHeight);
    // Content that became shorter pulls the scroll position back to its new end.
    FScrollTop = std::clamp(FScrollTop, 0, maximum);
    FScrollBar->setValue(FScrollTop);
    FScrollBar->setVisible(FScrollBarShown);
}

void TControlList::LayoutChanged() {
    UpdateTemplateBounds();
    UpdateScrollBar();
    Invalidate();
}

void TControlList::Resized() {
    TCustomControl::Resized();
    LayoutChanged();
}

// Painting ------------------------------------------------------------------------

bool TControlList::DrawsSharp(const TImage& image) const {
    // Both ratios must exceed 1: on a plain display, or with a picture of ordinary resolution,
    // drawing into the frame loses no detail.
    return devicePixelRatioF() > 1 && image.PicturePixelRatio() > 1;
}

// Paints the template's controls at their own positions, shifted to the tile and clipped to its
// content area. Qt's isVisible() could not choose them, because it is false for any child of a
// hidden parent.
void TControlList::PaintTemplate(const QRect& tile) {
    const QRect content = tile.adjusted(FItemMargins->Left(), FItemMargins->Top(),
                                        -FItemMargins->Right(), -FItemMargins->Bottom());
    QPainter painter(Canvas()->Handle());
    painter.setClipRect(content);
    for (TControl* control : FTemplate->Controls()) {
        if (!control->Visible()) {
            continue;
        }
        const QRect bounds = control->geometry().translated(content.topLeft());
        if (const auto* image = qobject_cast<const TImage*>(control)) {
            if (DrawsSharp(*image)) {
                // The frame has one pixel per control pixel; the display more.
                const QRect dest =
                    TImage::DestRect(image->PictureSize(), bounds.size(), image->Center(),
                                     image->Proportional(), image->Stretch())
                        .translated(bounds.topLeft());
                // Kept for paintEvent, which draws on the widget itself at display resolution.
                // Such a picture therefore lies over the whole frame, even over template controls
                // that come after it in the list.
                FSharpImages.push_back(
                    SharpImage{content, dest, image->DisplayPixels(), image->SmoothInto(dest)});
                continue;
            }
            image->PaintTo(painter, bounds);
        } else {
            // Without the DrawWindowBackground flag the control does not fill its background, so
            // the selection or hot colour stays visible behind it.
            control->render(&painter, bounds.topLeft(), QRegion(),
                            QWidget::DrawChildren | QWidget::IgnoreMask);
        }
    }
    // Ended before the canvas is used again, since Qt allows only one active painter on a device
    // at a time.
    painter.end();
    Canvas()->Changed();
}

// Draws a dotted rectangle inside the tile. A 100 by 40 tile at the origin gets dots along x 2 to
// 97 and y 2 to 37, on pixels where x + y is even. The second loop leaves out the corners, which
// the first has already visited. A tile too small for two pixels each way gets no mark.
void TControlList::PaintFocusMark(const QRect& tile) {
    const QRect mark = tile.adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
    if (mark.width() < 2 || mark.height() < 2) {
        return;
    }
    morvane::Canvas& canvas = *Canvas();
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = kFocusMark;
    // Every other pixel along the four edges, as a focus rectangle is drawn.
    const auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0) {
            canvas.FillRect(TRect{x, y, x + 1, y + 1});
        }
    };
    for (int x = mark.left(); x <= mark.right(); ++x) {
        dot(x, mark.top());
        dot(x, mark.bottom());
    }
    for (int y = mark.top() + 1; y < mark.bottom(); ++y) {
        dot(mark.left(), y);
        dot(mark.right(), y);
    }
}

// The result -1 matches no tile, so without focus no tile is painted as focused.
int TControlList::FocusMarkIndex() const {
    if (!hasFocus() || FItemCount == 0) {
        return -1;
    }
    // With nothing selected the first key press starts at the first tile.
    return FItemIndex >= 0 ? FItemIndex : 0;
}

// The focus mark depends on hasFocus(), so gaining and losing focus both need a new frame.
void TControlList::DoEnter() {
    TCustomControl::DoEnter();
    Paint();
}

void TControlList::DoExit() {
    TCustomControl::DoExit();
    Paint();
}

void TControlList::PaintEmptyText() {
    if (FEmptyText.isEmpty()) {
        return;
    }
    constexpr int kTextMargin = 16;
    QPainter painter(Canvas()->Handle());
    painter.setFont(Font().ToQFont());
    painter.setPen(ToQColor(clGrayText));
    painter.drawText(rect().adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin),
                     Qt::AlignCenter | Qt::TextWordWrap, FEmptyText);
    painter.end();
    Canvas()->Changed();
}

void TControlList::PaintControl() {
    // Must come before the tiles are painted, or a control just added to the list would be missing
    // from them.
    AdoptTemplateChildren();
    morvane::Canvas& canvas = *Canvas();
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = Color();
    canvas.FillRect(TRect{0, 0, width(), height()});
    FDrawnItems = 0;
    // The pictures belong to one frame; keeping old ones would draw them where their tiles used to
    // be.
    FSharpImages.clear();
    if (FItemCount == 0) {
        PaintEmptyText();
        return;
    }
    // Asked once: the width depends on the scroll bar's size hint, which the
    // style computes anew at each call.
    const int columns = ColumnCount();
    const int itemWidth = EffectiveItemWidth();
    const int focusIndex = FocusMarkIndex();
    if (Sections()) {
        PaintSectioned(columns, itemWidth, focusIndex);
        return;
    }
    const int firstRow = FScrollTop / FItemHeight;
    // The last visible pixel is height() - 1, hence the subtraction. With 50 pixel tiles, a scroll
    // of 50 and a height of 100, rows 1 and 2 are painted; without it row 3, which starts just
    // below the view, would be too. The row count limits this when the tiles end earlier.
    const int lastRow = static_cast<int>(std::min<long long>(
        RowCount() - 1, (static_cast<long long>(FScrollTop) + height() - 1) / FItemHeight));
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            const long long wide = static_cast<long long>(row) * columns + column;
            if (wide >= FItemCount) {
                break;
            }
            const int index = static_cast<int>(wide);
            if (!PaintItem(index, ItemRectIn(index, columns, itemWidth), focusIndex)) {
                return; // the list went away in a draw event
            }
        }
    }
}

// Walks the visible rows like the plain case, but a row is either one header or a run of tiles.
// Without a paint function the header's space keeps the background colour.
void TControlList::PaintSectioned(int columns, int itemWidth, int focusIndex) {
    const TileSections& sections = *Sections();
    const int firstRow = RowAtY(FScrollTop);
    const int lastRow = std::min(sections.RowCount() - 1,
                                 RowAtY(static_cast<long long>(FScrollTop) + height() - 1));
    for (int row = firstRow; row <= lastRow; ++row) {
        if (const int section = sections.SectionOfHeaderRow(row); section >= 0) {
            if (FSectionPaint) {
                QPainter painter(Canvas()->Handle());
                FSectionPaint(painter, section, SectionHeaderRect(section));
                painter.end();
                Canvas()->Changed();
            }
            continue;
        }
        for (int column = 0; column < columns; ++column) {
            const int index = sections.TileAt(row, column);
            if (index < 0) {
                break;
            }
            if (!PaintItem(index, ItemRectIn(index, columns, itemWidth), focusIndex)) {
                return; // the list went away in a draw event
            }
        }
    }
}

// Paints one tile from back to front: fill and outline, the owner's draw event, the template, then
// the focus mark. It returns false if the draw event destroyed the list, and the callers must then
// return without touching any member.
bool TControlList::PaintItem(int index, const QRect& tile, int focusIndex) {
    morvane::Canvas& canvas = *Canvas();
    QPointer<TControlList> self(this);
    TOwnerDrawState state;
    if (IsItemSelected(index)) {
        state |= odSelected;
    }
    if (index == focusIndex) {
        state |= odFocused;
    }
    if (index == FHotIndex) {
        state |= odHotLight;
    }
    if (!isEnabled()) {
        state |= odDisabled;
    }
    // Right and bottom are exclusive here, while QRect::right() is left + width - 1, so they are
    // worked out from the width and height.
    const TRect r{tile.left(), tile.top(), tile.left() + tile.width(), tile.top() + tile.height()};
    if (state.testFlag(odSelected) || state.testFlag(odHotLight)) {
        canvas.Brush().Style = bsSolid;
        canvas.Brush().Color = state.testFlag(odSelected) ? FSelectedColor : FHotColor;
        canvas.FillRect(r);
        if (state.testFlag(odSelected)) {
            canvas.Brush().Color = kSelectedBorder;
            canvas.FillRect(TRect{r.Left, r.Top, r.Right, r.Top + 1});
            canvas.FillRect(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom});
            canvas.FillRect(TRect{r.Left, r.Top, r.Left + 1, r.Bottom});
            canvas.FillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom});
        }
    }
    // Raised after the fill and before the template is painted, so whatever a handler changes in
    // the template's controls shows in this tile. The template is shared, so such a change also
    // carries over to the tiles that follow until it is set again.
    if (FOnBeforeDrawItem) {
        FOnBeforeDrawItem(index, &canvas, r, state);
        if (!self) {
            return false;
        }
    }
    PaintTemplate(tile);
    if (FItemBadge) {
        // Added to the sharp pictures and so drawn in paintEvent, above the template and the focus
        // mark, and clipped to its tile.
        if (auto badge = FItemBadge(index, tile)) {
            FSharpImages.push_back(SharpImage{tile, badge->dest, std::move(badge->pixels), false});
        }
    }
    if (state.testFlag(odFocused)) {
        PaintFocusMark(tile);
    }
    ++FDrawnItems;
    return true;
}

// Draws the collected pictures over the finished frame, within the part of the widget being
// repainted. The collection is not emptied here, so a paint event without a new PaintControl still
// shows them.
void TControlList::paintEvent(QPaintEvent* event) {
    TCustomControl::paintEvent(event);
    if (FSharpImages.empty()) {
        return;
    }
    QPainter painter(this);
    for (const SharpImage& sharp : FSharpImages) {
        painter.setClipRegion(event->region().intersected(sharp.clip));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, sharp.smooth);
        painter.drawImage(sharp.dest, sharp.pixels);
    }
}

// Input ----------------------------------------------------------------------------

void TControlList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (isEnabled()) {
        QWidget::setFocus(Qt::MouseFocusReason);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Remembered for the Click or drag that may follow; -1 means that neither concerns a tile.
    FPressedIndex = Button == mbLeft ? ItemAtPos(QPoint(X, Y)) : -1;
    FPressPos = QPoint(X, Y);
    FSelectOnRelease = false;
    if (Button != mbLeft || !FMultiSelect) {
        if (FPressedIndex >= 0 && FPressedIndex != FItemIndex) {
            FItemIndex = FPressedIndex;
            FAnchor = FPressedIndex;
            Paint();
        }
        return;
    }
    if (FPressedIndex < 0) {
        // Empty space: back to the current tile alone.
        if (ClearExtraSelection()) {
            Paint();
        }
        return;
    }
    const int pressed = FPressedIndex;
    if (Shift.testFlag(ssShift)) {
        // Extends from the anchor, which stays where it is so that another Shift click can resize
        // the range. Ctrl as well keeps the tiles already marked.
        MarkRange(FAnchor >= 0 ? FAnchor : pressed, pressed, Shift.testFlag(ssCtrl));
        // Set only after MarkRange, which may still have to flag the previous current tile.
        FItemIndex = pressed;
    } else if (Shift.testFlag(ssCtrl)) {
        // The single selection is written out as flags first, so that the toggle adds to it and
        // does not replace it.
        if (FMarked.empty()) {
            FMarked.assign(static_cast<std::size_t>(FItemCount), false);
            if (FItemIndex >= 0) {
                FMarked[static_cast<std::size_t>(FItemIndex)] = true;
            }
        }
        const bool marked = !FMarked[static_cast<std::size_t>(pressed)];
        FMarked[static_cast<std::size_t>(pressed)] = marked;
        FAnchor = pressed;
        if (marked) {
            FItemIndex = pressed;
        } else if (pressed == FItemIndex) {
            // The current tile left the selection: the nearest selected one
            // takes its place; the last one is never left.
            const std::vector<int> left = SelectedItems();
            if (left.empty()) {
                FMarked[static_cast<std::size_t>(pressed)] = true;
            } else {
                // Takes the next selected tile after the pressed one, or the last if there is
                // none. With 4 and 9 left, removing 5 makes 9 current; removing 12 would also give
                // 9.
                const auto next = std::lower_bound(left.begin(), left.end(), pressed);
                FItemIndex = next != left.end() ? *next : left.back();
            }
        } else {
            // With -1, the Click that follows raises no item click event.
            FPressedIndex = -1; // another tile left it: the current one stays described
        }
        if (SelectedCount() <= 1) {
            FMarked.clear();
        }
    } else if (IsItemSelected(pressed) && SelectedCount() > 1) {
        // The selection is left alone until it is known what the press means: Click reduces it to
        // this tile, while a drag in MouseMove cancels that and keeps them all.
        FSelectOnRelease = true; // maybe the start of a drag of them all
        return;
    } else {
        FMarked.clear();
        FItemIndex = pressed;
        FAnchor = pressed;
    }
    Paint();
    SelectionChanged();
}

// Finishes what MouseDown began, using the tile that was pressed and not the one under the
// release. The pressed index is reset before any handler runs, so it cannot serve a second click.
void TControlList::Click() {
    const int pressed = std::exchange(FPressedIndex, -1);
    if (std::exchange(FSelectOnRelease, false) && pressed >= 0) {
        FItemIndex = pressed;
        FAnchor = pressed;
        ClearExtraSelection();
        Paint();
    }
    // The inherited Click runs the owner's handler, which may destroy the list; the members are
    // read afterwards only if it still exists.
    QPointer<TControlList> self(this);
    TCustomControl::Click();
    if (self && pressed >= 0 && FOnItemClick) {
        FOnItemClick(this);
    }
}

void TControlList::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    // The distance is the sum of both directions: with a start distance of 10, moving 6 across and
    // 4 down begins the drag.
    if (FPressedIndex >= 0 && Shift.testFlag(ssLeft) && FItemDrag &&
        (QPoint(X, Y) - FPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // A drag, not a click: the release goes to the drag.
        FSelectOnRelease = false;
        // Resetting the pressed index keeps further moves from starting the drag again and a later
        // Click from reporting the tile.
        const int dragged = std::exchange(FPressedIndex, -1);
        FItemDrag(dragged);
        return;
    }
    const int hot = ItemAtPos(QPoint(X, Y));
    if (hot != FHotIndex) {
        FHotIndex = hot;
        Paint();
    }
}

void TControlList::MouseLeave() {
    TCustomControl::MouseLeave();
    if (FHotIndex != -1) {
        FHotIndex = -1;
        Paint();
    }
}

// Makes a tile current the way a click does, for the keyboard, SelectAll and the context menu: it
// scrolls to the tile, repaints and raises the item click event last. If marks exist the tile
// joins them, so callers wanting it alone clear them first. FAnchor is left to the caller. The
// list must not be empty, because the clamp needs a valid range.
void TControlList::SelectAsClick(int index) {
    index = std::clamp(index, 0, FItemCount - 1);
    FItemIndex = index;
    if (!FMarked.empty()) {
        FMarked[static_cast<std::size_t>(index)] = true;
    }
    MakeItemVisible(index);
    Paint();
    if (FOnItemClick) {
        FOnItemClick(this);
    }
}

// The inherited handler runs first and may set Key to 0, which matches no case below. A key used
// here is set to 0 in turn, so keyPressEvent sends no characters for it.
void TControlList::KeyDown(quint16& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (FItemCount == 0) {
        return;
    }
    if (Key == VK_F10 && Shift.testFlag(ssShift)) {
        // The desktop's other key for a context menu, beside the menu key.
        Key = 0;
        const QPoint at = ItemRect(std::max(FItemIndex, 0)).center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        contextMenuEvent(&menu);
        return;
    }
    if (FMultiSelect && Key == 'A' && Shift.testFlag(ssCtrl)) {
        Key = 0;
        SelectAll();
        return;
    }
    if (FMultiSelect && Key == VK_ESCAPE && ClearExtraSelection()) {
        Key = 0;
        Paint();
        return;
    }
    const int columns = ColumnCount();
    // A page is the number of whole rows in view, at least one: a height of 230 with tiles 50 high
    // and 3 columns moves by 4 * 3 = 12 tiles.
    const int pageItems = std::max(1, height() / FItemHeight) * columns;
    const int current = FItemIndex;
    long long target = current;
    switch (Key) {
    case VK_LEFT:
        target = current - 1;
        break;
    case VK_RIGHT:
        target = current + 1;
        break;
    case VK_UP:
        target = current - columns;
        break;
    case VK_DOWN:
        target = current + columns;
        break;
    case VK_PRIOR:
        target = current - pageItems;
        break;
    case VK_NEXT:
        target = current + pageItems;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = FItemCount - 1;
        break;
    default:
        return;
    }
    // Key is cleared next, but the steps below still have to know which key it was.
    const quint16 pressed = Key;
    Key = 0;
    if (const TileSections* sections = Sections(); sections && current >= 0) {
        // By tile rows, the headers stepped over.
        const int pageRows = std::max(1, height() / FItemHeight);
        const int rows = pressed == VK_UP      ? -1
                         : pressed == VK_DOWN  ? 1
                         : pressed == VK_PRIOR ? -pageRows
                         : pressed == VK_NEXT  ? pageRows
                                               : 0;
        if (rows != 0) {
            // In sections, adding the column count would land in the wrong place after a short
            // last row, so the section layout finds the tile.
            target = sections->TileRowsAway(current, rows);
        }
    }
    if (current < 0) {
        // Nothing selected yet: any move starts at the first item.
        target = 0;
    } else if (pressed == VK_UP && target < 0) {
        // Up in the first row stays where it is, while Page Up goes on to the clamp below and
        // lands on the first tile.
        target = current;
    } else if (pressed == VK_DOWN && target >= FItemCount) {
        // Into a shorter last row: its last item, when that row is lower.
        target = FItemCount - 1;
        // With 11 tiles in 3 columns, Down from 8 aims at 11 and lands on 10, one row lower. From
        // 9 it would also give 10, but that is the same row, so the current tile stays.
        if (target / columns == current / columns) {
            target = current;
        }
    }
    target = std::clamp<long long>(target, 0, FItemCount - 1);
    // The range is rebuilt from the anchor at each step, so it can shrink as well as grow: from
    // anchor 4, three steps right mark 4 to 7, and one step back leaves 4 to 6.
    if (FMultiSelect && Shift.testFlag(ssShift)) {
        const int anchor = FAnchor >= 0 ? FAnchor : std::max(current, 0);
        MarkRange(anchor, static_cast<int>(target), false);
        FAnchor = anchor;
        SelectionChanged();
        if (target == current) {
            MakeItemVisible(current);
            Paint();
            return;
        }
        // A handler of the item click event may call SetItemIndex, which moves the anchor; it is
        // put back so that the next Shift step extends the same range.
        const int keep = FAnchor;
        SelectAsClick(static_cast<int>(target));
        FAnchor = keep;
        return;
    }
    if (target == current) {
        // The selection stays, but it may have been scrolled out of sight.
        MakeItemVisible(current);
        return;
    }
    // Cleared first, because SelectAsClick would otherwise add the target to the marks, and the
    // anchor is set afterwards because clearing resets it to the old current tile.
    ClearExtraSelection();
    FAnchor = static_cast<int>(target);
    SelectAsClick(static_cast<int>(target));
}

bool TControlList::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return TCustomControl::event(event);
    }
    // Tooltips are answered here without the base class, so its error box is not involved. The
    // function returns the text together with the rectangle it applies to: a header's if the
    // pointer is on one, otherwise the tile's.
    AnswerToolTip(event, this, [this](QPoint pos) {
        if (const int section = SectionHeaderAtPos(pos); section >= 0) {
            return std::pair(FSectionHint ? FSectionHint(section) : QString(),
                             SectionHeaderRect(section));
        }
        const int index = ItemAtPos(pos);
        QString text;
        try {
            text = index >= 0 && FItemHint ? FItemHint(index) : QString();
        } catch (...) {
            text.clear(); // a hint that cannot be made is no hint, never an error box
        }
        // Shown until the mouse leaves the tile it describes.
        return std::pair(text, ItemRect(index));
    });
    return true;
}

void TControlList::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened by keyboard has no useful pointer position, so it refers to the current tile
    // and appears at that tile's centre.
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    const int index = byMouse ? ItemAtPos(event->pos()) : FItemIndex;
    if (index < 0 || !FItemMenu) {
        // An ignored event is passed by Qt to the parent widget, which may show a menu of its own.
        event->ignore();
        return;
    }
    event->accept();
    QPointer<TControlList> self(this);
    // A menu on one of several selected tiles acts on them all.
    if (index != FItemIndex && !(IsItemSelected(index) && SelectedCount() > 1)) {
        // A tile outside the selection becomes the only selected one before its menu opens. The
        // item click event raised on the way may destroy the list, hence the check after it.
        ClearExtraSelection();
        FAnchor = index;
        SelectAsClick(index);
        if (!self) {
            return;
        }
    }
    const QPoint at = byMouse ? event->globalPos() : mapToGlobal(ItemRect(index).center());
    // Nothing of the list is used after this call, so a menu action may destroy it.
    FItemMenu(index, at);
}

// Collects fine wheel steps until they make a full notch: three deltas of 50 give one notch and
// leave 30. Division truncates toward zero and the remainder keeps its sign, so scrolling down
// works the same way. A positive delta means up and is therefore subtracted; one notch at 3 lines
// and tiles 50 high moves 150 pixels.
void TControlList::wheelEvent(QWheelEvent* event) {
    FWheelRemainder += event->angleDelta().y();
    const int notches = FWheelRemainder / kWheelNotch;
    FWheelRemainder %= kWheelNotch;
    if (notches != 0) {
        SetScrollTop(FScrollTop - notches * QApplication::wheelScrollLines() * FItemHeight);
    }
    event->accept();
}

} // namespace morvane
