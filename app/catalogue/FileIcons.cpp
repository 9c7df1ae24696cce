/*
 * Decodes a file's icons one by one into PNG images, then gathers their facts, and on request does
 * the same for its cursors. The vectors for icons run in parallel, as do the three for cursors, so
 * one index must mean the same item in each. Icon images pass through a pool local to the call,
 * which merges equal ones within this file; cursor images are stored without pooling.
 */
#include "app/catalogue/FileIcons.h"

#include "app/catalogue/ImagePool.h"
#include "app/catalogue/SourceFile.h"
#include "imaging/IconSources.h"
#include "imaging/PngFunctions.h"
#include "pe/CursorReader.h"

#include <QFile>
#include <algorithm>

namespace morvane {

namespace {

// Appends to the three cursor vectors once per cursor, even when decoding fails, so that they stay
// aligned. A failed cursor gets the transparent picture and usable = false but keeps its name and
// frame count.
void ReadFileCursors(const QByteArray& localPath, FileIcons& result) {
    const pe::CursorResources cursors = pe::CursorResources::Open(FileSystemPath(localPath));
    // The cap keeps k within 65,535, so the cast to a 16-bit index below loses nothing.
    const int count = std::min(cursors.Count(), pe::kMaxIconsPerFile);
    std::shared_ptr<const PngImage> blank;
    for (int k = 0; k < count; ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        auto image = cursors.DecodeFrame(index, 0, pe::kLargeIconSize, false);
        core::IconFacts facts;
        facts.cursor = true;
        facts.name = cursors.Name(index);
        facts.frames = cursors.FrameCount(index);
        if (const auto entries = cursors.ListEntries(index))
            for (const pe::CursorEntryInfo& entry : *entries)
                facts.entries.push_back(entry.entry);
        bool usable = false;
        std::optional<pe::DecodedIcon> shown;
        if (image) {
            facts.hotSpot = image->hotSpot;
            // A cursor drawn smaller than the tile sits at its top left, where
            // a pointer's tip is.
            shown = pe::ShowInvertedPixels(std::move(image->icon));
        }
        const Icon icon = IconOrTransparent(std::move(shown), &usable);
        auto png = std::make_shared<PngImage>();
        GraphicToAlphaPng(&icon, png.get());
        result.cursorImages.push_back(std::move(png));
        result.cursorUsable.push_back(usable);
        result.cursorFacts.push_back(std::move(facts));
    }
}

} // namespace

FileIcons ReadFileIcons(const QByteArray& localPath,
                        const std::shared_ptr<pe::SharedPictures>& shared,
                        core::ExactBytesPool* storedImages, bool cursors) {
    FileIcons result;
    const SourceFile icons(localPath, shared);
    result.count = std::min(icons.Count(), pe::kMaxIconsPerFile);
    // Zero icons alone is no problem; the text is set just when the file also failed to open.
    if (result.count == 0 && !icons.Opened()) {
        result.problem = OpenProblem(localPath);
    }
    result.images.reserve(static_cast<std::size_t>(result.count));
    result.usable.reserve(static_cast<std::size_t>(result.count));
    ImagePool pool;
    std::shared_ptr<const PngImage> blank;
    for (int k = 0; k < result.count; ++k) {
        auto png = std::make_unique<PngImage>();
        const bool usable = icons.ExtractPng(png.get(), static_cast<std::uint16_t>(k));
        result.usable.push_back(usable);
        // The first failed icon goes through the pool and becomes `blank`. Later failures reuse it
        // without hashing: if icons 3 and 7 fail, 7 drops its own PNG and points to the image of
        // 3.
        if (!usable && blank) {
            result.images.push_back(blank);
            continue;
        }
        result.images.push_back(pool.Share(std::move(png)));
        if (!usable)
            blank = result.images.back();
    }
    result.facts.reserve(static_cast<std::size_t>(result.count));
    icons.ReadFacts(result.count, storedImages,
                    [&result](core::IconFacts facts) { result.facts.push_back(std::move(facts)); });
    if (cursors)
        ReadFileCursors(localPath, result);
    return result;
}

} // namespace morvane
