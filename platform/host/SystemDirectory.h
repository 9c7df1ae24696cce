// Where "C:\Windows\system32" is on this machine. Wine maps drive C: to
// $WINEPREFIX/drive_c (default ~/.wine/drive_c); a prefix without
// windows/system32 leaves Wine's own PE library directory.
#pragma once

#include <QString>

namespace morvane {

inline const QString kSystemDirectoryName = QStringLiteral("C:\\Windows\\system32");
inline const QString kWineLibraryDirectory =
    QStringLiteral("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows");

// A directory as the catalogue names it and where its files are read.
struct SystemDirectory {
    // The name entries carry: "C:\Windows\system32", or a local directory.
    QString name;
    // The local directory; empty when there is none.
    QString localPath;
};

// The Wine prefix in use: $WINEPREFIX, or ~/.wine.
QString WinePrefix();
// The local directory standing for "C:\Windows\system32": the prefix's
// drive_c/windows/system32 when it exists, else `wineLibraryDirectory` when
// that exists, else empty.
QString LocalSystemDirectory(const QString& wineLibraryDirectory = kWineLibraryDirectory);
// "C:\Windows\system32" with its local directory.
SystemDirectory MappedSystemDirectory(const QString& wineLibraryDirectory = kWineLibraryDirectory);
// A local directory standing in for the system directory (entries carry its
// own path, joined with '/').
SystemDirectory LocalDirectory(const QString& path);

// True for a drive-letter path such as "C:\Windows".
bool IsWindowsPath(const QString& path);
// The separator that joins a directory name and a file name: '\' for a
// drive-letter path, '/' otherwise.
QChar PathSeparator(const QString& directory);
// A drive-letter path mapped to the local file system through the drives
// Wine maps (the system directory as above); any other path, or one on a
// drive the prefix does not map, unchanged.
QString ToLocalPath(const QString& path);
// A local path as a Windows program names it ("Z:\home\me\app.exe"); a
// drive-letter path unchanged.
QString WindowsPathOf(const QString& path);

} // namespace morvane
