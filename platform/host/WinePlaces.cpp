/*
 * Gathers the folders offered as places, going through the known homes of Wine prefixes in a fixed
 * order. Each candidate passes through a PlaceList, which drops prefixes without a folder to open
 * and folders already listed. As the first way to a folder wins, the order of the calls in
 * FindWinePlaces settles both the order of the list and the name a shared folder gets.
 */
#include "platform/host/WinePlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <set>

namespace morvane {

namespace {

// Links are followed, so a link to a folder counts; a missing path gives false.
bool IsFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

// The folder a prefix opens as: its system32, else its drive_c.
QString PrefixFolder(const QString& prefix) {
    const QString system32 = prefix + QStringLiteral("/drive_c/windows/system32");
    if (IsFolder(system32)) {
        return system32;
    }
    const QString driveC = prefix + QStringLiteral("/drive_c");
    return IsFolder(driveC) ? driveC : QString();
}

// Sub-folder names of `folder`, sorted.
QStringList Children(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    // Sorted again so that the order is plain string comparison, whatever collation QDir used. A
    // missing folder gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

class PlaceList {
public:
    void AddPrefix(const QString& name, const QString& prefix) {
        const QString folder = PrefixFolder(prefix);
        if (folder.isEmpty()) {
            return;
        }
        // The path is kept as file-name bytes, the tooltip as text.
        Add(name, QFile::encodeName(folder), folder, folder);
    }

    // `folder` is where the place reads; it identifies the place.
    void Add(const QString& name, const QByteArray& path, const QString& folder,
             const QString& tooltip) {
        // The same folder by another way (a link, $WINEPREFIX = ~/.wine) once.
        if (!seen_.insert(QFileInfo(folder).canonicalFilePath()).second) {
            return;
        }
        places_.push_back({name, path, tooltip});
    }

    // Moves the list out, so this is the last call on a PlaceList.
    std::vector<WinePlace> Take() { return std::move(places_); }

private:
    std::set<QString> seen_;
    std::vector<WinePlace> places_;
};

} // namespace

WinePlaceRoots CurrentWinePlaceRoots() {
    WinePlaceRoots roots;
    roots.home = QDir::homePath();
    // An unset variable gives an empty string, which FindWinePlaces takes as ~/.wine.
    roots.winePrefix = qEnvironmentVariable("WINEPREFIX");
    return roots;
}

std::vector<WinePlace> FindWinePlaces(const WinePlaceRoots& roots) {
    PlaceList list;
    // As LocalSystemDirectory maps it, from these roots.
    const QString prefix =
        roots.winePrefix.isEmpty() ? roots.home + QStringLiteral("/.wine") : roots.winePrefix;
    // The prefix's own system32 comes first, then Wine's library folder; with neither, the entry
    // is left out.
    QString system = prefix + QStringLiteral("/drive_c/windows/system32");
    if (!IsFolder(system)) {
        system = IsFolder(roots.wineLibraryDirectory) ? roots.wineLibraryDirectory : QString();
    }
    if (!system.isEmpty()) {
        // Not matched against the prefixes: it shows the same files by
        // their Windows names.
        list.Add(QStringLiteral("System directory"), QByteArray(), QString(),
                 QStringLiteral("%1 = %2").arg(kSystemDirectoryName, system));
    }
    if (!roots.winePrefix.isEmpty()) {
        // Comes before ~/.wine, so when both are one folder the entry is called $WINEPREFIX.
        list.AddPrefix(QStringLiteral("$WINEPREFIX"), roots.winePrefix);
    }
    list.AddPrefix(QStringLiteral("~/.wine"), roots.home + QStringLiteral("/.wine"));
    const QString prefixes = roots.home + QStringLiteral("/.local/share/wineprefixes");
    for (const QString& name : Children(prefixes)) {
        list.AddPrefix(name, prefixes + u'/' + name);
    }
    // One of these is often a link to the other; the games met again on the second pass are
    // dropped by PlaceList.
    for (const QString& steam : {roots.home + QStringLiteral("/.steam/steam"),
                                 roots.home + QStringLiteral("/.local/share/Steam")}) {
        const QString compat = steam + QStringLiteral("/steamapps/compatdata");
        QStringList ids = Children(compat);
        // App ids are numbers: 220 before 1000.
        std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) {
            // Comparing lengths first orders decimal numbers without parsing them; plain text
            // order would put 1000 before 220.
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        for (const QString& id : ids) {
            list.AddPrefix(QStringLiteral("Steam %1").arg(id),
                           compat + u'/' + id + QStringLiteral("/pfx"));
        }
    }
    const QString games = roots.home + QStringLiteral("/Games");
    for (const QString& name : Children(games)) {
        if (IsFolder(games + u'/' + name + QStringLiteral("/drive_c"))) {
            list.AddPrefix(QStringLiteral("%1 (Lutris)").arg(name), games + u'/' + name);
        }
    }
    return list.Take();
}

} // namespace morvane
