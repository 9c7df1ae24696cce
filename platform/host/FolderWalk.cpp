/*
 * Walks a folder tree depth first with an explicit stack instead of recursion. Run checks the root
 * and takes folders off the stack; List reads one folder, adds its files and messages to the
 * shared result and hands back the subfolders to visit. A set of device and inode pairs, shared by
 * the whole walk, lets each folder be entered once, which ends link loops. Trouble with the root
 * throws, whereas a subfolder that cannot be opened is noted and the walk goes on.
 */
#include "platform/host/FolderWalk.h"

#include "platform/base/Errors.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace morvane {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

using FileId = std::pair<dev_t, ino_t>;

struct Folder {
    QByteArray path;
    // Reached through a symlink that leads out of the chosen tree.
    bool outside = false;
};

// The link flag has to be carried along because stat, used later on the path, describes the target
// and not the link.
struct Entry {
    QByteArray name;
    bool link = false;
};

QString Display(const QByteArray& path) {
    return QFile::decodeName(path);
}

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Gives the absolute path with links resolved, or an empty array on failure. realpath allocates
// the buffer with malloc, hence std::free.
QByteArray RealPath(const QByteArray& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.constData(), nullptr),
                                                         &std::free);
    return resolved ? QByteArray(resolved.get()) : QByteArray();
}

// The character after the prefix must be a slash: with root "/a/b", "/a/b/c" is inside but "/a/bc"
// is not. The root "/" already ends in one.
bool Inside(const QByteArray& path, const QByteArray& root) {
    return path == root ||
           (path.startsWith(root) && (root.endsWith('/') || path[root.size()] == '/'));
}

class Walker {
public:
    Walker(const QByteArray& root, const FolderWalkOptions& options)
        : options_(options), root_(RealPath(root)) {}

    FolderWalk Run(const QByteArray& root) {
        struct stat info {};
        // stat follows links, so the chosen folder may itself be a symlink.
        if (::stat(root.constData(), &info) != 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR) {
                throw EMorvaneError(
                    QStringLiteral("The folder \"%1\" was not found.").arg(Display(root)));
            }
            throw EMorvaneError(
                QStringLiteral("Cannot open \"%1\". %2").arg(Display(root), ErrorText(error)));
        }
        if (!S_ISDIR(info.st_mode)) {
            throw EMorvaneError(QStringLiteral("\"%1\" is not a folder.").arg(Display(root)));
        }
        // Recorded before the walk starts, so a link leading back to the root is not entered
        // again.
        visited_.insert({info.st_dev, info.st_ino});
        std::vector<Folder> pending{{Trimmed(root), false}};
        bool first = true;
        while (!pending.empty()) {
            Folder folder = std::move(pending.back());
            pending.pop_back();
            std::vector<Folder> subfolders = List(folder, first);
            first = false;
            // Reversed onto the stack: the first by name is walked next.
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
                // For subfolders a and b, b is pushed first and a is popped first; everything
                // below a is walked before b.
                pending.push_back(std::move(*it));
            }
        }
        return std::move(result_);
    }

