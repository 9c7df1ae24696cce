// Output files made once per distinct input for every thread of an export:
// an icon that many files carry (Wine's libraries share most of theirs) is
// checked or encoded once, not in each of them. Inputs are kept with their
// bytes, so a hit is the same input for certain; bounded in memory, past
// which a file is made each time it is asked for (correct, only slower).
// Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace morvane::tools {

class FilesMadeOnce {
public:
    // Inputs and files kept together stay within this.
    static constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;
    // Inputs kept under one hash at most, so a lookup compares few of them.
    static constexpr std::size_t kMaxPerHash = 4;

    using File = std::shared_ptr<const std::vector<std::uint8_t>>;

    // The file `make` gives for `input` at `width` × `height`, made on first
    // use (two threads may make one at once; the file is the same).
    File Of(std::span<const std::uint8_t> input, int width, int height,
            const std::function<std::vector<std::uint8_t>()>& make);

private:
    struct Kept {
        std::vector<std::uint8_t> input;
        int width = 0;
        int height = 0;
        File file;
    };

    std::mutex mutex_;
    std::unordered_multimap<std::size_t, Kept> kept_;
    std::size_t keptBytes_ = 0;
};

} // namespace morvane::tools
