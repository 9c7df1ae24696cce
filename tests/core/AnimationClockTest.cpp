// The animation clock: every step at its time, looping, without drift.
#include "core/AnimationClock.h"

#include <gtest/gtest.h>

namespace morvane::core {
namespace {

TEST(AnimationClock, SixtyFramesEachOnItsJiffy) {
    std::vector<pe::CursorStep> steps;
    for (std::uint32_t i = 0; i < 60; ++i)
        steps.push_back({i, 1});
    // Step i runs from jiffy i to jiffy i + 1: asked at any millisecond of
    // that tick, it is the one shown, loop after loop.
    for (std::uint64_t loop = 0; loop < 3; ++loop) {
        for (std::size_t i = 0; i < 60; ++i) {
            const std::uint64_t from = (loop * 60 + i) * 1000 / 60 + 1;
            const std::uint64_t to = (loop * 60 + i + 1) * 1000 / 60 - 1;
            for (const std::uint64_t ms : {from, to}) {
                const StepTime at = StepAt(steps, ms);
                EXPECT_EQ(at.step, i) << ms;
                EXPECT_GT(at.nextAtMs, ms);
                EXPECT_LE(at.nextAtMs - ms, 17u) << "the next step is due within a tick";
            }
        }
    }
}

TEST(AnimationClock, StepsOfTheirOwnLengths) {
    const std::vector<pe::CursorStep> steps = {{0, 6}, {1, 12}, {0, 6}};
    EXPECT_EQ(StepAt(steps, 0).step, 0u);
    EXPECT_EQ(StepAt(steps, 0).nextAtMs, 100u);
    EXPECT_EQ(StepAt(steps, 100).step, 1u);
    EXPECT_EQ(StepAt(steps, 299).step, 1u);
    EXPECT_EQ(StepAt(steps, 300).step, 2u);
    EXPECT_EQ(StepAt(steps, 400).step, 0u); // the second loop
    EXPECT_EQ(StepAt(steps, 400).nextAtMs, 500u);
    // After hours the steps keep their times.
    EXPECT_EQ(StepAt(steps, 3'600'000 + 150).step, 1u);
    EXPECT_EQ(StepAt({}, 1234).step, 0u);
    EXPECT_EQ(StepAt({{0, 0}}, 1234).step, 0u);
}

} // namespace
} // namespace morvane::core
