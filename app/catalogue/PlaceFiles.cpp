/*
 * Turns the chosen places into one list of files to read, together with the problems met on the
 * way. Each place is examined with stat: a regular file is added directly, a folder is walked with
 * a name filter, and anything else becomes a problem line. Files collect in two lists, executables
 * and others, which are joined at the end. A place given twice is listed twice, as nothing here
 * removes duplicates.
 */
#include "app/catalogue/PlaceFiles.h"

#include "platform/base/Errors.h"
#include "platform/host/FolderWalk.h"

#include <QFile>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>

namespace morvane {

namespace {

// These must be lower case, because the comparison below folds the file's name but not the suffix.
constexpr std::array<const char*, 7> kIconFileExtensions = {".exe", ".dll", ".cpl", ".ocx",
                                                            ".scr", ".mun", ".ico"};

// Compares the tail of the name byte by byte: "SETUP.EXE" matches ".exe", and a name shorter than
// the suffix fails before any indexing.
bool EndsWithIgnoringCase(const QByteArray& name, const char* suffix) {
    const auto length = static_cast<qsizetype>(std::strlen(suffix));
    if (name.size() < length) {
        return false;
    }
    // ASCII letters only: other bytes (UTF-8 or not) match themselves.
    for (qsizetype i = 0; i < length; ++i) {
        char c = name[name.size() - length + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

// Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole path.
QByteArray FileNameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

bool IsIconFileName(const QByteArray& name) {
    for (const char* extension : kIconFileExtensions) {
        if (EndsWithIgnoringCase(name, extension)) {
            return true;
        }
    }
    return false;
}

bool IsCursorFileName(const QByteArray& name) {
    return EndsWithIgnoringCase(name, ".cur") || EndsWithIgnoringCase(name, ".ani");
}

bool IsExecutableName(const QByteArray& name) {
    return EndsWithIgnoringCase(name, ".exe");
}

PlaceListing ListPlaces(const std::vector<QByteArray>& places, bool subfolders, bool cursors) {
    PlaceListing listing;
    std::vector<ListedFile> executables;
    std::vector<ListedFile> others;
    // Looks at the last path component alone, so a folder called "x.exe" does not make its files
    // executables.
    const auto add = [&](ListedFile file) {
        (IsExecutableName(FileNameOf(file.localBytes)) ? executables : others)
            .push_back(std::move(file));
    };
    FolderWalkOptions options;
    options.subfolders = subfolders;
    options.accept =
        cursors
            ? [](const QByteArray& name) { return IsIconFileName(name) || IsCursorFileName(name); }
            : std::function<bool(const QByteArray&)>(IsIconFileName);
    for (const QByteArray& place : places) {
        const QString shown = QFile::decodeName(place);
        struct stat info {};
        // stat follows symbolic links, so a link to a folder is walked and a link to a file is
        // read. An empty place skips the call and is reported as not found.
        if (place.isEmpty() || ::stat(place.constData(), &info) != 0) {
            // errno is copied here, before the string building below can change it.
            const int error = place.isEmpty() ? ENOENT : errno;
            listing.problems << (error == ENOENT || error == ENOTDIR
                                     ? QStringLiteral("\"%1\" was not found.").arg(shown)
                                     : QStringLiteral("Cannot open \"%1\". %2")
                                           .arg(shown,
                                                QString::fromLocal8Bit(std::strerror(error))));
            continue;
        }
        if (S_ISREG(info.st_mode)) {
            // A file chosen by itself is read whatever its name.
            ++listing.entriesSeen;
            add({shown, shown, place});
            listing.readPlaces.push_back(place);
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            listing.problems << QStringLiteral("\"%1\" is neither a folder nor a file; it was "
                                               "skipped.")
                                    .arg(shown);
            continue;
        }
        // If the walk throws, nothing of this folder has been added yet: it is missing from
        // readPlaces, its message joins the problems, and the loop goes on to the next place.
        try {
            FolderWalk walk = WalkFolder(place, options);
            listing.entriesSeen += walk.entriesSeen;
            listing.problems << walk.problems;
            listing.skipped << walk.skipped;
            listing.readPlaces.push_back(place);
            for (ListedFile& file : walk.files) {
                add(std::move(file));
            }
        } catch (const EMorvaneError& error) {
            listing.problems << error.Message();
        }
    }
    // The split spans all places: if the first gives a.exe and b.dll and the second c.exe, the
    // result is a.exe, c.exe, b.dll.
    listing.files = std::move(executables);
    listing.files.insert(listing.files.end(), std::make_move_iterator(others.begin()),
                         std::make_move_iterator(others.end()));
    return listing;
}

} // namespace morvane
