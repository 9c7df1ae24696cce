/*
 * Composes two strings from a file name and an icon index, without touching the disk or checking
 * that the file exists.
 */
#include "app/IconNames.h"

#include <algorithm>

namespace morvane {

QString SuggestedIconFileName(const QString& fileName, std::uint16_t index,
                              const QString& extension) {
    // Without a separator both searches give -1, so mid(0) keeps the whole name; "C:\a\shell.dll",
    // 3 and ".png" give "shell.dll-3.png".
    const qsizetype slash =
        std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
    // One arg() call: a name may itself hold "%1".
    return QStringLiteral("%1-%2%3").arg(fileName.mid(slash + 1), QString::number(index),
                                         extension);
}

QString IconLocation(const QString& fileName, std::uint16_t index) {
    return QStringLiteral("%1,%2").arg(fileName, QString::number(index));
}

} // namespace morvane
