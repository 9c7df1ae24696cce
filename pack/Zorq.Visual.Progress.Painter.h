// Drawing a progress bar from its paint option: the work surface (background,
// fill, band, overlay text), the output surface of the control's size with
// the border colour in its corners, and the copy onto the control.
#pragma once

#include "pack/Zorq.Visual.Progress.Option.h"
#include "platform/graphics/Canvas.h"

namespace morvane {

class TProgressPainter {
public:
    // Draws the bar onto `target` at (0, 0): with TrueTransparency only its
    // rounded shape, so the corners outside keep what `target` held. An error
    // while drawing on the work surface still lets the bar reach `target`,
    // then goes on to the caller.
    void Paint(const TProgressPaintOption& option, Canvas& target);
};

} // namespace morvane
