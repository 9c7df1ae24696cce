// The progress bar's animation state: where its highlight band stands and
// where its value animation is heading. The bar owns it; it is neither a
// setting nor stored in a form description.
#pragma once

namespace morvane {

// currentp: the centre of the band in work-surface pixels. It moves on every
// paint that draws a band.
struct TProgressBand {
    int currentp = 0;
};

// AnimateTo: the target of the running value animation (its direction is the
// animation timer's Tag).
struct TProgressValueAnimation {
    int AnimateTo = 0;
};

} // namespace morvane
