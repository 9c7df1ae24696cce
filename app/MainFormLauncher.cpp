// Launchers from the window: "Make launcher…" gives a Windows program a menu
// entry with the selected icon, "Set icon of launcher…" gives an existing
// desktop entry the selected icon.
#include "app/LauncherDialog.h"
#include "app/MainForm.h"
#include "core/Launcher.h"
#include "pack/Zorq.Visual.Menu.h"
#include "platform/base/Errors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>

namespace morvane {

namespace {

// Goes through Qt's file name encoding, not plain UTF-8 conversion, so the core gets the bytes the
// file system uses. FromBytes is the way back, for showing paths.
std::filesystem::path LocalBytes(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FromBytes(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// `image` as size × size: scaled to fit with its proportion kept, centred on
// transparency, then encoded as PNG.
std::vector<std::uint8_t> SquarePng(const QImage& image, int size) {
    QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are converted and encoded below.
        QPainter painter(&square);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QImage fitted =
            image.size() == QSize(size, size)
                ? image
                : image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Half of the space left over goes on each side. A 64 × 32 image at size 48 is fitted to
        // 48 × 24 and drawn at x 0, y 12; smaller images are scaled up the same way.
        painter.drawImage((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(square.convertToFormat(QImage::Format_ARGB32));
    return {bytes.begin(), bytes.end()};
}

} // namespace

// Gives an empty list without a selection. Sizes whose image is null are left out, so the list can
// be shorter than the sizes asked for.
std::vector<core::LauncherIcon> TForm1::SelectedLauncherIcons(const QString& outcome) const {
    std::vector<core::LauncherIcon> icons;
    if (!FSelected) {
        return icons;
    }
    ThrowIfSelectedUnreadable();
    for (const int size : core::LauncherIconSizes(FSelected->entries)) {
        const QImage image = IconAtSize(*FSelected, size, outcome)->ToImage();
        if (!image.isNull()) {
            // The image found may differ from `size` or not be square; SquarePng makes the pixels
            // match the size recorded beside them.
            icons.push_back({size, SquarePng(image, size)});
        }
    }
    return icons;
}

// Returns at once, since show() does not wait for an answer. The box therefore lives on the heap
// and deletes itself when closed.
void TForm1::ShowLauncherMessage(const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::Information, tr("Launcher"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("LauncherMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    StyleDialog(box, *this);
    box->show();
}

void TForm1::MakeLauncher() {
    if (!FSelected || FSelected->shellIcon) {
        return;
    }
    const QString program = QFile::decodeName(FSelected->localPath);
    // The proposal is the file name without its last suffix ("tool.v2.exe" gives "tool.v2"), the
    // absolute path, and the prefix guessed from that path.
    const LauncherChoice proposed{
        QFileInfo(program).completeBaseName(), QFileInfo(program).absoluteFilePath(),
        FromBytes(core::GuessPrefix(LocalBytes(QFileInfo(program).absoluteFilePath())))};
    const QString outcome = tr("no launcher was made.");
    const QImage shown = IconAtSize(*FSelected, 64, outcome)->ToImage();
    const std::optional<LauncherChoice> choice = LauncherDialog::Ask(this, *this, shown, proposed);
    if (!choice) {
        return;
    }
    // The dialog can return another program than the one proposed, so its file is checked before
    // anything is handed to the core.
    if (!QFileInfo(choice->program).isFile()) {
        throw EMorvaneError(
            tr("The program \"%1\" is not there; %2").arg(choice->program, outcome));
    }
    core::LauncherRequest request;
    // An empty name falls back to the program chosen in the dialog, whereas an empty prefix falls
    // back to the one guessed for the program first proposed.
    request.name =
        (choice->name.isEmpty() ? QFileInfo(choice->program).completeBaseName() : choice->name)
            .toStdString();
    request.program = LocalBytes(QFileInfo(choice->program).absoluteFilePath());
    request.prefix = LocalBytes(choice->prefix.isEmpty() ? proposed.prefix : choice->prefix);
    // Made only now, so a cancelled dialog or a missing program costs no scaling or encoding.
    request.icons = SelectedLauncherIcons(outcome);
    const core::LauncherOutcome made = core::MakeLauncher(request);
    // The core reports failure as text, not by throwing; it becomes an exception here. Past this
    // point `written` must hold at least one path, as its last one is shown to the user.
    if (!made.error.empty()) {
        throw EMorvaneError(QString::fromStdString(made.error));
    }
    ShowLauncherMessage(
        tr("\"%1\" is in the menu now (%2).")
            .arg(QString::fromStdString(request.name), FromBytes(made.written.back())));
}

// Keeps MakeLauncher's condition, a selection that is no shell icon, but changes a desktop file
// the user picks. The file dialog is given the data home's applications folder.
void TForm1::SetIconOfLauncher() {
    if (!FSelected || FSelected->shellIcon) {
        return;
    }
    const QString folder = FromBytes(core::DataHome() / "applications");
    const std::optional<QString> file = LauncherDialog::AskDesktopFile(this, folder);
    if (!file) {
        return;
    }
    // The icons are built while the call's arguments are evaluated, so an unreadable selection
    // throws before the core touches the desktop file.
    const core::LauncherOutcome set =
        core::SetLauncherIcon(LocalBytes(*file), SelectedLauncherIcons(tr("nothing was changed.")));
    if (!set.error.empty()) {
        throw EMorvaneError(QString::fromStdString(set.error));
    }
    ShowLauncherMessage(tr("\"%1\" shows this icon now.").arg(FromBytes(set.written.back())));
}

} // namespace morvane
