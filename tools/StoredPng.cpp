#include "tools/StoredPng.h"

#include "pe/ByteView.h"
#include "pe/IconImage.h"
#include "tools/IconPixels.h"
#include "tools/PngWriter.h"

#include <algorithm>
#include <array>
#include <libdeflate.h>
#include <memory>
#include <optional>
#include <string_view>
#include <zlib.h>

namespace morvane::tools {

namespace {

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
constexpr std::uint8_t kGreyAlphaColourType = 4;

// Bytes of one pixel of an 8-bit image that may be copied as stored: colour
// types that carry their own alpha, so every reader takes the same pixels
// from them (grey as equal red, green and blue); 0 for any other.
std::uint64_t CopyablePixelBytes(std::uint8_t colourType) {
    switch (colourType) {
    case kRgbaColourType:
        return 4;
    case kGreyAlphaColourType:
        return 2;
    default:
        return 0;
    }
}

struct Chunk {
    std::string_view type;
    std::span<const std::uint8_t> data;
    std::uint32_t crc = 0; // as stored
};

// The chunk at `at`, when all of it (CRC included) lies within `stream`;
// `next` is where the one after it starts.
std::optional<Chunk> ChunkAt(pe::ByteView stream, std::uint64_t at, std::uint64_t& next) {
    const std::optional<std::uint32_t> length = stream.u32be(at);
    const std::optional<pe::ByteView> type = stream.sub(at + kLengthSize, kTypeSize);
    if (!length || !type || *length > kMaxChunkLength)
        return std::nullopt;
    const std::uint64_t dataAt = at + kLengthSize + kTypeSize;
    const std::optional<pe::ByteView> data = stream.sub(dataAt, *length);
    const std::optional<std::uint32_t> crc = stream.u32be(dataAt + *length);
    if (!data || !crc)
        return std::nullopt;
    next = dataAt + *length + kCrcSize;
    return Chunk{std::string_view(reinterpret_cast<const char*>(type->bytes().data()), kTypeSize),
                 data->bytes(), *crc};
}

ImageHeader ReadImageHeader(std::span<const std::uint8_t> data) {
    return {pe::ByteView::LoadU32Be(data.data()),
            pe::ByteView::LoadU32Be(data.data() + 4),
            data[8],
            data[9],
            data[10],
            data[11],
            data[12]};
}

// The Adam7 passes: first column and row of each, and the steps between them.
struct Pass {
    std::uint64_t x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Whether `pass(rowBytes, rows)` holds for every pass of a copyable image's
// data, in stored order (one pass when not interlaced): each row of
// `rowBytes`, its filter byte included. Passes the image is too small for
// hold no rows and are passed over.
template <typename Each> bool EveryPass(const ImageHeader& header, Each&& pass) {
    const std::uint64_t pixelBytes = CopyablePixelBytes(header.colourType);
    const std::uint64_t w = header.width;
    const std::uint64_t h = header.height;
    const auto take = [&](std::uint64_t columns, std::uint64_t rows) {
        return columns == 0 || rows == 0 || pass(1 + columns * pixelBytes, rows);
    };
    if (header.interlace == 0)
        return take(w, h);
    return std::all_of(std::begin(kAdam7), std::end(kAdam7), [&](const Pass& p) {
        return take(w > p.x0 ? (w - p.x0 + p.dx - 1) / p.dx : 0,
                    h > p.y0 ? (h - p.y0 + p.dy - 1) / p.dy : 0);
    });
}

// The bytes a copyable image's data inflates to.
std::uint64_t InflatedSize(const ImageHeader& header) {
    std::uint64_t total = 0;
    EveryPass(header, [&](std::uint64_t rowBytes, std::uint64_t rows) {
        total += rowBytes * rows;
        return true;
    });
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

constexpr std::uint8_t kMaxFilterType = 4; // None, Sub, Up, Average, Paeth

// Whether every row of `data`, a copyable image's inflated data of exactly
// InflatedSize(header) bytes, starts with one of the five filter types.
bool FilterTypesKnown(std::span<const std::uint8_t> data, const ImageHeader& header) {
    std::size_t at = 0;
    return EveryPass(header, [&](std::uint64_t rowBytes, std::uint64_t rows) {
        for (std::uint64_t row = 0; row < rows; ++row, at += static_cast<std::size_t>(rowBytes)) {
            if (data[at] > kMaxFilterType)
                return false;
        }
        return true;
    });
}

// A zlib stream's two-byte header and four-byte checksum of the inflated data.
constexpr std::size_t kZlibHeaderSize = 2;
constexpr std::size_t kAdler32Size = 4;
constexpr std::uint8_t kDeflateMethod = 8;
constexpr std::uint8_t kMaxWindowLog = 7;        // 2^(7 + 8): 32 KiB
constexpr std::uint8_t kPresetDictionary = 0x20; // FDICT
constexpr unsigned kHeaderCheckModulus = 31;     // FCHECK

// Whether `stream`, the image data's one zlib stream, inflates to exactly
// the image's rows, each with a known filter type, and ends there: its
// header as zlib takes it (deflate, a window of at most 32 KiB, no preset
// dictionary), no byte past its checksum, and the checksum right. zlib
// inflates it, with the window the header gives, so what it refuses is
// refused (libdeflate, faster, takes streams it does not); in one call into a buffer of exactly the
// image's size, so a stream that would inflate further is given up where the image ends.
bool ImageDataIsTheRows(std::span<const std::uint8_t> stream, const ImageHeader& header) {
    if (stream.size() < kZlibHeaderSize + kAdler32Size || stream.size() > UINT32_MAX)
        return false;
    const std::uint8_t method = stream[0];
    const std::uint8_t flags = stream[1];
    const auto windowLog = static_cast<std::uint8_t>(method >> 4);
    if ((method & 0x0F) != kDeflateMethod || windowLog > kMaxWindowLog ||
        (flags & kPresetDictionary) != 0 ||
        (unsigned{method} << 8 | flags) % kHeaderCheckModulus != 0)
        return false;
    const std::uint64_t expected = InflatedSize(header);
    // With a window smaller than the image, how far back the stream may
    // reach depends on how much a reader inflates at a time (the decoder:
    // a row): left to the decode. With the most there is, or one holding the
    // whole image, every reader takes the same streams.
    if (windowLog < kMaxWindowLog && expected > std::uint64_t{1} << (windowLog + 8))
        return false;
    // Raw deflate with the header's window: zlib's own checksum pass is
    // several times slower than libdeflate's, which is taken over the rows.
    z_stream z{};
    if (inflateInit2(&z, -(windowLog + 8)) != Z_OK)
        return false;
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, inflateEnd);
    const auto rows = std::make_unique_for_overwrite<std::uint8_t[]>(expected);
    z.next_in = const_cast<Bytef*>(stream.data() + kZlibHeaderSize);
    z.avail_in = static_cast<uInt>(stream.size() - kZlibHeaderSize);
    z.next_out = rows.get();
    z.avail_out = static_cast<uInt>(expected);
    if (inflate(&z, Z_FINISH) != Z_STREAM_END || z.avail_out != 0 || z.avail_in != kAdler32Size)
        return false;
    const std::span<const std::uint8_t> data(rows.get(), static_cast<std::size_t>(expected));
    return libdeflate_adler32(1, data.data(), data.size()) ==
               pe::ByteView::LoadU32Be(stream.data() + stream.size() - kAdler32Size) &&
           FilterTypesKnown(data, header);
}

// The image data chunks' bytes, which make one zlib stream: the one chunk's
// own bytes, or those of several gathered in one buffer. A stream longer
// than deflating the image could ever need is not taken.
class ImageData {
public:
    explicit ImageData(std::uint64_t inflatedSize)
        : maxBytes_(compressBound(static_cast<uLong>(inflatedSize))) {}

