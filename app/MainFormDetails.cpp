// The details view beside the tiles: its rows are the shown tiles, its
// selection the tile list's own.
#include "app/DetailsCells.h"
#include "app/DevicePixels.h"
#include "app/MainForm.h"
#include "app/ViewSwitch.h"
#include "app/catalogue/CatalogueSort.h"
#include "pack/Zorq.Visual.BrokenGlyph.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"

#include <algorithm>
#include <numeric>

namespace morvane {

namespace {

// Picture and File both leave the switch and end as a sort by file. DetailsOrder returns before it
// gets here with Picture, so for that column the fallback only keeps the mapping complete.
SortColumn SortColumnOf(DetailsColumn column) {
    switch (column) {
    case DetailsColumn::Index:
        return SortColumn::Index;
    case DetailsColumn::Resource:
        return SortColumn::Resource;
    case DetailsColumn::Sizes:
        return SortColumn::Sizes;
    case DetailsColumn::Depth:
        return SortColumn::Depth;
    case DetailsColumn::Formats:
        return SortColumn::Formats;
    case DetailsColumn::Bytes:
        return SortColumn::Bytes;
    case DetailsColumn::Copies:
        return SortColumn::Copies;
    case DetailsColumn::Picture:
    case DetailsColumn::File:
        break;
    }
    return SortColumn::File;
}

constexpr int kSwitchWidth = 76;

} // namespace

// The view is handed callbacks, not data: each one asks the form at the moment of the call, so a
// change of entries or folding shows on the next call. Every callback has to be set before
// `source` is moved into the view.
void TForm1::CreateDetailsView() {
    DetailsSource source;
    source.cell = [this](int tile, DetailsColumn column) {
        const auto entry = EntryOfTile(tile);
        if (!entry) {
            return QString();
        }
        // The copy count is looked up only while folding; otherwise 0 is passed in its place.
        return DetailsCellText(IconItems[*entry], column, Folding() ? TileCopies(tile) : 0);
    };
    source.picture = [this](int tile, qreal ratio) {
        const auto entry = EntryOfTile(tile);
        if (!entry) {
            return QImage();
        }
        return DetailsPicture(*entry, ratio);
    };
    // Copies mean something only while identical icons are folded.
    source.shown = [this](DetailsColumn column) {
        return column != DetailsColumn::Copies || Folding();
    };
    source.hint = [this](int tile) { return TileHint(tile); };
    source.order = [this](std::optional<DetailsColumn> column, bool descending) {
        return DetailsOrder(column, descending);
    };
    // A row made current runs the tile list's own click handler, so both views select through one
    // path.
    source.currentChanged = [this] { ControlList1ItemClick(ControlList1); };
    source.selectionChanged = [this] { ShowCountAndEmptyText(); };
    source.menu = [this](QPoint globalPos) {
        if (FSelected) {
            ShowTileMenu(globalPos);
        }
    };
    FDetailsView = new TDetailsView(ControlList1, std::move(source), this);
    FDetailsView->setObjectName(QStringLiteral("DetailsView"));
    FDetailsView->SetVisible(false);
    FDetailsView->SetParent(CPanel3);
    FDetailsView->SetAlign(alClient);

    // In the header between the filter box and Open: its right edge inside Open's.
    FViewSwitch = new TViewSwitch(this);
    FViewSwitch->setObjectName(QStringLiteral("ViewSwitch"));
    FViewSwitch->SetParent(CPanel1);
    // With Open's left edge at 500, the switch spans 425 to 501, one pixel into the button.
    FViewSwitch->SetBounds(CButton5->Left() + 1 - kSwitchWidth, 0, kSwitchWidth,
                           CButton5->Height());
    FViewSwitch->SetAlign(alRight);
    FViewSwitch->SetOnChoose([this](bool details) { ShowDetails(details); });
}

// Takes the first picture that applies: the broken glyph, the sharp one for this ratio, or the
// cached tile image. The ratio set at the end keeps wide images at 32 logical pixels: 64 wide
// gives 2. A 16 wide image would give 0.5, which is raised to 1, so it stays 16 and is not
// enlarged.
QImage TForm1::DetailsPicture(std::size_t entry, qreal ratio) {
    // The plain tiles' own picture (see DevicePicture).
    const TDataItems& e = IconItems[entry];
    const int deviceSize = DevicePixels(pe::kLargeIconSize, ratio);
    QImage image;
    // Tested first, so the branches below can rely on a PNG being there.
    if (e.Unreadable || !e.PNG) {
        image = BrokenIconGlyph(deviceSize)->DrawnImage();
    } else if (const auto sharp = DevicePicture(entry, e, ratio)) {
        image = sharp->DrawnImage();
    } else {
        image = FTileImages.Get(e.PNG)->DrawnImage();
    }
    // Drawn in the row's 32 px: a larger image at its own ratio.
    image.setDevicePixelRatio(
        std::max(1.0, static_cast<qreal>(image.width()) / pe::kLargeIconSize));
    return image;
}

bool TForm1::DetailsShown() const {
    return FDetailsView && FDetailsView->Visible();
}

// Asking for the view already shown changes nothing, the focus included. Otherwise the switch is
// updated here too, so it agrees with the view whoever called.
void TForm1::ShowDetails(bool details) {
    if (!FDetailsView || details == DetailsShown()) {
        return;
    }
    FViewSwitch->SetDetailsChosen(details);
    ControlList1->SetVisible(!details);
    FDetailsView->SetVisible(details);
    if (details) {
        // Rows may be sorted differently from tiles, so the current tile is translated to its row
        // before scrolling.
        FDetailsView->ScrollToRow(FDetailsView->RowOfTile(ControlList1->ItemIndex()));
        FDetailsView->setFocus(Qt::OtherFocusReason);
    } else {
        ControlList1->setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::ShownChanged() {
    if (FDetailsView) {
        FDetailsView->RowsChanged();
    }
}

// The result maps rows to tiles: element 0 is the tile in the top row. Without a column, or for
// Picture, that is simply 0, 1, 2 and so on, and `descending` has no effect.
std::vector<int> TForm1::DetailsOrder(std::optional<DetailsColumn> column, bool descending) const {
    const int count = ShownCount();
    // A negative count would turn into a huge size when cast, so it is raised to 0 first.
    std::vector<int> tiles(static_cast<std::size_t>(std::max(0, count)));
    std::iota(tiles.begin(), tiles.end(), 0);
    if (!column || *column == DetailsColumn::Picture) {
        return tiles;
    }
    // Tiles are in catalogue order, so an entry's tile is found by its place.
    std::vector<std::size_t> entries;
    entries.reserve(tiles.size());
    for (const int t : tiles) {
        // Relies on EntryOfTile having an entry for each tile below ShownCount().
        entries.push_back(*EntryOfTile(t));
    }
    const CatalogueFolds* folds = Folding() ? &*FFolds : nullptr;
    const std::vector<std::size_t> sorted =
        SortEntries(IconItems, entries, SortColumnOf(*column), descending, folds);
    std::vector<int> order;
    order.reserve(sorted.size());
    for (const std::size_t e : sorted) {
        // The binary search needs `entries` ascending and each sorted entry among them. With tiles
        // 0, 1, 2 holding entries 4, 9, 12 and a sorted result of 12, 4, 9, the order becomes 2,
        // 0, 1.
        const auto at = std::lower_bound(entries.begin(), entries.end(), e);
        order.push_back(static_cast<int>(at - entries.begin()));
    }
    return order;
}

} // namespace morvane
