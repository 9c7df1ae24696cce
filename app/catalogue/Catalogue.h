// The icon catalogue: one entry per icon found in the executables and
// libraries of the system directory, each holding the icon already converted
// to a PNG image with alpha, in load order. The build needs nothing of the
// window but three touch points: the small-icon option, the progress bar's
// position and the system directory.
#pragma once

#include "core/CatalogueProgress.h"
#include "core/IconFacts.h"
#include "platform/graphics/PngImage.h"
#include "platform/host/DirectoryListing.h"
#include "platform/host/SystemDirectory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace morvane {

// One catalogue entry.
struct TDataItems {
    // The icon as a PNG image with alpha, owned by the catalogue. Entries with
    // identical icons share one image, so it is never changed in place.
    std::shared_ptr<const PngImage> PNG;
    // The file's full path: the directory name, one separator, the file name
    // as the listing gives it ("C:\Windows\system32\shell32.dll"). For
    // display: a drive-letter name is never turned back into a path.
    QString FileName;
    // Where the file is read: its local path as the directory gave the bytes.
    QByteArray LocalPath;
    // Position of the icon inside that file, from 0.
    std::uint16_t Index = 0;
    // The image is the desktop's small icon for the file's type (the
    // small-icon option), not one of the file's own.
    bool ShellIcon = false;
    // The file promised this icon but gave none that can be read: the image
    // is the fully transparent stand-in, and the icon cannot be saved.
    bool Unreadable = false;
    // The entry is cursor Index of the file (a cursor group, a .cur or .ani
    // file; Facts holds its hot spot and frames), not an icon.
    bool Cursor = false;
    // The group's resource name, stored entries and their bytes; with the
    // build's identifyIcons, which stored images are the same as others'.
    core::IconFacts Facts;
};

// The catalogue of the program's run, empty until the first load.
extern std::vector<TDataItems> IconItems;

// What the build reads and writes outside the catalogue.
struct CatalogueTouchPoints {
    // Whether executables get the desktop's small icon for their type instead
    // of their own icons; asked afresh for every icon.
    std::function<bool()> smallExeIcons;
    // The progress bar's Position: read, and written when it changes.
    std::function<int()> position;
    std::function<void(int)> setPosition;
    // Where the files are listed.
    SystemDirectory systemDirectory;
    // Whether each file's cursors follow its icons.
    bool showCursors = false;
    // When set, the files to read instead of the system directory's
    // executables and libraries (places the user chose); called once, as
    // step 2, after the catalogue was emptied.
    std::function<std::vector<ListedFile>()> listFiles;
    // Whether every stored image is read and numbered, so identical icons
    // can be found (see CatalogueFolding.h); a plain load leaves them unread.
    bool identifyIcons = false;
    // When set, asked between files (never before the first, never after
    // the last): true ends the build there, keeping the files read so far.
    std::function<bool()> cancelled;
};

struct CatalogueLoadReport {
    // Files listed (executables and libraries) and entries made.
    std::size_t files = 0;
    std::size_t icons = 0;
    // Entries whose index the count promised but that gave no usable icon;
    // they hold a fully transparent 32 × 32 image.
    std::vector<std::size_t> blankEntries;
    // What went wrong with the files read, one line each ("FILE: reason"):
    // a file that could not be opened, icons that could not be read.
    QStringList problems;
    // The build was cancelled with files left: only the first `filesRead`
    // of `files` were read.
    bool cancelled = false;
    std::size_t filesRead = 0;
};

// "1 icon", "1,234 icons".
QString IconCountText(std::size_t count);

// Empties `items`, lists "*.exe" and then "*.dll" in the system directory (or
// takes touchPoints.listFiles) and appends one entry per icon, reporting the
// progress after each file. With the small-icon option, every file but a
// library or an icon file (.dll, .cpl, .ocx, .mun, .ico) gets the desktop's
// small icon for its type. Files are read and decoded on worker threads, a
// few files ahead; entries, touch points and errors follow file and icon
// order exactly as one thread would. An
// error (a directory that does not exist: "The specified path was not
// found") ends the build where it happens; entries made before it stay.
// A cancel ends it between two files: the workers stop and are joined before
// it returns.
CatalogueLoadReport BuildCatalogue(std::vector<TDataItems>& items,
                                   const CatalogueTouchPoints& touchPoints);

// The same for the program's catalogue, IconItems.
CatalogueLoadReport LoadIconCatalogue(const CatalogueTouchPoints& touchPoints);

} // namespace morvane
