// The tiles: which catalogue entries they show (all, or those the filter
// leaves), how each is drawn and described, and the selection's details.
#include "app/DevicePixels.h"
#include "app/EscapedText.h"
#include "app/FileHeader.h"
#include "app/MainForm.h"
#include "app/catalogue/CatalogueGroups.h"
#include "app/catalogue/SourceFile.h"
#include "core/FilterQuery.h"
#include "pack/Zorq.Visual.BrokenGlyph.h"
#include "pack/Zorq.Visual.Button.h"
#include "platform/base/FileNames.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <utility>

namespace morvane {

namespace {

// "Cursor Index: 2 (hot spot 3,9)", with the frames of an animation.
QString CursorCaption(const TDataItems& e) {
    QString details =
        QStringLiteral("hot spot %1,%2").arg(e.Facts.hotSpot.x).arg(e.Facts.hotSpot.y);
    if (e.Facts.frames > 1) {
        details += QStringLiteral(", %1 frames").arg(e.Facts.frames);
    }
    return QStringLiteral("Cursor Index: %1 (%2)").arg(e.Index).arg(details);
}

} // namespace

int TForm1::ShownCount() const {
    return static_cast<int>(FFiltered ? FShown.size() : IconItems.size());
}

std::optional<std::size_t> TForm1::EntryOfTile(int tile) const {
    if (tile < 0 || tile >= ShownCount()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(tile);
    const std::size_t entry = FFiltered ? FShown[index] : index;
    if (entry >= IconItems.size()) {
        return std::nullopt;
    }
    return entry;
}

int TForm1::TileOfEntry(std::size_t entry) const {
    if (!FFiltered) {
        return entry < IconItems.size() ? static_cast<int>(entry) : -1;
    }
    // The shown entries are in catalogue order.
    const auto shownAt = [this](std::size_t e) {
        const auto it = std::lower_bound(FShown.begin(), FShown.end(), e);
        return it != FShown.end() && *it == e ? static_cast<int>(it - FShown.begin()) : -1;
    };
    const int tile = shownAt(entry);
    if (tile >= 0 || !Folding() || entry >= FFolds->first.size()) {
        return tile;
    }
    // Folded away: the tile of the copy that stands for it.
    for (std::size_t e = FFolds->first[entry]; e < FFolds->next.size(); e = FFolds->next[e]) {
        if (const int shown = shownAt(e); shown >= 0) {
            return shown;
        }
    }
    return -1;
}

bool TForm1::Folding() const {
    return CheckBox6->Checked() && FFolds && FFolds->first.size() == IconItems.size();
}

std::uint32_t TForm1::TileCopies(int tile) const {
    const auto entry = EntryOfTile(tile);
    return entry && Folding() ? FFolds->copies[*entry] : 1;
}

const TDataItems* TForm1::SelectedEntry() const {
    const auto entry = DescribedEntry();
    return entry ? &IconItems[*entry] : nullptr;
}

void TForm1::RefreshShown() {
    const QString text = Edit1->Text();
    const bool folding = Folding();
    FFiltered = !text.isEmpty() || folding;
    FShown = FFiltered ? FFilter.Match(text) : std::vector<std::size_t>{};
    if (folding) {
        // One tile per set of identical icons: the first of them shown.
        std::vector<bool> taken(IconItems.size(), false);
        std::erase_if(FShown, [this, &taken](std::size_t entry) {
            const std::size_t first = FFolds->first[entry];
            if (taken[first]) {
                return true;
            }
            taken[first] = true;
            return false;
        });
    }
    ShownChanged();
}

void TForm1::CheckBox6Click(QObject*) {
    // Identical icons are known only from a load that read every stored image.
    if (CheckBox6->Checked() && !FFolds && !IconItems.empty()) {
        LoadIcons();
        return;
    }
    Edit1Change(nullptr);
}

void TForm1::CheckBox10Click(QObject*) {
    ShowGroups();
    const int tile = ControlList1->ItemIndex();
    if (tile >= 0) {
        ControlList1->MakeItemVisible(tile);
    }
    ControlList1->Repaint();
}

void TForm1::ShowGroups() {
    if (!CheckBox10->Checked() || ShownCount() == 0) {
        FGroups.clear();
        ControlList1->ClearSections();
        return;
    }
    // A folded tile is its first copy's entry: it sits under that file.
    FGroups = FFiltered ? GroupByFile(IconItems, FShown) : GroupByFile(IconItems);
    ControlList1->SetSections(
        GroupSizes(FGroups), kFileHeaderHeight,
        [this](QPainter& painter, int section, QRect row) {
            const FileGroup& g = FGroups[static_cast<std::size_t>(section)];
            PaintFileHeader(painter, row, FileHeaderText(IconItems[g.entry].FileName, g.tiles),
                            ControlList1->Font().ToQFont());
        },
        [this](int section) {
            const FileGroup& g = FGroups[static_cast<std::size_t>(section)];
            return FileHeaderHint(IconItems[g.entry].FileName, g.tiles);
        });
}

void TForm1::CheckBox7Click(QObject*) {
    // Cursors are read by a load, or left out of one: a place of cursor
    // files alone shows nothing until they are. Before the first load the
    // start-up timer's load reads them.
    if (!DelayLoad->Enabled()) {
        LoadIcons();
    }
}

void TForm1::ShowCountAndEmptyText() {
    const QLocale locale(QLocale::English);
    QString caption;
    if (FEmptyReason == EmptyReason::None && IconItems.empty()) {
        // nothing loaded yet
    } else if (FFiltered) {
        caption = locale.toString(static_cast<qulonglong>(FShown.size())) + QStringLiteral(" / ") +
                  IconCountText(IconItems.size());
    } else {
        caption = IconCountText(IconItems.size());
    }
    if (FUnreadable > 0) {
        caption +=
            tr(", %1 cannot be read").arg(locale.toString(static_cast<qulonglong>(FUnreadable)));
    }
    if (FLoadPartial) {
        caption += tr(" (partial)");
    }
    Label10->SetCaption(caption);
    EmptyReason reason = FEmptyReason;
    QString filterText = Edit1->Text();
    const core::FilterQuery query = core::ParseFilterQuery(filterText.toStdString());
    const auto unknown =
        std::find_if(query.tokens.begin(), query.tokens.end(), [](const core::FilterToken& t) {
            return t.kind == core::FilterToken::Kind::kUnknown;
        });
    if (!IconItems.empty() && ShownCount() == 0) {
        reason = query.HasTokens() ? EmptyReason::NoTokenMatch : EmptyReason::NoMatch;
        if (unknown != query.tokens.end()) {
            reason = EmptyReason::UnknownWord;
            const QByteArray bytes = filterText.toUtf8();
            filterText = QString::fromUtf8(bytes.mid(static_cast<qsizetype>(unknown->start),
                                                     static_cast<qsizetype>(unknown->length)));
        }
    }
    ControlList1->SetEmptyText(EmptyMessage(reason, filterText));
    // A word the filter does not know marks the box, whatever is loaded.
    MarkFilterBox(unknown != query.tokens.end());
    ShowSelectionCount();
}

void TForm1::MarkFilterBox(bool unknownWord) {
    // The box's own colours, read from the form before the first mark.
    if (!FFilterBoxColors) {
        FFilterBoxColors = {Edit1->BorderColor(), Edit1->FocusColor()};
    }
    constexpr TColor kMarkColor = 0x2020D0; // red, as $00BBGGRR
    const TColor border = unknownWord ? kMarkColor : FFilterBoxColors->first;
    const TColor focus = unknownWord ? kMarkColor : FFilterBoxColors->second;
    if (Edit1->BorderColor() != border || Edit1->FocusColor() != focus) {
        Edit1->SetBorderColor(border);
        Edit1->SetFocusColor(focus);
    }
}

void TForm1::ShowCatalogue() {
    FFilter.Index(IconItems);
    RefreshShown();
    FUnreadable = static_cast<std::size_t>(std::count_if(
        IconItems.begin(), IconItems.end(), [](const TDataItems& e) { return e.Unreadable; }));
    ShowProblemCount();
    const int selected = ControlList1->ItemIndex();
    ControlList1->SetItemCount(ShownCount());
    ShowGroups();
    ReselectAfterLoad(selected);
    ShowCountAndEmptyText();
    ControlList1->Repaint();
}

std::optional<std::size_t> TForm1::EntryOfSelectedIcon() const {
    if (!FSelected) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < IconItems.size(); ++i) {
        const TDataItems& e = IconItems[i];
        if (e.Index == FSelected->index && e.LocalPath == FSelected->localPath) {
            return i;
        }
    }
    return std::nullopt;
}

void TForm1::ReselectAfterLoad(int previousTile) {
    if (previousTile < 0) {
        return;
    }
    // The highlight, the preview, the labels and both saves must describe
    // one icon: the one selected before where it is still shown, otherwise
    // whatever now sits at its number, described afresh.
    const std::optional<std::size_t> same = EntryOfSelectedIcon();
    const int sameTile = same ? TileOfEntry(*same) : -1;
    const int tile = sameTile >= 0 ? sameTile : previousTile;
    if (tile >= ShownCount()) {
        // Nothing stands at that number any more: the details must not stand
        // for another icon, nor may saving act on one.
        ControlList1->SetItemIndex(-1);
        ClearSelectionDetails();
        return;
    }
    const int chosenSize = FChosenSize;
    ControlList1->SetItemIndex(tile);
    ControlList1ItemClick(ControlList1);
    if (sameTile >= 0 && EntryOfTile(sameTile) != same) {
        // Folded under another icon's tile: still the copy described.
        const auto row = std::find(FCopies.begin(), FCopies.end(), *same);
        if (row != FCopies.end()) {
            PickCopy(static_cast<int>(row - FCopies.begin()));
        }
    }
    if (sameTile >= 0 && chosenSize != FChosenSize) {
        // The same icon keeps the size chosen for it while its group still has it.
        SizeRowChooseSize(chosenSize);
    }
    if (tile != previousTile) {
        ControlList1->MakeItemVisible(tile);
    }
}

void TForm1::Edit1Change(QObject*) {
    const std::optional<std::size_t> selected = DescribedEntry();
    const std::vector<std::size_t> marked = SelectedEntries();
    RefreshShown();
    ControlList1->SetItemCount(ShownCount());
    ShowGroups();
    // The selected icon stays selected while it is shown; hidden, it is no
    // longer what the details and saving act on.
    const int tile = selected ? TileOfEntry(*selected) : -1;
    ControlList1->SetItemIndex(tile);
    if (selected && tile < 0) {
        ClearSelectionDetails();
    } else if (selected) {
        // Folded under another icon's tile it stays described, as that
        // tile's copy picked.
        FPickedCopy = EntryOfTile(tile) != selected ? selected : std::nullopt;
        ShowCopies();
    }
    // Several selected stay so where they are shown.
    if (tile >= 0 && marked.size() > 1) {
        std::vector<int> tiles;
        for (const std::size_t entry : marked) {
            if (const int shown = TileOfEntry(entry); shown >= 0) {
                tiles.push_back(shown);
            }
        }
        ControlList1->SetSelectedItems(tiles);
    }
    if (tile >= 0) {
        ControlList1->MakeItemVisible(tile);
    } else {
        ControlList1->SetScrollTop(0);
    }
    ShowCountAndEmptyText();
    ControlList1->Repaint();
}

void TForm1::ClearSelectionDetails() {
    CheckBox8->SetVisible(false);
    StopCursorAnimation();
    Label2->SetCaption(FDetailCaptions[0]);
    Label2->SetHint(QString());
    Label3->SetCaption(FDetailCaptions[1]);
    Label3->SetHint(QString());
    Label4->SetCaption(FDetailCaptions[2]);
    Label5->SetCaption(FDetailCaptions[3]);
    Image2->Picture().Clear();
    Image2->SetSmoothEnlarge(false);
    Image2->Repaint();
    CButton2->SetEnabled(false);
    CButton3->SetEnabled(false);
    FSelected.reset();
    FPickedCopy.reset();
    FChosenSize = pe::kLargeIconSize;
    ShowSizeRow();
    ShowCopies();
}

QString TForm1::TileHint(int tile) const {
    const auto entry = EntryOfTile(tile);
    if (!entry) {
        return {};
    }
    const TDataItems& e = IconItems[*entry];
    if (e.Cursor) {
        return CatalogueFileName(e.FileName) + u'\n' + CursorCaption(e);
    }
    QString hint = tr("%1\nIcon index %2").arg(CatalogueFileName(e.FileName)).arg(e.Index);
    // Read again from the file: the catalogue keeps only the converted image.
    const SourceFile file(e.LocalPath);
    if (e.Unreadable) {
        return hint + tr("\nCannot be read: ") + UnreadableIconReason(file, e.LocalPath, e.Index);
    }
    const auto group = file.ReadGroup(e.Index);
    if (group) {
        QStringList sizes;
        for (const pe::RawIconEntry& stored : group->entries) {
            // A directory stores 256 as 0.
            const int w = stored.width == 0 ? 256 : stored.width;
            const int h = stored.height == 0 ? 256 : stored.height;
            const QString size = QStringLiteral("%1 \u00D7 %2").arg(w).arg(h);
            if (!sizes.contains(size)) {
                sizes << size;
            }
        }
        hint += tr("\nSizes: %1").arg(sizes.join(QStringLiteral(", ")));
    }
    return hint + AlsoInText(*entry);
}

QString TForm1::AlsoInText(std::size_t entry) const {
    if (!Folding() || FFolds->copies[entry] < 2) {
        return {};
    }
    // Only so many lines: a picture may stand for thousands of icons.
    constexpr int kMaxListed = 12;
    QStringList others;
    int listed = 0;
    for (std::size_t e = FFolds->first[entry]; e < FFolds->next.size(); e = FFolds->next[e]) {
        if (e == entry) {
            continue;
        }
        if (listed++ == kMaxListed) {
            others << tr("and %1 more").arg(FFolds->copies[entry] - 1 - kMaxListed);
            break;
        }
        others << QStringLiteral("%1,%2")
                      .arg(EscapedFileName(IconItems[e].FileName))
                      .arg(IconItems[e].Index);
    }
    return tr("\n%1 identical; also in:\n").arg(FFolds->copies[entry]) + others.join(u'\n');
}

void TForm1::ControlList1BeforeDrawItem(int AIndex, Canvas*, TRect, TOwnerDrawState) {
    const auto entry = EntryOfTile(AIndex);
    if (!entry) {
        Image1->Picture().Clear();
        return;
    }
    const TDataItems& e = IconItems[*entry];
    // Zoomed, a picture smaller than the tile is enlarged to fill it.
    Image1->SetStretch(FZoomStep > 0);
    // On a display of a higher pixel ratio, a picture of the device size
    // when there is one to be had; otherwise the catalogue's image as always.
    const qreal ratio = ControlList1->devicePixelRatioF();
    if (e.Unreadable) {
        // Visibly not an icon: the placeholder, drawn for the display.
        const int pixels = DevicePixels(pe::kLargeIconSize, ratio);
        Image1->SetPicturePixelRatio(ratio);
        Image1->Picture().SetGraphic(BrokenIconGlyph(pixels).get());
        return;
    }
    if (FZoomStep > 0) {
        DrawZoomedTile(*entry, e, ratio);
        return;
    }
    if (const auto sharp = DevicePicture(*entry, e, ratio)) {
        Image1->SetPicturePixelRatio(static_cast<qreal>(sharp->Width()) / pe::kLargeIconSize);
        Image1->Picture().SetGraphic(sharp.get());
    } else {
        Image1->SetPicturePixelRatio(1);
        Image1->Picture().SetGraphic(FTileImages.Get(e.PNG).get());
    }
}

std::shared_ptr<const PngImage> TForm1::DevicePicture(std::size_t entry, const TDataItems& e,
                                                      qreal ratio) {
    if (ratio <= 1) {
        return nullptr;
    }
    const int deviceSize = DevicePixels(pe::kLargeIconSize, ratio);
    if (auto sharp = FSharpTiles.Get(entry, e, deviceSize)) {
        return sharp;
    }
    // No entry of that size: one made from the best larger entry, read on the
    // worker so that scrolling never waits for a decode.
    return e.ShellIcon ? nullptr : FZoomTiles->Get(entry, e.LocalPath, e.Index, deviceSize);
}

void TForm1::DrawZoomedTile(std::size_t entry, const TDataItems& e, qreal ratio) {
    // The 32 px image enlarged until the picture of the tile's size is read.
    const int size = TilePictureSize();
    const int pixels = DevicePixels(size, ratio);
    std::shared_ptr<const PngImage> large;
    if (!e.ShellIcon) {
        large = FZoomTiles->Get(entry, e.LocalPath, e.Index, pixels);
    }
    if (large) {
        Image1->SetPicturePixelRatio(static_cast<qreal>(large->Width()) / size);
        Image1->Picture().SetGraphic(large.get());
    } else {
        Image1->SetPicturePixelRatio(1);
        Image1->Picture().SetGraphic(FTileImages.Get(e.PNG).get());
    }
}

int TForm1::TilePictureSize() const {
    return ZoomTiles::kSteps[FZoomStep];
}

void TForm1::SetZoomStep(int step) {
    if (step < 0 || step >= ZoomTiles::kStepCount || step == FZoomStep) {
        return;
    }
    const int selected = ControlList1->ItemIndex();
    FZoomStep = step;
    // A tile keeps the plain tile's 9-pixel margin round its picture.
    const int tile = TilePictureSize() + 18;
    ControlList1->SetItemWidth(tile);
    ControlList1->SetItemHeight(tile);
    if (selected >= 0) {
        ControlList1->MakeItemVisible(selected);
    }
    ControlList1->Repaint();
}

void TForm1::FinishTileReads() {
    FZoomTiles->WaitIdle();
    QCoreApplication::processEvents();
    ShowArrivedPictures();
}

void TForm1::ShowArrivedPictures() {
    if (!std::exchange(FArrivedPicturesPending, false)) {
        return;
    }
    ControlList1->Repaint();
    // The details rows at a higher pixel ratio draw from these too.
    if (DetailsShown()) {
        FDetailsView->update();
    }
}

void TForm1::ControlList1ItemClick(QObject*) {
    // A tile chosen afresh is described by its own icon, not a copy picked before.
    FPickedCopy.reset();
    const auto entry = EntryOfTile(ControlList1->ItemIndex());
    if (!entry) {
        return;
    }
    DescribeEntry(*entry);
    ShowCopies();
}

void TForm1::DescribeEntry(std::size_t entry) {
    const TDataItems& e = IconItems[entry];
    // A name may hold newlines or tabs: written out, so the label stays one line.
    Label2->SetCaption(QStringLiteral("File Name: ") + EscapedFileName(e.FileName));
    Label2->SetHint(EscapedFileName(e.FileName));
    Label3->SetCaption(e.Cursor ? CursorCaption(e)
                                : QStringLiteral("Icon Index: ") + QString::number(e.Index));
    Label3->SetHint(QString());
    Label4->SetCaption(QStringLiteral("File Type: ") + EscapedFileName(FileExtension(e.FileName)));
    // The entry's number in the whole catalogue, filtered or not.
    Label5->SetCaption(QStringLiteral("No. ") + QString::number(entry));
    SelectIcon(e);
    if (FSelected && FSelected->unreadable) {
        Label3->SetCaption(Label3->Caption() + tr(" (cannot be read)"));
        Label3->SetHint(tr("Cannot be read: ") + FSelected->problem);
    }
    CButton2->SetEnabled(true);
    CButton3->SetEnabled(true);
}

void TForm1::CheckBox1Click(QObject*) {
    // A size chosen in the row keeps showing at its own pixels.
    Image2->SetStretch(CheckBox1->Checked() && PreviewChosenSize() == 0);
    Image2->Repaint();
}

} // namespace morvane
