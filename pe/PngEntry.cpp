// PNG icon entries through libpng, decoded straight to the reader's BGRA
// pixels under the reader's limits. (platform/graphics/PngImage.cpp is the
// other libpng reader: it keeps a PNG file's own structure - palette, bit
// depth, transparency table - for pictures the program loads as PNG objects.)
// libpng reports errors by longjmp, so the
// function that calls setjmp keeps no object with a destructor of its own:
// everything that must be released lives in the caller's frame.
#include "pe/IconImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <new>
#include <png.h>

namespace morvane::pe {

namespace {

// A chunk: big-endian data length, four-letter type, data, CRC. The first
// chunk, right after the signature, must be IHDR: width and height first.
constexpr std::uint64_t kChunkLengthSize = 4;
constexpr std::uint64_t kChunkTypeSize = 4;
constexpr std::uint64_t kIhdrAt = kPngSignature.size();
constexpr std::uint64_t kIhdrTypeAt = kIhdrAt + kChunkLengthSize;
constexpr std::uint64_t kIhdrWidthAt = kIhdrTypeAt + kChunkTypeSize;
constexpr std::uint64_t kIhdrHeightAt = kIhdrWidthAt + 4;
constexpr std::uint64_t kIhdrHeadSize = kIhdrHeightAt + 4; // signature to the height
constexpr std::uint8_t kIhdrType[4] = {'I', 'H', 'D', 'R'};

// Ancillary chunks are skipped unread (see DiscardAncillaryChunks); these
// limits hold for any libpng still keeps, so no stream makes it buffer more.
constexpr png_alloc_size_t kMaxChunkBytes = kMaxPngChunkBytes;
constexpr png_uint_32 kMaxCachedChunks = 32;
// What libpng itself may hold at once for one decode (its structures, row
// buffers and zlib's window: well under a megabyte for the largest entry).
constexpr std::uint64_t kMaxDecoderBytes = 4u << 20;

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "PNG stream is truncated");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// libpng's memory, through operator new like the rest of the reader, within
// kMaxDecoderBytes: past it an allocation fails and so does the decode.
class DecoderMemory {
public:
    static png_voidp Allocate(png_structp png, png_alloc_size_t size) {
        auto* self = static_cast<DecoderMemory*>(png_get_mem_ptr(png));
        if (size > kMaxDecoderBytes - self->used_)
            return nullptr;
        void* block = ::operator new(kHeader + size, std::nothrow);
        if (block == nullptr)
            return nullptr;
        *static_cast<png_alloc_size_t*>(block) = size;
        self->used_ += size;
        self->total_ += size;
        return static_cast<char*>(block) + kHeader;
    }

    // Every byte allocated so far, freed or not.
    std::uint64_t total() const { return total_; }

    static void Free(png_structp png, png_voidp p) {
        if (p == nullptr)
            return;
        auto* self = static_cast<DecoderMemory*>(png_get_mem_ptr(png));
        void* block = static_cast<char*>(p) - kHeader;
        self->used_ -= *static_cast<png_alloc_size_t*>(block);
        ::operator delete(block);
    }

private:
    // Each block starts with its size; the header keeps the rest aligned.
    static constexpr std::size_t kHeader = alignof(std::max_align_t);

