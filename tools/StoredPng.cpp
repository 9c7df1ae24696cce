#include "tools/StoredPng.h"

#include "pe/ByteView.h"
#include "pe/IconImage.h"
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

void PutBigEndianU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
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

// The Adam7 passes: first column and row of each, and the steps between them.
struct Pass {
    std::uint64_t x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
constexpr std::uint64_t kRgbaBytes = 4;

// The rows an 8-bit RGBA image's data holds, in stored order: each pass's
// rows in turn (one pass when not interlaced), each a filter byte and its
// pixels. Passes an image is too small for hold no rows.
class ImageRows {
public:
    explicit ImageRows(const ImageHeader& header) {
        const auto add = [this](std::uint64_t columns, std::uint64_t rows) {
            if (columns > 0 && rows > 0)
                passes_[count_++] = {1 + columns * kRgbaBytes, rows};
        };
        const std::uint64_t w = header.width;
        const std::uint64_t h = header.height;
        if (header.interlace == 0) {
            add(w, h);
            return;
        }
        for (const auto& [x0, y0, dx, dy] : kAdam7)
            add(w > x0 ? (w - x0 + dx - 1) / dx : 0, h > y0 ? (h - y0 + dy - 1) / dy : 0);
    }

    // Takes the next `bytes` of inflated data: false when a row's filter
    // type is not one of the five there are, or the data goes past the last row.
    bool Take(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            if (pass_ == count_)
                return false;
            const Rows& rows = passes_[pass_];
            if (inRow_ == 0 && bytes.front() > kMaxFilterType)
                return false;
            const std::size_t step = static_cast<std::size_t>(
                std::min<std::uint64_t>(bytes.size(), rows.bytes - inRow_));
            bytes = bytes.subspan(step);
            inRow_ += step;
            if (inRow_ == rows.bytes) {
                inRow_ = 0;
                if (++row_ == rows.count) {
                    row_ = 0;
                    ++pass_;
                }
            }
        }
        return true;
    }

    bool Whole() const { return pass_ == count_; }

private:
    static constexpr std::uint8_t kMaxFilterType = 4; // None, Sub, Up, Average, Paeth

    struct Rows {
        std::uint64_t bytes = 0; // each row's, its filter byte included
        std::uint64_t count = 0;
    };
    std::array<Rows, 7> passes_{};
    std::size_t count_ = 0;
    std::size_t pass_ = 0;
    std::uint64_t row_ = 0;
    std::uint64_t inRow_ = 0;
};

// The image data's one zlib stream, inflated as its chunks come into a small
// buffer that is checked row by row and thrown away.
class ImageDataCheck {
public:
    explicit ImageDataCheck(const ImageHeader& header) : rows_(header) {
        // Window size from the stream's own header, as the PNG decoder
        // takes it: a stream reaching further back than it says is refused.
        ready_ = inflateInit2(&z_, 0) == Z_OK;
    }
    ImageDataCheck(const ImageDataCheck&) = delete;
    ImageDataCheck& operator=(const ImageDataCheck&) = delete;
    ~ImageDataCheck() {
        if (ready_)
            inflateEnd(&z_);
    }

    // Takes one chunk's data: false on a broken stream, rows that do not
    // check out, or any byte after the stream's end.
    bool Take(std::span<const std::uint8_t> data) {
        if (!ready_ || ended_)
            return ready_ && data.empty();
        z_.next_in = const_cast<Bytef*>(data.data());
        z_.avail_in = static_cast<uInt>(data.size());
        // Until this chunk is taken in and nothing more comes out of it.
        do {
            z_.next_out = out_.data();
            z_.avail_out = static_cast<uInt>(out_.size());
            const int result = inflate(&z_, Z_NO_FLUSH);
            if (result == Z_BUF_ERROR)
                break; // nothing more without the next chunk's bytes
            if ((result != Z_OK && result != Z_STREAM_END) ||
                !rows_.Take(std::span(out_.data(), out_.size() - z_.avail_out)))
                return false;
            ended_ = result == Z_STREAM_END;
        } while (!ended_ && (z_.avail_in > 0 || z_.avail_out == 0));
        return z_.avail_in == 0;
    }

    // Whether the stream ended with the last row.
    bool Whole() const { return ended_ && rows_.Whole(); }

private:
    z_stream z_{};
    bool ready_ = false;
    bool ended_ = false;
    ImageRows rows_;
    std::array<std::uint8_t, 16384> out_{};
};

bool IsChunkType(std::string_view type) {
    return std::all_of(type.begin(), type.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::uint32_t CrcOf(std::span<const std::uint8_t> typeAndData) {
    return static_cast<std::uint32_t>(
        crc32(0L, typeAndData.data(), static_cast<uInt>(typeAndData.size())));
}

// The stream's image header when it is an 8-bit RGBA one of width × height
// in the place it must be, and where the chunk after it starts.
std::optional<ImageHeader> CopyableHeader(pe::ByteView stored, int width, int height,
                                          std::uint64_t& next) {
    const std::optional<pe::ByteView> signature = stored.sub(0, kSignature.size());
    if (!signature || !std::equal(kSignature.begin(), kSignature.end(), signature->bytes().begin()))
        return std::nullopt;
    const std::optional<Chunk> first = ChunkAt(stored, kSignature.size(), next);
    if (!first || first->type != "IHDR" || first->data.size() != kImageHeaderSize)
        return std::nullopt;
    const ImageHeader header = ReadImageHeader(first->data);
    if (header.bitDepth != 8 || header.colourType != kRgbaColourType ||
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
        stored.subspan(kSignature.size() + kLengthSize + kTypeSize, kImageHeaderSize);
    std::uint64_t at = next;

    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    out.reserve(stored.size());
    PutChunk(out, "IHDR", headerData);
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

    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    out.reserve(stored.size());
    ImageDataCheck imageData(header);
    enum class Place { BeforeData, InData, AfterData } place = Place::BeforeData;
    for (std::uint64_t at = kSignature.size(); at < stored.size();) {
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
        if (chunkAt == kSignature.size()) {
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
                !imageData.Whole())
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
