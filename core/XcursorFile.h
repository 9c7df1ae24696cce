// X cursor files, as libXcursor reads them: "Xcur", a table of contents and
// one image chunk per nominal size and animation step, each with its hot
// spot, its delay in milliseconds and premultiplied ARGB pixels.
#pragma once

#include "pe/CursorReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvane::core {

struct XcursorChunk {
    std::uint32_t nominalSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    pe::HotSpot hotSpot;
    std::uint32_t delayMs = 0;
    std::vector<std::uint32_t> argb; // width × height, top row first, premultiplied
};

// The file of these images, in this order (libXcursor plays the images of
// one nominal size in file order).
std::vector<std::uint8_t> EncodeXcursor(const std::vector<XcursorChunk>& images);

// A step's length in jiffies (1/60 s) as whole milliseconds, rounded.
std::uint32_t JiffiesToMilliseconds(std::uint32_t jiffies);

// A cursor image as X shows it: inverted-screen pixels as over white (see
// pe::ShowInvertedPixels), the mask as alpha where the image has none,
// premultiplied.
std::vector<std::uint32_t> PremultipliedArgb(const pe::DecodedIcon& icon);

struct XcursorResult {
    std::vector<std::uint8_t> bytes; // empty when `problem` says why
    std::string problem;
    // Steps left out because their frame cannot be decoded.
    std::vector<std::string> notes;
};

// Cursor `index` of `cursors` as an X cursor file: for every size its first
// frame stores (the deepest image of each), one image per step, frames that
// lack a size scaled from their nearest image. Fails with a reason when the
// cursor cannot be read or the file would exceed `maxBytes`.
XcursorResult CursorToXcursor(const pe::CursorResources& cursors, std::uint16_t index,
                              std::uint64_t maxBytes);

} // namespace morvane::core
