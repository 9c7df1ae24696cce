// The virtual tile list: ItemCount items laid out as tiles of ItemWidth x
// ItemHeight. With cltMultiTopToBottom each row holds as many whole tiles as
// the client width allows (at least one), rows stack top to bottom and
// scroll vertically, so item i sits in row i div columns, column i mod
// columns. Only the visible tiles are drawn: for each one OnBeforeDrawItem
// runs, then the item template (the controls placed in the list, e.g. an
// image) is painted into the tile.
//
// While the list has the keyboard focus the selected tile (the first one
// when nothing is selected) carries a dotted focus mark inside its outline.
//
// On a display with a device pixel ratio above 1, a template image whose
// picture has as many pixels per control pixel is drawn over its tile at the
// display's resolution instead of into the list's frame.
//
// A tile dragged past the platform's drag distance is handed to the drag
// function instead of clicked; a right click (or the menu key) on a tile
// selects it as a click does, then calls the menu function; Shift+F10 opens it
// for the selected tile as the menu key does.
//
// Selection: ItemIndex, -1 for none. A click on a tile, the arrow keys,
// Home/End and Page Up/Down select an item and raise OnItemClick. Changing
// ItemCount keeps the index while it is below the new count, moves it to
// the last item otherwise and clears it at 0; setting the same count
// changes nothing.
//
// With MultiSelect on, more tiles can be selected beside the current one
// (ItemIndex, which keeps the focus mark and what OnItemClick describes):
// Ctrl+click toggles a tile, Shift+click and Shift with the moving keys
// select the range from the anchor (the tile last clicked without Shift),
// Ctrl+A selects every item, and a plain click, a click on empty space or
// Esc goes back to the current tile alone. Pressing one of several selected
// tiles keeps them selected for a drag; releasing it selects it alone. A
// change of ItemCount keeps only the current tile.
//
// With sections set (their sizes adding up to ItemCount), each section
// starts a new row under a header row of HeaderHeight the list's width,
// drawn by the section paint function; the moving keys and the mouse step
// over the headers, and a resting mouse on a header shows its section hint.
#pragma once

#include "platform/base/Persistent.h"
#include "platform/controls/Controls.h"
#include "platform/controls/StandardTypes.h"
#include "platform/controls/TileSections.h"

#include <QImage>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QScrollBar;

namespace morvane {

class TControlList;
class TImage;

// Space kept inside each tile around the item template (0 unless set).
class TItemMargins : public TSideMargins {
    Q_OBJECT
    Q_CLASSINFO("Default.Left", "0")
    Q_CLASSINFO("Default.Top", "0")
    Q_CLASSINFO("Default.Right", "0")
    Q_CLASSINFO("Default.Bottom", "0")
public:
    explicit TItemMargins(TControlList* list);

protected:
    void Changed() override;

private:
    TControlList* FList;
};

class TControlList : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(
        morvane::TControlListColumnLayout ColumnLayout READ ColumnLayout WRITE SetColumnLayout)
    Q_PROPERTY(int ItemCount READ ItemCount WRITE SetItemCount)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex STORED false)
    Q_PROPERTY(int ItemWidth READ ItemWidth WRITE SetItemWidth)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(morvane::TItemMargins* ItemMargins READ ItemMargins WRITE SetItemMargins)
    Q_PROPERTY(int SelectedColor READ SelectedColor WRITE SetSelectedColor)
    Q_PROPERTY(int HotColor READ HotColor WRITE SetHotColor)
    Q_PROPERTY(QString EmptyText READ EmptyText WRITE SetEmptyText)
    Q_PROPERTY(morvane::TControlListDrawItemEvent OnBeforeDrawItem READ OnBeforeDrawItem WRITE
                   SetOnBeforeDrawItem)
    Q_PROPERTY(morvane::TNotifyEvent OnItemClick READ OnItemClick WRITE SetOnItemClick)
    Q_CLASSINFO("ColorProperties", "Color,SelectedColor,HotColor")
    Q_CLASSINFO("Default.ColumnLayout", "cltSingle")
    Q_CLASSINFO("Default.ItemCount", "0")
    Q_CLASSINFO("Default.ItemWidth", "0")
    Q_CLASSINFO("Default.ItemHeight", "100")
    Q_CLASSINFO("Default.ParentColor", "False")
    Q_CLASSINFO("Default.TabStop", "True")
    Q_CLASSINFO("Default.SelectedColor", "16771276")
    Q_CLASSINFO("Default.HotColor", "16774117")
