// The files directly inside one directory whose long names match a pattern,
// as the run-time library's directory listing gives them.
#pragma once

#include "platform/host/SystemDirectory.h"

#include <QString>
#include <vector>

namespace morvane {

struct ListedFile {
    // Directory name, one separator, file name ("C:\Windows\system32\x.dll"):
    // for display only, never turned back into a path.
    QString path;
    // Where the file is, decoded for display.
    QString localPath;
    // Where the file is read: the local directory, '/', and the name exactly
    // as the directory gave its bytes (not necessarily valid UTF-8).
    QByteArray localBytes;
};

// '*' matches any run of characters, '?' any one; letters a–z match either
// case, every other character only itself.
bool MatchesPattern(const QString& name, const QString& pattern);

// Files only (directories left out, hidden files included), not descending,
// in the order the file system enumerates them; nothing is sorted. Throws
// EMorvaneError("The specified path was not found") when the directory does
// not exist.
std::vector<ListedFile> GetFiles(const SystemDirectory& directory, const QString& pattern);

} // namespace morvane
