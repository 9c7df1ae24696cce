// Icon images and groups for the PE writer.
#include "tests/support/PeWriter.h"

#include <algorithm>
#include <initializer_list>
#include <zlib.h>

namespace morvane::testing {

namespace {

// Rounds a scan line up to whole 32-bit words, the row alignment a DIB needs. Three pixels at 24
// bits are 72 bits, so (72 + 31) / 32 = 3 words, or 12 bytes.
std::uint32_t RowBytes(int width, int bits) {
    return static_cast<std::uint32_t>((width * bits + 31) / 32 * 4);
}

// Appends most significant byte first, as PNG fields and the zlib checksum require; PutU32 writes
// the opposite order at a given position.
void PutBigU32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Bitwise CRC-32 with the reflected polynomial. The inversions on entry and exit cancel between
// calls, so passing an earlier result as crc continues that checksum over more data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction yields all ones when the low bit is set and zero otherwise, which
        // applies the polynomial without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBigU32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the start is taken after the
    // length has been written.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigU32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes StoredZlib(const Bytes& raw) {
    // The two header bytes read as a big-endian number must be a multiple of 31: 0x7801 is 30721,
    // or 31 × 991.
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs once even for empty input, because the stream still needs a block marked as
    // final.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become a block of 65535 with flag 0
        // and one of 4465 with flag 1.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length is followed by its one's complement, which a reader compares to detect a
        // damaged block header.
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes. The first sum starts at 1, so a single byte of 5 gives a
    // = 6 and b = 6, stored as 0x00060006.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigU32(out, (b << 16) | a);
    return out;
}

} // namespace

