// The selected icon leaving the window: copied to the clipboard, dragged out
// of the tile list, and the tile's right-click menu with its location.
#include "app/IconNames.h"
#include "app/MainForm.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Menu.h"
#include "platform/base/Errors.h"
#include "platform/controls/ErrorReport.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

namespace morvane {

namespace {

const QString kPngMimeType = QStringLiteral("image/png");

// The image as PNG data and as an image: Qt programs take either, GTK ones
// the PNG (which Qt also offers the image as, on X11 and Wayland alike).
std::unique_ptr<QMimeData> ImageData(const PngImage& png, const QString& outcome) {
    const QImage image = png.ToImage();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) ||
        !QImageWriter(&buffer, "png").write(image)) {
        throw EMorvaneError(QStringLiteral("The icon has no picture; %1").arg(outcome));
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(kPngMimeType, bytes);
    data->setImageData(image);
    return data;
}

} // namespace

void TForm1::CopySelectedIcon() {
    if (!FSelected) {
        return;
    }
    if (ControlList1->SelectedCount() > 1) {
        // Many go on the clipboard once they are written.
        if (std::unique_ptr<QMimeData> data = ManyIconsData(ManyIconsUse::Copy)) {
            QGuiApplication::clipboard()->setMimeData(data.release());
        }
        return;
    }
    const QString outcome = tr("nothing was copied.");
    const auto image = IconAtSize(*FSelected, FChosenSize, outcome);
    QGuiApplication::clipboard()->setMimeData(ImageData(*image, outcome).release());
}

std::unique_ptr<QMimeData> TForm1::TileDragData(int tile) {
    const auto entry = EntryOfTile(tile);
    if (!entry) {
        return nullptr;
    }
    if (ControlList1->IsItemSelected(tile) && ControlList1->SelectedCount() > 1) {
        // Many are prepared first (no drag meanwhile), then dragged at once.
        return ManyIconsData(ManyIconsUse::Drag);
    }
    // The current tile goes as the copy its details describe.
    const auto described = tile == ControlList1->ItemIndex() ? DescribedEntry() : entry;
    const TDataItems& e = IconItems[described.value_or(*entry)];
    const QString outcome = tr("nothing was dragged.");
    const bool selected = tile == ControlList1->ItemIndex() && FSelected &&
                          FSelected->localPath == e.LocalPath && FSelected->index == e.Index;
    const std::shared_ptr<const PngImage> image =
        selected ? IconAtSize(*FSelected, FChosenSize, outcome) : e.PNG;
    auto data = ImageData(*image, outcome);
    // A file manager takes a file: written where only this window writes.
    if (!FDragFolder) {
        FDragFolder = std::make_unique<QTemporaryDir>();
    }
    if (FDragFolder->isValid()) {
        const QString path = FDragFolder->filePath(
            SuggestedIconFileName(e.FileName, e.Index, QStringLiteral(".png")));
        image->SaveToFile(path);
        data->setUrls({QUrl::fromLocalFile(path)});
    }
    return data;
}

QString TForm1::SelectedIconLocation() const {
    return FSelected ? IconLocation(WindowsPathOf(FSelected->fileName), FSelected->index)
                     : QString();
}

void TForm1::CopyIconLocation() {
    if (FSelected) {
        QGuiApplication::clipboard()->setText(SelectedIconLocation());
    }
}

void TForm1::OpenContainingFolder() {
    if (!FSelected) {
        return;
    }
    const QString folder = QFileInfo(QFile::decodeName(FSelected->localPath)).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        throw EMorvaneError(tr("The folder \"%1\" is no longer there.").arg(folder));
    }
    // The desktop's file manager, handed a file URL: no shell sees the name.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        throw EMorvaneError(tr("Cannot open the folder \"%1\".").arg(folder));
    }
}

QMenu* TForm1::ShowTileMenu(QPoint globalPos) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TileMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    StyleMenu(menu, *this);
    const auto add = [this, menu](const char* name, const QString& text, auto action) {
        QAction* item = menu->addAction(text);
        item->setObjectName(QString::fromLatin1(name));
        // Reported here: an error unwinding through QAction's own frames
        // would skip their clean-up.
        connect(item, &QAction::triggered, this, [action] { HandleExceptions(action); });
    };
    // The shortcuts are the window's; the menu only names them.
    add("CopyAction", tr("Copy\tCtrl+C"), [this] { CopySelectedIcon(); });
    add("SavePngAction", tr("Save PNG…\tCtrl+S"), [this] { CButton2Click(CButton2); });
    add("SaveIcoAction", tr("Save ICO…\tCtrl+Shift+S"), [this] { CButton3Click(CButton3); });
    add("SaveAllSizesAction", tr("Save all sizes…"), [this] { SaveAllSizes(); });
    if (const TDataItems* selected = SelectedEntry(); selected != nullptr && selected->Cursor) {
        add("ExportXcursorAction", tr("Export as X cursor…"), [this] { ExportSelectedXcursor(); });
        if (SelectedFolderIsCursorTheme()) {
            add("ExportCursorThemeAction", tr("Export as cursor theme…"),
                [this] { ExportCursorTheme(); });
        }
    }
    add("ExportAction", tr("Export…\tCtrl+E"), [this] { ShowExportDialog(); });
    menu->addSeparator();
    add("CopyLocationAction", tr("Copy icon location"), [this] { CopyIconLocation(); });
    add("OpenFolderAction", tr("Open containing folder"), [this] { OpenContainingFolder(); });
    if (FSelected && !FSelected->shellIcon) {
        menu->addSeparator();
        add("MakeLauncherAction", tr("Make launcher\u2026"), [this] { MakeLauncher(); });
        add("SetLauncherIconAction", tr("Set icon of launcher\u2026"),
            [this] { SetIconOfLauncher(); });
    }
    menu->popup(globalPos);
    return menu;
}

void TForm1::CreateTileMenuAndDrag() {
    ControlList1->SetItemMenu([this](int, QPoint globalPos) {
        if (FSelected) {
            ShowTileMenu(globalPos);
        }
    });
    ControlList1->SetItemDrag([this](int tile) {
        std::unique_ptr<QMimeData> data = TileDragData(tile);
        if (!data) {
            return;
        }
        // The icon under the mouse, no larger than two tiles.
        constexpr int kMaxDragPixmap = 64;
        QImage shown = data->hasImage() ? qvariant_cast<QImage>(data->imageData())
                                        : IconItems[*EntryOfTile(tile)].PNG->ToImage();
        if (shown.width() > kMaxDragPixmap || shown.height() > kMaxDragPixmap) {
            shown = shown.scaled(kMaxDragPixmap, kMaxDragPixmap, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
        }
        auto* drag = new QDrag(ControlList1);
        drag->setPixmap(QPixmap::fromImage(shown));
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction);
    });
}

} // namespace morvane
