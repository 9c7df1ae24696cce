// The mark of a cursor's tile: a small arrow pointer at the tile's lower
// left corner, drawn at the display's own resolution so it stays sharp at
// every screen scale.
#pragma once

#include <QImage>
#include <QRect>

namespace morvane {

// The badge's pixels at `ratio` device pixels per pixel, with that device
// pixel ratio set.
QImage CursorBadgeImage(qreal ratio);

// Where the badge goes in `tile` (both in the list's pixels).
QRect CursorBadgeRect(const QRect& tile, const QImage& badge);

} // namespace morvane
