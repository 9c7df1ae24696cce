#include "tools/StoredPng.h"

#include "tools/IconPixels.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <zlib.h>

namespace morvane::tools {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kLengthSize = 4;
constexpr std::size_t kTypeSize = 4;
constexpr std::size_t kCrcSize = 4;
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF; // the format's own limit

// IHDR's 13 bytes, named.
struct ImageHeader {
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t bitDepth;
    std::uint8_t colourType;
    std::uint8_t compression;
    std::uint8_t filter;
    std::uint8_t interlace;
};
constexpr std::size_t kImageHeaderSize = 13;
constexpr std::uint8_t kRgbaColourType = 6;

std::uint32_t BigEndianU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

void PutBigEndianU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

struct Chunk {
    std::string_view type;
    std::span<const std::uint8_t> data;
};

// The chunk at `at`, when all of it (CRC included) lies within `stream`.
std::optional<Chunk> ChunkAt(std::span<const std::uint8_t> stream, std::size_t at,
                             std::size_t& next) {
    if (stream.size() - at < kLengthSize + kTypeSize)
        return std::nullopt;
    const std::uint32_t length = BigEndianU32(stream.data() + at);
    const std::size_t dataAt = at + kLengthSize + kTypeSize;
    if (length > kMaxChunkLength || stream.size() - dataAt < std::size_t{length} + kCrcSize)
        return std::nullopt;
    next = dataAt + length + kCrcSize;
    return Chunk{std::string_view(reinterpret_cast<const char*>(stream.data() + at + kLengthSize),
                                  kTypeSize),
                 stream.subspan(dataAt, length)};
}

ImageHeader ReadImageHeader(std::span<const std::uint8_t> data) {
    return {BigEndianU32(data.data()),
            BigEndianU32(data.data() + 4),
            data[8],
            data[9],
            data[10],
            data[11],
            data[12]};
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              std::span<const std::uint8_t> data) {
    PutBigEndianU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(kTypeSize + data.size()));
    PutBigEndianU32(out, static_cast<std::uint32_t>(crc));
}

// The bytes an 8-bit RGBA image's data inflates to: each row of each pass
// with its filter byte.
std::uint64_t InflatedSize(const ImageHeader& header) {
    const auto rows = [](std::uint64_t columns, std::uint64_t count) {
        return columns == 0 ? 0 : count * (1 + columns * 4);
    };
    const std::uint64_t w = header.width;
    const std::uint64_t h = header.height;
    if (header.interlace == 0)
        return rows(w, h);
    // Adam7: first column and row of each pass, and the steps between them.
    constexpr std::uint64_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& [x0, y0, dx, dy] : kPasses)
        total += rows(w > x0 ? (w - x0 + dx - 1) / dx : 0, h > y0 ? (h - y0 + dy - 1) / dy : 0);
    return total;
}

// Whether the image data, its chunks taken in turn, is one zlib stream that
// inflates to exactly `expected` bytes. A stream that would inflate further
// (a decompression bomb for the next reader) is given up as soon as it
// passes that.
bool InflatesTo(const std::vector<std::span<const std::uint8_t>>& chunks, std::uint64_t expected) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};
    std::array<std::uint8_t, 16384> out{};
    std::uint64_t produced = 0;
    int result = Z_OK;
    for (const std::span<const std::uint8_t> chunk : chunks) {
        z.next_in = const_cast<Bytef*>(chunk.data());
        z.avail_in = static_cast<uInt>(chunk.size());
        // Until this chunk is taken in and nothing more comes out of it.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            result = inflate(&z, Z_NO_FLUSH);
            produced += out.size() - z.avail_out;
            if (produced > expected ||
                (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR))
                return false;
        } while (result != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
        if (result == Z_STREAM_END)
            break;
    }
    return result == Z_STREAM_END && produced == expected;
}

bool IsCritical(std::string_view type) {
    return type[0] >= 'A' && type[0] <= 'Z';
}

} // namespace

std::vector<std::uint8_t> StoredPngAsFile(std::span<const std::uint8_t> stored,
                                          const pe::DecodedIcon& decoded) {
    if (stored.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), stored.begin()))
        return {};
    std::size_t at = kSignature.size();
    std::size_t next = 0;
    const std::optional<Chunk> first = ChunkAt(stored, at, next);
    if (!first || first->type != "IHDR" || first->data.size() != kImageHeaderSize)
        return {};
    const ImageHeader header = ReadImageHeader(first->data);
    if (header.bitDepth != 8 || header.colourType != kRgbaColourType ||
        header.width != static_cast<std::uint32_t>(decoded.width) ||
        header.height != static_cast<std::uint32_t>(decoded.height))
        return {};

    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    out.reserve(stored.size());
    PutChunk(out, first->type, first->data);
    bool inImageData = false;
    bool imageDataDone = false;
    std::vector<std::span<const std::uint8_t>> imageData;
    for (at = next; at < stored.size(); at = next) {
        const std::optional<Chunk> chunk = ChunkAt(stored, at, next);
        if (!chunk)
            return {};
        if (chunk->type == "IEND") {
            if ((!inImageData && !imageDataDone) || !InflatesTo(imageData, InflatedSize(header)))
                return {};
            PutChunk(out, chunk->type, {});
            return out;
        }
        if (chunk->type == "IDAT") {
            // Image data comes in one run of chunks; a second run is broken.
            if (imageDataDone)
                return {};
            inImageData = true;
            imageData.push_back(chunk->data);
            PutChunk(out, chunk->type, chunk->data);
            continue;
        }
        imageDataDone = imageDataDone || inImageData;
        inImageData = false;
        // PLTE is only a suggestion for RGBA; any other critical chunk is one
        // a reader must understand, so the stream is not copied blindly.
        if (IsCritical(chunk->type) && chunk->type != "PLTE")
            return {};
    }
    return {}; // no IEND
}

std::vector<std::uint8_t> EntryPng(std::span<const std::uint8_t> stored,
                                   const pe::DecodedIcon& decoded) {
    std::vector<std::uint8_t> png = StoredPngAsFile(stored, decoded);
    return png.empty() ? IconPng(decoded) : png;
}

} // namespace morvane::tools
