#include "app/PlaceText.h"

#include <QFile>

namespace morvane {

QString PlaceCaption(const std::vector<QByteArray>& places, const SystemDirectory& system) {
    if (places.empty()) {
        if (!system.localPath.isEmpty() && system.localPath == kWineLibraryDirectory) {
            return QStringLiteral("%1 (Wine built-in)").arg(system.name);
        }
        return system.name;
    }
    const QString first = QFile::decodeName(places.front());
    if (places.size() == 1) {
        return first;
    }
    return QStringLiteral("%1 and %2 more").arg(first).arg(places.size() - 1);
}

QString PlaceTooltip(const std::vector<QByteArray>& places, const SystemDirectory& system) {
    if (places.empty()) {
        if (system.localPath.isEmpty()) {
            return QStringLiteral("%1: not found").arg(system.name);
        }
        QString tip = QStringLiteral("%1 = %2").arg(system.name, system.localPath);
        if (system.localPath == kWineLibraryDirectory) {
            tip += QStringLiteral("\nThe Wine prefix has no system32: Wine's own libraries are "
                                  "shown.");
        }
        return tip;
    }
    QStringList lines;
    for (const QByteArray& place : places) {
        lines << QFile::decodeName(place);
    }
    return lines.join(u'\n');
}

QString MissingSystemDirectoryMessage(const QString& winePrefix,
                                      const QString& wineLibraryDirectory) {
    return QStringLiteral("The specified path was not found: %1 was looked for in "
                          "%2/drive_c/windows/system32 and in %3; set WINEPREFIX or open a "
                          "folder.")
        .arg(kSystemDirectoryName, winePrefix, wineLibraryDirectory);
}

QString EmptyMessage(EmptyReason reason, const QString& filterText) {
    switch (reason) {
    case EmptyReason::None:
        return {};
    case EmptyReason::NoFiles:
        return QStringLiteral("This folder is empty.");
    case EmptyReason::NoIcons:
        return QStringLiteral("No icons in these files.");
    case EmptyReason::Unreadable:
        return QStringLiteral("Nothing here could be read.");
    case EmptyReason::NoMatch:
        return QStringLiteral("No file name contains \u201C%1\u201D.").arg(filterText);
    case EmptyReason::NoTokenMatch:
        return QStringLiteral("No icon matches \u201C%1\u201D.").arg(filterText);
    case EmptyReason::UnknownWord:
        return QStringLiteral("The filter does not know \u201C%1\u201D; rest the mouse on the "
                              "box for the words it knows.")
            .arg(filterText);
    case EmptyReason::LoadFailed:
        return QStringLiteral("Nothing to show: open a folder or set WINEPREFIX.");
    }
    return {};
}

} // namespace morvane
