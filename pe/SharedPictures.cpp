#include "pe/SharedPictures.h"

#include <algorithm>
#include <string_view>

namespace morvane::pe {

std::size_t SharedPictures::HashOf(std::span<const std::uint8_t> image, int width, int height) {
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    const std::size_t size =
        (static_cast<std::size_t>(width) << 16) ^ static_cast<std::size_t>(height);
    return std::hash<std::string_view>{}(bytes) ^ (size * 0x9E3779B97F4A7C15u);
}

std::uint64_t SharedPictures::CostOf(const Kept& kept) {
    return kept.image.size() + kept.picture->bgra.size() + kept.picture->mask.size();
}

std::shared_ptr<const DecodedIcon> SharedPictures::find(std::span<const std::uint8_t> image,
                                                        int width, int height) const {
    const std::size_t hash = HashOf(image, width, height);
    const std::lock_guard lock(mutex_);
    const auto [first, last] = kept_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        const Kept& kept = it->second;
        if (kept.width == width && kept.height == height &&
            std::equal(kept.image.begin(), kept.image.end(), image.begin(), image.end()))
            return kept.picture;
    }
    return nullptr;
}

void SharedPictures::store(std::span<const std::uint8_t> image, int width, int height,
                           std::shared_ptr<const DecodedIcon> picture) {
    if (!picture || !WorthKeeping(image.size(), width, height))
        return;
    Kept kept{std::vector<std::uint8_t>(image.begin(), image.end()), width, height,
              std::move(picture)};
    const std::uint64_t cost = CostOf(kept);
    if (cost > kMaxBytes)
        return;
    const std::size_t hash = HashOf(image, width, height);
    const std::lock_guard lock(mutex_);
    const auto [first, last] = kept_.equal_range(hash);
    std::size_t sameHash = 0;
    for (auto it = first; it != last; ++it, ++sameHash) {
        // Two files may decode one image at once; it is kept once.
        if (it->second.width == width && it->second.height == height &&
            it->second.image == kept.image)
            return;
    }
    // Images made to share a hash would make every lookup compare them all.
    if (sameHash >= kMaxPerHash)
        return;
    while (bytes_ + cost > kMaxBytes && !order_.empty()) {
        // One picture kept under the oldest hash (images rarely share one).
        const auto oldest = kept_.find(order_.front());
        bytes_ -= CostOf(oldest->second);
        kept_.erase(oldest);
        order_.pop_front();
    }
    bytes_ += cost;
    kept_.emplace(hash, std::move(kept));
    order_.push_back(hash);
}

} // namespace morvane::pe
