// On-disk layout of a DIB icon image's header: BITMAPINFOHEADER, and the
// colour masks that follow it (or sit inside the longer V2 to V5 headers at
// the same place).
#pragma once

#include "pe/ByteView.h"

#include <cstdint>
#include <optional>

namespace morvane::pe {

struct BitmapInfoHeader {
    static constexpr std::uint32_t kSize = 40; // later versions are longer
    static constexpr std::uint64_t kSizeAt = 0;
    static constexpr std::uint64_t kWidthAt = 4;
    static constexpr std::uint64_t kHeightAt = 8;
    static constexpr std::uint64_t kPlanesAt = 12;
    static constexpr std::uint64_t kBitCountAt = 14;
    static constexpr std::uint64_t kCompressionAt = 16;
    static constexpr std::uint64_t kSizeImageAt = 20;
    static constexpr std::uint64_t kClrUsedAt = 32;

    static constexpr std::uint32_t kBiRgb = 0;
    static constexpr std::uint32_t kBiBitfields = 3;

    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // of an icon image: colour and mask rows together
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;

    // The header at the start of an image of `imageSize` bytes (`bytes` may
    // hold only its start); std::nullopt when the image is too short for the
    // header it claims, or claims one shorter than BITMAPINFOHEADER.
    static std::optional<BitmapInfoHeader> Read(ByteView bytes, std::uint64_t imageSize) {
        const auto size = bytes.u32(kSizeAt);
        if (!size || *size < kSize || *size > imageSize || !bytes.contains(0, kSize))
            return std::nullopt;
        BitmapInfoHeader h;
        h.size = *size;
        h.width = static_cast<std::int32_t>(*bytes.u32(kWidthAt));
        h.height = static_cast<std::int32_t>(*bytes.u32(kHeightAt));
        h.bitCount = *bytes.u16(kBitCountAt);
        h.compression = *bytes.u32(kCompressionAt);
        h.clrUsed = *bytes.u32(kClrUsedAt);
        return h;
    }
};

// The red, green and blue masks of BI_BITFIELDS: right after a plain
// BITMAPINFOHEADER, or its fields at the same offset in a longer header, which
// from BITMAPV3INFOHEADER on also holds an alpha mask.
struct BitfieldMasks {
    static constexpr std::uint64_t kAt = BitmapInfoHeader::kSize;
    static constexpr std::uint64_t kSize = 12; // red, green, blue
    static constexpr std::uint64_t kRedAt = 0;
    static constexpr std::uint64_t kGreenAt = 4;
    static constexpr std::uint64_t kBlueAt = 8;
    static constexpr std::uint64_t kAlphaAt = 12;
    // The shortest header that holds the alpha mask.
    static constexpr std::uint32_t kHeaderSizeWithAlpha = 56;
};

// An entry of the colour table: blue, green, red, reserved.
inline constexpr std::uint64_t kRgbQuadSize = 4;

} // namespace morvane::pe