public:
    // 200 x 200, white, one column of 100 px high items.
    explicit TControlList(QObject* AOwner = nullptr);
    ~TControlList() override;

    TControlListColumnLayout ColumnLayout() const { return FColumnLayout; }
    void SetColumnLayout(TControlListColumnLayout value);
    int ItemCount() const { return FItemCount; }
    void SetItemCount(int value);
    int ItemIndex() const { return FItemIndex; }
    // -1 clears the selection; other values are limited to the items.
    void SetItemIndex(int value);
    // 0 means the whole client width.
    int ItemWidth() const { return FItemWidth; }
    void SetItemWidth(int value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    TItemMargins* ItemMargins() const { return FItemMargins; }
    void SetItemMargins(TItemMargins* value) { FItemMargins->Assign(value); }
    // Tile backgrounds of the selected item and of the item under the mouse.
    TColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor value);
    TColor HotColor() const { return FHotColor; }
    void SetHotColor(TColor value);

    // Shown centred, in grey, while the list has no items (nothing when empty).
    QString EmptyText() const { return FEmptyText; }
    void SetEmptyText(const QString& value);
    // The tooltip of the item under a resting mouse; no function or an empty
    // text shows none.
    using ItemHintFunction = std::function<QString(int index)>;
    void SetItemHint(ItemHintFunction hint) { FItemHint = std::move(hint); }
    // Starts the drag of an item (none: tiles are not dragged).
    using ItemDragFunction = std::function<void(int index)>;
    void SetItemDrag(ItemDragFunction drag) { FItemDrag = std::move(drag); }
    // Shows the menu of an item at a global position (none: no menu).
    using ItemMenuFunction = std::function<void(int index, QPoint globalPos)>;
    void SetItemMenu(ItemMenuFunction menu) { FItemMenu = std::move(menu); }

    // A mark drawn over an item after its template, at the display's own
    // resolution: where it goes (in the list's coordinates) and its pixels
    // (with their device pixel ratio); none for an item without one.
    struct ItemBadge {
        QRect dest;
        QImage pixels;
    };
    using ItemBadgeFunction = std::function<std::optional<ItemBadge>(int index, QRect tile)>;
    void SetItemBadge(ItemBadgeFunction badge) { FItemBadge = std::move(badge); }

    // Sections of consecutive items under header rows; empty sizes (or sizes
    // not adding up to ItemCount) lay the items out without any.
    using SectionPaintFunction = std::function<void(QPainter& painter, int section, QRect row)>;
    using SectionHintFunction = std::function<QString(int section)>;
    void SetSections(std::vector<std::size_t> sizes, int headerHeight, SectionPaintFunction paint,
                     SectionHintFunction hint);
    void ClearSections();
    bool HasSections() const;
    // The rectangle of a section's header row at the current scroll position.
    QRect SectionHeaderRect(int section) const;
    // The section whose header is at a client position, or -1.
    int SectionHeaderAtPos(QPoint pos) const;

    const TControlListDrawItemEvent& OnBeforeDrawItem() const { return FOnBeforeDrawItem; }
    void SetOnBeforeDrawItem(const TControlListDrawItemEvent& e) { FOnBeforeDrawItem = e; }
    // Several selected tiles (off: one, as ever).
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    bool IsItemSelected(int index) const;
    int SelectedCount() const;
    // The selected items in ascending order (the current one alone, or none).
    std::vector<int> SelectedItems() const;
    // Selects these items beside the current one (which stays selected);
    // indexes past the items are left out.
    void SetSelectedItems(const std::vector<int>& items);
    void SelectAll();
    // Back to the current tile alone; false when it was alone already.
    bool ClearExtraSelection();
    // Runs when the set of selected tiles changes other than by ItemIndex alone.
    void SetOnSelectionChange(std::function<void()> e) { FOnSelectionChange = std::move(e); }

    const TNotifyEvent& OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(const TNotifyEvent& e) { FOnItemClick = e; }

    // The item template: the controls drawn into every tile. Controls given
    // the list itself as parent are moved here when loading ends or before
    // the next paint.
    TControl* ItemTemplate() const { return FTemplate; }

    // Layout.
    int ClientItemsWidth() const; // the client width left of the scroll bar
    int ColumnCount() const;
    int RowCount() const;
    int EffectiveItemWidth() const;
    // Rectangle of item i in client coordinates at the current scroll position.
    QRect ItemRect(int index) const;
    // The item at a client position, or -1.
    int ItemAtPos(QPoint pos) const;
    // The index of the item under the mouse, or -1.
    int HotItemIndex() const { return FHotIndex; }

    // Vertical scrolling in pixels (0 = top).
    int ScrollTop() const { return FScrollTop; }
    void SetScrollTop(int value);
    int MaxScrollTop() const;
    QScrollBar* VerticalScrollBar() const { return FScrollBar; }
    // Scrolls the least needed for item i to be wholly visible.
    void MakeItemVisible(int index);

    // Items drawn by the last paint (for tests and the benchmark).
    int DrawnItemCount() const { return FDrawnItems; }

    void Loaded() override;

