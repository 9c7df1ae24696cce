// PNG icon images through libpng. libpng reports errors by longjmp, so the
// function that calls setjmp keeps no object with a destructor of its own:
// everything that must be released lives in the caller's frame.
#include "pe/IconImage.h"

#include <csetjmp>
#include <cstddef>
#include <new>
#include <png.h>

namespace morvane::pe {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk: big-endian data length, four-letter type, data, CRC. The first
// chunk, right after the signature, must be IHDR: width and height first.
constexpr std::uint64_t kChunkLengthSize = 4;
constexpr std::uint64_t kChunkTypeSize = 4;
constexpr std::uint64_t kIhdrAt = sizeof kSignature;
constexpr std::uint64_t kIhdrTypeAt = kIhdrAt + kChunkLengthSize;
constexpr std::uint64_t kIhdrWidthAt = kIhdrTypeAt + kChunkTypeSize;
constexpr std::uint64_t kIhdrHeightAt = kIhdrWidthAt + 4;
constexpr std::uint64_t kIhdrHeadSize = kIhdrHeightAt + 4; // signature to the height
constexpr std::uint8_t kIhdrType[4] = {'I', 'H', 'D', 'R'};

std::uint32_t BigEndianU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}
// Ancillary chunks are skipped unread (see DiscardAncillaryChunks); these
// limits hold for any libpng still keeps, so no stream makes it buffer more.
constexpr png_alloc_size_t kMaxChunkBytes = 64 << 10;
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
    for (png_size_t i = 0; i < length; ++i)
        out[i] = source->data[source->position + i];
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
        return static_cast<char*>(block) + kHeader;
    }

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

// Reads the header, then (when rows != nullptr) the pixels as 8-bit BGRA into
// `out`, which the caller sized from *width and *height through `allocate`.
// Returns false on any libpng error.
template <typename Allocate>
bool Decode(PngReader& reader, Source& source, png_uint_32* width, png_uint_32* height,
            std::vector<png_bytep>* rows, Allocate& allocate) {
    png_structp png = reader.png();
    png_infop info = reader.info();
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, &source, ReadFromSource);
    png_set_user_limits(png, kMaxEntryDimension, kMaxEntryDimension);
    DiscardAncillaryChunks(png);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    if (rows == nullptr)
        return true;

    const int colorType = png_get_color_type(png, info);
    png_set_expand(png); // palette and low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(*width) * 4)
        return false;
    allocate(*rows);
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool IsPngStream(ByteView image) {
    const auto head = image.sub(0, sizeof kSignature);
    if (!head)
        return false;
    for (std::size_t i = 0; i < sizeof kSignature; ++i)
        if (head->bytes()[i] != kSignature[i])
            return false;
    return true;
}

std::optional<EntryHeader> ProbePngImage(ByteView image) {
    const auto head = image.sub(0, kIhdrHeadSize);
    if (!IsPngStream(image) || !head)
        return std::nullopt;
    const std::uint8_t* b = head->bytes().data();
    for (std::size_t i = 0; i < sizeof kIhdrType; ++i)
        if (b[kIhdrTypeAt + i] != kIhdrType[i])
            return std::nullopt;
    const std::uint32_t width = BigEndianU32(b + kIhdrWidthAt);
    const std::uint32_t height = BigEndianU32(b + kIhdrHeightAt);
    if (width == 0 || height == 0 || width > kMaxEntryDimension || height > kMaxEntryDimension)
        return std::nullopt;
    return EntryHeader{static_cast<int>(width), static_cast<int>(height), 32, true};
}

std::optional<DecodedIcon> DecodePngImage(ByteView image) {
    if (!ProbePngImage(image))
        return std::nullopt;
    PngReader reader;
    if (!reader.ok())
        return std::nullopt;
    Source source{image.bytes().data(), image.bytes().size(), 0};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    DecodedIcon icon;
    std::vector<png_bytep> rows;
    auto allocate = [&](std::vector<png_bytep>& rowPointers) {
        icon.width = static_cast<int>(width);
        icon.height = static_cast<int>(height);
        icon.bgra.assign(std::size_t{width} * height * 4, 0);
        rowPointers.resize(height);
        for (std::size_t y = 0; y < height; ++y)
            rowPointers[y] = icon.bgra.data() + y * width * 4;
    };
    if (!Decode(reader, source, &width, &height, &rows, allocate) || icon.bgra.empty())
        return std::nullopt;
    icon.bitDepth = 32;
    icon.mask.resize(std::size_t{width} * height);
    for (std::size_t i = 0; i < icon.mask.size(); ++i)
        icon.mask[i] = icon.bgra[i * 4 + 3] == 0 ? 1 : 0;
    return icon;
}

} // namespace morvane::pe
