/*
 * Lists one directory by reading its entries, dropping what is not a regular file and matching the
 * decoded name against the pattern. Each hit carries two texts for display and the raw bytes for
 * opening the file. A directory that cannot be opened raises an exception, while an entry that
 * cannot be examined is left out.
 */
#include "platform/host/DirectoryListing.h"

#include "platform/base/Errors.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace morvane {

namespace {

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The entry type usually answers without a further system call. Links and file systems that report
// no type need stat, which follows links; a dangling link fails there and is left out.
bool IsRegularFile(const QByteArray& directory, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    // A link counts as what it points to, as a file system without links
    // would show it.
    struct stat info {};
    const QByteArray path = directory + '/' + entry.d_name;
    return stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

// With "*ab" and "aab", the star first matches nothing, "a" fits, then "b" meets the second "a";
// the star takes one character more and "ab" fits the rest. A dot is an ordinary character, so
// "*.*" needs one in the name.
bool MatchesPattern(const QString& name, const QString& pattern) {
    const char16_t* n = reinterpret_cast<const char16_t*>(name.utf16());
    const char16_t* p = reinterpret_cast<const char16_t*>(pattern.utf16());
    const qsizetype nEnd = name.size();
    const qsizetype pEnd = pattern.size();
    qsizetype ni = 0;
    qsizetype pi = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    // Greedy with one back-track point: linear in practice, never exponential.
    while (ni < nEnd) {
        if (pi < pEnd &&
            (p[pi] == u'?' || (p[pi] != u'*' && FoldAscii(p[pi]) == FoldAscii(n[ni])))) {
            ++ni;
            ++pi;
        } else if (pi < pEnd && p[pi] == u'*') {
            // Only the latest star is kept: what came before it has already matched, and a longer
            // run for an earlier star could gain nothing.
            starP = pi++;
            starN = ni;
        } else if (starP >= 0) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest; anything else left means the name was too short.
    while (pi < pEnd && p[pi] == u'*') {
        ++pi;
    }
    return pi == pEnd;
}

std::vector<ListedFile> GetFiles(const SystemDirectory& directory, const QString& pattern) {
    const QByteArray local = QFile::encodeName(directory.localPath);
    std::unique_ptr<DIR, DirCloser> dir(local.isEmpty() ? nullptr : opendir(local.constData()));
    if (!dir) {
        // errno is taken before other calls can overwrite it. An empty path was never opened, so
        // it is given the error of a missing directory.
        const int error = local.isEmpty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR) {
            throw EMorvaneError("The specified path was not found");
        }
        throw EMorvaneError(QStringLiteral("Cannot list \"%1\". %2")
                                .arg(directory.name, QString::fromLocal8Bit(std::strerror(error))));
    }
    const QChar separator = PathSeparator(directory.name);
    std::vector<ListedFile> files;
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsRegularFile(local, *entry)) {
            continue;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (MatchesPattern(name, pattern)) {
            // The raw name is joined here because decoding and encoding again might not give back
            // the same bytes.
            files.push_back({directory.name + separator + name, directory.localPath + u'/' + name,
                             local + '/' + entry->d_name});
        }
    }
    return files;
}

} // namespace morvane