// Grows the image part by part, each starting at the current end of the buffer, so the order of
// the steps below is the file layout.
Bytes MakeDib(const DibSpec& spec) {
    const bool paletted = spec.bitCount <= 8;
    // An explicit colorsUsed changes this header field alone. The palette is still written in
    // full, so the two can be made to disagree.
    const std::uint32_t colours =
        spec.colorsUsed.value_or(paletted ? static_cast<std::uint32_t>(spec.palette.size()) : 0);
    Bytes out(spec.headerSize, 0);
    PutU32(out, 0, spec.headerSize);
    PutU32(out, 4, static_cast<std::uint32_t>(spec.width));
    // An icon's height field counts the colour rows and the mask rows together: 64 for a 32-pixel
    // image. Overriding it does not change how many rows are written.
    PutU32(out, 8, static_cast<std::uint32_t>(spec.heightField.value_or(2 * spec.height)));
    PutU16(out, 12, 1);
    PutU16(out, 14, static_cast<std::uint32_t>(spec.bitCount));
    PutU32(out, 16, spec.bitfields ? 3 : 0);
    PutU32(out, 32, colours);
    // With a 40-byte header these writes extend the buffer to 52 bytes; a 108-byte header already
    // has the room. Later parts therefore start from out.size(), not from headerSize.
    if (spec.bitfields) {
        // After a 40-byte header the masks follow it; longer headers hold them at 40.
        for (std::size_t i = 0; i < 3; ++i)
            PutU32(out, 40 + 4 * i, (*spec.bitfields)[i]);
    }
    if (paletted)
        for (std::uint32_t colour : spec.palette)
            PutU32(out, out.size(), colour);
    const std::uint32_t stride = RowBytes(spec.width, spec.bitCount);
    const std::size_t pixels = out.size();
    out.resize(pixels + std::size_t{stride} * static_cast<std::size_t>(spec.height), 0);
    // Rows are stored bottom-up, so y = 0 lands in the last row. The buffer is resized before this
    // loop, which keeps the row pointers valid throughout.
    for (int y = 0; y < spec.height; ++y) {
        std::uint8_t* row = out.data() + pixels +
                            std::size_t{stride} * static_cast<std::size_t>(spec.height - 1 - y);
        for (int x = 0; x < spec.width; ++x) {
            const std::uint32_t v = spec.pixel(x, y);
            const auto ux = static_cast<std::size_t>(x);
            switch (spec.bitCount) {
            case 1:
            case 4:
            case 8: {
                // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 3 gives
                // bit 12, so byte 1 with shift 8 - 4 - 4 = 0, the low half. Values are ORed into
                // zeroed bytes, so an index must fit in bitCount bits or it reaches into a
                // neighbouring pixel.
                const std::size_t bit = ux * static_cast<std::size_t>(spec.bitCount);
                const unsigned shift = 8 - static_cast<unsigned>(spec.bitCount) - bit % 8;
                row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | ((v << shift) & 0xFF));
                break;
            }
            case 16:
                row[ux * 2] = static_cast<std::uint8_t>(v);
                row[ux * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
                break;
            default: {
                // Low byte first, so 0xAARRGGBB is stored as BB GG RR AA. At 24 bits the loop ends
                // after three bytes and drops the alpha.
                const std::size_t bytes = static_cast<std::size_t>(spec.bitCount / 8);
                for (std::size_t i = 0; i < bytes; ++i)
                    row[ux * bytes + i] = static_cast<std::uint8_t>(v >> (8 * i));
            }
            }
        }
    }
    if (spec.withMask) {
        // The mask has its own stride at one bit per pixel: a 48-pixel row takes 8 bytes, whatever
        // the colour depth.
        const std::uint32_t maskStride = RowBytes(spec.width, 1);
        const std::size_t mask = out.size();
        out.resize(mask + std::size_t{maskStride} * static_cast<std::size_t>(spec.height), 0);
        // Calling an empty std::function throws, so a null predicate is skipped and the zeroed
        // mask leaves all pixels opaque.
        if (spec.transparent)
            for (int y = 0; y < spec.height; ++y)
                for (int x = 0; x < spec.width; ++x)
                    if (spec.transparent(x, y))
                        out[mask +
                            std::size_t{maskStride} *
                                static_cast<std::size_t>(spec.height - 1 - y) +
                            static_cast<std::size_t>(x / 8)] |=
                            static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return out;
}

DibSpec SolidDib(int width, int height, int bitCount, std::uint32_t colour) {
    DibSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bitCount = bitCount;
    // The colour becomes the sole palette entry, with its top byte cleared, and all pixels use
    // index 0.
    if (bitCount <= 8) {
        spec.palette = {colour & 0xFFFFFF};
        spec.pixel = [](int, int) { return 0u; };
    } else if (bitCount == 16) {
        // Keeps the top five bits of each channel and packs them as 5-5-5 with the highest bit
        // clear. For 0xFF8040 the channels are 31, 16 and 8, which gives 0x7E08.
        const std::uint32_t r = (colour >> 19) & 31, g = (colour >> 11) & 31,
                            b = (colour >> 3) & 31;
        spec.pixel = [v = (r << 10) | (g << 5) | b](int, int) { return v; };
    } else {
        spec.pixel = [colour](int, int) { return colour; };
    }
    return spec;
}

// The array reference accepts four-letter literals such as "tEXt" and rejects other lengths at
// compile time. XOR with a nonzero value is certain to change the last CRC byte.
Bytes PngChunk(const char (&type)[5], const Bytes& data, bool goodCrc) {
    Bytes out;
    PutChunk(out, type, data);
    if (!goodCrc)
        out.back() ^= 0x5A;
    return out;
}

Bytes Deflate(const Bytes& raw) {
    // The size goes in as the buffer's capacity, an upper bound for this input, and comes back as
    // the compressed length used to trim the buffer.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

namespace {

// The seven passes of Adam7: first column and row, and the steps between them.
struct Pass {
    int x0, y0, dx, dy;
};
// Passes are written in table order, the order in which a decoder expects them in the image data.
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Filtered scan lines (filter type none) of the pixels (x, y) for x in
// [x0, width) step dx and y likewise: one pass, or the whole image.
void AppendScanLines(Bytes& raw, const PngSpec& spec, const Pass& pass) {
    // A pass without columns must not leave stray filter bytes. In an image 3 pixels wide, the
    // second pass starts at column 4 and contributes nothing; a pass without rows simply never
    // enters the loop.
    if (pass.x0 >= spec.width)
        return;
    for (int y = pass.y0; y < spec.height; y += pass.dy) {
        constexpr std::uint8_t kNone = 0;
        constexpr std::uint8_t kInvalid = 9; // filter types end at 4 (Paeth)
        // The row number is that of the full image, so with interlacing a bad row can be marked in
        // several passes: row 4 of an 8 × 8 image occurs in passes 3, 4 and 6. The default of -1
        // matches no row.
        raw.push_back(y == spec.badFilterRow ? kInvalid : kNone);
        // 16-bit samples carry the 8-bit value in their high byte and a
        // low byte that a reader reducing them to 8 bits must drop.
        const bool wide = spec.bitDepth == 16;
        // Shifts that pick the samples out of 0xAARRGGBB in the order PNG stores them.
        const std::initializer_list<int> rgba = {16, 8, 0, 24};
        const std::initializer_list<int> greyAlpha = {0, 24};
        for (int x = pass.x0; x < spec.width; x += pass.dx) {
            const std::uint32_t c = spec.argb(x, y);
            for (const int shift : spec.colourType == 4 ? greyAlpha : rgba) {
                raw.push_back(static_cast<std::uint8_t>(c >> shift));
                if (wide)
                    raw.push_back(static_cast<std::uint8_t>(0x5A ^ x ^ y));
            }
        }
    }
}

} // namespace

Bytes MakePng(const PngSpec& spec) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigU32(header, static_cast<std::uint32_t>(spec.width));
    PutBigU32(header, static_cast<std::uint32_t>(spec.height));
    // Colour type, deflate, adaptive filtering, interlace method.
    header.insert(header.end(), {static_cast<std::uint8_t>(spec.bitDepth),
                                 static_cast<std::uint8_t>(spec.colourType), 0, 0,
                                 static_cast<std::uint8_t>(spec.interlaced ? 1 : 0)});
    PutChunk(out, "IHDR", header);
    // Copied verbatim, so these bytes must already carry their own lengths and CRCs, as PngChunk
    // produces them.
    out.insert(out.end(), spec.beforeImage.begin(), spec.beforeImage.end());
    // All passes share one buffer because the image data is a single zlib stream, not one stream
    // per pass.
    Bytes raw;
    if (spec.interlaced)
        for (const Pass& pass : kAdam7)
            AppendScanLines(raw, spec, pass);
    else
        AppendScanLines(raw, spec, Pass{0, 0, 1, 1});
    // The padding is added before compression, so it appears after the last row once a reader
    // inflates the stream.
    raw.resize(raw.size() + spec.extraImageBytes);
    // A custom imageStream takes precedence over the compressed flag.
    const Bytes data = spec.imageStream  ? spec.imageStream(raw)
                       : spec.compressed ? Deflate(raw)
                                         : StoredZlib(raw);
    // Chunk cuts ignore row and block boundaries: 100 bytes at a size of 40 give chunks of 40, 40
    // and 20. Empty data writes no IDAT at all.
    const std::size_t step = spec.idatChunkSize == 0 ? data.size() : spec.idatChunkSize;
    for (std::size_t at = 0; at < data.size(); at += step) {
        const auto begin = data.begin() + static_cast<std::ptrdiff_t>(at);
        PutChunk(
            out, "IDAT",
            Bytes(begin, begin + static_cast<std::ptrdiff_t>(std::min(step, data.size() - at))));
    }
    out.insert(out.end(), spec.afterImage.begin(), spec.afterImage.end());
    if (spec.withEnd)
        PutChunk(out, "IEND", {});
    return out;
}

Bytes MakePng(int width, int height, const std::function<std::uint32_t(int x, int y)>& argb) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.argb = argb;
    return MakePng(spec);
}

