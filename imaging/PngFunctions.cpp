/*
 * Converts a graphic into a PNG through two buffers of the same size: a 24-bit working bitmap for
 * colour and an AlphaRows that starts out opaque. GraphicToAlphaPng picks a copying routine by the
 * source's dynamic type; the routine fills in colours, lowers alpha where needed and raises
 * `transparent`. Only if that flag is set does the result get an alpha channel. A PNG source skips
 * all this and is assigned directly.
 */
#include "imaging/PngFunctions.h"

#include "platform/base/Errors.h"
#include "platform/graphics/Graphic.h"

#include <algorithm>
#include <cstring>

namespace morvane {

namespace {

// The PNG object class is a picture format for the program's whole run.
struct PngObjectRegistration {
    PngObjectRegistration() { Picture::RegisterFileFormat<TPNGObject>(QString(), QString()); }
    ~PngObjectRegistration() { Picture::UnregisterGraphicClass<TPNGObject>(); }
    PngObjectRegistration(const PngObjectRegistration&) = delete;
    PngObjectRegistration& operator=(const PngObjectRegistration&) = delete;
};

// Constructing this object at static initialisation registers the class, and destroying it at exit
// withdraws it. Copying is deleted because a copy's destructor would unregister the class early.
const PngObjectRegistration registration;

void CopyTransparentBitmap(const Bitmap& source, Bitmap& working, AlphaRows& alpha,
                           bool& transparent) {
    // Transparency is an exact match with this one colour; a pixel that differs by a single step
    // stays opaque.
    const TColor t = source.TransparentColor();
    for (int y = 0; y < working.Height(); ++y) {
        // Rows of the working bitmap hold blue, green, red, three bytes a pixel.
        std::uint8_t* out = working.ScanLine(y);
        std::uint8_t* a = alpha.Row(y);
        for (int x = 0; x < working.Width(); ++x, out += 3) {
            const TColor c = source.Pixel(x, y);
            if (c == t) {
                a[x] = 0;
                transparent = true;
            }
            // Transparent pixels keep their colour; only their alpha is 0.
            out[0] = static_cast<std::uint8_t>(GetBValue(c));
            out[1] = static_cast<std::uint8_t>(GetGValue(c));
            out[2] = static_cast<std::uint8_t>(GetRValue(c));
        }
    }
}

// Drawing a bitmap onto the black working bitmap: a 32-bit bitmap with alpha
// is blended over the black; any other is copied.
void DrawBitmap(const Bitmap& source, Bitmap& working) {
    const int step = source.BytesPerPixel();
    // Only 32-bit pixels have a fourth byte, so other formats are forced to afIgnored and in[3] is
    // not read for them.
    const TAlphaFormat format = source.PixelFormat() == pf32bit ? source.AlphaFormat() : afIgnored;
    for (int y = 0; y < working.Height(); ++y) {
        const std::uint8_t* in = source.ScanLine(y);
        std::uint8_t* out = working.ScanLine(y);
        for (int x = 0; x < working.Width(); ++x, in += step, out += 3) {
            for (int c = 0; c < 3; ++c) {
                // Over black the background adds nothing, so blending is a plain scaling: 200 at
                // alpha 128 gives 25600 / 255 = 100. The alpha itself is not passed on, and the
                // PNG stays opaque.
                out[c] =
                    format == afDefined ? static_cast<std::uint8_t>(in[c] * in[3] / 255) : in[c];
            }
        }
    }
}

void CopyIcon(const Icon& icon, Bitmap& working, AlphaRows& alpha, bool& transparent) {
    const int w = working.Width();
    const std::uint8_t* colour = icon.ColorBits().data();
    const std::uint8_t* mask = icon.MaskBits().data();
    for (int y = 0; y < working.Height(); ++y) {
        std::uint8_t* out = working.ScanLine(y);
        std::uint8_t* a = alpha.Row(y);
        // Colour and mask are packed without row padding, four bytes and one byte a pixel. In a
        // 32-pixel-wide icon, x = 5, y = 2 is pixel 69, with its colour at byte 276.
        const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = first + static_cast<std::size_t>(x);
            // The colour only: the colour bitmap's alpha byte is not drawn.
            std::memcpy(out + 3 * x, colour + 4 * i, 3);
            if (mask[i]) {
                a[x] = 0;
                transparent = true;
            }
        }
    }
    // Must follow the mask loop, since the icon's own alpha overrides the mask. If that alpha is
    // all 0, the mask's values remain, and the PNG still gets an alpha channel.
    if (icon.ColorDeviceBits() == 32 && IsAlphaIconPlatform()) {
        transparent = true;
        ReadIconAlpha32(icon, alpha);
    }
}

} // namespace

// Negative sizes become 0, giving an empty buffer. Starting at 255 lets the copying routines write
// only the pixels that are not opaque.
AlphaRows::AlphaRows(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      bytes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 255) {}

bool IsAlphaIconPlatform() {
    return true;
}

void ReadIconAlpha32(const Icon& icon, AlphaRows& alpha) {
    const int w = icon.Width();
    const int h = icon.Height();
    if (!icon.HandleAllocated() || h <= 0 || !icon.ColorHasAlpha()) {
        return;
    }
    const std::uint8_t* colour = icon.ColorBits().data();
    // Copies just the overlap of the two sizes, but the source stride stays the icon's full width:
    // with a 48-pixel icon and 32 alpha columns, row 1 starts at byte 192, not 128.
    const int rows = std::min(h, alpha.Height());
    const int columns = std::min(w, alpha.Width());
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* a = alpha.Row(y);
        const std::uint8_t* in =
            colour + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < columns; ++x) {
            a[x] = in[4 * x + 3];
        }
    }
}

void GraphicToAlphaPng(const Graphic* source, PngImage* dest) {
    if (!dest) {
        throw EAssertionFailed("Dest is nil!");
    }
    if (const auto* png = dynamic_cast<const PngImage*>(source)) {
        dest->Assign(*png);
        return;
    }
    bool transparent = false;
    // A null source counts as 0 × 0 and matches none of the casts below.
    const int w = source ? source->Width() : 0;
    const int h = source ? source->Height() : 0;
    Bitmap working(w, h, pf24bit);
    AlphaRows alpha(w, h);

    if (const auto* bitmap = dynamic_cast<const Bitmap*>(source)) {
        if (bitmap->Transparent()) {
            CopyTransparentBitmap(*bitmap, working, alpha, transparent);
        } else {
            DrawBitmap(*bitmap, working);
        }
    } else if (const auto* icon = dynamic_cast<const Icon*>(source)) {
        if (icon->HandleAllocated()) {
            CopyIcon(*icon, working, alpha, transparent);
        }
    }

    // Assign gives `dest` its size and replaces its content, so the alpha channel can only be
    // created and filled afterwards.
    dest->Assign(working);
    if (transparent) {
        dest->CreateAlpha();
        for (int y = 0; y < dest->Height(); ++y) {
            std::memcpy(dest->AlphaScanline(y), alpha.Row(y), static_cast<std::size_t>(w));
        }
    }
}

} // namespace morvane
