#include "core/AnimationClock.h"

#include <algorithm>

namespace morvane::core {

namespace {

// The first millisecond at or after jiffy `j`.
std::uint64_t JiffyToMs(std::uint64_t j) {
    return (j * 1000 + pe::kJiffiesPerSecond - 1) / pe::kJiffiesPerSecond;
}

} // namespace

StepTime StepAt(const std::vector<pe::CursorStep>& steps, std::uint64_t elapsedMs) {
    std::uint64_t total = 0;
    for (const pe::CursorStep& step : steps)
        total += step.jiffies;
    if (steps.empty() || total == 0)
        return {0, ~std::uint64_t{0}};
    // Whole loops first, then the step the rest falls in.
    const std::uint64_t jiffy = elapsedMs * pe::kJiffiesPerSecond / 1000;
    const std::uint64_t loop = jiffy / total;
    std::uint64_t into = jiffy % total;
    std::uint64_t begin = loop * total;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (into < steps[i].jiffies)
            return {i, JiffyToMs(begin + steps[i].jiffies)};
        into -= steps[i].jiffies;
        begin += steps[i].jiffies;
    }
    return {steps.size() - 1, JiffyToMs(begin)};
}

} // namespace morvane::core
