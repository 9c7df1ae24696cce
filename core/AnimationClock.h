// Which step of a looping animation is shown at a time after it started, and
// when the next one starts. Times are counted from the start, never added up
// step by step, so no step drifts: each is shown within one timer tick of
// when its jiffies (1/60 s) say.
#pragma once

#include "pe/AniFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane::core {

struct StepTime {
    std::size_t step = 0;
    // When the step after it begins, in milliseconds from the start.
    std::uint64_t nextAtMs = 0;
};

// The step shown `elapsedMs` milliseconds after the animation started; step
// 0 for ever when `steps` is empty or lasts no time at all.
StepTime StepAt(const std::vector<pe::CursorStep>& steps, std::uint64_t elapsedMs);

} // namespace morvane::core
