#include "tools/FilesMadeOnce.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace morvane::tools {

FilesMadeOnce::File FilesMadeOnce::Of(std::span<const std::uint8_t> input, int width, int height,
                                      const std::function<std::vector<std::uint8_t>()>& make) {
    const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
    const std::size_t hash =
        std::hash<std::string_view>{}(bytes) ^
        (static_cast<std::size_t>(width) << 16 ^ static_cast<std::size_t>(height)) *
            0x9E3779B97F4A7C15u;
    const auto same = [&](const Kept& kept) {
        return kept.width == width && kept.height == height &&
               std::equal(kept.input.begin(), kept.input.end(), input.begin(), input.end());
    };
    {
        const std::lock_guard lock(mutex_);
        const auto [first, last] = kept_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (same(it->second)) {
                return it->second.file;
            }
        }
    }
    // Made outside the lock, so the other threads go on meanwhile.
    auto file = std::make_shared<const std::vector<std::uint8_t>>(make());
    const std::size_t cost = input.size() + file->size();
    const std::lock_guard lock(mutex_);
    const auto [first, last] = kept_.equal_range(hash);
    if (cost <= kMaxKeptBytes - keptBytes_ &&
        static_cast<std::size_t>(std::distance(first, last)) < kMaxPerHash &&
        std::none_of(first, last, [&](const auto& kept) { return same(kept.second); })) {
        kept_.emplace(
            hash, Kept{std::vector<std::uint8_t>(input.begin(), input.end()), width, height, file});
        keptBytes_ += cost;
    }
    return file;
}

} // namespace morvane::tools