protected:
    void PaintControl() override;
    void Resized() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;
    void KeyDown(quint16& Key, TShiftState Shift) override;
    void Click() override;
    void DoEnter() override;
    void DoExit() override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // ItemRect for a layout of `columns` columns of `width` pixels.
    QRect ItemRectIn(int index, int columns, int width) const;
    // The sections laid out for the current column count, or none.
    const TileSections* Sections() const;
    // Rows in pixels (sections' header rows are HeaderHeight high).
    long long RowTop(int row) const;
    int RowAtY(long long y) const;
    long long ContentHeight() const;
    void PaintSectioned(int columns, int itemWidth, int focusIndex);
    // One tile; false when a draw event destroyed the list.
    bool PaintItem(int index, const QRect& tile, int focusIndex);
    friend class TItemMargins;
    void LayoutChanged();
    void UpdateScrollBar();
    void UpdateTemplateBounds();
    void AdoptTemplateChildren();
    void PaintTemplate(const QRect& tile);
    // Template images drawn at the display's resolution after the frame.
    struct SharpImage {
        QRect clip;
        QRect dest;
        QImage pixels;
        bool smooth = false;
    };
    bool DrawsSharp(const TImage& image) const;
    void PaintEmptyText();
    // The dotted outline of the tile that has the keyboard focus.
    void PaintFocusMark(const QRect& tile);
    // The tile that carries the focus mark, or -1 while the list is unfocused.
    int FocusMarkIndex() const;
    // Selects the item as a click does: scrolls to it, repaints, raises OnItemClick.
    void SelectAsClick(int index);
    // The marks of several selected tiles: empty while the current tile is
    // the only one.
    void MarkRange(int from, int to, bool keep);
    void SelectionChanged();

    bool FMultiSelect = false;
    std::vector<bool> FMarked;
    int FAnchor = -1;
    // A press on one of several selected tiles: it alone is selected on release.
    bool FSelectOnRelease = false;
    std::function<void()> FOnSelectionChange;

    TControlListColumnLayout FColumnLayout = cltSingle;
    int FItemCount = 0;
    int FItemIndex = -1;
    int FItemWidth = 0;
    int FItemHeight = 100;
    TItemMargins* FItemMargins;
    TColor FSelectedColor;
    TColor FHotColor;
    TControlListDrawItemEvent FOnBeforeDrawItem;
    TNotifyEvent FOnItemClick;
    QString FEmptyText;
    ItemHintFunction FItemHint;
    ItemDragFunction FItemDrag;
    ItemMenuFunction FItemMenu;
    std::vector<SharpImage> FSharpImages;
    ItemBadgeFunction FItemBadge;
    QPoint FPressPos;

    TControl* FTemplate;
    QScrollBar* FScrollBar;
    bool FScrollBarShown = false;
    int FScrollTop = 0;
    int FHotIndex = -1;
    int FPressedIndex = -1;
    int FWheelRemainder = 0;
    int FDrawnItems = 0;

    std::vector<std::size_t> FSectionSizes;
    std::size_t FSectionTotal = 0;
    int FHeaderHeight = 0;
    SectionPaintFunction FSectionPaint;
    SectionHintFunction FSectionHint;
    mutable std::optional<TileSections> FSections;
    mutable int FSectionColumns = 0;
};

} // namespace morvane
