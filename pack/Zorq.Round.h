// Rounding as the controls' arithmetic needs it: to the nearest integer,
// halves to even (0.5 gives 0, 1.5 and 2.5 give 2), which is what the
// default floating-point rounding mode does.
#pragma once

#include <cmath>

namespace morvane {

// The value must lie within the range of int.
inline int Round(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace morvane
