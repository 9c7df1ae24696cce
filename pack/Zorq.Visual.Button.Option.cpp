/*
 * Picks and blends the colours for one paint. The paint option passes its two states and fade step
 * to TButtonFadeColors, which looks up a colour for each state and mixes them by a byte weight.
 * Without the fade, the target state's colour is returned directly.
 */
#include "pack/Zorq.Visual.Button.Option.h"

#include "pack/Zorq.Utilities.h"

#include <algorithm>

namespace morvane {

namespace {
// (255 div steps) x step, kept within a byte.
std::uint8_t FadeWeight(int steps, int step) {
    // With 5 steps each counts 51, so step 2 weighs 102 and step 5 the full 255. The wide type and
    // the clamp keep a large or negative step from wrapping in the byte.
    const long long weight = static_cast<long long>(255 / std::max(steps, 1)) * step;
    return static_cast<std::uint8_t>(std::clamp<long long>(weight, 0, 255));
}
} // namespace

TColor TButtonStateColors::ForState(CButtonState state) const {
    switch (state) {
    case mbsEnter:
        return Enter;
    case mbsDown:
        return Down;
    case mbsLeave:
        break;
    }
    return Leave;
}

TColor TButtonFadeColors::BackColor(CButtonState from, CButtonState to, int step, bool flat,
                                    bool gradient) const {
    // A factor of 0 cancels the darkening amounts below.
    const int m = FlatComplete ? 0 : 1;
    const auto colorOf = [&](CButtonState state) -> TColor {
        // Tested first, so gradient wins when both flags are set.
        if (gradient) {
            return Gradient.ForState(state);
        }
        if (flat) {
            const int amount = state == mbsDown ? -15 : (state == mbsEnter ? -5 : -3);
            return ChangeColorLight(PenColor, amount * m);
        }
        return Face.ForState(state);
    };
    if (FadeAnimation) {
        return ColorBlend(colorOf(from), colorOf(to), FadeWeight(FadeSteps, step));
    }
    return colorOf(to);
}

TColor TButtonFadeColors::TextColor(CButtonState from, CButtonState to, int step) const {
    if (FadeAnimation) {
        return ColorBlend(Text.ForState(from), Text.ForState(to), FadeWeight(FadeSteps, step));
    }
    return Text.ForState(to);
}

TColor TButtonPaintOption::BackColor(bool flat, bool gradient) const {
    return Fade.BackColor(PreviousState, State, FadeStep, flat, gradient);
}

TColor TButtonPaintOption::CaptionColor() const {
    if (!FlatButton) {
        return Fade.TextColor(PreviousState, State, FadeStep);
    }
    // A flat button has its face in the pen colour, so the state colour goes to the caption.
    return Enabled ? BackColor(false, false) : DisabledTextColor;
}

TColor GrayscaleColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // Integer mean, rounded down: 200, 100 and 50 give 116.
    const int a = (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3;
    return RGB(a, a, a);
}

} // namespace morvane
