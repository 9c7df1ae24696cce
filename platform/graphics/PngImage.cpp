/*
 * Holds a PNG picture as rows of one-byte samples, B, G, R for truecolour and a single grey or
 * palette index otherwise, with a separate alpha plane for the colour types that carry alpha.
 * Loading runs libpng in Decode, which fills a DecodedPng; LoadFromMemory then rearranges those
 * rows into a fresh image and moves it into place. CreateBlank sizes the buffers, so it comes
 * before any pixel is written. The header's bit depth can differ from the samples, which take one
 * byte each. ToImage joins samples and transparency into a QImage, on which drawing and saving are
 * built.
 */
#include "platform/graphics/PngImage.h"

#include "platform/base/Errors.h"
#include "platform/graphics/Bitmap.h"

#include <QFile>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>
#include <string>

namespace morvane {

namespace {
constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
} // namespace

namespace {

bool IsTruecolour(std::uint8_t colorType) {
    return colorType == COLOR_RGB || colorType == COLOR_RGBALPHA;
}

bool HasAlpha(std::uint8_t colorType) {
    return colorType == COLOR_RGBALPHA || colorType == COLOR_GRAYSCALEALPHA;
}

// The pairs the PNG standard allows. Depths below 8 exist only for a single grey or index sample,
// which is why CreateAlpha raises the depth when it adds alpha to grey.
bool IsValidCombination(std::uint8_t colorType, std::uint8_t bitDepth) {
    switch (colorType) {
    case COLOR_GRAYSCALE:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case COLOR_PALETTE:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case COLOR_RGB:
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA:
        return bitDepth == 8 || bitDepth == 16;
    default:
        return false;
    }
}

// The known chunks the reader has no use for, as libpng lists chunk names:
// four letters and a zero each.
constexpr png_byte kSkippedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0"
                                      "pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0sTER\0tEXt\0"
                                      "tIME\0zTXt";
// At most this many chunks kept in memory, and this much allocated for one:
// nothing that is read needs more than a palette and a transparency table
// (skipped chunks and the image data are not held to it).
constexpr png_uint_32 kChunkCacheMax = 128;
constexpr png_alloc_size_t kChunkMallocMax = 1u << 20;

// Everything libpng hands back, gathered outside the frame that calls setjmp
// so that a long jump leaves no half-built C++ object behind in that frame.
struct DecodedPng {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    std::vector<PngPaletteEntry> palette;
    // A transparency chunk fills either `trns`, one alpha per palette entry, or `trnsColor`, the
    // one see-through colour of a grey or RGB image.
    std::vector<std::uint8_t> trns;
    bool hasTrnsColor = false;
    png_color_16 trnsColor{};
    std::string error;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* decoded = static_cast<DecodedPng*>(png_get_io_ptr(png));
    // Compared with what is left and not as position + length, which could wrap for a huge length.
    // png_error does not return, so the copy below runs only when the bytes are there.
    if (length > decoded->size - decoded->position) {
        png_error(png, "the data ends before the image does");
    }
    std::memcpy(out, decoded->data + decoded->position, length);
    decoded->position += length;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* decoded = static_cast<DecodedPng*>(png_get_error_ptr(png));
    decoded->error = message ? message : "unknown error";
    png_longjmp(png, 1);
}

// Without a handler libpng prints warnings to stderr; this one drops them and decoding goes on.
void OnPngWarning(png_structp, png_const_charp) {}

// Allocations happen inside the guarded region; a failure there is turned
// into a libpng error so that the jump, not an exception, unwinds libpng.
void AllocateRows(png_structp png, DecodedPng* out) noexcept {
    try {
        out->pixels.assign(out->rowBytes * out->height, 0);
        out->rows.resize(out->height);
        for (png_uint_32 y = 0; y < out->height; ++y) {
            out->rows[y] = out->pixels.data() + out->rowBytes * y;
        }
    } catch (...) {
        out->pixels.clear();
        out->rows.clear();
    }
    // Raised after the try block has ended, since png_error jumps away and would otherwise leave
    // the catch handler with its exception still in flight. The cleared row list, of size 0, is
    // the sign of the failure.
    if (out->rows.size() != out->height) {
        png_error(png, "out of memory");
    }
}

// Plain C-style decoding: only `png`, `info` and `out` live across setjmp and
// none of them is modified after it.
bool Decode(DecodedPng* out) noexcept {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, out, OnPngError, OnPngWarning);
    if (!png) {
        out->error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        out->error = "out of memory";
        return false;
    }
    // setjmp returns 0 at first; a png_error further down comes back here with 1, the message
    // already stored by OnPngError, and both libpng structs are freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, out, ReadFromMemory);
    png_set_user_limits(png, PngImage::kMaxDimension, PngImage::kMaxDimension);
    // Only the header, palette, transparency table and image data are used.
    // Every other chunk, text, compressed text and ICC profiles included, is
    // skipped unread: none of them costs memory or inflating.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    // The call above covers chunks libpng does not know; those it does know must be named. Each
    // name takes 5 bytes with its zero, and the literal's own terminator ends the last one: 90
    // bytes / 5 = 18 names.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                static_cast<int>(sizeof(kSkippedChunks) / 5));
    png_set_chunk_cache_max(png, kChunkCacheMax);
    png_set_chunk_malloc_max(png, kChunkMallocMax);
    png_read_info(png, info);

    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    // Read before png_read_update_info, after which libpng would report the converted depth, 8 for
    // a 16-bit file. The transparent colour is scaled by the depth in the file.
    out->bitDepth = png_get_bit_depth(png, info);
    out->colorType = png_get_color_type(png, info);
    // Widened before multiplying: in 32 bits 65536 x 65536 would wrap to 0 and pass.
    if (std::int64_t{out->width} * out->height > PngImage::kMaxPixels) {
        png_error(png, "the image is too large");
    }

