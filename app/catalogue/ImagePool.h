// Identical icons share one image: a system directory repeats the same icon
// across files and groups, and a hostile file can promise tens of thousands of
// icons it cannot deliver. The catalogue then costs memory by distinct icons.
#pragma once

#include "platform/graphics/PngImage.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace morvane {

class ImagePool {
public:
    // The pooled image equal to `image` (samples, alpha, header, palette and
    // transparency), adding it when it is new.
    std::shared_ptr<const PngImage> Share(std::unique_ptr<PngImage> image);
    // The same for an image that may be shared elsewhere already.
    std::shared_ptr<const PngImage> Share(std::shared_ptr<const PngImage> image);

private:
    std::unordered_map<std::size_t, std::vector<std::shared_ptr<const PngImage>>> byHash_;
};

} // namespace morvane
