/*
 * Makes one drawable copy per image and finds it again by the original's address.
 */
#include "app/TileImages.h"

namespace morvane {

std::shared_ptr<const PngImage> TileImages::Get(const std::shared_ptr<const PngImage>& image) {
    if (!image) {
        return nullptr;
    }
    if (const auto known = ready_.find(image.get()); known != ready_.end()) {
        return known->second.second;
    }
    if (ready_.size() >= kMaxImages) {
        ready_.clear();
    }
    // Copied because the given image is const and shared; only the copy is told to keep its drawn
    // pixels.
    auto ready = std::make_shared<PngImage>(*image);
    ready->KeepDrawnImage();
    return ready_.emplace(image.get(), std::make_pair(image, std::move(ready)))
        .first->second.second;
}

} // namespace morvane