    png_colorp palette = nullptr;
    int paletteSize = 0;
    if (png_get_PLTE(png, info, &palette, &paletteSize) && palette) {
        for (int i = 0; i < paletteSize; ++i) {
            out->palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
        }
    }
    png_bytep trnsAlpha = nullptr;
    int trnsCount = 0;
    png_color_16p trnsColor = nullptr;
    if (png_get_tRNS(png, info, &trnsAlpha, &trnsCount, &trnsColor)) {
        if (out->colorType == PNG_COLOR_TYPE_PALETTE && trnsAlpha) {
            out->trns.assign(trnsAlpha, trnsAlpha + std::max(trnsCount, 0));
        } else if (trnsColor) {
            out->hasTrnsColor = true;
            out->trnsColor = *trnsColor;
        }
    }

    // Both conversions lead to one byte per sample: 16-bit samples keep their high byte, and 1, 2
    // or 4-bit samples are unpacked without scaling, so a 4-bit white stays 15 until ScaleGrey
    // makes it 255.
    if (out->bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (out->bitDepth < 8) {
        png_set_packing(png);
    }
    // Every conversion has to be requested before png_read_update_info, which settles the row
    // layout; only then is the row size right. A 16-bit RGB row of 10 pixels shrinks from 60 bytes
    // to 30.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out->rowBytes = png_get_rowbytes(png, info);
    // Interlaced files are put together by png_read_image over several passes, so all rows must
    // exist at once.
    AllocateRows(png, out);
    png_read_image(png, out->rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Spreads a grey sample over 0 to 255 so that the largest value becomes white: 3 * 85 and 15 * 17
// are both 255, and a 4-bit 9 becomes 153. The 16-bit case serves the transparent grey, which was
// copied at the depth of the file.
std::uint8_t ScaleGrey(unsigned value, int bitDepth) {
    switch (bitDepth) {
    case 1:
        return static_cast<std::uint8_t>(value ? 255 : 0);
    case 2:
        return static_cast<std::uint8_t>(value * 85);
    case 4:
        return static_cast<std::uint8_t>(value * 17);
    case 16:
        return static_cast<std::uint8_t>(value >> 8);
    default:
        return static_cast<std::uint8_t>(value);
    }
}

// Transparent colours arrive as 16-bit numbers at the depth of the file. Taking the high byte at
// depth 16 matches png_set_strip_16, so the colour still equals the stored pixels.
std::uint8_t TrnsSample(png_uint_16 value, int bitDepth) {
    return bitDepth == 16 ? static_cast<std::uint8_t>(value >> 8)
                          : static_cast<std::uint8_t>(value);
}

} // namespace

PngImage::PngImage(std::uint8_t colorType, std::uint8_t bitDepth, int width, int height) {
    CreateBlank(colorType, bitDepth, width, height);
}

void PngImage::CreateBlank(std::uint8_t colorType, std::uint8_t bitDepth, int width, int height) {
    Changed();
    // Both checks come before the members below are set, so a rejected call keeps the old header
    // and buffers.
    if (!IsValidCombination(colorType, bitDepth)) {
        throw EMorvaneError(QStringLiteral("Invalid PNG colour type %1 with bit depth %2")
                                .arg(colorType)
                                .arg(bitDepth));
    }
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension) {
        throw EMorvaneError(
            QStringLiteral("Invalid PNG image size %1 x %2").arg(width).arg(height));
    }
    header_ = PngHeader{width, height, bitDepth, colorType};
    // A zero width or height is accepted and gives empty buffers. New alpha is 0, so an image with
    // an alpha channel starts fully transparent.
    samples_.assign(RowBytes() * static_cast<std::size_t>(height), 0);
    alpha_.assign(HasAlpha(colorType)
                      ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                      : 0,
                  0);
    palette_.clear();
    trns_.clear();
    hasTransparentColor_ = false;
    transparentColor_ = clBlack;
}

std::unique_ptr<Graphic> PngImage::Clone() const {
    return std::make_unique<PngImage>(*this);
}

int PngImage::SamplesPerPixel() const {
    return IsTruecolour(header_.ColorType) ? 3 : 1;
}

// Rows are packed without padding, unlike those of a QImage: 5 RGB pixels take 15 bytes.
std::size_t PngImage::RowBytes() const {
    return static_cast<std::size_t>(header_.Width) * static_cast<std::size_t>(SamplesPerPixel());
}

bool PngImage::HasAlphaChannel() const {
    return HasAlpha(header_.ColorType);
}

TPngTransparencyMode PngImage::TransparencyMode() const {
    switch (header_.ColorType) {
    case COLOR_RGBALPHA:
    case COLOR_GRAYSCALEALPHA:
        return ptmPartial;
    case COLOR_RGB:
    case COLOR_GRAYSCALE:
        return hasTransparentColor_ ? ptmBit : ptmNone;
    case COLOR_PALETTE: {
        if (trns_.empty()) {
            return ptmNone;
        }
        // One see-through palette entry is one-colour transparency; anything
        // else in a transparency table counts as partial.
        const auto below =
            std::count_if(trns_.begin(), trns_.end(), [](std::uint8_t a) { return a < 255; });
        // The count takes every entry below 255, partly see-through ones too: {0, 255} gives
        // ptmBit, {0, 128} gives ptmPartial, and so does a table of nothing but 255.
        return below == 1 ? ptmBit : ptmPartial;
    }
    default:
        return ptmNone;
    }
}

std::size_t PngImage::SampleRowAt(int y) const {
    if (y < 0 || y >= header_.Height) {
        return kNoRow;
    }
    return RowBytes() * static_cast<std::size_t>(y);
}

std::size_t PngImage::AlphaRowAt(int y) const {
    // Without an alpha plane every y answers kNoRow, which AlphaScanline turns into nullptr;
    // ToImage reads that as opaque.
    if (!HasAlphaChannel() || y < 0 || y >= header_.Height) {
        return kNoRow;
    }
    return static_cast<std::size_t>(header_.Width) * static_cast<std::size_t>(y);
}

std::uint8_t* PngImage::Scanline(int y) {
    // A writable row lets the caller alter pixels at will, so asking for it already counts as a
    // change; readers take the const overload.
    Changed();
    const std::size_t at = SampleRowAt(y);
    return at == kNoRow ? nullptr : samples_.data() + at;
}

const std::uint8_t* PngImage::Scanline(int y) const {
    const std::size_t at = SampleRowAt(y);
    return at == kNoRow ? nullptr : samples_.data() + at;
}

std::uint8_t* PngImage::AlphaScanline(int y) {
    Changed();
    const std::size_t at = AlphaRowAt(y);
    return at == kNoRow ? nullptr : alpha_.data() + at;
}

const std::uint8_t* PngImage::AlphaScanline(int y) const {
    const std::size_t at = AlphaRowAt(y);
    return at == kNoRow ? nullptr : alpha_.data() + at;
}

TColor PngImage::PaletteColor(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= palette_.size()) {
        return clBlack;
    }
    const auto& e = palette_[static_cast<std::size_t>(index)];
    return RGB(e.red, e.green, e.blue);
}

void PngImage::SetTransparentColor(TColor color) {
    Changed();
    hasTransparentColor_ = true;
    transparentColor_ = ColorToRGB(color) & 0xFFFFFF;
}

void PngImage::RemoveTransparentColor() {
    Changed();
    hasTransparentColor_ = false;
    transparentColor_ = clBlack;
}

TColor PngImage::Pixel(int x, int y) const {
    const std::uint8_t* row = Scanline(y);
    if (!row || x < 0 || x >= header_.Width) {
        return clBlack;
    }
    const auto ux = static_cast<std::size_t>(x);
    switch (header_.ColorType) {
    case COLOR_RGB:
    case COLOR_RGBALPHA:
        return RGB(row[ux * 3 + 2], row[ux * 3 + 1], row[ux * 3]);
    case COLOR_PALETTE:
        return PaletteColor(row[ux]);
    default:
        return RGB(row[ux], row[ux], row[ux]);
    }
}

void PngImage::CreateAlpha() {
    Changed();
    switch (header_.ColorType) {
    case COLOR_RGB:
    case COLOR_GRAYSCALE: {
        const auto pixels =
            static_cast<std::size_t>(header_.Width) * static_cast<std::size_t>(header_.Height);
        alpha_.assign(pixels, 255);
        if (hasTransparentColor_) {
            for (int y = 0; y < header_.Height; ++y) {
                for (int x = 0; x < header_.Width; ++x) {
                    if (Pixel(x, y) == transparentColor_) {
                        alpha_[static_cast<std::size_t>(y) *
                                   static_cast<std::size_t>(header_.Width) +
                               static_cast<std::size_t>(x)] = 0;
                    }
                }
            }
        }
        // These steps follow the loop, which still needs the old transparent colour. Grey with
        // alpha exists only at 8 or 16 bits; the samples already fill a byte each, so only the
        // header changes.
        header_.ColorType = header_.ColorType == COLOR_RGB ? COLOR_RGBALPHA : COLOR_GRAYSCALEALPHA;
        if (header_.BitDepth < 8) {
            header_.BitDepth = 8;
        }
        RemoveTransparentColor();
        break;
    }
    case COLOR_PALETTE:
        // A palette image keeps its alpha per colour: missing entries are added as opaque, so 16
        // colours with 3 alphas get 13 more of 255.
        if (trns_.size() < palette_.size()) {
            trns_.resize(palette_.size(), 255);
        }
        break;
    default:
        break;
    }
}

void PngImage::Assign(const Bitmap& source) {
    Changed();
    const int w = source.Width();
    const int h = source.Height();
    const bool withAlpha = source.PixelFormat() == pf32bit && source.AlphaFormat() != afIgnored;
    CreateBlank(withAlpha ? COLOR_RGBALPHA : COLOR_RGB, 8, w, h);
    // A 32-bit source advances by 4 bytes even when its alpha is ignored, while the destination
    // always advances by 3.
    const int step = source.PixelFormat() == pf32bit ? 4 : 3;
    const bool premultiplied = withAlpha && source.AlphaFormat() == afPremultiplied;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = source.ScanLine(y);
        std::uint8_t* out = Scanline(y);
        std::uint8_t* alpha = AlphaScanline(y);
        for (int x = 0; x < w; ++x, in += step, out += 3) {
            if (!withAlpha) {
                std::memcpy(out, in, 3);
                continue;
            }
            const std::uint8_t a = in[3];
            alpha[x] = a;
            for (int c = 0; c < 3; ++c) {
                // Premultiplied colour is divided by alpha again, with a / 2 for rounding: 64 at
                // alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover and
                // would divide by zero; min caps a colour larger than its alpha, such as 200 at
                // 100, which gives 510.
                out[c] = !premultiplied ? in[c]
                         : a == 0
                             ? 0
                             : static_cast<std::uint8_t>(std::min(255, (in[c] * 255 + a / 2) / a));
            }
        }
    }
    if (!withAlpha && source.Transparent()) {
        SetTransparentColor(source.TransparentColor());
    }
}

