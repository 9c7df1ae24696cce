#include "pack/Zorq.GDI.h"

#include <QPainter>

namespace morvane {
namespace {

// The bitmap's pixels as a QImage that shares their memory (valid while the
// bitmap is neither resized nor reformatted).
QImage PixelView(const Bitmap& bitmap) {
    const QImage& pixels = bitmap.Image();
    const QImage::Format format = bitmap.PixelFormat() == pf32bit
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_BGR888;
    if (pixels.format() == format)
        return pixels;
    if (pixels.depth() != QImage(1, 1, format).depth())
        return pixels.convertToFormat(format);
    return QImage(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(),
                  format);
}

} // namespace

void DrawImageGDIPlus(QImage* target, const TRect& rect, const Bitmap& bitmap, std::uint8_t opacity,
                      bool highQuality) {
    if (target == nullptr || target->isNull() || bitmap.Empty() || bitmap.Image().isNull())
        return;
    const QImage source = PixelView(bitmap);
    QPainter painter(target);
    // Bilinear filtering for both qualities: Qt has no smoother filter for a
    // painter, and every caller asks for the plain one.
    (void)highQuality;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Qt samples pixel centres at half coordinates, the half-pixel offset.
    const QRectF destination(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    if (opacity == 255) {
        painter.drawImage(destination, source);
        return;
    }
    painter.setOpacity(opacity / 255.0);
    painter.drawImage(destination, source, QRectF(0, 0, source.width(), source.height()));
}

void DrawBitmapOpacity(Canvas& canvas, const TRect& rect, const Bitmap& bitmap,
                       std::uint8_t opacity, bool highQuality) {
    // Drawn at the canvas's scale: a bitmap of as many pixels stays sharp.
    const TRect destination = canvas.ImageRect(rect);
    DrawImageGDIPlus(canvas.Handle(), destination, bitmap, opacity, highQuality);
    // The pixels changed behind the canvas's back; tell its owner.
    canvas.Changed();
}

void DrawGraphicOpacity(Canvas& canvas, const TRect& rect, const Graphic& graphic,
                        std::uint8_t opacity, bool highQuality) {
    if (const auto* bitmap = dynamic_cast<const Bitmap*>(&graphic)) {
        DrawBitmapOpacity(canvas, rect, *bitmap, opacity, highQuality);
        return;
    }
    Bitmap converted;
    GraphicToBitmap(converted, graphic);
    DrawBitmapOpacity(canvas, rect, converted, opacity, highQuality);
}

void GraphicToBitmap(Bitmap& bitmap, const Graphic& graphic) {
    if (const auto* png = dynamic_cast<const PngImage*>(&graphic)) {
        PngToBitmap32(bitmap, png, true);
        return;
    }
    bitmap.Assign(graphic);
}

void PngToBitmap32(Bitmap& bitmap, const PngImage* png, bool premultiply) {
    if (png == nullptr || png->Empty()) {
        bitmap.SetSize(0, 0);
        return;
    }
    // Alpha per pixel comes from an alpha channel or a palette transparency
    // table, one clear entry included; the samples are a byte each whatever
    // the file's depth. The ordinary conversion would keep such alpha
    // straight (or drop it), while drawing reads 32-bit pixels premultiplied.
    const bool perPixelAlpha =
        png->HasAlphaChannel() ||
        (png->Header().ColorType == COLOR_PALETTE && !png->TransparencyTable().empty());
    if (!perPixelAlpha) {
        bitmap.Assign(*png);
        return;
    }
    bitmap.SetSize(0, 0);
    bitmap.SetAlphaFormat(premultiply ? afPremultiplied : afDefined);
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(png->Width(), png->Height());

    const std::uint8_t colorType = png->Header().ColorType;
    const auto& palette = png->Palette();
    const auto& transparency = png->TransparencyTable();
    for (int y = 0; y < png->Height(); ++y) {
        const std::uint8_t* samples = png->Scanline(y);
        const std::uint8_t* alphas = png->AlphaScanline(y);
        std::uint8_t* out = bitmap.ScanLine(y);
        for (int x = 0; x < png->Width(); ++x, out += 4) {
            std::uint8_t blue = 0, green = 0, red = 0, alpha = 255;
            const auto ux = static_cast<std::size_t>(x);
            if (colorType == COLOR_RGBALPHA) {
                blue = samples[3 * ux];
                green = samples[3 * ux + 1];
                red = samples[3 * ux + 2];
                alpha = alphas != nullptr ? alphas[ux] : 255;
            } else if (colorType == COLOR_PALETTE) {
                const std::size_t index = samples[ux];
                if (index < palette.size()) {
                    blue = palette[index].blue;
                    green = palette[index].green;
                    red = palette[index].red;
                }
                alpha = index < transparency.size() ? transparency[index] : 255;
            } else {
                blue = green = red = samples[ux];
                alpha = alphas != nullptr ? alphas[ux] : 255;
            }
            if (premultiply) {
                blue = static_cast<std::uint8_t>(blue * alpha / 255u);
                green = static_cast<std::uint8_t>(green * alpha / 255u);
                red = static_cast<std::uint8_t>(red * alpha / 255u);
            }
            out[0] = blue;
            out[1] = green;
            out[2] = red;
            out[3] = alpha;
        }
    }
}

} // namespace morvane
