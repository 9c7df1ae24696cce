#include "app/catalogue/Catalogue.h"

#include "app/catalogue/FileIcons.h"
#include "app/catalogue/ImagePool.h"
#include "core/ExactBytesPool.h"
#include "core/OrderedWork.h"
#include "imaging/IconSources.h"
#include "platform/base/FileNames.h"
#include "platform/host/DirectoryListing.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <thread>
#include <unordered_map>

namespace morvane {

std::vector<TDataItems> IconItems;

namespace {

// Files a worker reads in one go: most take microseconds, less than handing
// each over alone would cost.
constexpr std::size_t kFilesPerBatch = 8;
// Files decoded ahead of the one being taken, per worker: enough to keep every
// core busy while one works through a large library (a shell library takes as
// long as hundreds of others), few enough that memory does not grow with the
// directory.
constexpr std::size_t kFilesInFlightPerThread = 16 * kFilesPerBatch;

// Libraries and icon files keep their own icons under the small-icon option;
// of the system directory's files only the libraries do.
bool TakesSmallShellIcon(const QString& path) {
    static const QStringList kOwnIcons = {QStringLiteral(".dll"), QStringLiteral(".cpl"),
                                          QStringLiteral(".ocx"), QStringLiteral(".mun"),
                                          QStringLiteral(".ico")};
    return !kOwnIcons.contains(FileExtension(path).toLower());
}

} // namespace

QString IconCountText(std::size_t count) {
    return QStringLiteral("%1 %2").arg(
        QLocale(QLocale::English).toString(static_cast<qulonglong>(count)),
        count == 1 ? QStringLiteral("icon") : QStringLiteral("icons"));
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

    // 3. Every icon of every file, then the progress. Workers read and decode
    // the files in order, a bounded window ahead; this thread takes each
    // file's icons in turn, so the option is asked for each icon and the
    // progress written after each file exactly as a single pass would.
    CatalogueLoadReport report;
    report.files = files.size();
    const std::size_t n = files.size();
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    // Many files carry the same icons; those are decoded once per catalogue.
    const auto shared = std::make_shared<pe::SharedPictures>();
    std::unique_ptr<core::ExactBytesPool> storedImages =
        touchPoints.identifyIcons ? std::make_unique<core::ExactBytesPool>() : nullptr;
    OrderedWork<FileIcons> decoded(
        n,
        [&files, &shared, &storedImages, &touchPoints](std::size_t i) {
            return ReadFileIcons(files[i].localBytes, shared, storedImages.get(),
                                 touchPoints.showCursors);
        },
        threads, kFilesInFlightPerThread * threads, kFilesPerBatch);
    ImagePool pool;
    const auto emptyImage = std::make_shared<const PngImage>();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && touchPoints.cancelled && touchPoints.cancelled()) {
            report.cancelled = true;
            break;
        }
        const ListedFile& file = files[i];
        FileIcons icons = decoded.Take(i);
        // A file's icons come shared already: each of its images is pooled
        // once, however many of its icons show it.
        std::unordered_map<const PngImage*, std::shared_ptr<const PngImage>> pooledOfFile;
        int unreadable = 0;
        for (int k = 0; k < icons.count; ++k) {
            const std::size_t at = static_cast<std::size_t>(k);
            TDataItems& entry = items.emplace_back();
            entry.PNG = emptyImage;
            entry.FileName = file.path;
            entry.LocalPath = file.localBytes;
            entry.Index = static_cast<std::uint16_t>(k);
            if (at < icons.facts.size()) {
                entry.Facts = std::move(icons.facts[at]);
            }
            const bool small = touchPoints.smallExeIcons && touchPoints.smallExeIcons();
            if (small && TakesSmallShellIcon(file.path)) {
                auto shell = std::make_unique<PngImage>();
                GetShellIconPng(file.path, shell.get(), true);
                entry.PNG = pool.Share(std::move(shell));
                entry.ShellIcon = true;
            } else {
                std::shared_ptr<const PngImage>& pooled = pooledOfFile[icons.images[at].get()];
                if (!pooled) {
                    pooled = pool.Share(icons.images[at]);
                }
                entry.PNG = pooled;
                if (!icons.usable[at]) {
                    entry.Unreadable = true;
                    report.blankEntries.push_back(items.size() - 1);
                    ++unreadable;
                }
            }
        }
        // The file's cursors after its icons.
        for (std::size_t c = 0; c < icons.cursorImages.size(); ++c) {
            TDataItems& entry = items.emplace_back();
            entry.PNG = pool.Share(icons.cursorImages[c]);
            entry.FileName = file.path;
            entry.LocalPath = file.localBytes;
            entry.Index = static_cast<std::uint16_t>(c);
            entry.Cursor = true;
            entry.Facts = std::move(icons.cursorFacts[c]);
            if (!icons.cursorUsable[c]) {
                entry.Unreadable = true;
                report.blankEntries.push_back(items.size() - 1);
            }
        }
        if (!icons.problem.isEmpty()) {
            report.problems << QStringLiteral("%1: %2").arg(file.path, icons.problem);
        } else if (unreadable > 0) {
            report.problems << QStringLiteral("%1: %2 of %3 cannot be read")
                                   .arg(file.path, QString::number(unreadable),
                                        IconCountText(static_cast<std::size_t>(icons.count)));
        }
        const int p = CatalogueProgress(i, n);
        if (touchPoints.position && touchPoints.setPosition && p != touchPoints.position()) {
            touchPoints.setPosition(p);
        }
        report.filesRead = i + 1;
    }
    report.icons = items.size();
    return report;
}

CatalogueLoadReport LoadIconCatalogue(const CatalogueTouchPoints& touchPoints) {
    return BuildCatalogue(IconItems, touchPoints);
}

} // namespace morvane
