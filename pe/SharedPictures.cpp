/*
 * Filters what enters the shared store and charges each picture by its decoded size.
 */
#include "pe/SharedPictures.h"

namespace morvane::pe {

void SharedPictures::store(std::span<const std::uint8_t> image, int width, int height,
                           std::shared_ptr<const DecodedIcon> picture) {
    if (!picture || !WorthKeeping(image.size(), width, height))
        return;
    // Summed here because the call below moves the pointer away.
    const std::uint64_t pictureBytes = picture->bgra.size() + picture->mask.size();
    kept_.store(image, width, height, std::move(picture), pictureBytes);
}

} // namespace morvane::pe
