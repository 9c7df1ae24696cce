// A device-independent bitmap of 24 or 32 bits per pixel over a QImage, with
// the framework bitmap's transparency settings. Rows are top-down (ScanLine(0)
// is the top row); a pixel is stored as bytes B, G, R (and A for 32 bits).
#pragma once

#include "platform/base/Colors.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <QImage>
#include <cstdint>
#include <memory>

namespace morvane {

class PngImage;

enum TPixelFormat { pf24bit, pf32bit };
// How a 32-bit bitmap's fourth byte is meant: ignored, straight alpha, or
// alpha with the colour bytes already multiplied by it.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };
// tmAuto: the transparent colour is the bottom-left pixel's; tmFixed: the
// colour set in TransparentColor.
enum TTransparentMode { tmAuto, tmFixed };

class Bitmap : public Graphic {
public:
    Bitmap() = default;
    Bitmap(int width, int height, TPixelFormat pixelFormat = pf24bit);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    std::unique_ptr<Graphic> Clone() const override;
    QImage ToImage() const override;

    // Resizes, keeping the overlapping part; new pixels are all-zero bytes.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }

    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // Converts the pixels; a 24-bit bitmap's alpha format is afIgnored.
    void SetPixelFormat(TPixelFormat pixelFormat);
    TAlphaFormat AlphaFormat() const { return alphaFormat_; }
    // On a 32-bit bitmap, going to afPremultiplied multiplies the colour bytes
    // by alpha and leaving it divides them again; other changes keep the bytes.
    void SetAlphaFormat(TAlphaFormat alphaFormat);
    int BytesPerPixel() const { return pixelFormat_ == pf32bit ? 4 : 3; }

    // Row y, top row = 0. Throws EMorvaneError("Scan line index out of range").
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;
    // Bytes from one row to the next.
    qsizetype BytesPerLine() const { return image_.bytesPerLine(); }

    // The colour of a pixel ($00BBGGRR), -1 outside the bitmap.
    TColor Pixel(int x, int y) const;
    // Writes the colour's B, G, R (system colours resolved) and, on 32 bits,
    // alpha 255; ignored outside the bitmap.
    void SetPixel(int x, int y, TColor color);

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode);
    // tmFixed: the colour set; tmAuto: the bottom-left pixel's colour
    // (clDefault for an empty bitmap).
    TColor TransparentColor() const;
    // Setting a colour switches to tmFixed; clDefault switches back to tmAuto.
    void SetTransparentColor(TColor color);

    // The pixels, for drawing on them with QPainter. A 0 × 0 bitmap has a
    // null image. Keep the size and format: change them through the setters.
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    // A canvas drawing on this bitmap's pixels (GDI rules, opaque colours).
    morvane::Canvas& Canvas() { return canvas_.Get(&image_); }

    void Assign(const Bitmap& source) { *this = source; }
    // A PNG with partial transparency becomes a 32-bit bitmap with straight
    // alpha; one with a single transparent colour a transparent 24-bit bitmap
    // with that colour fixed; any other a 24-bit bitmap.
    void Assign(const PngImage& source);
    // Any graphic: bitmaps and PNG images as above, others through ToImage().
    void Assign(const Graphic& source);

private:
    QImage::Format ImageFormat() const;
    void Reformat(QImage::Format format, bool keepBytes);

    int width_ = 0;
    int height_ = 0;
    TPixelFormat pixelFormat_ = pf24bit;
    TAlphaFormat alphaFormat_ = afIgnored;
    bool transparent_ = false;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = clDefault;
    QImage image_;
    CanvasHolder canvas_;
};

} // namespace morvane