void PngImage::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EMorvaneError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    }
    // Checked before readAll so that a file reported as oversized is not pulled into memory.
    if (file.size() > static_cast<qint64>(kMaxFileSize)) {
        throw EMorvaneError(
            QStringLiteral("Cannot read file \"%1\". The file is too large").arg(fileName));
    }
    const QByteArray bytes = file.readAll();
    try {
        LoadFromMemory({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size())});
    } catch (const EMorvaneError& e) {
        throw EMorvaneError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, e.Message()));
    }
}

void PngImage::LoadFromMemory(std::span<const std::uint8_t> data) {
    Changed();
    if (data.size() > kMaxFileSize) {
        throw EMorvaneError("The PNG image is too large");
    }
    // png_sig_cmp needs all 8 signature bytes, so shorter data is turned away first. Decode starts
    // again from byte 0, since libpng reads the signature itself.
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) {
        throw EMorvaneError("This is not a valid PNG image");
    }
    // Owned here, outside the frame the long jump returns to, so its string and vectors are
    // destroyed normally after a failure.
    auto decoded = std::make_unique<DecodedPng>();
    decoded->data = data.data();
    decoded->size = data.size();
    if (!Decode(decoded.get())) {
        throw EMorvaneError(QStringLiteral("This PNG image is damaged (%1)")
                                .arg(QString::fromStdString(decoded->error)));
    }

    // Everything is built in a separate image and `*this` is replaced only at the end, so a load
    // that throws keeps the former pixels. The colour type passes unchanged from libpng, so the
    // COLOR_ constants must carry the PNG numbers.
    PngImage image(static_cast<std::uint8_t>(decoded->colorType),
                   static_cast<std::uint8_t>(decoded->bitDepth), static_cast<int>(decoded->width),
                   static_cast<int>(decoded->height));
    image.palette_ = std::move(decoded->palette);
    image.trns_ = std::move(decoded->trns);
    const int depth = decoded->bitDepth;
    if (decoded->hasTrnsColor) {
        const png_color_16& t = decoded->trnsColor;
        if (decoded->colorType == PNG_COLOR_TYPE_GRAY) {
            const std::uint8_t g = ScaleGrey(t.gray, depth);
            image.SetTransparentColor(RGB(g, g, g));
        } else if (decoded->colorType == PNG_COLOR_TYPE_RGB) {
            image.SetTransparentColor(RGB(TrnsSample(t.red, depth), TrnsSample(t.green, depth),
                                          TrnsSample(t.blue, depth)));
        }
    }

    const auto w = static_cast<std::size_t>(decoded->width);
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* in = decoded->rows[static_cast<std::size_t>(y)];
        std::uint8_t* out = image.Scanline(y);
        std::uint8_t* alpha = image.AlphaScanline(y);
        switch (decoded->colorType) {
        case PNG_COLOR_TYPE_GRAY:
            for (std::size_t x = 0; x < w; ++x) {
                // 16-bit samples are already reduced to their high byte.
                out[x] = depth < 8 ? ScaleGrey(in[x], depth) : in[x];
            }
            break;
        case PNG_COLOR_TYPE_PALETTE:
            std::memcpy(out, in, w);
            break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            for (std::size_t x = 0; x < w; ++x) {
                out[x] = in[2 * x];
                alpha[x] = in[2 * x + 1];
            }
            break;
        case PNG_COLOR_TYPE_RGB:
            for (std::size_t x = 0; x < w; ++x) {
                // libpng delivers R, G, B and the samples are kept as B, G, R, so the first and
                // third bytes trade places.
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
            break;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            for (std::size_t x = 0; x < w; ++x) {
                out[3 * x] = in[4 * x + 2];
                out[3 * x + 1] = in[4 * x + 1];
                out[3 * x + 2] = in[4 * x];
                alpha[x] = in[4 * x + 3];
            }
            break;
        default:
            break;
        }
    }
    *this = std::move(image);
}

