#include "app/CursorBadge.h"

#include "app/BadgeImage.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace morvane {

namespace {

// The badge's size in pixels: an arrow 8 wide and 11 high, outlined.
constexpr int kBadgeWidth = 9;
constexpr int kBadgeHeight = 12;

} // namespace

QImage CursorBadgeImage(qreal ratio) {
    QImage image = BadgeSurface(kBadgeWidth, kBadgeHeight, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The usual pointer: a tip at the top left, a notch, a short tail.
    QPainterPath arrow;
    arrow.moveTo(0.5, 0.5);
    arrow.lineTo(0.5, 10.0);
    arrow.lineTo(3.0, 7.8);
    arrow.lineTo(4.8, 11.5);
    arrow.lineTo(6.4, 10.8);
    arrow.lineTo(4.7, 7.2);
    arrow.lineTo(8.0, 7.2);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    return image;
}

QRect CursorBadgeRect(const QRect& tile, const QImage& badge) {
    const QSize size = (QSizeF(badge.size()) / badge.devicePixelRatio()).toSize();
    return QRect(tile.left(), tile.bottom() - size.height() + 1, size.width(), size.height());
}

} // namespace morvane
