/*
 * Computes a progress bar's fill width, fade band limit and next band centre, without storing
 * anything: the caller has to keep the returned centre for the next paint.
 */
#include "pack/Zorq.Visual.Progress.Option.h"

#include "pack/Zorq.Utilities.h"

#include <algorithm>
#include <cmath>

namespace morvane {

std::int64_t ProgressSpan(int min, int max) {
    const std::int64_t span = static_cast<std::int64_t>(max) - min;
    return span == 0 ? 1 : span;
}

std::int64_t ProgressFilledWidth(int width, int position, int min, int max) {
    // |width * (position - min)| < 2^31 * 2^32: no overflow in 64 bits.
    return static_cast<std::int64_t>(width) * (static_cast<std::int64_t>(position) - min) /
           ProgressSpan(min, max);
}

std::int64_t ProgressBandLimit(int width, int position, int min, int max) {
    const double limit =
        std::trunc(static_cast<double>(width) / static_cast<double>(ProgressSpan(min, max)) *
                   static_cast<double>(static_cast<std::int64_t>(position) - min));
    // Converting a double beyond the 64-bit range is undefined, so the limit is held well inside
    // it first.
    constexpr double kBound = 4.0e18;
    return static_cast<std::int64_t>(std::clamp(limit, -kBound, kBound));
}

std::int64_t TProgressPaintOption::FilledWidth() const {
    return ProgressFilledWidth(WorkWidth, Position, Min, Max);
}

std::int64_t TProgressPaintOption::BandLimit() const {
    return ProgressBandLimit(WorkWidth, Position, Min, Max);
}

int TProgressPaintOption::NextBandCentre() const {
    if (!DrawsBand())
        return BandCentre;
    const std::int64_t half = BandHalfWidth;
    const int next = ClampToInt(static_cast<std::int64_t>(BandCentre) + BandSpeed);
    const std::int64_t end = BandStyle == atyFade ? BandLimit() : WorkWidth;
    // With half 20, speed 5 and end 100, centre 115 moves to 120 (trailing edge 100, not yet
    // past); the next step, 125, restarts at -20.
    return next - half > end ? ClampToInt(-half) : next;
}

} // namespace morvane