// Reads the fields from the PNG or DIB header and moves the image into the entry last, since the
// moved-from buffer can no longer be inspected. Images too short for either header keep the
// default fields.
IconEntry EntryFor(Bytes image) {
    IconEntry entry;
    // The directory has one byte per dimension, with 0 standing for 256; larger sizes also become
    // 0.
    const auto dimension = [](std::uint32_t v) {
        return static_cast<std::uint8_t>(v >= 256 ? 0 : v);
    };
    // The width and height sit at offsets 16 and 20, after the signature and the IHDR length and
    // type, hence the minimum of 24 bytes.
    if (image.size() >= 24 && image[0] == 0x89 && image[1] == 'P') {
        const auto big = [&](std::size_t at) {
            return (std::uint32_t{image[at]} << 24) | (std::uint32_t{image[at + 1]} << 16) |
                   (std::uint32_t{image[at + 2]} << 8) | image[at + 3];
        };
        entry.width = dimension(big(16));
        entry.height = dimension(big(20));
        entry.bitCount = 32;
    } else if (image.size() >= 16) {
        entry.width = dimension(GetU32(image, 4));
        // Halved because the DIB height includes the mask rows: a field of 64 gives 32.
        entry.height = dimension(GetU32(image, 8) / 2);
        entry.bitCount = static_cast<std::uint16_t>(image[14] | (image[15] << 8));
        // 1 bit gives 2 colours and 4 bits give 16. At 8 bits the count of 256 does not fit in a
        // byte, so it stays 0.
        if (entry.bitCount < 8)
            entry.colorCount = static_cast<std::uint8_t>(1u << entry.bitCount);
    }
    entry.image = std::move(image);
    return entry;
}

