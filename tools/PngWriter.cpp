#include "tools/PngWriter.h"

#include "pe/IconImage.h"

#include <algorithm>
#include <array>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <string_view>

namespace morvane::tools {

namespace {

constexpr std::size_t kRgbaBytes = 4;
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kRgbaColourType = 6;
constexpr std::uint8_t kSubFilter = 1;
// libdeflate's lightest level: as small as zlib's level 3 for icons, in
// two thirds of its time.
constexpr int kDeflateLevel = 1;
// Image data in chunks no longer than any reader of ours takes.
constexpr std::size_t kMaxImageChunk = pe::kMaxPngChunkBytes;

void PutBigEndianU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Each row with the Sub filter: every byte less the one a pixel before it.
// One filter for every row instead of the best of five for each: a 256 x 256
// icon encodes several times faster for files some 5% larger.
std::vector<std::uint8_t> SubFilteredRows(std::size_t width, std::size_t height,
                                          std::span<const std::uint8_t> rgba) {
    const std::size_t stride = width * kRgbaBytes;
    std::vector<std::uint8_t> rows(height * (1 + stride));
    std::uint8_t* out = rows.data();
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* in = rgba.data() + y * stride;
        *out++ = kSubFilter;
        std::copy_n(in, std::min(stride, kRgbaBytes), out);
        for (std::size_t x = kRgbaBytes; x < stride; ++x) {
            out[x] = static_cast<std::uint8_t>(in[x] - in[x - kRgbaBytes]);
        }
        out += stride;
    }
    return rows;
}

using Compressor = std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)>;

// One compressor per thread: making one costs more than compressing a small icon.
libdeflate_compressor* ThreadCompressor() {
    thread_local const Compressor compressor(libdeflate_alloc_compressor(kDeflateLevel),
                                             libdeflate_free_compressor);
    return compressor.get();
}

} // namespace

void AppendPngChunk(std::vector<std::uint8_t>& out, std::string_view type,
                    std::span<const std::uint8_t> data) {
    PutBigEndianU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndianU32(out, libdeflate_crc32(0, out.data() + typeAt, type.size() + data.size()));
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    libdeflate_compressor* compressor = ThreadCompressor();
    if (compressor == nullptr) {
        return {};
    }
    try {
        const std::vector<std::uint8_t> rows = SubFilteredRows(
            static_cast<std::size_t>(width), static_cast<std::size_t>(height), rgba);
        std::vector<std::uint8_t> stream(libdeflate_zlib_compress_bound(compressor, rows.size()));
        stream.resize(libdeflate_zlib_compress(compressor, rows.data(), rows.size(), stream.data(),
                                               stream.size()));
        if (stream.empty()) {
            return {};
        }
        std::vector<std::uint8_t> header;
        PutBigEndianU32(header, static_cast<std::uint32_t>(width));
        PutBigEndianU32(header, static_cast<std::uint32_t>(height));
        // Deflate, the adaptive filter types, no interlace.
        header.insert(header.end(), {kBitDepth, kRgbaColourType, 0, 0, 0});

        constexpr std::size_t kChunkFraming = 12; // length, type, CRC
        std::vector<std::uint8_t> out(pe::kPngSignature.begin(), pe::kPngSignature.end());
        out.reserve(out.size() + 3 * kChunkFraming + header.size() + stream.size() +
                    stream.size() / kMaxImageChunk * kChunkFraming);
        AppendPngChunk(out, "IHDR", header);
        for (std::size_t at = 0; at < stream.size(); at += kMaxImageChunk) {
            AppendPngChunk(
                out, "IDAT",
                std::span(stream).subspan(at, std::min(kMaxImageChunk, stream.size() - at)));
        }
        AppendPngChunk(out, "IEND", {});
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace morvane::tools
