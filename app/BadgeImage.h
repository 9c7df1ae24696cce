// The surface a tile's badge is drawn on: transparent, at the display's own
// resolution, so a badge stays sharp at every screen scale.
#pragma once

#include <QImage>
#include <cmath>

namespace morvane {

// width × height pixels of the list at `ratio` device pixels per pixel, with
// that device pixel ratio set.
inline QImage BadgeSurface(int width, int height, qreal ratio) {
    QImage image(static_cast<int>(std::ceil(width * ratio)),
                 static_cast<int>(std::ceil(height * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace morvane