    std::uint64_t used_ = 0;
    std::uint64_t total_ = 0;
};

// Owns the libpng read and info structures, and the memory they come from.
class PngReader {
public:
    PngReader() {
        png_ = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning,
                                        &memory_, DecoderMemory::Allocate, DecoderMemory::Free);
        if (png_ != nullptr)
            info_ = png_create_info_struct(png_);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
    bool ok() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    const DecoderMemory& memory() const { return memory_; }

private:
    DecoderMemory memory_; // before png_: the structures are freed into it
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Only IHDR, PLTE, tRNS, IDAT and IEND matter to an icon's pixels. Every
// other chunk (text, compressed text, ICC profiles, unknown chunks) is
// skipped as it is read, never inflated or kept: a small entry with a
// thousand compressed text chunks costs no more than their bytes.
void DiscardAncillaryChunks(png_structp png) {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
}

// Adam7's seven passes; a plain image is read as one.
constexpr int kAdam7Passes = 7;

// Columns and rows of Adam7 pass `pass` of an image. Its sides are at most
// kMaxEntryDimension, so libpng's macros work in int throughout.
png_uint_32 PassColumns(png_uint_32 width, int pass) {
    const int columns = static_cast<int>(width);
    return static_cast<png_uint_32>(PNG_PASS_COLS(columns, pass));
}
png_uint_32 PassRows(png_uint_32 height, int pass) {
    const int rows = static_cast<int>(height);
    return static_cast<png_uint_32>(PNG_PASS_ROWS(rows, pass));
}
constexpr std::size_t kBytesPerPixel = kBgraBytes;

// The stream's size and layout as libpng reports them after its header.
struct Layout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    // What libpng writes for each row it hands over.
    std::size_t rowBytes = 0;
};

// Reads the stream's header into `layout` and sets libpng to hand rows over
// as 8-bit BGRA. Returns false on any libpng error.
bool ReadHeader(PngReader& reader, Source& source, Layout& layout) {
    png_structp png = reader.png();
    png_infop info = reader.info();
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, &source, ReadFromSource);
    png_set_user_limits(png, kMaxEntryDimension, kMaxEntryDimension);
    DiscardAncillaryChunks(png);
    // A damaged CRC on a chunk that is not image data changes no pixel.
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_QUIET_USE);
    // Each image data chunk's CRC already guards its bytes; zlib's own
    // checksum over the inflated data would cost a sixth of the decode.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    layout.width = png_get_image_width(png, info);
    layout.height = png_get_image_height(png, info);
    layout.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;

    const int colorType = png_get_color_type(png, info);
    png_set_expand(png); // palette and low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_read_update_info(png, info);
    layout.rowBytes = png_get_rowbytes(png, info);
    return layout.rowBytes == static_cast<png_size_t>(layout.width) * kBytesPerPixel;
}

// Reads every pixel row, handing each to `sink`: sink.Next(bytes) gives where
// the next row of `bytes` goes, sink.Done() follows once it is there. Without
// interlace handling libpng hands over each pass's rows as they are stored,
// and skips the passes an image too small has no pixels for. Only the image
// data must be whole: what follows the last row (the rest of the stream,
// IEND) is never read, so a missing or damaged trailer costs nothing.
// Returns false on any libpng error.
//
// libpng writes png_get_rowbytes() bytes for every row, a whole image row
// even for a pass of an interlaced image, whose own pixels come first. A
// pass's rows are therefore read into a row of that size and only their
// pixels passed on; a plain image's rows are exactly that size and go
// straight into place.
template <typename Sink>
bool ReadRows(PngReader& reader, const Layout& layout, Sink& sink, std::uint8_t* passRow) {
    png_structp png = reader.png();
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    for (int pass = 0; pass < (layout.interlaced ? kAdam7Passes : 1); ++pass) {
        const png_uint_32 columns =
            layout.interlaced ? PassColumns(layout.width, pass) : layout.width;
        const png_uint_32 count = layout.interlaced ? PassRows(layout.height, pass) : layout.height;
        if (columns == 0)
            continue;
        const std::size_t bytes = std::size_t{columns} * kBytesPerPixel;
        for (png_uint_32 row = 0; row < count; ++row) {
            if (layout.interlaced) {
                png_read_row(png, passRow, nullptr);
                std::memcpy(sink.Next(bytes), passRow, bytes);
            } else {
                png_read_row(png, sink.Next(bytes), nullptr);
            }
            sink.Done();
        }
    }
    return true;
}

template <typename Sink> bool ReadPixelRows(PngReader& reader, const Layout& layout, Sink& sink) {
    std::vector<std::uint8_t> passRow(layout.interlaced ? layout.rowBytes : 0);
    return ReadRows(reader, layout, sink, passRow.data());
}

