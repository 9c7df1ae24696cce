// A decoded icon turned into what the tool writes: RGBA pixels with the
// icon's transparency, a PNG file, or a one-image ICO file. The same
// conversion as the catalogue's, so the files hold the catalogue's pixels.
#pragma once

#include "pe/IconReader.h"

#include <cstdint>
#include <vector>

namespace morvane::tools {

// Top row first, R, G, B, A per pixel, with the alpha the icon draws with
// (pe::DrawnAlpha); empty when the icon is not whole.
std::vector<std::uint8_t> IconRgba(const pe::DecodedIcon& icon);

// The icon as an 8-bit RGBA PNG file; empty when the icon holds no image.
std::vector<std::uint8_t> IconPng(const pe::DecodedIcon& icon);

// The icon as a one-image ICO file: a 32-bit DIB with its AND mask. A colour
// bitmap without alpha gets the mask as its alpha, so readers that take the
// alpha as it is still see the icon.
std::vector<std::uint8_t> IconIco(const pe::DecodedIcon& icon);

// What stands in for an icon a file promised but cannot deliver: nothing
// visible, size × size.
pe::DecodedIcon TransparentIcon(int size = pe::kLargeIconSize);

} // namespace morvane::tools