    bool Take(std::span<const std::uint8_t> data) {
        if (data.size() > maxBytes_ - Stream().size())
            return false;
        if (data.empty())
            return true;
        if (first_.empty()) {
            first_ = data;
            return true;
        }
        if (gathered_.empty())
            gathered_.assign(first_.begin(), first_.end());
        gathered_.insert(gathered_.end(), data.begin(), data.end());
        return true;
    }

    std::span<const std::uint8_t> Stream() const {
        return gathered_.empty() ? first_ : std::span<const std::uint8_t>(gathered_);
    }

private:
    std::uint64_t maxBytes_;
    std::span<const std::uint8_t> first_;
    std::vector<std::uint8_t> gathered_;
};

bool IsChunkType(std::string_view type) {
    return std::all_of(type.begin(), type.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::uint32_t CrcOf(std::span<const std::uint8_t> typeAndData) {
    return libdeflate_crc32(0, typeAndData.data(), typeAndData.size());
}

// The stream's image header when it is an 8-bit one of a copyable colour
// type and of width × height in the place it must be, and where the chunk
// after it starts.
std::optional<ImageHeader> CopyableHeader(pe::ByteView stored, int width, int height,
                                          std::uint64_t& next) {
    if (!pe::IsPngStream(stored))
        return std::nullopt;
    const std::optional<Chunk> first = ChunkAt(stored, pe::kPngSignature.size(), next);
    if (!first || first->type != "IHDR" || first->data.size() != kImageHeaderSize)
        return std::nullopt;
    const ImageHeader header = ReadImageHeader(first->data);
    if (header.bitDepth != 8 || CopyablePixelBytes(header.colourType) == 0 ||
        header.width != static_cast<std::uint32_t>(width) ||
        header.height != static_cast<std::uint32_t>(height))
        return std::nullopt;
    return header;
}

} // namespace

bool MayCopyAsStored(std::span<const std::uint8_t> stored, int width, int height) {
    std::uint64_t next = 0;
    return CopyableHeader(pe::ByteView(stored), width, height, next).has_value();
}

std::vector<std::uint8_t> StoredPngAsFile(std::span<const std::uint8_t> stored,
                                          const pe::DecodedIcon& decoded) {
    const pe::ByteView view(stored);
    std::uint64_t next = 0;
    const std::optional<ImageHeader> copyable =
        CopyableHeader(view, decoded.width, decoded.height, next);
    if (!copyable)
        return {};
    const ImageHeader& header = *copyable;
    const std::span<const std::uint8_t> headerData =
        stored.subspan(pe::kPngSignature.size() + kLengthSize + kTypeSize, kImageHeaderSize);
    std::uint64_t at = next;

    std::vector<std::uint8_t> out(pe::kPngSignature.begin(), pe::kPngSignature.end());
    out.reserve(stored.size());
    AppendPngChunk(out, "IHDR", headerData);
    bool inImageData = false;
    bool imageDataDone = false;
    std::vector<std::span<const std::uint8_t>> imageData;
    for (; at < stored.size(); at = next) {
        const std::optional<Chunk> chunk = ChunkAt(view, at, next);
        if (!chunk)
            return {};
        if (chunk->type == "IEND") {
            if ((!inImageData && !imageDataDone) || !InflatesTo(imageData, InflatedSize(header)))
                return {};
            AppendPngChunk(out, chunk->type, {});
            return out;
        }
        if (chunk->type == "IDAT") {
            // Image data comes in one run of chunks; a second run is broken.
            if (imageDataDone)
                return {};
            inImageData = true;
            imageData.push_back(chunk->data);
            AppendPngChunk(out, chunk->type, chunk->data);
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

std::vector<std::uint8_t> CheckedStoredPngFile(std::span<const std::uint8_t> stored, int width,
                                               int height) {
    const pe::ByteView view(stored);
    std::uint64_t next = 0;
    const std::optional<ImageHeader> copyable = CopyableHeader(view, width, height, next);
    if (!copyable || width <= 0 || height <= 0 || width > pe::kMaxEntryDimension ||
        height > pe::kMaxEntryDimension || copyable->compression != 0 || copyable->filter != 0 ||
        copyable->interlace > 1)
        return {};
    const ImageHeader& header = *copyable;
    // No image data chunk is longer than the image inflates to (or than any
    // other chunk may be): the decoder refuses one that is.
    const std::uint64_t maxImageChunk = std::max(InflatedSize(header), pe::kMaxPngChunkBytes);

    std::vector<std::uint8_t> out(pe::kPngSignature.begin(), pe::kPngSignature.end());
    out.reserve(stored.size());
    ImageData imageData(InflatedSize(header));
    enum class Place { BeforeData, InData, AfterData } place = Place::BeforeData;
    for (std::uint64_t at = pe::kPngSignature.size(); at < stored.size();) {
        const std::uint64_t chunkAt = at;
        const std::optional<Chunk> chunk = ChunkAt(view, at, next);
        at = next;
        if (!chunk || !IsChunkType(chunk->type))
            return {};
        // The type and data, which the CRC covers, and the whole chunk.
        const std::span<const std::uint8_t> covered = stored.subspan(
            static_cast<std::size_t>(chunkAt + kLengthSize), kTypeSize + chunk->data.size());
        const std::span<const std::uint8_t> whole = stored.subspan(
            static_cast<std::size_t>(chunkAt), static_cast<std::size_t>(next - chunkAt));
        if (CrcOf(covered) != chunk->crc)
            return {};
        if (chunkAt == pe::kPngSignature.size()) {
            out.insert(out.end(), whole.begin(), whole.end()); // IHDR
            continue;
        }
        if (chunk->type == "IDAT") {
            if (place == Place::AfterData || chunk->data.size() > maxImageChunk ||
                !imageData.Take(chunk->data))
                return {};
            place = Place::InData;
            out.insert(out.end(), whole.begin(), whole.end());
            continue;
        }
        if (chunk->type == "IEND") {
            // The last bytes of the entry, after the image's last row.
            if (place == Place::BeforeData || !chunk->data.empty() || next != stored.size() ||
                !ImageDataIsTheRows(imageData.Stream(), header))
                return {};
            out.insert(out.end(), whole.begin(), whole.end());
            return out;
        }
        if (place == Place::InData)
            place = Place::AfterData;
        // Any other critical chunk (PLTE, a second IHDR) and the one
        // ancillary chunk the decoder reads for RGBA (tRNS) take the slower
        // way; so do chunks longer than the decoder reads.
        if (IsCritical(chunk->type) || chunk->type == "tRNS" ||
            chunk->data.size() > pe::kMaxPngChunkBytes)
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