// A PNG pixel is transparent for the mask where its alpha is 0.
void MaskFromAlpha(const std::uint8_t* bgra, std::size_t pixels, std::uint8_t* mask) {
    for (std::size_t i = 0; i < pixels; ++i)
        mask[i] = bgra[i * kBytesPerPixel + 3] == 0 ? 1 : 0;
}

// Rows kept as they come: for a plain image the image's own rows, top to
// bottom; for an interlaced one each pass's rows in turn, as many pixels wide
// as the pass has columns. Either way the buffer grows with what has been
// read, so a stream that fails early never costs a whole image.
class KeptRows {
public:
    KeptRows(std::vector<std::uint8_t>& pixels, const Layout& layout)
        : pixels_(pixels), full_(std::size_t{layout.width} * layout.height * kBytesPerPixel) {}

    // Makes room for `bytes` more at the end: the buffer grows geometrically,
    // up to exactly the whole image. The first reservation holds a whole
    // 256 x 256 image, the largest icons have: reserving touches no page
    // (only the rows read do), while growing would copy the rows and fault
    // in every smaller buffer on the way.
    std::uint8_t* Next(std::size_t bytes) {
        constexpr std::size_t kFirstReserve = std::size_t{256} * 256 * kBytesPerPixel;
        const std::size_t size = pixels_.size();
        if (size + bytes > pixels_.capacity()) {
            pixels_.reserve(
                std::min(full_, std::max({size + bytes, 2 * pixels_.capacity(), kFirstReserve})));
            reserved_ += pixels_.capacity();
        }
        pixels_.resize(size + bytes);
        return pixels_.data() + size;
    }
    void Done() {}

    // Bytes allocated for the rows as they grew.
    std::uint64_t reserved() const { return reserved_; }

private:
    std::vector<std::uint8_t>& pixels_;
    std::size_t full_;
    std::uint64_t reserved_ = 0;
};

// Rows passed on one at a time to a scaler, each read into the same buffer.
class ScaledRows {
public:
    ScaledRows(ShrinkingScaler& scaler, png_uint_32 width)
        : scaler_(scaler), row_(std::size_t{width} * kBytesPerPixel), mask_(width) {}

    std::uint8_t* Next(std::size_t) { return row_.data(); }
    void Done() {
        MaskFromAlpha(row_.data(), mask_.size(), mask_.data());
        scaler_.AddRow(row_.data(), mask_.data());
    }

    std::uint64_t allocated() const { return row_.size() + mask_.size(); }

private:
    ShrinkingScaler& scaler_;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> mask_;
};

// Places the rows of the seven passes where they belong in the image.
void Deinterlace(const std::vector<std::uint8_t>& passes, png_uint_32 width, png_uint_32 height,
                 std::uint8_t* image) {
    const std::uint8_t* in = passes.data();
    for (int pass = 0; pass < kAdam7Passes; ++pass) {
        const png_uint_32 columns = PassColumns(width, pass);
        if (columns == 0)
            continue;
        for (png_uint_32 row = 0; row < PassRows(height, pass); ++row) {
            const std::size_t y = PNG_ROW_FROM_PASS_ROW(row, pass);
            for (png_uint_32 column = 0; column < columns; ++column, in += kBytesPerPixel) {
                const std::size_t x = PNG_COL_FROM_PASS_COL(column, pass);
                std::copy(in, in + kBytesPerPixel, image + (y * width + x) * kBytesPerPixel);
            }
        }
    }
}

} // namespace

bool IsPngStream(ByteView image) {
    const auto head = image.sub(0, kPngSignature.size());
    return head && std::equal(kPngSignature.begin(), kPngSignature.end(), head->bytes().begin());
}

