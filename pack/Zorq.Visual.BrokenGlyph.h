// The pack's "broken" glyph: what stands in for an icon that could not be
// read, so a damaged file shows visible placeholders instead of blank tiles.
// A dashed grey frame around the pack's picture glyph, struck through in the
// error colour; drawn for the pixel size asked, so it is sharp at any scale.
#pragma once

#include "platform/graphics/PngImage.h"

#include <memory>

namespace morvane {

// The glyph `pixels` × `pixels` (at least 1), with alpha; one image per size
// for the whole run (never changed, so it may be shared).
std::shared_ptr<const PngImage> BrokenIconGlyph(int pixels);

} // namespace morvane
