// The catalogue's images made ready to draw as tiles: a copy that keeps its
// drawn (premultiplied) pixels, made the first time a tile shows the image,
// so scrolling back over tiles converts nothing again. Bounded; forgotten at
// each load.
#pragma once

#include "platform/graphics/PngImage.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>

namespace morvane {

class TileImages {
public:
    // `image` ready to draw; nullptr for nullptr.
    std::shared_ptr<const PngImage> Get(const std::shared_ptr<const PngImage>& image);
    void Clear() { ready_.clear(); }

private:
    // Several screens of tiles, 8 KiB each at 32 px.
    static constexpr std::size_t kMaxImages = 1024;

    // Keyed by the catalogue's image, which each value holds too: its address
    // cannot be taken by another image while it is here.
    std::unordered_map<const PngImage*,
                       std::pair<std::shared_ptr<const PngImage>, std::shared_ptr<const PngImage>>>
        ready_;
};

} // namespace morvane
