/*
 * Paints a square placeholder icon, a dashed grey frame with a picture symbol struck through in
 * red, and hands it out as a shared PNG image. BrokenIconGlyph limits the size and looks it up in
 * a map; on a miss DrawGlyph paints the picture and ToPng copies it into a PNG. Entries are never
 * dropped or redrawn, so a glyph keeps the grey that was current when its size was first asked
 * for.
 */
#include "pack/Zorq.Visual.BrokenGlyph.h"

#include "platform/base/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/QtColor.h"

#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <map>

namespace morvane {

namespace {

// The largest glyph drawn: a preview never asks for more.
constexpr int kMaxGlyphPixels = 512;
// The error red of the desktop's own warnings.
constexpr QRgb kErrorRed = qRgb(0xC4, 0x2B, 0x1C);
// The pack's picture glyph (Segoe Fluent "picture").
constexpr char16_t kPictureGlyph = u'\uE8B9';

QImage DrawGlyph(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Laid out on a 32-unit square, the standard icon size.
    const qreal unit = pixels / 32.0;
    const QColor grey = ToQColor(ColorToRGB(clBtnShadow));

    QPen frame(grey, std::max(1.0, unit));
    // Dash lengths count in pen widths: at 64 pixels the pen is 2 wide, so dashes are 6 pixels and
    // gaps 4.
    frame.setDashPattern({3, 2});
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its path, so half its width is added to keep the outer edge 2 units inside
    // the image.
    const qreal inset = 2 * unit + frame.widthF() / 2;
    painter.drawRoundedRect(QRectF(inset, inset, pixels - 2 * inset, pixels - 2 * inset), 3 * unit,
                            3 * unit);

    TFont font;
    font.SetName(QStringLiteral("Segoe Fluent Icons"));
    if (UsesIconStandIn(font.Name()) ||
        ResolveFontFamily(font.Name()) == QStringLiteral("Segoe Fluent Icons")) {
        // Below 3 pixels 15 * unit truncates to 0; the lower bound keeps the height at -1.
        font.SetHeight(-std::max(1, static_cast<int>(15 * unit)));
        painter.setFont(font.ToQFont());
        painter.setPen(grey);
        painter.drawText(QRectF(0, 0, pixels, pixels), Qt::AlignCenter,
                         font.MapText(QString(QChar(kPictureGlyph))));
    }

    painter.setPen(QPen(QColor(kErrorRed), std::max(1.0, 2 * unit), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8 * unit, 24 * unit), QPointF(24 * unit, 8 * unit));
    painter.end();
    // ToPng needs straight alpha in QRgb layout: PngToBitmap32 can multiply by alpha itself, and
    // doing so twice would darken the soft edges.
    return image.convertToFormat(QImage::Format_ARGB32);
}

std::shared_ptr<const PngImage> ToPng(const QImage& image) {
    auto png = std::make_shared<PngImage>(COLOR_RGBALPHA, 8, image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* samples = png->Scanline(y);
        std::uint8_t* alpha = png->AlphaScanline(y);
        for (int x = 0; x < image.width(); ++x) {
            // Samples are stored blue, green, red.
            samples[3 * x] = static_cast<std::uint8_t>(qBlue(source[x]));
            samples[3 * x + 1] = static_cast<std::uint8_t>(qGreen(source[x]));
            samples[3 * x + 2] = static_cast<std::uint8_t>(qRed(source[x]));
            alpha[x] = static_cast<std::uint8_t>(qAlpha(source[x]));
        }
    }
    png->KeepDrawnImage();
    return png;
}

} // namespace

std::shared_ptr<const PngImage> BrokenIconGlyph(int pixels) {
    // Clamped before the lookup, so 0 and negative sizes share the 1-pixel entry and larger ones
    // the 512-pixel entry.
    pixels = std::clamp(pixels, 1, kMaxGlyphPixels);
    static QMutex mutex;
    static std::map<int, std::shared_ptr<const PngImage>> glyphs;
    const QMutexLocker lock(&mutex);
    // A new size inserts a null pointer, filled below while the lock is still held, so two threads
    // cannot draw the same size twice.
    std::shared_ptr<const PngImage>& glyph = glyphs[pixels];
    if (!glyph) {
        glyph = ToPng(DrawGlyph(pixels));
    }
    return glyph;
}

} // namespace morvane
