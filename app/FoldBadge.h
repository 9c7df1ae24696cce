// The count a folded tile carries ("×18"): a small rounded label in the
// accent colour at a tile's lower right corner, drawn at the display's own
// resolution so it stays sharp at every screen scale.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

namespace morvane {

// The badge's text for `copies` icons.
QString FoldBadgeText(std::uint32_t copies);

// The badge's pixels for `copies` at `ratio` device pixels per pixel, with
// that device pixel ratio set.
QImage FoldBadgeImage(std::uint32_t copies, qreal ratio);

// Where the badge goes in `tile` (both in the list's pixels).
QRect FoldBadgeRect(const QRect& tile, const QImage& badge);

} // namespace morvane
