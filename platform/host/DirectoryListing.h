// The files directly inside one directory whose long names match a pattern,
// as the run-time library's directory listing gives them.
#pragma once

#include "platform/host/SystemDirectory.h"

#include <QString>
#include <vector>

namespace morvane {

struct ListedFile {
    // Directory name, one separator, file name ("C:\Windows\system32\x.dll").
    QString path;
    // Where the file is read.
    QString localPath;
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
