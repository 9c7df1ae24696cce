/*
 * Turns what is being browsed, and why nothing shows, into text for the window. An empty list of
 * places stands for the system directory in both the caption and the tooltip, and SystemDirectory
 * then supplies the wording; otherwise the places alone decide it. Translated texts are looked up
 * during the call, so a caller must ask again after the language changes. Nothing is kept between
 * calls.
 */
#include "app/PlaceText.h"

#include <QCoreApplication>
#include <QFile>

namespace morvane {

QString PlaceCaption(const std::vector<QByteArray>& places, const SystemDirectory& system) {
    if (places.empty()) {
        // An empty localPath means the directory was not found. The caption is then the bare name,
        // and it is the tooltip that says so.
        if (!system.localPath.isEmpty() && system.localPath == kWineLibraryDirectory) {
            return QCoreApplication::translate("Morvane", "%1 (Wine built-in)").arg(system.name);
        }
        return system.name;
    }
    const QString first = QFile::decodeName(places.front());
    if (places.size() == 1) {
        return first;
    }
    return QCoreApplication::translate("Morvane", "%1 and %2 more")
        .arg(first)
        .arg(places.size() - 1);
}

QString PlaceTooltip(const std::vector<QByteArray>& places, const SystemDirectory& system) {
    if (places.empty()) {
        if (system.localPath.isEmpty()) {
            return QCoreApplication::translate("Morvane", "%1: not found").arg(system.name);
        }
        QString tip = QStringLiteral("%1 = %2").arg(system.name, system.localPath);
        if (system.localPath == kWineLibraryDirectory) {
            tip += QCoreApplication::translate(
                "Morvane", "\nThe Wine prefix has no system32: Wine's own libraries are "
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
    // The three-argument arg fills all the markers in one pass, so a prefix that itself holds text
    // such as %3 is shown as it is.
    return QCoreApplication::translate(
               "Morvane", "The specified path was not found: %1 was looked for in "
                          "%2/drive_c/windows/system32 and in %3; set WINEPREFIX or open a "
                          "folder.")
        .arg(kSystemDirectoryName, winePrefix, wineLibraryDirectory);
}

// NoMatch, NoTokenMatch and UnknownWord quote filterText; the other reasons ignore it, so their
// callers can leave it out.
QString EmptyMessage(EmptyReason reason, const QString& filterText) {
    switch (reason) {
    case EmptyReason::None:
        return {};
    case EmptyReason::NoFiles:
        return QCoreApplication::translate("Morvane", "This folder is empty.");
    case EmptyReason::NoIcons:
        return QCoreApplication::translate("Morvane", "No icons in these files.");
    case EmptyReason::Unreadable:
        return QCoreApplication::translate("Morvane", "Nothing here could be read.");
    case EmptyReason::NoMatch:
        return QCoreApplication::translate("Morvane", "No file name contains “%1”.")
            .arg(filterText);
    case EmptyReason::NoTokenMatch:
        return QCoreApplication::translate("Morvane", "No icon matches “%1”.").arg(filterText);
    case EmptyReason::UnknownWord:
        return QCoreApplication::translate("Morvane",
                                           "The filter does not know “%1”; rest the mouse on the "
                                           "box for the words it knows.")
            .arg(filterText);
    case EmptyReason::LoadFailed:
        return QCoreApplication::translate("Morvane",
                                           "Nothing to show: open a folder or set WINEPREFIX.");
    }
    // Reached only by a value outside the enumerators, as each listed reason returns above. Having
    // no default lets a compiler warn when a new reason has no case.
    return {};
}

} // namespace morvane
