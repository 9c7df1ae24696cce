/*
 * Answers from images_ when it can, else lists the item's entries through lastFile_ and decodes
 * only if one has the wanted size. Keys hold catalogue positions, so Clear must run when the
 * catalogue changes, or a new entry could get an old picture. Images already handed out outlive
 * it, being shared.
 */
#include "app/SharpTiles.h"

#include "app/catalogue/GroupSizes.h"

namespace morvane {

std::shared_ptr<const PngImage> SharpTiles::Get(std::size_t entry, const TDataItems& item,
                                                int deviceSize) {
    if (item.ShellIcon) {
        return nullptr;
    }
    const auto key = std::make_pair(entry, deviceSize);
    if (const auto known = images_.find(key); known != images_.end()) {
        return known->second;
    }
    if (images_.size() >= kMaxImages) {
        images_.clear();
    }
    if (!lastFile_ || lastFile_->first != item.LocalPath) {
        lastFile_.emplace(item.LocalPath, SourceFile(item.LocalPath));
    }
    const SourceFile& file = lastFile_->second;
    std::shared_ptr<const PngImage> image;
    const auto entries = file.ListEntries(item.Index);
    if (entries && HasEntryOfSize(*entries, deviceSize)) {
        auto decoded = std::make_shared<PngImage>();
        // Only the entry of that very size: another would be no sharper.
        if (file.DecodeBestPng(decoded.get(), item.Index, deviceSize) &&
            decoded->Width() == deviceSize) {
            image = std::move(decoded);
        }
    }
    // A failure is stored as null too, so a tile without a sharp image does not reread its file
    // each time.
    images_.emplace(key, image);
    return image;
}

void SharpTiles::Clear() {
    images_.clear();
    lastFile_.reset();
}

} // namespace morvane
