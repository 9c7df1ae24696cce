// Values made from a run of bytes at a width and height (a picture decoded
// from an entry image, an output file made from one), kept with those bytes
// so a hit is the same input for certain, not a hash that matched.
// Thread-safe; bounded in memory, the oldest going first.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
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

    // Inputs run to megabytes (a 256 px picture, a stored PNG) and are hashed
    // on every lookup, so four independent multiply chains over 8-byte words
    // rather than one byte-serial hash; a hit is decided by the compare.
    static std::size_t HashOf(std::span<const std::uint8_t> input, int width, int height) {
        constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15u;
        const auto word = [](const std::uint8_t* at) {
            std::uint64_t value = 0;
            std::memcpy(&value, at, sizeof value);
            return value;
        };
        const auto step = [](std::uint64_t lane, std::uint64_t value) {
            return std::rotl((lane ^ value) * kOdd, 29);
        };
        std::uint64_t lanes[4] = {kOdd, kOdd ^ 1u, kOdd ^ 2u, kOdd ^ 3u};
        const std::uint8_t* at = input.data();
        std::size_t left = input.size();
        for (; left >= 32; left -= 32, at += 32) {
            for (std::size_t q = 0; q < 4; ++q)
                lanes[q] = step(lanes[q], word(at + 8 * q));
        }
        for (std::size_t q = 0; left >= 8; left -= 8, at += 8, ++q)
            lanes[q] = step(lanes[q], word(at));
        std::uint64_t tail = 0;
        if (left > 0)
            std::memcpy(&tail, at, left);
        std::uint64_t hash = step(lanes[0], tail);
        for (std::size_t q = 1; q < 4; ++q)
            hash = step(hash, lanes[q]);
        const std::uint64_t size =
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) << 32) ^
            static_cast<std::uint32_t>(height) ^ (input.size() << 16);
        hash = step(hash, size);
        hash ^= hash >> 32;
        return static_cast<std::size_t>(hash);
    }

    const std::uint64_t maxBytes_;
    mutable std::mutex mutex_;
    std::unordered_multimap<std::size_t, Kept> kept_;
    std::deque<std::size_t> order_; // hashes, oldest first
    std::uint64_t bytes_ = 0;
};

} // namespace morvane::pe
