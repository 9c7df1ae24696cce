// Output files made once per distinct input for every thread of an export:
// an icon that many files carry (Wine's libraries share most of theirs) is
// checked or encoded once, not in each of them. Inputs are kept with their
// bytes, so a hit is the same input for certain; bounded in memory, the
// oldest going first, so a file may be made again (correct, only slower).
// Thread-safe.
#pragma once

#include "pe/KeptByBytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace morvane::tools {

class FilesMadeOnce {
public:
    // Inputs and files kept together stay within this.
    static constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;

    using File = std::shared_ptr<const std::vector<std::uint8_t>>;

    // The file `make` gives for `input` at `width` × `height`, made on first
    // use (two threads may make one at once; the file is the same).
    File Of(std::span<const std::uint8_t> input, int width, int height,
            const std::function<std::vector<std::uint8_t>()>& make);

private:
    pe::KeptByBytes<std::vector<std::uint8_t>> kept_{kMaxKeptBytes};
};

} // namespace morvane::tools
