// Values made from a run of bytes at a width and height (a picture decoded
// from an entry image, an output file made from one), kept with those bytes
// so a hit is the same input for certain, not a hash that matched.
// Thread-safe; bounded in memory, the oldest going first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvane::pe {

template <typename Value> class KeptByBytes {
public:
    // Inputs kept under one hash at most, so a lookup compares few of them.
    static constexpr std::size_t kMaxPerHash = 4;

    explicit KeptByBytes(std::uint64_t maxBytes) : maxBytes_(maxBytes) {}

    // The value kept for `input` at width × height; nullptr when none is.
    std::shared_ptr<const Value> find(std::span<const std::uint8_t> input, int width,
                                      int height) const {
        const std::size_t hash = HashOf(input, width, height);
        const std::lock_guard lock(mutex_);
        const auto [first, last] = kept_.equal_range(hash);
        for (auto it = first; it != last; ++it) {
            if (it->second.Is(input, width, height))
                return it->second.value;
        }
        return nullptr;
    }

    // Keeps `value`, which holds `valueBytes`, unless it alone is past the
    // bound; older values make room for it.
    void store(std::span<const std::uint8_t> input, int width, int height,
               std::shared_ptr<const Value> value, std::uint64_t valueBytes) {
        const std::uint64_t cost = input.size() + valueBytes;
        if (!value || cost > maxBytes_)
            return;
        // Copied before the lock, so the other threads go on meanwhile.
        Kept kept{std::vector<std::uint8_t>(input.begin(), input.end()), width, height,
                  std::move(value), cost};
        const std::size_t hash = HashOf(input, width, height);
        const std::lock_guard lock(mutex_);
        const auto [first, last] = kept_.equal_range(hash);
        std::size_t sameHash = 0;
        for (auto it = first; it != last; ++it, ++sameHash) {
            // Two threads may make one value at once; it is kept once.
            if (it->second.Is(input, width, height))
                return;
        }
        // Inputs made to share a hash would make every lookup compare them all.
        if (sameHash >= kMaxPerHash)
            return;
        while (bytes_ + cost > maxBytes_ && !order_.empty()) {
            // One value kept under the oldest hash (inputs rarely share one).
            const auto oldest = kept_.find(order_.front());
            bytes_ -= oldest->second.cost;
            kept_.erase(oldest);
            order_.pop_front();
        }
        bytes_ += cost;
        kept_.emplace(hash, std::move(kept));
        order_.push_back(hash);
    }

private:
    struct Kept {
        std::vector<std::uint8_t> input;
        int width = 0;
        int height = 0;
        std::shared_ptr<const Value> value;
        std::uint64_t cost = 0;

        bool Is(std::span<const std::uint8_t> other, int otherWidth, int otherHeight) const {
            return width == otherWidth && height == otherHeight &&
                   std::equal(input.begin(), input.end(), other.begin(), other.end());
        }
    };

    static std::size_t HashOf(std::span<const std::uint8_t> input, int width, int height) {
        const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
        const std::size_t size =
            (static_cast<std::size_t>(width) << 16) ^ static_cast<std::size_t>(height);
        return std::hash<std::string_view>{}(bytes) ^ (size * 0x9E3779B97F4A7C15u);
    }

    const std::uint64_t maxBytes_;
    mutable std::mutex mutex_;
    std::unordered_multimap<std::size_t, Kept> kept_;
    std::deque<std::size_t> order_; // hashes, oldest first
    std::uint64_t bytes_ = 0;
};

} // namespace morvane::pe