std::optional<EntryHeader> ProbePngImage(ByteView image) {
    const auto head = image.sub(0, kIhdrHeadSize);
    if (!IsPngStream(image) || !head)
        return std::nullopt;
    const std::uint8_t* b = head->bytes().data();
    for (std::size_t i = 0; i < sizeof kIhdrType; ++i)
        if (b[kIhdrTypeAt + i] != kIhdrType[i])
            return std::nullopt;
    const std::uint32_t width = ByteView::LoadU32Be(b + kIhdrWidthAt);
    const std::uint32_t height = ByteView::LoadU32Be(b + kIhdrHeightAt);
    if (width == 0 || height == 0 || width > kMaxEntryDimension || height > kMaxEntryDimension)
        return std::nullopt;
    return EntryHeader{static_cast<int>(width), static_cast<int>(height), 32, true};
}

namespace {

// The whole image at its own size, its header already read into `layout`.
std::optional<DecodedIcon> DecodeWholeImage(PngReader& reader, const Layout& layout,
                                            std::uint64_t* allocated) {
    std::vector<std::uint8_t> passes;
    KeptRows rows(passes, layout);
    const bool read = ReadPixelRows(reader, layout, rows);
    const std::size_t pixels = std::size_t{layout.width} * layout.height;
    if (allocated != nullptr)
        *allocated +=
            rows.reserved() + (read ? pixels * ((layout.interlaced ? kBytesPerPixel : 0) + 1) : 0);
    if (!read)
        return std::nullopt;
    DecodedIcon icon;
    icon.width = static_cast<int>(layout.width);
    icon.height = static_cast<int>(layout.height);
    icon.bitDepth = 32;
    if (layout.interlaced) {
        icon.bgra.resize(pixels * kBytesPerPixel);
        Deinterlace(passes, layout.width, layout.height, icon.bgra.data());
    } else {
        icon.bgra = std::move(passes); // the rows were read straight into place
    }
    icon.mask.resize(pixels);
    MaskFromAlpha(icon.bgra.data(), pixels, icon.mask.data());
    return icon;
}

// Reads the stream's header and hands the reader and the layout on to
// `decode`; libpng's own memory is added to `allocated` after it.
template <typename Decode>
std::optional<DecodedIcon> DecodeStream(ByteView image, std::uint64_t* allocated, Decode&& decode) {
    if (!ProbePngImage(image))
        return std::nullopt;
    PngReader reader;
    if (!reader.ok())
        return std::nullopt;
    Source source{image.bytes().data(), image.bytes().size(), 0};
    Layout layout;
    std::optional<DecodedIcon> icon;
    if (ReadHeader(reader, source, layout))
        icon = decode(reader, layout);
    if (allocated != nullptr)
        *allocated += reader.memory().total();
    return icon;
}

} // namespace

std::optional<DecodedIcon> DecodePngImage(ByteView image, std::uint64_t* allocated) {
    return DecodeStream(image, allocated, [allocated](PngReader& reader, const Layout& layout) {
        return DecodeWholeImage(reader, layout, allocated);
    });
}

std::optional<DecodedIcon> DecodePngImageScaled(ByteView image, int width, int height,
                                                std::uint64_t* allocated) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const auto decode = [&](PngReader& reader, const Layout& layout) -> std::optional<DecodedIcon> {
        const bool shrinks = std::uint64_t{layout.width} >= static_cast<std::uint64_t>(width) &&
                             std::uint64_t{layout.height} >= static_cast<std::uint64_t>(height);
        if (layout.interlaced || !shrinks) {
            auto icon = DecodeWholeImage(reader, layout, allocated);
            if (!icon || (icon->width == width && icon->height == height))
                return icon;
            if (allocated != nullptr)
                *allocated += static_cast<std::uint64_t>(width) *
                              static_cast<std::uint64_t>(height) * (kBgraBytes + 1);
            return ScaleIcon(*icon, width, height);
        }
        ShrinkingScaler scaler(static_cast<int>(layout.width), static_cast<int>(layout.height),
                               width, height);
        ScaledRows rows(scaler, layout.width);
        const bool read = ReadPixelRows(reader, layout, rows);
        if (allocated != nullptr)
            *allocated += scaler.allocatedBytes() + rows.allocated();
        return read ? scaler.Finish(32) : std::nullopt;
    };
    return DecodeStream(image, allocated, decode);
}

} // namespace morvane::pe
