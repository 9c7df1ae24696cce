// Pictures decoded from entry images, shared by every file one catalogue
// reads: an icon that many files carry byte for byte (a default program icon,
// a library's icons copied into others) is decoded and scaled once. Only
// entries large enough to be worth it are kept, with their bytes, so a hit is
// the same image for certain, not a hash that matched. Thread-safe; bounded
// in memory, the oldest going first.
#pragma once

#include "pe/IconReader.h"
#include "pe/KeptByBytes.h"

#include <cstdint>
#include <memory>
#include <span>

namespace morvane::pe {

class SharedPictures {
public:
    // Entry images smaller than this decode faster than they are looked up,
    // unless their picture is this large: a 256 px PNG entry of a few
    // kilobytes still takes a whole inflate and unfiltering to decode.
    static constexpr std::uint64_t kMinImageBytes = 8 << 10;
    static constexpr std::uint64_t kMinPicturePixels = 64 * 64;
    static constexpr bool WorthKeeping(std::uint64_t imageBytes, int width, int height) {
        return imageBytes >= kMinImageBytes ||
               (width > 0 && height > 0 &&
                static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >=
                    kMinPicturePixels);
    }
    // The stored entry images and pictures together stay within this.
    static constexpr std::uint64_t kMaxBytes = 32 << 20;

    // The picture `image` gave at width × height; nullptr when none is kept.
    std::shared_ptr<const DecodedIcon> find(std::span<const std::uint8_t> image, int width,
                                            int height) const {
        return kept_.find(image, width, height);
    }
    void store(std::span<const std::uint8_t> image, int width, int height,
               std::shared_ptr<const DecodedIcon> picture);

private:
    KeptByBytes<DecodedIcon> kept_{kMaxBytes};
};

} // namespace morvane::pe