QImage PngImage::DrawnImage() const {
    return drawn_.isNull() ? Graphic::DrawnImage() : drawn_;
}

void PngImage::KeepDrawnImage() {
    // Calls the base version by name, because the virtual one would return the copy already kept.
    drawn_ = Graphic::DrawnImage();
}

QImage PngImage::ToImage() const {
    const int w = header_.Width;
    const int h = header_.Height;
    if (w <= 0 || h <= 0) {
        return {};
    }
    const TPngTransparencyMode mode = TransparencyMode();
    if (header_.ColorType == COLOR_PALETTE) {
        QImage image(w, h, QImage::Format_Indexed8);
        // All 256 slots are filled, so any index byte has a colour: those past the palette are
        // opaque black, and palette entries past the transparency table are opaque.
        QList<QRgb> table(256, qRgb(0, 0, 0));
        for (std::size_t i = 0; i < palette_.size() && i < 256; ++i) {
            const int a = i < trns_.size() ? trns_[i] : 255;
            table[static_cast<qsizetype>(i)] =
                qRgba(palette_[i].red, palette_[i].green, palette_[i].blue, a);
        }
        image.setColorTable(table);
        for (int y = 0; y < h; ++y) {
            // Copied row by row, as QImage pads its rows to 4 bytes: at width 5 the source
            // advances 5 bytes and the target 8.
            std::memcpy(image.scanLine(y), Scanline(y), static_cast<std::size_t>(w));
        }
        return image;
    }
    QImage image(w, h, mode == ptmNone ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    const bool truecolour = header_.ColorType == COLOR_RGB || header_.ColorType == COLOR_RGBALPHA;
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* alpha = AlphaScanline(y);
        const std::uint8_t* row = Scanline(y);
        if (truecolour && mode != ptmBit && row != nullptr) {
            // The common case read straight from the row (a large icon's
            // preview draws it every time it is chosen).
            for (int x = 0; x < w; ++x, row += 3) {
                out[x] = qRgba(row[2], row[1], row[0], alpha ? alpha[x] : 255);
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const TColor c = Pixel(x, y);
            int a = alpha ? alpha[x] : 255;
            // The colour key works on whole colours, so all pixels equal to it vanish, wherever
            // they lie.
            if (mode == ptmBit && c == transparentColor_) {
                a = 0;
            }
            out[x] = qRgba(GetRValue(c), GetGValue(c), GetBValue(c), a);
        }
    }
    return image;
}

void PngImage::SaveToFile(const QString& fileName) const {
    QImage image = ToImage();
    if (image.isNull()) {
        throw EMorvaneError(
            QStringLiteral("Cannot create file \"%1\". The image is empty").arg(fileName));
    }
    // ToImage gives grey pixels as 32-bit colour; converting back lets the writer store one grey
    // channel. With transparency the colour form stays, since Grayscale8 has no alpha.
    if (header_.ColorType == COLOR_GRAYSCALE && TransparencyMode() == ptmNone) {
        image = image.convertToFormat(QImage::Format_Grayscale8);
    }
    // Written aside and renamed into place: a failed write never leaves a
    // half-written file where a good one was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EMorvaneError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    }
    QImageWriter writer(&file, "png");
    // commit() runs only after a successful write; otherwise the QSaveFile discards its temporary
    // file when destroyed. A writer still at UnknownError named no cause of its own, so the reason
    // is taken from the file.
    if (!writer.write(image) || !file.commit()) {
        const QString reason = writer.error() != QImageWriter::UnknownError ? writer.errorString()
                                                                            : file.errorString();
        throw EMorvaneError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason));
    }
}

} // namespace morvane
