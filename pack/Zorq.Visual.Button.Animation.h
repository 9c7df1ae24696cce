// The button's animation state: how far its state fade has got and how much
// the press animation has shrunk it. The button owns it; it is neither a
// setting nor stored in a form description.
#pragma once

namespace morvane {

// The fade between the previous and the current state: TimeProg runs from 0
// (the previous state's colours) to the number of fade steps.
struct TButtonFade {
    int TimeProg = 0;
};

// The press animation. ShX and ShY: the shrink of the drawn image so far
// (engine cbneAtDraw). w, h and fs: the per-step change of width, height and
// font size (engine cbneComponent), kept from the press to the release.
struct TButtonPress {
    int ShX = 0;
    int ShY = 0;
    int w = 0;
    int h = 0;
    int fs = 0;
};

} // namespace morvane
