/*
 * Converts between Qt strings and the byte paths of the core functions, which do the actual
 * mapping between Wine's drives and the local file system. Paths go in through LocalBytes or
 * encodeName and come back through FromBytes.
 */
#include "platform/host/SystemDirectory.h"

#include "core/WineDrives.h"

#include <QFile>
#include <filesystem>

namespace morvane {

namespace {

std::filesystem::path LocalBytes(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FromBytes(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

QString WinePrefix() {
    return FromBytes(core::WinePrefix().string());
}

QString LocalSystemDirectory(const QString& wineLibraryDirectory) {
    return FromBytes(core::LocalSystemDirectory(LocalBytes(wineLibraryDirectory)).string());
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
    if (!IsWindowsPath(path)) {
        return path;
    }
    const auto local = core::MapDrivePath(QFile::encodeName(path).toStdString());
    // A drive that is not mapped gives no local path; the caller then gets its own string back.
    return local ? FromBytes(local->string()) : path;
}

QString WindowsPathOf(const QString& path) {
    return IsWindowsPath(path) ? path : FromBytes(core::WindowsPath(LocalBytes(path)));
}

} // namespace morvane
