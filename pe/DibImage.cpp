// DIB icon images: 1, 4 and 8 bits with a palette, 16 bits (5-5-5 or bit
// fields), 24 bits, 32 bits (plain or bit fields), each followed by the AND mask.
#include "pe/DibLayout.h"
#include "pe/IconImage.h"

#include <array>
#include <bit>

namespace morvane::pe {

namespace {

constexpr std::uint32_t kMaxPaletteEntries = 256;
// Colour rows and mask rows are padded to whole 32-bit words.
constexpr std::uint64_t kRowAlignBits = 32;

struct DibLayout {
    int width = 0;
    int height = 0; // of the image; the header's field counts colour and mask rows
    int bitCount = 0;
    std::array<std::uint32_t, 4> masks{}; // red, green, blue, alpha for 16 and 32 bits
    bool bitfields = false;
    std::uint64_t paletteOffset = 0;
    std::uint64_t paletteEntries = 0;
    std::uint64_t pixelOffset = 0;
    std::uint64_t rowBytes = 0;
    std::uint64_t maskRowBytes = 0;
};

std::uint64_t RowBytes(std::uint64_t width, std::uint64_t bits) {
    return (width * bits + kRowAlignBits - 1) / kRowAlignBits * (kRowAlignBits / 8);
}

// The layout of an image of `size` bytes from its start `head`, which holds
// at least its first kImageHeadBytes (or all of it).
std::optional<DibLayout> ReadLayout(ByteView head, std::uint64_t size) {
    const auto header = BitmapInfoHeader::Read(head, size);
    if (!header)
        return std::nullopt;
    DibLayout dib;
    // Icon images are stored bottom-up; the height field covers colour and mask rows.
    if (header->width <= 0 || header->height < 2 || header->width > kMaxEntryDimension ||
        header->height / 2 > kMaxEntryDimension)
        return std::nullopt;
    dib.width = header->width;
    dib.height = header->height / 2;
    dib.bitCount = header->bitCount;

    switch (dib.bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (header->compression != BitmapInfoHeader::kBiRgb)
            return std::nullopt;
        break;
    case 16:
    case 32:
        if (header->compression != BitmapInfoHeader::kBiRgb &&
            header->compression != BitmapInfoHeader::kBiBitfields)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }

    std::uint64_t afterHeader = header->size;
    if (header->compression == BitmapInfoHeader::kBiBitfields) {
        dib.bitfields = true;
        const auto masks = head.sub(BitfieldMasks::kAt, BitfieldMasks::kSize);
        if (!masks || BitfieldMasks::kAt + BitfieldMasks::kSize > size)
            return std::nullopt;
        dib.masks = {*masks->u32(BitfieldMasks::kRedAt), *masks->u32(BitfieldMasks::kGreenAt),
                     *masks->u32(BitfieldMasks::kBlueAt), 0};
        if (header->size >= BitfieldMasks::kHeaderSizeWithAlpha) {
            const auto alpha = head.u32(BitfieldMasks::kAt + BitfieldMasks::kAlphaAt);
            if (!alpha)
                return std::nullopt;
            dib.masks[3] = *alpha;
        } else if (dib.bitCount == 32 &&
                   ((dib.masks[0] | dib.masks[1] | dib.masks[2]) & 0xFF000000u) == 0) {
            dib.masks[3] = 0xFF000000u; // the byte the colour masks leave free is kept as alpha
        }
        if (header->size == BitmapInfoHeader::kSize)
            afterHeader += BitfieldMasks::kSize;
    } else if (dib.bitCount == 16) {
        dib.masks = {0x7C00, 0x03E0, 0x001F, 0}; // 5-5-5
    }

    std::uint64_t paletteEntries =
        header->clrUsed < kMaxPaletteEntries ? header->clrUsed : kMaxPaletteEntries;
    if (paletteEntries == 0 && dib.bitCount <= 8)
        paletteEntries = std::uint64_t{1} << dib.bitCount;
    dib.paletteOffset = afterHeader;
    dib.paletteEntries = paletteEntries;
    dib.pixelOffset = afterHeader + paletteEntries * kRgbQuadSize;
    dib.rowBytes =
        RowBytes(static_cast<std::uint64_t>(dib.width), static_cast<std::uint64_t>(dib.bitCount));
    dib.maskRowBytes = RowBytes(static_cast<std::uint64_t>(dib.width), 1);
    const std::uint64_t pixelBytes = dib.rowBytes * static_cast<std::uint64_t>(dib.height);
    if (dib.pixelOffset > size || pixelBytes > size - dib.pixelOffset)
        return std::nullopt;
    return dib;
}

// Widens a channel of `bits` bits to 8 by repeating its bit pattern, as the
// conversion of 5-bit channels to 8 bits does (x << 3 | x >> 2).
std::uint8_t Widen(std::uint32_t value, int bits) {
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return static_cast<std::uint8_t>(value >> (bits - 8));
    std::uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        const int shift = 8 - bits - filled;
        out |= shift >= 0 ? value << shift : value >> -shift;
        filled += bits;
    }
    return static_cast<std::uint8_t>(out & 0xFF);
}

std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t value = (pixel & mask) >> shift;
    return Widen(value, static_cast<int>(std::bit_width(mask >> shift)));
}

} // namespace

