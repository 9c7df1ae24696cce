// A PNG image in memory, as the framework's PNG class holds one: the header,
// the decoded samples row by row, a separate alpha plane for the colour types
// with alpha, the palette and the transparency table.
//
// Samples are always one byte each: truecolour rows hold B, G, R per pixel,
// greyscale rows one grey value (scaled to 0…255), palette rows one index.
// The header reports the bit depth of the image as created or as read from the
// file (1, 2, 4, 8 or 16); 16-bit files keep the high byte of each sample.
#pragma once

#include "platform/base/Colors.h"
#include "platform/graphics/Graphic.h"

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace morvane {

class Bitmap;

inline constexpr std::uint8_t COLOR_GRAYSCALE = 0;
inline constexpr std::uint8_t COLOR_RGB = 2;
inline constexpr std::uint8_t COLOR_PALETTE = 3;
inline constexpr std::uint8_t COLOR_GRAYSCALEALPHA = 4;
inline constexpr std::uint8_t COLOR_RGBALPHA = 6;

enum TPngTransparencyMode { ptmNone, ptmBit, ptmPartial };

struct PngHeader {
    int Width = 0;
    int Height = 0;
    std::uint8_t BitDepth = 0;
    std::uint8_t ColorType = 0;
};

struct PngPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const PngPaletteEntry&, const PngPaletteEntry&) = default;
};

class PngImage : public Graphic {
public:
    // Limits for images read from untrusted data.
    static constexpr std::size_t kMaxFileSize = 64u << 20;
    static constexpr int kMaxDimension = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t{16} << 20;

    PngImage() = default;
    // A blank image: every sample and alpha value 0, an empty palette.
    PngImage(std::uint8_t colorType, std::uint8_t bitDepth, int width, int height);

    void CreateBlank(std::uint8_t colorType, std::uint8_t bitDepth, int width, int height);

    int Width() const override { return header_.Width; }
    int Height() const override { return header_.Height; }
    std::unique_ptr<Graphic> Clone() const override;
    QImage ToImage() const override;
    QImage DrawnImage() const override;
    // Works DrawnImage() out now and keeps it until the image is changed (any
    // non-const member drops it; a row taken before is not watched): for an
    // image made once and drawn often, such as a catalogue's tile.
    void KeepDrawnImage();

    const PngHeader& Header() const { return header_; }
    TPngTransparencyMode TransparencyMode() const;
    bool HasAlphaChannel() const;
    // Samples per pixel in a scan line: 3 for truecolour, 1 otherwise.
    int SamplesPerPixel() const;

    // Row y (top row = 0) of decoded samples; nullptr when y is out of range.
    std::uint8_t* Scanline(int y);
    const std::uint8_t* Scanline(int y) const;
    // Row y of the alpha plane; nullptr for colour types without alpha.
    std::uint8_t* AlphaScanline(int y);
    const std::uint8_t* AlphaScanline(int y) const;

    std::vector<PngPaletteEntry>& Palette() {
        Changed();
        return palette_;
    }
    const std::vector<PngPaletteEntry>& Palette() const { return palette_; }
    // The palette entry as a colour value; black for an index outside it.
    TColor PaletteColor(int index) const;

    // The tRNS chunk: for palette images one alpha per palette index (indices
    // beyond it are opaque); empty when the image has none.
    std::vector<std::uint8_t>& TransparencyTable() {
        Changed();
        return trns_;
    }
    const std::vector<std::uint8_t>& TransparencyTable() const { return trns_; }
    // For greyscale and truecolour images: the one transparent colour of the
    // tRNS chunk, when there is one.
    bool HasTransparentColor() const { return hasTransparentColor_; }
    TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor color);
    void RemoveTransparentColor();

    // The colour of pixel (x, y) as $00BBGGRR (alpha not included).
    TColor Pixel(int x, int y) const;

    // Gives a greyscale or truecolour image an alpha channel, every value 255
    // (0 where the pixel has the tRNS colour); a palette image gets a full
    // transparency table. Images with alpha stay as they are.
    void CreateAlpha();

    void Assign(const PngImage& source) { *this = source; }
    // The bitmap's pixels: truecolour, with alpha from a 32-bit bitmap whose
    // alpha is defined or premultiplied; a transparent bitmap's colour becomes
    // the tRNS colour.
    void Assign(const Bitmap& source);

    // Reading untrusted data: throws EMorvaneError with a clear message on a
    // file that cannot be read, is not a PNG, is broken or exceeds the limits.
    void LoadFromFile(const QString& fileName);
    void LoadFromMemory(std::span<const std::uint8_t> data);
    // Writes through Qt's PNG writer; throws EMorvaneError naming the file.
    void SaveToFile(const QString& fileName) const;

private:
    std::size_t RowBytes() const;
    // Where row y starts in the samples and in the alpha plane; npos when
    // there is no such row.
    std::size_t SampleRowAt(int y) const;
    std::size_t AlphaRowAt(int y) const;
    void Changed() { drawn_ = QImage(); }

    PngHeader header_;
    std::vector<std::uint8_t> samples_;
    std::vector<std::uint8_t> alpha_;
    std::vector<PngPaletteEntry> palette_;
    std::vector<std::uint8_t> trns_;
    bool hasTransparentColor_ = false;
    TColor transparentColor_ = clBlack;
    QImage drawn_; // DrawnImage(), when kept
};

} // namespace morvane
