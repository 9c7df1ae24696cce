// A cursor's preview with its hot spot shown: the first frame enlarged pixel
// for pixel, a crosshair through the middle of the hot spot's pixel.
#pragma once

#include "pe/IconReader.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace morvane {

// Cursor `index` of the file at `localPath` at the standard size (inverted
// pixels as over white), enlarged `factor` times, with the crosshair;
// std::nullopt when the file no longer gives that cursor.
std::optional<pe::DecodedIcon> CursorWithCrosshair(const QByteArray& localPath, std::uint16_t index,
                                                   int factor);

// The same for a decoded picture and its hot spot.
pe::DecodedIcon MarkHotSpot(const pe::DecodedIcon& icon, pe::HotSpot hot, int factor);

} // namespace morvane
