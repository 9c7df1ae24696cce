// DIB icon images: 1, 4 and 8 bits with a palette, 16 bits (5-5-5 or bit
// fields), 24 bits, 32 bits (plain or bit fields), each followed by the AND mask.
#include "pe/DibLayout.h"
#include "pe/IconImage.h"

#include <algorithm>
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

// One channel of a bit-field pixel: its bits, from the lowest set bit of the
// mask up to the highest, widened to 8 bits. Narrow channels are widened
// through a table made once per image.
class ChannelReader {
public:
    explicit ChannelReader(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)),
          bits_(static_cast<int>(std::bit_width(mask >> shift_))) {
        if (bits_ <= 8)
            for (std::uint32_t v = 0; v < (1u << bits_); ++v)
                table_[v] = Widen(v, bits_);
    }

    std::uint8_t operator()(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & mask_) >> shift_;
        return bits_ <= 8 ? table_[value] : static_cast<std::uint8_t>(value >> (bits_ - 8));
    }

private:
    std::uint32_t mask_;
    int shift_;
    int bits_;
    std::array<std::uint8_t, 256> table_{};
};

// The colour rows of each format, turned into B, G, R, A: every byte of the
// output row is written. Formats without alpha give alpha 0, as a colour
// bitmap made from them has.
struct RowConverter {
    const DibLayout& dib;
    // Palette entries as B, G, R, 0; indices past the palette are black.
    std::array<std::uint8_t, kBgraBytes * kMaxPaletteEntries> palette{};
    std::array<ChannelReader, 4> channels; // red, green, blue, alpha

    RowConverter(const DibLayout& layout, const std::uint8_t* bytes)
        : dib(layout), channels{ChannelReader(layout.masks[0]), ChannelReader(layout.masks[1]),
                                ChannelReader(layout.masks[2]), ChannelReader(layout.masks[3])} {
        // The palette lies before the colour rows, which ReadLayout found in range.
        for (std::uint64_t i = 0; i < dib.paletteEntries; ++i)
            for (std::size_t c = 0; c < 3; ++c)
                palette[i * kBgraBytes + c] = bytes[dib.paletteOffset + i * kRgbQuadSize + c];
    }

    void operator()(const std::uint8_t* row, std::size_t w, std::uint8_t* out) const {
        switch (dib.bitCount) {
        case 1:
        case 4:
        case 8:
            paletted(row, w, out);
            break;
        case 16:
            for (std::size_t x = 0; x < w; ++x, out += kBgraBytes)
                bitfields(ByteView::LoadU16(row + x * 2), out, 0);
            break;
        case 24:
            for (std::size_t x = 0; x < w; ++x, out += kBgraBytes) {
                out[0] = row[x * 3];
                out[1] = row[x * 3 + 1];
                out[2] = row[x * 3 + 2];
                out[3] = 0;
            }
            break;
        case 32:
            if (!dib.bitfields) {
                std::copy(row, row + w * kBgraBytes, out);
                break;
            }
            for (std::size_t x = 0; x < w; ++x, out += kBgraBytes) {
                const std::uint32_t px = ByteView::LoadU32(row + x * 4);
                bitfields(px, out, channels[3](px));
            }
            break;
        default:
            break;
        }
    }

private:
    void paletted(const std::uint8_t* row, std::size_t w, std::uint8_t* out) const {
        const auto bits = static_cast<unsigned>(dib.bitCount);
        const unsigned mask = (1u << bits) - 1;
        for (std::size_t x = 0; x < w; ++x, out += kBgraBytes) {
            const std::size_t bit = x * bits;
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
            std::copy_n(palette.data() + index * kBgraBytes, kBgraBytes, out);
        }
    }

    void bitfields(std::uint32_t px, std::uint8_t* out, std::uint8_t alpha) const {
        out[0] = channels[2](px);
        out[1] = channels[1](px);
        out[2] = channels[0](px);
        out[3] = alpha;
    }
};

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

    DecodedIcon icon;
    icon.width = dib.width;
    icon.height = dib.height;
    icon.bitDepth = dib.bitCount;
    icon.bgra.resize(w * h * kBgraBytes);
    icon.mask.resize(w * h);

    // Rows are stored bottom-up.
    const RowConverter convert(dib, bytes);
    for (std::size_t y = 0; y < h; ++y)
        convert(bytes + dib.pixelOffset + (h - 1 - y) * dib.rowBytes, w,
                icon.bgra.data() + y * w * kBgraBytes);

    if (hasMask) {
        // Eight pixels per mask byte, highest bit first.
        static const auto kUnpacked = [] {
            std::array<std::array<std::uint8_t, 8>, 256> table{};
            for (std::size_t v = 0; v < 256; ++v)
                for (std::size_t bit = 0; bit < 8; ++bit)
                    table[v][bit] = static_cast<std::uint8_t>((v >> (7 - bit)) & 1);
            return table;
        }();
        for (std::size_t y = 0; y < h; ++y) {
            const std::uint8_t* row = bytes + maskOffset + (h - 1 - y) * dib.maskRowBytes;
            std::uint8_t* out = icon.mask.data() + y * w;
            for (std::size_t x = 0; x < w; x += 8)
                std::copy_n(kUnpacked[row[x / 8]].data(), std::min<std::size_t>(8, w - x), out + x);
        }
    } else {
        // Some 32-bit images leave the mask out; their alpha says what is
        // transparent, and without any alpha the image is opaque.
        bool anyAlpha = false;
        for (std::size_t i = 0; i < w * h; ++i)
            anyAlpha = anyAlpha || icon.bgra[i * kBgraBytes + 3] != 0;
        for (std::size_t i = 0; i < w * h; ++i)
            icon.mask[i] = anyAlpha && icon.bgra[i * kBgraBytes + 3] == 0 ? 1 : 0;
    }
    return icon;
}

} // namespace morvane::pe
