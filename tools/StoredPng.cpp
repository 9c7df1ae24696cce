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
    for (at = next; at < stored.size(); at = next) {
        const std::optional<Chunk> chunk = ChunkAt(stored, at, next);
        if (!chunk)
            return {};
        if (chunk->type == "IEND") {
            if (!inImageData && !imageDataDone)
                return {};
            PutChunk(out, chunk->type, {});
            return out;
        }
        if (chunk->type == "IDAT") {
            // Image data comes in one run of chunks; a second run is broken.
            if (imageDataDone)
                return {};
            inImageData = true;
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
