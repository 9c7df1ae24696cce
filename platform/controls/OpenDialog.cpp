/*
 * Lets the user pick either files or one folder in a single dialog. Execute takes its paths from
 * an installed answer if there is one; otherwise it runs the dialog and reads the result with
 * ChosenPaths. The folder button leaves its choice in a property of the dialog, which ChosenPaths
 * checks before the file selection.
 */
#include "platform/controls/OpenDialog.h"

#include "platform/controls/SaveDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <utility>

namespace morvane {

namespace {

const char* const kFolderProperty = "morvaneChosenFolder";

TOpenPlaceDialog::Answer& InstalledAnswer() {
    static TOpenPlaceDialog::Answer answer;
    return answer;
}

// The folder selected in the dialog's list, else the folder it shows.
QString FolderOf(const QFileDialog& dialog) {
    const QStringList selected = dialog.selectedFiles();
    // A selected file, or several entries, falls through to the folder being shown.
    if (selected.size() == 1 && QFileInfo(selected.front()).isDir()) {
        return selected.front();
    }
    return dialog.directory().absolutePath();
}

} // namespace

TOpenPlaceDialog::TOpenPlaceDialog(QObject* AOwner) : TComponent(AOwner) {}

TOpenPlaceDialog::Answer TOpenPlaceDialog::SetAnswer(Answer answer) {
    return std::exchange(InstalledAnswer(), std::move(answer));
}

std::unique_ptr<QFileDialog> TOpenPlaceDialog::CreateFileDialog(QWidget* parent) const {
    auto dialog = std::make_unique<QFileDialog>(parent, FTitle, FInitialDir);
    // Our own dialog: only it can take a second button.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(TSavePictureDialog::QtFilters(FFilter));
    // Without a button box the dialog still works, but offers files only.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        QPushButton* folder =
            buttons->addButton(QStringLiteral("Open &Folder"), QDialogButtonBox::ActionRole);
        folder->setObjectName(QStringLiteral("openFolderButton"));
        QFileDialog* window = dialog.get();
        // The dialog is also the connection's context, so the captured pointer cannot be used
        // after it is destroyed.
        QObject::connect(folder, &QPushButton::clicked, window, [window] {
            window->setProperty(kFolderProperty, FolderOf(*window));
            // Past the file checks of accept(): a folder is what is wanted.
            static_cast<QDialog*>(window)->done(QDialog::Accepted);
        });
    }
    return dialog;
}

QStringList TOpenPlaceDialog::ChosenPaths(const QFileDialog& dialog) {
    if (dialog.result() != QDialog::Accepted) {
        return {};
    }
    const QString folder = dialog.property(kFolderProperty).toString();
    // The property is unset unless the folder button was clicked, and then reads as an empty
    // string.
    return folder.isEmpty() ? dialog.selectedFiles() : QStringList{folder};
}

bool TOpenPlaceDialog::Execute() {
    std::optional<QStringList> chosen;
    if (const Answer& answer = InstalledAnswer()) {
        chosen = answer(*this);
    } else {
        const std::unique_ptr<QFileDialog> dialog = CreateFileDialog(QApplication::activeWindow());
        dialog->exec();
        chosen = ChosenPaths(*dialog);
        // Kept after a cancel too, so the next dialog opens where the user left this one.
        FInitialDir = dialog->directory().absolutePath();
    }
    // No value and an empty list both count as cancelled, and FPaths keeps its earlier content.
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    FPaths = *chosen;
    return true;
}

} // namespace morvane
