// Drawing a button from its paint option. Nothing here touches the button:
// everything drawn comes from the option.
#pragma once

#include "pack/Zorq.Visual.Button.Option.h"
#include "platform/graphics/Canvas.h"

namespace morvane {

// The button image on a canvas of the button's size: the pen colour around
// the face, the face, caption, glyph or picture, sub-text, underline and the
// rounded corners.
void DrawButtonImage(const TButtonPaintOption& option, Canvas& image);

// The whole paint onto `target` at (0, 0): the button image, shrunk toward
// its centre by the press animation into an image filled with the
// background colour.
void DrawButton(const TButtonPaintOption& option, Canvas& target);

} // namespace morvane
