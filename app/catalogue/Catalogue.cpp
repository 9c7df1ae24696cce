#include "app/catalogue/Catalogue.h"

#include "app/catalogue/SourceFile.h"
#include "imaging/IconSources.h"
#include "platform/host/DirectoryListing.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace morvane {

std::vector<TDataItems> IconItems;

namespace {

// The extension of the path's file name, from its last dot on; empty when
// the name has none.
QString Extension(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > slash ? path.mid(dot) : QString();
}

// Libraries and icon files keep their own icons under the small-icon option;
// of the system directory's files only the libraries do.
bool TakesSmallShellIcon(const QString& path) {
    static const QStringList kOwnIcons = {QStringLiteral(".dll"), QStringLiteral(".cpl"),
                                          QStringLiteral(".ocx"), QStringLiteral(".mun"),
                                          QStringLiteral(".ico")};
    return !kOwnIcons.contains(Extension(path).toLower());
}

} // namespace

int CatalogueProgress(std::size_t i, std::size_t n) {
    // Division first, then × 100, both in long double: with n = 100 the
    // 53rd file gives 52, not 53.
    const long double fraction = static_cast<long double>(i + 1) / static_cast<long double>(n);
    return static_cast<int>(std::trunc(fraction * 100.0L));
}

CatalogueLoadReport BuildCatalogue(std::vector<TDataItems>& items,
                                   const CatalogueTouchPoints& touchPoints) {
    // 1. Empty the catalogue, freeing every image in index order.
    for (TDataItems& item : items) {
        item.PNG.reset();
    }
    items.clear();

    // 2. Executables first, then libraries, each in the file system's order.
    std::vector<ListedFile> files;
    if (touchPoints.listFiles) {
        files = touchPoints.listFiles();
    } else {
        files = GetFiles(touchPoints.systemDirectory, QStringLiteral("*.exe"));
        std::vector<ListedFile> libraries =
            GetFiles(touchPoints.systemDirectory, QStringLiteral("*.dll"));
        files.insert(files.end(), std::make_move_iterator(libraries.begin()),
                     std::make_move_iterator(libraries.end()));
    }

    // 3. Every icon of every file, then the progress.
    CatalogueLoadReport report;
    report.files = files.size();
    const std::size_t n = files.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ListedFile& file = files[i];
        // Indices are 16-bit: no file can name more icons than that.
        // Opened once per file; the same answers as GetFileIconCount and
        // ExtractFileIconPng, without parsing the file again for every icon.
        const SourceFile icons(file.localBytes);
        const int count = std::min(icons.Count(), 65536);
        for (int k = 0; k < count; ++k) {
            TDataItems& entry = items.emplace_back();
            entry.PNG = std::make_unique<PngImage>();
            entry.FileName = file.path;
            entry.LocalPath = file.localBytes;
            entry.Index = static_cast<std::uint16_t>(k);
            const bool small = touchPoints.smallExeIcons && touchPoints.smallExeIcons();
            if (small && TakesSmallShellIcon(file.path)) {
                GetShellIconPng(file.path, entry.PNG.get(), true);
            } else if (!icons.ExtractPng(entry.PNG.get(), entry.Index)) {
                report.blankEntries.push_back(items.size() - 1);
            }
        }
        const int p = CatalogueProgress(i, n);
        if (touchPoints.position && touchPoints.setPosition && p != touchPoints.position()) {
            touchPoints.setPosition(p);
        }
    }
    report.icons = items.size();
    return report;
}

CatalogueLoadReport LoadIconCatalogue(const CatalogueTouchPoints& touchPoints) {
    return BuildCatalogue(IconItems, touchPoints);
}

} // namespace morvane
