// The stand-in for an icon handle: the colour bitmap (32-bit B, G, R, A) and
// the 1-bit AND mask that the PE reader decoded. The object owns them, as an
// icon object owns its handle.
#pragma once

#include "pe/IconReader.h"
#include "platform/graphics/Graphic.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvane {

class Icon : public Graphic {
public:
    Icon() = default;
    // Takes what the reader decoded; a size that does not match its buffers
    // leaves the icon without a handle.
    explicit Icon(pe::DecodedIcon decoded);

    // Gives the icon a new "handle"; the old one is released.
    void SetHandle(pe::DecodedIcon decoded);
    void ReleaseHandle() { decoded_ = {}; }
    bool HandleAllocated() const { return decoded_.width > 0 && decoded_.height > 0; }

    int Width() const override { return decoded_.width; }
    int Height() const override { return decoded_.height; }
    std::unique_ptr<Graphic> Clone() const override;
    // Colour and alpha as a 32-bit icon draws on the desktop: the colour
    // bitmap's alpha when it has any, otherwise the mask.
    QImage ToImage() const override;

    // Width × Height × 4 bytes B, G, R, A, top row first.
    const std::vector<std::uint8_t>& ColorBits() const { return decoded_.bgra; }
    // Width × Height bytes, top row first: 1 where the AND mask is set.
    const std::vector<std::uint8_t>& MaskBits() const { return decoded_.mask; }
    // Bit depth of the icon image the colour bitmap was made from.
    int BitDepth() const { return decoded_.bitDepth; }
    // True when any alpha byte of the colour bitmap is not 0.
    bool ColorHasAlpha() const;

    // Bits per pixel of the device context the colour bitmap is selected
    // into: the display's depth, 32 on every current desktop.
    int ColorDeviceBits() const { return colorDeviceBits_; }
    void SetColorDeviceBits(int bits) { colorDeviceBits_ = bits; }

    // A one-image ICO file: this icon as a 32-bit DIB with its AND mask.
    // Throws EMorvaneError for an icon without a handle.
    std::vector<std::uint8_t> SaveToBytes() const;
    // Throws EMorvaneError naming the file when it cannot be written.
    void SaveToFile(const QString& fileName) const;

private:
    pe::DecodedIcon decoded_;
    int colorDeviceBits_ = 32;
};

} // namespace morvane
