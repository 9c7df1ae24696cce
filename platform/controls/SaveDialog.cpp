#include "platform/controls/SaveDialog.h"

#include "platform/controls/PicturePreview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <utility>

namespace morvane {

namespace {
TSavePictureDialog::Answer& InstalledAnswer() {
    static TSavePictureDialog::Answer answer;
    return answer;
}
} // namespace

TSavePictureDialog::TSavePictureDialog(QObject* AOwner) : TComponent(AOwner) {}

TSavePictureDialog::Answer TSavePictureDialog::SetAnswer(Answer answer) {
    return std::exchange(InstalledAnswer(), std::move(answer));
}

QStringList TSavePictureDialog::QtFilters(const QString& filter) {
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed();
        // Qt reads the patterns from the last parentheses, separated by spaces.
        const QString qtPatterns = QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.endsWith(QLatin1Char(')')) &&
            description.contains(QLatin1Char('(') + qtPatterns + QLatin1Char(')'))) {
            result << description;
        } else {
            result << QStringLiteral("%1 (%2)").arg(description, qtPatterns);
        }
    }
    return result;
}

std::unique_ptr<QFileDialog> TSavePictureDialog::CreateFileDialog(QWidget* parent) const {
    const QStringList filters = QtFilters(FFilter);
    QString start = FFileName;
    if (!FInitialDir.isEmpty() && QFileInfo(FFileName).isRelative()) {
        start = QDir(FInitialDir).filePath(FFileName);
    }
    auto dialog = std::make_unique<QFileDialog>(parent, FTitle);
    // Our own dialog, not the desktop's: only it can take the preview pane.
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    if (FFilterIndex >= 1 && FFilterIndex <= filters.size()) {
        dialog->selectNameFilter(filters[FFilterIndex - 1]);
    }
    if (!start.isEmpty()) {
        dialog->selectFile(start);
    }
    auto* preview = new TPicturePreview(dialog.get());
    // Beside the file list: the list and its side bar share row 1 of the
    // dialog's grid, three columns wide; the pane takes a fourth.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        grid->addWidget(preview, 1, 3);
    }
    QObject::connect(dialog.get(), &QFileDialog::currentChanged, preview,
                     &TPicturePreview::SetCurrentFileName);
    // The mouse resting on a file shows that file; leaving the list shows
    // the current one again.
    for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
        view->setMouseTracking(true);
        QObject::connect(
            view, &QAbstractItemView::entered, preview, [preview](const QModelIndex& index) {
                preview->SetFileName(index.data(QFileSystemModel::FilePathRole).toString());
            });
        view->viewport()->installEventFilter(preview);
    }
    if (QFileInfo(start).isFile()) {
        preview->SetCurrentFileName(start); // the name offered, when it is a file already
    }
    dialog->resize(dialog->sizeHint() + QSize(preview->sizeHint().width(), 0));
    return dialog;
}

bool TSavePictureDialog::Execute() {
    std::optional<QString> chosen;
    if (const Answer& answer = InstalledAnswer()) {
        chosen = answer(*this);
    } else {
        const std::unique_ptr<QFileDialog> dialog = CreateFileDialog(QApplication::activeWindow());
        if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            chosen = dialog->selectedFiles().constFirst();
            const qsizetype index = QtFilters(FFilter).indexOf(dialog->selectedNameFilter());
            if (index >= 0) {
                FFilterIndex = static_cast<int>(index) + 1;
            }
        }
    }
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    FFileName = *chosen;
    return true;
}

} // namespace morvane
