// The keyboard focus ring the pack's focusable controls share: which focus
// changes show it, and what it draws.
#include "QtTestApplication.h"
#include "pack/Zorq.Components.h"
#include "pack/Zorq.Visual.FocusRing.h"
#include "platform/graphics/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>

namespace morvane {
namespace {

// One focus reason and whether it should show the ring. The name becomes part of the test's name,
// so it must be unique and free of spaces.
struct ReasonCase {
    const char* name;
    Qt::FocusReason reason;
    bool byKey;
};

class FocusReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(FocusReason, OnlyAKeyBringsTheRing) {
    EXPECT_EQ(FocusCameByKey(GetParam().reason), GetParam().byKey);
}

// The three keyboard reasons answer true and the rest false, so focus that returns with window
// activation or a popup brings no ring.
INSTANTIATE_TEST_SUITE_P(Reasons, FocusReason,
                         ::testing::Values(ReasonCase{"Tab", Qt::TabFocusReason, true},
                                           ReasonCase{"Backtab", Qt::BacktabFocusReason, true},
                                           ReasonCase{"Shortcut", Qt::ShortcutFocusReason, true},
                                           ReasonCase{"Mouse", Qt::MouseFocusReason, false},
                                           ReasonCase{"Window", Qt::ActiveWindowFocusReason, false},
                                           ReasonCase{"Popup", Qt::PopupFocusReason, false},
                                           ReasonCase{"Other", Qt::OtherFocusReason, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three different channel values, so a face pixel with red and blue swapped would not match.
constexpr TColor kFace = RGB(10, 20, 30);

// Samples the middle of the top edge (30, 0), of the left edge (0, 13) and of the face (30, 13),
// for square and rounded corners.
TEST(FocusRingDrawing, AnAccentEdgeAndALightLineInsideOverAnUntouchedFace) {
    for (const int rounding : {0, 8}) {
        QImage image(60, 26, QImage::Format_RGB32);
        image.fill(qRgb(GetRValue(kFace), GetGValue(kFace), GetBValue(kFace)));
        Canvas canvas(&image);
        DrawFocusRing(canvas, 60, 26, rounding);
        const TColor accent = ColorToRGB(GetAccentColor(CAccentColor::Accent));
        EXPECT_EQ(canvas.Pixels(30, 0), accent) << rounding;
        EXPECT_EQ(canvas.Pixels(0, 13), accent) << rounding;
        // Two pixels in from the top lies the inner light line.
        EXPECT_EQ(canvas.Pixels(30, 2), ColorToRGB(clWindow)) << rounding;
        EXPECT_EQ(canvas.Pixels(30, 13), kFace) << "the face stays as it was";
        // Compares two truths: with rounding 0 the corner must be painted over, with 8 it must
        // still be face.
        EXPECT_EQ(canvas.Pixels(0, 0) == kFace, rounding > 0) << "a rounded corner stays face";
    }
}

} // namespace
} // namespace morvane
