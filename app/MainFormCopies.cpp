// The copies of a folded tile, listed below the preview: every file and
// index holding its picture. Picking one makes it the icon the labels, the
// preview and the saves describe, so it can be saved from that very file.
#include "app/EscapedText.h"
#include "app/MainForm.h"
#include "pack/Zorq.Visual.ChoiceList.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.SizeRow.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

namespace morvane {

namespace {

// Rows in view at most: the preview keeps most of the pane, and a list of
// thousands scrolls.
constexpr int kCopyRowsInView = 4;

// The length of the folder part of `name`'s first `length` characters, its
// last separator included (0: none).
qsizetype FolderLength(const QString& name, qsizetype length) {
    const QStringView head = QStringView(name).left(std::max<qsizetype>(length, 0));
    return std::max(head.lastIndexOf(u'\\'), head.lastIndexOf(u'/')) + 1;
}

} // namespace

void TForm1::CreateCopyList() {
    FCopyList = new CChoiceList(this);
    FCopyList->setObjectName(QStringLiteral("CopyList"));
    FCopyList->SetVisible(false);
    FCopyList->SetParent(CPanel4);
    // Keys visit the pane top to bottom: the copies, the sizes, the details.
    FCopyList->SetTabOrder(0);
    FCopyList->SetAlignWithMargins(true);
    FCopyList->Margins()->SetMargins(8, 2, 3, 4);
    FCopyList->SetAlign(alBottom);
    FCopyList->OnChoose = [this](CChoiceList*, int row) { PickCopy(row); };
}

std::optional<std::size_t> TForm1::DescribedEntry() const {
    const auto tile = EntryOfTile(ControlList1->ItemIndex());
    if (!tile) {
        return std::nullopt;
    }
    // A picked copy counts only while it is one of this tile's (also in the
    // moment the option is switched off, until the tiles are shown anew).
    if (FPickedCopy && FFolds && FFolds->first.size() == IconItems.size() &&
        *FPickedCopy < IconItems.size() && FFolds->first[*FPickedCopy] == FFolds->first[*tile]) {
        return FPickedCopy;
    }
    return tile;
}

void TForm1::ShowCopies() {
    if (FCopyList == nullptr) {
        return;
    }
    FCopies.clear();
    const auto tile = EntryOfTile(ControlList1->ItemIndex());
    if (FSelected && tile && Folding() && FFolds->copies[*tile] > 1) {
        // Walks the copies once; bounded by the catalogue whatever the links say.
        const std::size_t count = FFolds->copies[*tile];
        FCopies.reserve(count);
        for (std::size_t e = FFolds->first[*tile];
             e < FFolds->next.size() && FCopies.size() < count; e = FFolds->next[e]) {
            FCopies.push_back(e);
        }
    }
    if (FCopies.size() < 2) {
        FCopies.clear();
        FCopyList->SetRows(0, {});
        FCopyList->SetVisible(false);
        return;
    }
    // The folder every copy shares is left out of the rows: what tells
    // copies apart is where they differ. Their tooltips give the whole path.
    const QString& firstName = IconItems[FCopies.front()].FileName;
    qsizetype shared = FolderLength(firstName, firstName.size());
    for (const std::size_t e : FCopies) {
        while (shared > 0 &&
               !IconItems[e].FileName.startsWith(QStringView(firstName).left(shared))) {
            shared = FolderLength(firstName, shared - 1);
        }
    }
    const int rows = static_cast<int>(FCopies.size());
    // The folder left out of the rows is the heading's tooltip.
    FCopyList->SetHeading(
        tr("%1 identical; also in:")
            .arg(QLocale(QLocale::English).toString(static_cast<qulonglong>(rows))),
        EscapedFileName(firstName.left(shared)));
    FCopyList->SetRows(
        rows,
        [this, shared](int row) {
            const TDataItems& e = IconItems[FCopies[static_cast<std::size_t>(row)]];
            return QStringLiteral("%1,%2")
                .arg(EscapedFileName(e.FileName.mid(shared)))
                .arg(e.Index);
        },
        [this](int row) {
            const TDataItems& e = IconItems[FCopies[static_cast<std::size_t>(row)]];
            return tr("%1\nIcon index %2")
                .arg(EscapedFileName(QFile::decodeName(e.LocalPath)))
                .arg(e.Index);
        });
    const auto described = DescribedEntry();
    const auto at =
        described ? std::find(FCopies.begin(), FCopies.end(), *described) : FCopies.end();
    const int current = at != FCopies.end() ? static_cast<int>(at - FCopies.begin()) : -1;
    // Docked just above the size row, as tall as its rows need.
    const int height = CChoiceList::HeightFor(std::min(rows, kCopyRowsInView));
    FCopyList->SetBounds(FCopyList->Left(), CSizeRow1->Top() - height - 8, FCopyList->Width(),
                         height);
    FCopyList->SetItemIndex(current);
    FCopyList->SetFocusRow(std::max(current, 0));
    FCopyList->SetVisible(true);
}

void TForm1::PickCopy(int row) {
    const auto tile = EntryOfTile(ControlList1->ItemIndex());
    if (!tile || row < 0 || static_cast<std::size_t>(row) >= FCopies.size()) {
        return;
    }
    const std::size_t entry = FCopies[static_cast<std::size_t>(row)];
    if (entry >= IconItems.size()) {
        return;
    }
    // Identical icons share their sizes: a size chosen stays chosen.
    const bool sized = FSelected && FSelected->atChosenSize;
    const int chosenSize = FChosenSize;
    FPickedCopy = entry == *tile ? std::nullopt : std::optional(entry);
    DescribeEntry(entry);
    if (sized) {
        SizeRowChooseSize(chosenSize);
    }
    FCopyList->SetItemIndex(row);
}

} // namespace morvane
