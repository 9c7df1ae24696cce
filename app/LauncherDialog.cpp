/*
 * Asks the user for a launcher's name, program and prefix, or for a desktop entry file, and
 * returns the answer or nothing. Both questions first try a replaceable function kept in a static,
 * and open a modal window only when none is set. Create builds the dialog and names its fields;
 * Ask finds them again by those names once the dialog is accepted, so the names must agree in both
 * places.
 */
#include "app/LauncherDialog.h"

#include "pack/Zorq.Visual.Menu.h"
#include "platform/controls/Controls.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane {

namespace {

// Made on first use, so the order in which files initialise their statics does not matter. The
// reference lets SetAnswer assign to it; an empty function tests as false.
LauncherDialog::Answer& AnswerHook() {
    static LauncherDialog::Answer answer;
    return answer;
}

LauncherDialog::FileAnswer& FileAnswerHook() {
    static LauncherDialog::FileAnswer answer;
    return answer;
}

// The buddy makes the caption's "&" letter work: Alt+N moves the focus to the field labelled
// "&Name:".
QLineEdit* AddField(QGridLayout* grid, int row, const QString& caption, const char* name,
                    const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(360);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

// Returns the dialog built but not shown. The caller may delete it; otherwise a given parent does.
QDialog* LauncherDialog::Create(QWidget* parent, const TControl& style, const QImage& icon,
                                const LauncherChoice& proposed) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("LauncherDialog"));
    dialog->setWindowTitle(QCoreApplication::translate("Morvane", "Make launcher"));
    StyleDialog(dialog, style);

    auto* picture = new QLabel(dialog);
    picture->setObjectName(QStringLiteral("LauncherIcon"));
    const qreal ratio = dialog->devicePixelRatioF();
    constexpr int kShown = 64;
    // At a ratio of 2 the icon is scaled to fit 128 device pixels and then marked with that ratio,
    // so it covers 64 layout pixels in full detail. A 32 by 16 icon becomes 128 by 64 and is
    // centred in the square label.
    QPixmap pixmap = QPixmap::fromImage(
        icon.scaled(QSize(kShown, kShown) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    picture->setPixmap(pixmap);
    picture->setFixedSize(kShown, kShown);
    picture->setAlignment(Qt::AlignCenter);

    // Has no owner until it is added to `top`, which in turn gets one from the dialog's layout
    // below.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    AddField(grid, 0, QCoreApplication::translate("Morvane", "&Name:"), "NameEdit", proposed.name,
             dialog);
    AddField(grid, 1, QCoreApplication::translate("Morvane", "&Program:"), "ProgramEdit",
             proposed.program, dialog);
    AddField(grid, 2, QCoreApplication::translate("Morvane", "Wine &prefix:"), "PrefixEdit",
             proposed.prefix, dialog);
    auto* note =
        new QLabel(QCoreApplication::translate(
                       "Morvane", "The menu entry starts the program with Wine in this prefix."),
                   dialog);
    note->setEnabled(false);
    grid->addWidget(note, 3, 1);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(grid, 1);

    auto* make = new QPushButton(QCoreApplication::translate("Morvane", "Make launcher"), dialog);
    make->setObjectName(QStringLiteral("MakeButton"));
    // Enter in one of the fields presses this button.
    make->setDefault(true);
    auto* cancel = new QPushButton(QCoreApplication::translate("Morvane", "Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(make, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(make);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addLayout(top);
    layout->addLayout(buttons);
    return dialog;
}

std::optional<LauncherChoice> LauncherDialog::Ask(QWidget* parent, const TControl& style,
                                                  const QImage& icon,
                                                  const LauncherChoice& proposed) {
    // The function's result is returned as it is; the trimming below applies only to text typed in
    // the window.
    if (AnswerHook()) {
        return AnswerHook()(proposed);
    }
    // Deleted on return even though it has a parent: a destroyed child removes itself from the
    // parent, so nothing is deleted twice.
    std::unique_ptr<QDialog> dialog(Create(parent, style, icon, proposed));
    // Esc and the title bar's close button count as a rejection, like Cancel.
    if (dialog->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const auto text = [&](const char* name) {
        // findChild gives null for an unknown name, so each name used here must be one that Create
        // sets. A blank field comes back as an empty string, not as a cancelled dialog.
        return dialog->findChild<QLineEdit*>(QString::fromLatin1(name))->text().trimmed();
    };
    return LauncherChoice{text("NameEdit"), text("ProgramEdit"), text("PrefixEdit")};
}

std::optional<QString> LauncherDialog::AskDesktopFile(QWidget* parent, const QString& folder) {
    if (FileAnswerHook()) {
        return FileAnswerHook()(folder);
    }
    const QString file = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("Morvane", "Set icon of launcher"), folder,
        QCoreApplication::translate("Morvane", "Desktop entries (*.desktop)"));
    // Qt reports a cancelled file dialog as an empty name.
    return file.isEmpty() ? std::nullopt : std::optional(file);
}

// Stays in force for the whole process until set again, so a test that sets it affects the ones
// after it.
void LauncherDialog::SetAnswer(Answer answer) {
    AnswerHook() = std::move(answer);
}

void LauncherDialog::SetFileAnswer(FileAnswer answer) {
    FileAnswerHook() = std::move(answer);
}

} // namespace morvane
