// Turning a graphic (PNG image, bitmap or icon) into a PNG image whose alpha
// channel carries the source's transparency.
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/PngImage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace morvane {

// A PNG image class that adds nothing to PngImage; registered as a picture
// format (no extension, no description) for as long as the program runs.
class TPNGObject : public PngImage {
public:
    using PngImage::PngImage;
    std::unique_ptr<Graphic> Clone() const override { return std::make_unique<TPNGObject>(*this); }
};

// One alpha byte per source pixel, row by row: 255 opaque, 0 transparent,
// other values only from a 32-bit icon's own alpha.
class AlphaRows {
public:
    AlphaRows(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint8_t* Row(int y) {
        return bytes_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    const std::uint8_t* Row(int y) const {
        return bytes_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

// Fills `dest` (replacing its content) with the source's pixels: a PNG image
// is copied as it is; a bitmap or an icon becomes 8-bit truecolour, with an
// alpha channel when the source has transparency (a transparent bitmap's
// transparent colour, an icon's mask, a 32-bit icon's own alpha). Any other
// graphic, or none, gives black pixels of its size without alpha.
// Throws EAssertionFailed("Dest is nil!") when dest is null.
void GraphicToAlphaPng(const Graphic* source, PngImage* dest);

// The 32-bit icon's own alpha replaces `alpha` completely when any alpha byte
// of its colour bitmap is not 0; otherwise `alpha` keeps the mask's values.
void ReadIconAlpha32(const Icon& icon, AlphaRows& alpha);

// Whether the platform draws 32-bit icons with their alpha channel: it does.
bool IsAlphaIconPlatform();

} // namespace morvane
