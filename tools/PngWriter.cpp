#include "tools/PngWriter.h"

#include <csetjmp>
#include <new>
#include <png.h>

namespace morvane::tools {

namespace {

constexpr int kDeflateLevel = 3;

struct Sink {
    std::vector<std::uint8_t>* out;
    bool failed = false;
};

extern "C" void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    // No C++ exception may cross libpng's C frames: a failed append is
    // reported through libpng's own error path instead.
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        sink->failed = true;
    }
    if (sink->failed) {
        png_error(png, "out of memory");
    }
}

extern "C" void FlushNothing(png_structp) {}

// Everything between setjmp and a longjmp out of libpng is plain data, so
// jumping over it skips no destructor.
bool Encode(png_structp png, png_infop info, int width, int height, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // One filter and a light deflate level: a 256 x 256 icon encodes about six
    // times faster than with libpng's defaults (every filter tried on every
    // row, level 6) for files some 5% larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, kDeflateLevel);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

class PngWriteStruct {
public:
    PngWriteStruct() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
    }
    ~PngWriteStruct() { png_destroy_write_struct(&png_, &info_); }
    PngWriteStruct(const PngWriteStruct&) = delete;
    PngWriteStruct& operator=(const PngWriteStruct&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

} // namespace

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return out;
    }
    PngWriteStruct writer;
    if (!writer.info()) {
        return out;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = const_cast<png_bytep>(rgba.data() + y * stride);
    }
    Sink sink{&out};
    png_set_write_fn(writer.png(), &sink, AppendBytes, FlushNothing);
    if (!Encode(writer.png(), writer.info(), width, height, rows.data()) || sink.failed) {
        out.clear();
    }
    return out;
}

} // namespace morvane::tools
