/*
 * Draws the small badge that shows a number of copies, and places it in a tile's lower right
 * corner.
 */
#include "app/FoldBadge.h"

#include "app/BadgeImage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace morvane {

namespace {

// The pack's accent blue and the badge's size in pixels.
const QColor kBadgeColor(0, 120, 215);
constexpr int kBadgeHeight = 12;
constexpr int kPadding = 3;

QFont BadgeFont() {
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(9);
    font.setBold(true);
    return font;
}

} // namespace

QString FoldBadgeText(std::uint32_t copies) {
    return QStringLiteral("\u00D7%1").arg(copies);
}

QImage FoldBadgeImage(std::uint32_t copies, qreal ratio) {
    const QString text = FoldBadgeText(copies);
    const QFont font = BadgeFont();
    // Measured in the font it is drawn in, so a longer count widens the badge.
    const int width = QFontMetrics(font).horizontalAdvance(text) + 2 * kPadding;
    QImage image = BadgeSurface(width, kBadgeHeight, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeColor);
    painter.drawRoundedRect(QRectF(0, 0, width, kBadgeHeight), 4, 4);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, width, kBadgeHeight), Qt::AlignCenter, text);
    return image;
}

QRect FoldBadgeRect(const QRect& tile, const QImage& badge) {
    // The image's size is in device pixels: 40 by 24 at ratio 2 is 20 by 12 in the tile's pixels.
    const QSize size = (QSizeF(badge.size()) / badge.devicePixelRatio()).toSize();
    // QRect's right() is the last pixel inside, so on a tile 100 wide from 0 a badge 20 wide
    // covers 79 to 98 and leaves one pixel free.
    return QRect(tile.right() - size.width(), tile.bottom() - size.height(), size.width(),
                 size.height());
}

} // namespace morvane
