// Which byte strings of a catalogue are the same (stored entry images, 32 px
// pictures): each distinct one gets a number, and two get one number only
// when their bytes were compared and found equal, never because a hash
// matched. Thread-safe; the bytes kept for comparing stay within a bound,
// and past it a new string gets a number of its own, so icons beyond the
// bound are simply not found identical.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace morvane::core {

class ExactBytesPool {
public:
    // The stored images kept for comparing stay within this.
    static constexpr std::uint64_t kMaxBytes = 64 << 20;
    // Images kept under one hash at most, so a lookup compares few of them.
    static constexpr std::size_t kMaxPerHash = 4;

    explicit ExactBytesPool(std::uint64_t maxBytes = kMaxBytes) : maxBytes_(maxBytes) {}

    // The number of the image equal to `image`, adding it when it is new.
    std::uint32_t Intern(std::span<const std::uint8_t> image);
    // Bytes kept for comparing.
    std::uint64_t KeptBytes() const;

private:
    struct Kept {
        std::vector<std::uint8_t> image;
        std::uint32_t id = 0;
    };
    mutable std::mutex mutex_;
    std::unordered_multimap<std::size_t, Kept> kept_;
    std::uint64_t maxBytes_;
    std::uint64_t bytes_ = 0;
    std::uint32_t next_ = 0;
};

} // namespace morvane::core
