#include "platform/host/SystemDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace morvane {

namespace {

bool IsDirectory(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString WinePrefix() {
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
}

QString LocalSystemDirectory(const QString& wineLibraryDirectory) {
    const QString system32 = WinePrefix() + QStringLiteral("/drive_c/windows/system32");
    if (IsDirectory(system32)) {
        return system32;
    }
    if (IsDirectory(wineLibraryDirectory)) {
        return wineLibraryDirectory;
    }
    return {};
}

SystemDirectory MappedSystemDirectory(const QString& wineLibraryDirectory) {
    return {kSystemDirectoryName, LocalSystemDirectory(wineLibraryDirectory)};
}

SystemDirectory LocalDirectory(const QString& path) {
    return {path, path};
}

bool IsWindowsPath(const QString& path) {
    return path.size() >= 3 && path[0].isLetter() && path[1] == u':' && path[2] == u'\\';
}

QChar PathSeparator(const QString& directory) {
    return IsWindowsPath(directory) ? u'\\' : u'/';
}

QString ToLocalPath(const QString& path) {
    if (!IsWindowsPath(path) || path[0].toUpper() != u'C') {
        return path;
    }
    const QString systemPrefix = kSystemDirectoryName + u'\\';
    if (path.startsWith(systemPrefix, Qt::CaseInsensitive)) {
        QString rest = path.mid(systemPrefix.size());
        rest.replace(u'\\', u'/');
        const QString local = LocalSystemDirectory();
        return (local.isEmpty() ? WinePrefix() + QStringLiteral("/drive_c/windows/system32")
                                : local) +
               u'/' + rest;
    }
    QString rest = path.mid(3);
    rest.replace(u'\\', u'/');
    return WinePrefix() + QStringLiteral("/drive_c/") + rest;
}

} // namespace morvane
