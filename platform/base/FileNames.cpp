/*
 * Finds and completes file extensions by comparing the position of the last dot with that of the
 * last separator.
 */
#include "platform/base/FileNames.h"

#include <algorithm>

namespace morvane {

namespace {
qsizetype ExtensionStart(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype separator =
        std::max(fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')));
    // In "icons.v2/main" the dot at 5 precedes the separator at 8, giving -1; with neither
    // present, both are -1 and the result is -1 too.
    return dot > separator ? dot : -1;
}
} // namespace

QString FileExtension(const QString& fileName) {
    const qsizetype start = ExtensionStart(fileName);
    return start < 0 ? QString() : fileName.mid(start);
}

QString CompleteFileName(const QString& fileName, const QString& extension) {
    return ExtensionStart(fileName) < 0 ? fileName + extension : fileName;
}

} // namespace morvane