private:
    static QByteArray Trimmed(QByteArray path) {
        // The length test keeps "/" itself from becoming empty.
        while (path.size() > 1 && path.endsWith('/')) {
            path.chop(1);
        }
        return path;
    }

    static QByteArray Join(const QByteArray& folder, const QByteArray& name) {
        return folder == "/" ? folder + name : folder + '/' + name;
    }

    // Lists one folder's files into the result; returns its subfolders to walk.
    std::vector<Folder> List(const Folder& folder, bool isRoot) {
        std::unique_ptr<DIR, DirCloser> dir(opendir(folder.path.constData()));
        if (!dir) {
            const QString line = QStringLiteral("Cannot list \"%1\". %2")
                                     .arg(Display(folder.path), ErrorText(errno));
            // Without the root there is nothing to return, so that failure throws; deeper ones
            // cost only their own branch.
            if (isRoot) {
                throw EMorvaneError(line);
            }
            result_.problems << line;
            return {};
        }
        std::vector<QByteArray> files;
        std::vector<QByteArray> skipped; // not regular: never opened
        std::vector<Entry> folders;
        while (const dirent* entry = readdir(dir.get())) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
                continue;
            }
            // Counts each name except "." and "..", including dangling links and names the filter
            // later refuses.
            ++result_.entriesSeen;
            const unsigned char type = entry->d_type;
            if (type == DT_REG) {
                files.emplace_back(name);
            } else if (type == DT_DIR) {
                folders.push_back({QByteArray(name), false});
            } else if (type == DT_LNK || type == DT_UNKNOWN) {
                // What the name points to decides; a dangling link is nothing.
                struct stat info {};
                if (::stat(Join(folder.path, name).constData(), &info) != 0) {
                    continue;
                }
                if (S_ISREG(info.st_mode)) {
                    files.emplace_back(name);
                } else if (S_ISDIR(info.st_mode)) {
                    // With an unknown type, stat has shown only that the target is a folder, so
                    // lstat must tell whether the name is a link.
                    folders.push_back({QByteArray(name), type == DT_LNK || IsLink(folder, name)});
                } else {
                    skipped.emplace_back(name);
                }
            } else {
                skipped.emplace_back(name);
            }
        }
        // Closes the directory before the filter callback and the further stat calls run.
        dir.reset();
        // readdir promises no order, so sorting makes the result repeatable. The order is by
        // bytes: "B" comes before "a".
        std::sort(files.begin(), files.end());
        for (const QByteArray& name : files) {
            // The filter sees the bare name as raw bytes, not the path; with no filter set, all
            // names pass.
            if (!options_.accept || options_.accept(name)) {
                const QByteArray path = Join(folder.path, name);
                const QString shown = Display(path);
                result_.files.push_back({shown, shown, path});
            }
        }
        std::sort(skipped.begin(), skipped.end());
        for (const QByteArray& name : skipped) {
            if (!options_.accept || options_.accept(name)) {
                result_.skipped << QStringLiteral("\"%1\" is not a regular file; it was skipped.")
                                       .arg(Display(Join(folder.path, name)));
            }
        }
        if (!options_.subfolders) {
            return {};
        }
        std::sort(folders.begin(), folders.end(),
                  [](const Entry& a, const Entry& b) { return a.name < b.name; });
        std::vector<Folder> next;
        for (const Entry& entry : folders) {
            const QByteArray path = Join(folder.path, entry.name);
            struct stat info {};
            // insert reports whether the pair was new, so the test and the marking are one step. A
            // folder reachable by two paths is listed under the one met first.
            if (::stat(path.constData(), &info) != 0 ||
                !visited_.insert({info.st_dev, info.st_ino}).second) {
                continue; // gone meanwhile, or seen already: a loop or a second way in
            }
            bool outside = folder.outside;
            if (entry.link) {
                // A plain subfolder inherits the flag; a link sets it anew. With root /data, a
                // link to /mnt/x is followed and marked outside, a link from there to /srv is
                // dropped, and one from there back into /data clears the mark.
                const bool leaves = !Inside(RealPath(path), root_);
                if (leaves && folder.outside) {
                    continue; // out of the tree once already
                }
                outside = leaves;
            }
            next.push_back({path, outside});
        }
        return next;
    }

    // lstat looks at the name itself without following it; if it fails, the name counts as no
    // link.
    static bool IsLink(const Folder& folder, const char* name) {
        struct stat info {};
        return ::lstat(Join(folder.path, name).constData(), &info) == 0 && S_ISLNK(info.st_mode);
    }

    // Held by reference, so the options must outlive the walker.
    const FolderWalkOptions& options_;
    // Kept in resolved form, because Inside compares it with resolved paths as plain text.
    QByteArray root_;
    std::set<FileId> visited_;
    FolderWalk result_;
};

} // namespace

// A new Walker serves each call: Run moves the result out and leaves the visited set filled, so it
// is good for one walk.
FolderWalk WalkFolder(const QByteArray& folder, const FolderWalkOptions& options) {
    Walker walker(folder, options);
    return walker.Run(folder);
}

} // namespace morvane
