// Saving the selected icon: as PNG at the chosen size, or as ICO read again
// from its file, the standard large icon or, by option, its whole group.
#include "app/IconNames.h"
#include "app/MainForm.h"
#include "app/catalogue/SourceFile.h"
#include "pe/CursorReader.h"
#include "platform/base/Errors.h"
#include "platform/base/FileBytes.h"
#include "platform/base/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace morvane {

namespace {

const QString kPngExtension = QStringLiteral(".png");
const QString kIcoExtension = QStringLiteral(".ico");

void ThrowIfGone(const TDataItems& e) {
    if (!LocalPathExists(e.LocalPath)) {
        throw EMorvaneError(QCoreApplication::translate(
                                "Morvane", "The file \"%1\" is no longer there; nothing was saved.")
                                .arg(e.FileName));
    }
}

} // namespace

QString TForm1::FirstSaveFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
        return pictures;
    }
    return QDir::homePath();
}

std::optional<QString> TForm1::AskSaveName(TSavePictureDialog* dialog, const QString& fileName,
                                           const QByteArray& localPath, std::uint16_t index,
                                           const QString& extension) {
    const auto last = FLastSaved.find(dialog);
    const bool sameIcon = last != FLastSaved.end() && last->second.localPath == localPath &&
                          last->second.index == index;
    if (sameIcon) {
        dialog->SetFileName(last->second.fileName); // saved before: offered again
    } else if (!fileName.isEmpty()) {
        const QString name = SuggestedIconFileName(fileName, index, extension);
        dialog->SetFileName(
            QDir(FSaveFolder.isEmpty() ? FirstSaveFolder() : FSaveFolder).filePath(name));
    }
    if (!dialog->Execute()) {
        return std::nullopt;
    }
    const QString completed = CompleteFileName(dialog->FileName(), extension);
    dialog->SetFileName(completed);
    FSaveFolder = QFileInfo(completed).absolutePath();
    FLastSaved[dialog] = LastSaved{localPath, index, completed};
    return completed;
}

void TForm1::CButton2Click(QObject*) {
    if (!FSelected) {
        // Nothing to save: the dialog asks, and nothing is written.
        SavePNG->Execute();
        return;
    }
    ThrowIfSelectedUnreadable(); // said before a name is asked for
    const SelectedIcon icon = *FSelected;
    // An animation saves the frame in view when Save was pressed, though it
    // goes on playing while the dialog is open.
    const std::optional<std::uint32_t> frame = ShownAnimationFrame();
    const auto fileName =
        AskSaveName(SavePNG, icon.fileName, icon.localPath, icon.index, kPngExtension);
    if (!fileName) {
        return;
    }
    const QString outcome = tr("nothing was saved.");
    (frame ? CursorFrameAtSize(icon, *frame, FChosenSize, outcome)
           : IconAtSize(icon, FChosenSize, outcome))
        ->SaveToFile(*fileName);
}

void TForm1::CButton3Click(QObject*) {
    ThrowIfSelectedUnreadable();
    const TDataItems* selected = SelectedEntry();
    const auto fileName = selected
                              ? AskSaveName(SaveICO, selected->FileName, selected->LocalPath,
                                            selected->Index, kIcoExtension)
                              : AskSaveName(SaveICO, QString(), QByteArray(), 0, kIcoExtension);
    // The selection is read again: the dialog may have run the event loop.
    selected = SelectedEntry();
    if (!fileName || selected == nullptr) {
        return;
    }
    const TDataItems& e = *selected;
    if (e.Cursor) {
        SaveCursorFile(e, *fileName);
        return;
    }
    if (CheckBox5->Checked()) {
        SaveGroupAsIco(e, *fileName);
        return;
    }
    // Extracted again from its file, read where the listing found it (the
    // shown name is never turned back into a path): the large indexed icon,
    // whatever the tile shows.
    ThrowIfGone(e);
    bool usable = false;
    const Icon icon = SourceFile(e.LocalPath).Extract(e.Index, &usable);
    if (!usable) {
        throw EMorvaneError(tr("The file \"%1\" no longer holds a usable icon %2; "
                               "nothing was saved.")
                                .arg(e.FileName)
                                .arg(e.Index));
    }
    icon.SaveToFile(*fileName);
}

void TForm1::SaveCursorFile(const TDataItems& e, const QString& fileName) const {
    ThrowIfGone(e);
    const pe::CursorResources cursors = pe::CursorResources::Open(FileSystemPath(e.LocalPath));
    const auto stored = cursors.StoredFile(e.Index);
    if (!stored) {
        throw EMorvaneError(
            QStringLiteral("The file \"%1\" no longer holds cursor %2; nothing was saved.")
                .arg(e.FileName, QString::number(e.Index)));
    }
    // A cursor is saved as what it is: .cur, or .ani as stored.
    QString name = fileName;
    const QString extension =
        cursors.IsAnimation() ? QStringLiteral(".ani") : QStringLiteral(".cur");
    if (name.endsWith(QStringLiteral(".ico"), Qt::CaseInsensitive)) {
        name.chop(4);
    }
    if (!name.endsWith(extension, Qt::CaseInsensitive)) {
        name += extension;
    }
    WriteFileBytes(name, *stored);
}

void TForm1::SaveAllSizes() {
    const TDataItems* selected = SelectedEntry();
    if (selected == nullptr) {
        return;
    }
    ThrowIfSelectedUnreadable();
    const auto fileName = AskSaveName(SaveICO, selected->FileName, selected->LocalPath,
                                      selected->Index, kIcoExtension);
    selected = SelectedEntry();
    if (fileName && selected != nullptr) {
        SaveGroupAsIco(*selected, *fileName);
    }
}

void TForm1::SaveGroupAsIco(const TDataItems& e, const QString& fileName) const {
    ThrowIfGone(e);
    const auto group = SourceFile(e.LocalPath).ReadGroup(e.Index);
    if (!group) {
        throw EMorvaneError(tr("The file \"%1\" no longer holds icon %2; nothing was saved.")
                                .arg(e.FileName, QString::number(e.Index)));
    }
    // Every entry byte for byte as the file stores it.
    WriteFileBytes(fileName, pe::EncodeIcoFile(*group));
}

} // namespace morvane
