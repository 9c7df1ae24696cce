#include "platform/controls/SaveDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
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

bool TSavePictureDialog::Execute() {
    std::optional<QString> chosen;
    if (const Answer& answer = InstalledAnswer()) {
        chosen = answer(*this);
    } else {
        const QStringList filters = QtFilters(FFilter);
        QString selected;
        if (FFilterIndex >= 1 && FFilterIndex <= filters.size()) {
            selected = filters[FFilterIndex - 1];
        }
        QString start = FFileName;
        if (!FInitialDir.isEmpty() && QFileInfo(FFileName).isRelative()) {
            start = QDir(FInitialDir).filePath(FFileName);
        }
        const QString name = QFileDialog::getSaveFileName(
            QApplication::activeWindow(), FTitle, start, filters.join(QStringLiteral(";;")),
            &selected, QFileDialog::DontConfirmOverwrite);
        if (!name.isEmpty()) {
            chosen = name;
            const qsizetype index = filters.indexOf(selected);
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
