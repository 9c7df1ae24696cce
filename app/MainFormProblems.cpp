// What a load could not read: the header's "N problems" link and the window
// listing them, and the reasons given for an icon that could not be read.
#include "app/MainForm.h"
#include "app/catalogue/SourceFile.h"
#include "platform/base/Errors.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane {

// Reports what is held in FProblems: a count on Label14, hidden at zero, and a click on it opens
// the full list in a window. The save handlers call ThrowIfSelectedUnreadable before asking for a
// file name, so an unreadable icon ends a save with its reason instead of a dialog.
void TForm1::ShowProblemCount() {
    const auto n = static_cast<std::size_t>(FProblems.size());
    Label14->SetCaption((n == 1 ? tr("%1 problem") : tr("%1 problems")).arg(n));
    Label14->SetVisible(n > 0);
}

void TForm1::Label14Click(QObject*) {
    ShowProblems();
}

// The window is shown without blocking and deletes itself once closed, so the returned pointer is
// good only until then.
QDialog* TForm1::ShowProblems() {
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Problems"));
    // The text is joined once: a window left open keeps the list it was opened with.
    auto* text = new QPlainTextEdit(FProblems.join(u'\n'), dialog);
    text->setObjectName(QStringLiteral("ProblemsText"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QPushButton* copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    // With the dialog as context, the connection ends with it, so the captured text box is not
    // used afterwards.
    connect(copy, &QPushButton::clicked, dialog,
            [text] { QGuiApplication::clipboard()->setText(text->toPlainText()); });
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->resize(640, 320);
    dialog->show();
    return dialog;
}

QString TForm1::UnreadableReason(const TDataItems& e) {
    return UnreadableIconReason(SourceFile(e.LocalPath), e.LocalPath, e.Index);
}

void TForm1::ThrowIfSelectedUnreadable() const {
    // No selection passes without an error; callers handle that case themselves.
    if (FSelected && FSelected->unreadable) {
        // One arg call fills all three places in a single pass, so a file name containing "%3"
        // stays as it is.
        throw EMorvaneError(
            tr("Icon %1 of \"%2\" cannot be read (%3); it cannot be "
               "saved.")
                .arg(QString::number(FSelected->index), FSelected->fileName, FSelected->problem));
    }
}

} // namespace morvane
