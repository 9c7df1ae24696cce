/*
 * Holds a bitmap's pixels in a QImage whose format follows from the pixel format and the alpha
 * format. The setters change those fields first and then bring the image into line, either
 * converting the pixels or giving the same bytes a new meaning. Size and image change together,
 * and an empty bitmap has a null image. The Assign overloads build a separate result and move it
 * in at the end, so a failure on the way leaves the old bitmap as it was.
 */
#include "platform/graphics/Bitmap.h"

#include "platform/base/Errors.h"
#include "platform/graphics/PngImage.h"

#include <cstring>

namespace morvane {

Bitmap::Bitmap(int width, int height, TPixelFormat pixelFormat) : pixelFormat_(pixelFormat) {
    SetSize(width, height);
}

std::unique_ptr<Graphic> Bitmap::Clone() const {
    // QImage shares its pixels between copies until one of them is written to, so the clone costs
    // little until then.
    return std::make_unique<Bitmap>(*this);
}

QImage::Format Bitmap::ImageFormat() const {
    // Tested first because the alpha format has a bearing on the layout of 32-bit pixels only.
    if (pixelFormat_ == pf24bit) {
        return QImage::Format_BGR888;
    }
    switch (alphaFormat_) {
    case afDefined:
        return QImage::Format_ARGB32;
    case afPremultiplied:
        return QImage::Format_ARGB32_Premultiplied;
    default:
        return QImage::Format_RGB32;
    }
}

void Bitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size needs no work if it is empty or its image exists.
    if (width == width_ && height == height_ && (width == 0 || height == 0 || !image_.isNull())) {
        return;
    }
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, ImageFormat());
        if (resized.isNull()) {
            throw EMorvaneError("Out of memory while resizing a bitmap");
        }
        resized.fill(0);
        const int rows = std::min(height, height_);
        // Rows are copied one at a time because their padded lengths differ between the images.
        // Going from 4 to 6 pixels wide at 24 bits copies min(4, 6) * 3 = 12 bytes of each row.
        const auto bytes = static_cast<std::size_t>(std::min(width, width_) * BytesPerPixel());
        for (int y = 0; y < rows && !image_.isNull(); ++y) {
            std::memcpy(resized.scanLine(y), image_.constScanLine(y), bytes);
        }
    }
    // The fields change only after the allocation has succeeded, so the throw above leaves the
    // bitmap untouched.
    image_ = std::move(resized);
    width_ = width;
    height_ = height;
}

void Bitmap::Reformat(QImage::Format format, bool keepBytes) {
    if (image_.isNull() || image_.format() == format) {
        return;
    }
    // Reinterpreting needs formats of the same depth, so keepBytes is for changes among the 32-bit
    // formats; converting recalculates the pixels.
    if (keepBytes) {
        image_.reinterpretAsFormat(format);
    } else {
        image_.convertTo(format);
    }
}

void Bitmap::SetPixelFormat(TPixelFormat pixelFormat) {
    if (pixelFormat == pixelFormat_) {
        return;
    }
    pixelFormat_ = pixelFormat;
    // Forgetting the alpha format here means that a later return to 32 bits starts with afIgnored.
    if (pixelFormat_ == pf24bit) {
        alphaFormat_ = afIgnored;
    }
    Reformat(ImageFormat(), false);
}

void Bitmap::SetAlphaFormat(TAlphaFormat alphaFormat) {
    if (pixelFormat_ == pf24bit) {
        alphaFormat_ = alphaFormat;
        return;
    }
    if (alphaFormat == alphaFormat_) {
        return;
    }
    const TAlphaFormat old = alphaFormat_;
    alphaFormat_ = alphaFormat;
    if (old == afPremultiplied || alphaFormat == afPremultiplied) {
        // Qt's conversion between straight and premultiplied does the maths;
        // from afIgnored the alpha bytes are taken as they are.
        if (old == afIgnored) {
            // Converting straight from Format_RGB32 would take each pixel as opaque. Renaming the
            // format first makes the fourth byte count as alpha in the multiplication below.
            Reformat(QImage::Format_ARGB32, true);
        }
        Reformat(alphaFormat == afPremultiplied ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_ARGB32,
                 false);
        // The conversion ends in straight or premultiplied alpha. When the new format is
        // afIgnored, this step renames the result to Format_RGB32 without touching its bytes.
        Reformat(ImageFormat(), true);
    } else {
        Reformat(ImageFormat(), true);
    }
}

std::uint8_t* Bitmap::ScanLine(int y) {
    if (y < 0 || y >= height_ || image_.isNull()) {
        throw EMorvaneError("Scan line index out of range");
    }
    // scanLine detaches pixels shared with a copy, so a write through the pointer stays in this
    // bitmap. The const overload reads without detaching.
    return image_.scanLine(y);
}

const std::uint8_t* Bitmap::ScanLine(int y) const {
    if (y < 0 || y >= height_ || image_.isNull()) {
        throw EMorvaneError("Scan line index out of range");
    }
    return image_.constScanLine(y);
}

