/*
 * Numbers byte strings so that an image equal to a kept one gets its number: the hash picks the
 * candidates, a byte comparison decides, and one mutex guards the map, the byte count and the next
 * number.
 */
#include "core/ExactBytesPool.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace morvane::core {

std::uint32_t ExactBytesPool::Intern(std::span<const std::uint8_t> image) {
    const std::size_t hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    const std::lock_guard lock(mutex_);
    const auto [first, last] = kept_.equal_range(hash);
    std::size_t sameHash = 0;
    for (auto it = first; it != last; ++it, ++sameHash) {
        if (std::equal(it->second.image.begin(), it->second.image.end(), image.begin(),
                       image.end()))
            return it->second.id;
    }
    // An image that is not kept still uses up a number, so interning it again gives a different
    // one.
    const std::uint32_t id = next_++;
    // Images made to share a hash, or past the bound: a number of their own.
    if (sameHash < kMaxPerHash && bytes_ + image.size() <= maxBytes_) {
        bytes_ += image.size();
        kept_.emplace(hash, Kept{std::vector<std::uint8_t>(image.begin(), image.end()), id});
    }
    return id;
}

std::uint64_t ExactBytesPool::KeptBytes() const {
    const std::lock_guard lock(mutex_);
    return bytes_;
}

} // namespace morvane::core
