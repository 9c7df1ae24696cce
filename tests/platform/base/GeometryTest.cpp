/*
 * Checks that rectangles store edges, with sizes as plain differences that may be negative, and
 * that Bounds turns a position and size into edges.
 */
#include "platform/base/Geometry.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(GeometryTest, RectSizesArePlainDifferences) {
    constexpr TRect r = Rect(3, 4, 10, 6);
    static_assert(r.Width() == 7 && r.Height() == 2);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_EQ(Rect(5, 5, 2, 9).Width(), -3);
    EXPECT_TRUE(Rect(5, 5, 2, 9).IsEmpty());
    EXPECT_TRUE(Rect(5, 5, 5, 9).IsEmpty());
    // The right edge is 2 + 4 = 6 and the bottom 3 + 5 = 8.
    EXPECT_EQ(Bounds(2, 3, 4, 5), Rect(2, 3, 6, 8));
    EXPECT_EQ(r.TopLeft(), Point(3, 4));
    EXPECT_EQ(r.BottomRight(), Point(10, 6));
}

} // namespace
} // namespace morvane