TColor Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return -1;
    }
    const std::uint8_t* p =
        image_.constScanLine(y) + static_cast<std::ptrdiff_t>(x) * BytesPerPixel();
    // Reads the bytes as stored, B first: 10, 20, 30 gives red 30, green 20, blue 10. Under
    // afPremultiplied these are the multiplied values.
    return RGB(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const TColor c = ColorToRGB(color);
    std::uint8_t* p = image_.scanLine(y) + static_cast<std::ptrdiff_t>(x) * BytesPerPixel();
    p[0] = static_cast<std::uint8_t>(GetBValue(c));
    p[1] = static_cast<std::uint8_t>(GetGValue(c));
    p[2] = static_cast<std::uint8_t>(GetRValue(c));
    if (pixelFormat_ == pf32bit) {
        // At alpha 255 straight and premultiplied bytes are the same, so the colour needs no
        // multiplying.
        p[3] = 255;
    }
}

void Bitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == tmAuto) {
        // Drops the fixed colour, so going back to tmFixed through this setter doesn't revive the
        // earlier one.
        transparentColor_ = clDefault;
    }
    transparentMode_ = mode;
}

TColor Bitmap::TransparentColor() const {
    if (transparentMode_ == tmFixed) {
        return transparentColor_;
    }
    if (width_ == 0 || height_ == 0) {
        return clDefault;
    }
    // Rows are top-down, so the bottom-left pixel is in the last row.
    return Pixel(0, height_ - 1);
}

void Bitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    transparentMode_ = color == clDefault ? tmAuto : tmFixed;
}

QImage Bitmap::ToImage() const {
    if (image_.isNull()) {
        return {};
    }
    QImage image = image_.convertToFormat(pixelFormat_ == pf32bit && alphaFormat_ != afIgnored
                                              ? QImage::Format_ARGB32
                                              : QImage::Format_RGB32);
    // The colour key applies only where the pixels carry no alpha of their own. Matching pixels
    // lose their alpha byte and keep their colour: an opaque white 0xFFFFFFFF becomes 0x00FFFFFF.
    if (transparent_ && (pixelFormat_ == pf24bit || alphaFormat_ == afIgnored)) {
        const TColor t = ColorToRGB(TransparentColor()) & 0xFFFFFF;
        image.convertTo(QImage::Format_ARGB32);
        for (int y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width_; ++x) {
                if (RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) == t) {
                    row[x] &= 0x00FFFFFFu;
                }
            }
        }
    }
    return image;
}

void Bitmap::Assign(const PngImage& source) {
    const TPngTransparencyMode mode = source.TransparencyMode();
    Bitmap result;
    // Both formats must be set before SetSize, which allocates the image in the format they imply.
    result.pixelFormat_ = mode == ptmPartial ? pf32bit : pf24bit;
    result.alphaFormat_ = mode == ptmPartial ? afDefined : afIgnored;
    result.SetSize(source.Width(), source.Height());
    const bool palette = source.Header().ColorType == COLOR_PALETTE;
    const auto& trns = source.TransparencyTable();
    for (int y = 0; y < result.height_; ++y) {
        std::uint8_t* out = result.ScanLine(y);
        const std::uint8_t* in = source.Scanline(y);
        const std::uint8_t* alpha = source.AlphaScanline(y);
        for (int x = 0; x < result.width_; ++x, out += result.BytesPerPixel()) {
            const TColor c = source.Pixel(x, y);
            out[0] = static_cast<std::uint8_t>(GetBValue(c));
            out[1] = static_cast<std::uint8_t>(GetGValue(c));
            out[2] = static_cast<std::uint8_t>(GetRValue(c));
            if (result.pixelFormat_ == pf32bit) {
                const auto index = static_cast<std::size_t>(in[x]);
                // A separate alpha row comes first, then the palette's transparency table. Palette
                // entries past the end of that table are opaque: with 3 table entries, index 5
                // gets 255.
                out[3] = alpha ? alpha[x] : palette && index < trns.size() ? trns[index] : 255;
            }
        }
    }
    if (mode == ptmBit) {
        result.transparent_ = true;
        if (palette) {
            // The one palette entry below full opacity.
            for (std::size_t i = 0; i < trns.size(); ++i) {
                if (trns[i] < 255) {
                    result.SetTransparentColor(source.PaletteColor(static_cast<int>(i)));
                    break;
                }
            }
        } else {
            result.SetTransparentColor(source.TransparentColor());
        }
    }
    *this = std::move(result);
}

void Bitmap::Assign(const Graphic& source) {
    // The casts select the overloads for the exact types, which carry over more than pixels, such
    // as the transparent colour. Passing the Graphic reference on would call this method again.
    if (const auto* bitmap = dynamic_cast<const Bitmap*>(&source)) {
        Assign(*bitmap);
        return;
    }
    if (const auto* png = dynamic_cast<const PngImage*>(&source)) {
        Assign(*png);
        return;
    }
    const QImage image = source.ToImage();
    Bitmap result;
    const bool alpha = image.hasAlphaChannel();
    result.pixelFormat_ = alpha ? pf32bit : pf24bit;
    result.alphaFormat_ = alpha ? afDefined : afIgnored;
    // A null image leaves the result as an empty 24-bit bitmap.
    if (!image.isNull()) {
        result.image_ = image.convertToFormat(result.ImageFormat());
        result.width_ = image.width();
        result.height_ = image.height();
    }
    *this = std::move(result);
}

} // namespace morvane