std::optional<EntryHeader> ProbeDibImage(ByteView head, std::uint64_t size) {
    const auto dib = ReadLayout(head, size);
    if (!dib)
        return std::nullopt;
    return EntryHeader{dib->width, dib->height, dib->bitCount, false};
}

std::optional<DecodedIcon> DecodeDibImage(ByteView image, std::uint64_t* allocated) {
    const auto layout = ReadLayout(image, image.size());
    if (!layout)
        return std::nullopt;
    const DibLayout& dib = *layout;
    const auto w = static_cast<std::size_t>(dib.width);
    const auto h = static_cast<std::size_t>(dib.height);
    const std::uint8_t* bytes = image.bytes().data();
    // Only 32-bit images may leave the mask out; without it any other image
    // is cut short, which is known before a single pixel is allocated.
    const std::uint64_t maskOffset = dib.pixelOffset + dib.rowBytes * h;
    const bool hasMask = image.contains(maskOffset, dib.maskRowBytes * h);
    if (!hasMask && dib.bitCount != 32)
        return std::nullopt;
    if (allocated != nullptr)
        *allocated += w * h * (kBgraBytes + 1);

    // The palette lies before the colour rows, which ReadLayout found in range.
    std::array<std::uint8_t, 4 * kMaxPaletteEntries> palette{};
    for (std::uint64_t i = 0; i < dib.paletteEntries * kRgbQuadSize; ++i)
        palette[i] = bytes[dib.paletteOffset + i];
    const std::uint64_t paletteEntries = dib.paletteEntries;

    DecodedIcon icon;
    icon.width = dib.width;
    icon.height = dib.height;
    icon.bitDepth = dib.bitCount;
    icon.bgra.assign(w * h * 4, 0);
    icon.mask.assign(w * h, 0);

    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = bytes + dib.pixelOffset + (h - 1 - y) * dib.rowBytes;
        std::uint8_t* out = icon.bgra.data() + y * w * 4;
        for (std::size_t x = 0; x < w; ++x, out += 4) {
            switch (dib.bitCount) {
            case 1:
            case 4:
            case 8: {
                const std::size_t bit = x * static_cast<std::size_t>(dib.bitCount);
                const unsigned shift = 8 - static_cast<unsigned>(dib.bitCount) - bit % 8;
                const unsigned index =
                    (row[bit / 8] >> shift) & ((1u << static_cast<unsigned>(dib.bitCount)) - 1);
                if (index < paletteEntries)
                    for (int c = 0; c < 3; ++c)
                        out[c] = palette[index * 4 + static_cast<unsigned>(c)];
                break;
            }
            case 16: {
                const std::uint32_t px = ByteView::LoadU16(row + x * 2);
                out[0] = Channel(px, dib.masks[2]);
                out[1] = Channel(px, dib.masks[1]);
                out[2] = Channel(px, dib.masks[0]);
                break;
            }
            case 24:
                out[0] = row[x * 3];
                out[1] = row[x * 3 + 1];
                out[2] = row[x * 3 + 2];
                break;
            case 32:
                if (dib.bitfields) {
                    const std::uint32_t px = ByteView::LoadU32(row + x * 4);
                    out[0] = Channel(px, dib.masks[2]);
                    out[1] = Channel(px, dib.masks[1]);
                    out[2] = Channel(px, dib.masks[0]);
                    out[3] = Channel(px, dib.masks[3]);
                } else {
                    for (int c = 0; c < 4; ++c)
                        out[c] = row[x * 4 + static_cast<std::size_t>(c)];
                }
                break;
            default:
                break;
            }
        }
    }

    if (hasMask) {
        for (std::size_t y = 0; y < h; ++y) {
            const std::uint8_t* row = bytes + maskOffset + (h - 1 - y) * dib.maskRowBytes;
            for (std::size_t x = 0; x < w; ++x)
                icon.mask[y * w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
    } else {
        // Some 32-bit images leave the mask out; their alpha says what is
        // transparent, and without any alpha the image is opaque.
        bool anyAlpha = false;
        for (std::size_t i = 0; i < w * h; ++i)
            anyAlpha = anyAlpha || icon.bgra[i * 4 + 3] != 0;
        if (anyAlpha)
            for (std::size_t i = 0; i < w * h; ++i)
                icon.mask[i] = icon.bgra[i * 4 + 3] == 0 ? 1 : 0;
    }
    return icon;
}

} // namespace morvane::pe