Bytes GroupDirectory(const std::vector<IconEntry>& entries, const std::vector<std::uint16_t>& ids) {
    Bytes out;
    PutU16(out, 0, 0);
    PutU16(out, 2, 1);
    PutU16(out, 4, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IconEntry& e = entries[i];
        // Resource entries take 14 bytes, as they end in a 16-bit icon id where an ICO file has a
        // 32-bit offset.
        const std::size_t at = 6 + 14 * i;
        out.resize(at + 14, 0);
        out[at] = e.width;
        out[at + 1] = e.height;
        out[at + 2] = e.colorCount;
        PutU16(out, at + 4, e.planes);
        PutU16(out, at + 6, e.bitCount);
        PutU32(out, at + 8, static_cast<std::uint32_t>(e.image.size()));
        // If fewer ids than entries are given, the remaining entries get id 0.
        PutU16(out, at + 12, i < ids.size() ? ids[i] : 0);
    }
    return out;
}

Bytes BuildIco(const std::vector<IconEntry>& entries) {
    Bytes out;
    PutU16(out, 0, 0);
    PutU16(out, 2, 1); // icon
    PutU16(out, 4, static_cast<std::uint32_t>(entries.size()));
    // Images start after the whole directory: with two entries the first is at 6 + 32 = 38 and the
    // second at 38 plus the first one's size.
    std::size_t offset = 6 + 16 * entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IconEntry& e = entries[i];
        const std::size_t at = 6 + 16 * i;
        out.resize(at + 16, 0);
        out[at] = e.width;
        out[at + 1] = e.height;
        out[at + 2] = e.colorCount;
        PutU16(out, at + 4, e.planes);
        PutU16(out, at + 6, e.bitCount);
        PutU32(out, at + 8, static_cast<std::uint32_t>(e.image.size()));
        PutU32(out, at + 12, static_cast<std::uint32_t>(offset));
        offset += e.image.size();
    }
    // Must follow the same order as the loop above, which assigned the offsets from the running
    // sizes.
    for (const IconEntry& e : entries)
        out.insert(out.end(), e.image.begin(), e.image.end());
    return out;
}

Bytes IcoWithEntries(const std::vector<std::pair<int, std::uint32_t>>& sizes) {
    std::vector<IconEntry> entries;
    for (const auto& [size, colour] : sizes) {
        entries.push_back(EntryFor(MakeDib(SolidDib(size, size, 32, colour))));
    }
    return BuildIco(entries);
}

void AddIconGroup(std::vector<Resource>& resources, ResName group,
                  const std::vector<IconEntry>& entries, std::uint16_t& nextIconId) {
    // Ids are collected in entry order, so GroupDirectory can pair them by index. The counter
    // belongs to the caller, which lets successive groups share it without reusing an id.
    std::vector<std::uint16_t> ids;
    for (const IconEntry& e : entries) {
        ids.push_back(nextIconId);
        resources.push_back({kRtIcon, nextIconId, 0x0409, e.image});
        ++nextIconId;
    }
    resources.push_back({kRtGroupIcon, std::move(group), 0x0409, GroupDirectory(entries, ids)});
}

} // namespace morvane::testing
