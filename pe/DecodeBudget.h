// How much decoding one input may cost: a floor, and more for a larger input,
// so the work (and memory) spent on a file's icons stays linear in its size
// even when every entry claims to be a 1024 × 1024 image. Each decode is
// charged every byte it allocated; one whose worst case no longer fits is not
// started, and its icon is std::nullopt.
#pragma once

#include "pe/ByteView.h"
#include "pe/IconImage.h"

#include <cstdint>
#include <optional>

namespace morvane::pe {

class DecodeBudget {
public:
    // Real files decode a few times their size at most (PNG entries inflate
    // by ten or so); the floor covers small files with large icons.
    static constexpr std::uint64_t kFloor = 64u << 20;
    static constexpr std::uint64_t kPerInputByte = 32;
    // What the PNG decoder may hold besides the pixels (see PngEntry.cpp),
    // with room to spare.
    static constexpr std::uint64_t kDecoderBytes = 4u << 20;

    explicit DecodeBudget(std::uint64_t inputBytes)
        : left_(kFloor + (inputBytes < kMaxInput ? inputBytes : kMaxInput) * kPerInputByte) {}

    // Whether decoding an image of `imageBytes` with this header, and
    // scaling it to at most `outputPixels`, fits what is left, at worst.
    bool affords(const EntryHeader& header, std::uint64_t imageBytes,
                 std::uint64_t outputPixels) const {
        const std::uint64_t pixels =
            static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);
        // Pixels and mask, twice over while a PNG's rows grow into place.
        const std::uint64_t worst = imageBytes + 2 * pixels * (kBgraBytes + 1) + kDecoderBytes +
                                    outputPixels * (kBgraBytes + 1);
        return worst <= left_;
    }

    void charge(std::uint64_t bytes) { left_ -= bytes < left_ ? bytes : left_; }

private:
    // Inputs are at most 4 GiB; this keeps the product far from overflow.
    static constexpr std::uint64_t kMaxInput = std::uint64_t{1} << 36;

    std::uint64_t left_;
};

// Decodes an entry image and scales it to width × height, within `budget`
// (charged what it spent); std::nullopt when it cannot be decoded or the
// budget does not allow it.
std::optional<DecodedIcon> DecodeScaled(ByteView bytes, int width, int height,
                                        DecodeBudget& budget);

} // namespace morvane::pe
