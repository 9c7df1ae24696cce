// A canvas at scale 2 lays its drawing on the image with every canvas pixel
// covering 2 x 2 image pixels: shapes come out exactly as the same shapes
// drawn at 1 with every coordinate, pen width and corner doubled; text is
// drawn at the doubled font size and measured back in canvas pixels.
#include "QtTestApplication.h"
#include "platform/graphics/Canvas.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

struct ShapeCase {
    const char* name;
    // Draws on `c`, multiplying every length by `k`.
    std::function<void(Canvas& c, int k)> draw;
};

class CanvasScale : public ::testing::TestWithParam<ShapeCase> {};

QImage Blank() {
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST_P(CanvasScale, ShapesMatchTheDoubledDrawingAtOne) {
    QImage scaled = Blank();
    Canvas atTwo(&scaled);
    atTwo.SetScale(2);
    GetParam().draw(atTwo, 1);
    QImage reference = Blank();
    Canvas atOne(&reference);
    GetParam().draw(atOne, 2);
    EXPECT_EQ(scaled, reference);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScale,
    ::testing::Values(ShapeCase{"FillRect",
                                [](Canvas& c, int k) {
                                    c.Brush().Color = clRed;
                                    c.FillRect(Rect(3 * k, 2 * k, 20 * k, 9 * k));
                                }},
                      ShapeCase{"RoundRectWithPenAndBrush",
                                [](Canvas& c, int k) {
                                    c.Brush().Color = clBlue;
                                    c.Pen().Color = clRed;
                                    c.Pen().Width = 1 * k;
                                    c.RoundRect(2 * k, 2 * k, 30 * k, 20 * k, 9 * k, 9 * k);
                                }},
                      ShapeCase{"RoundRectWithoutPen",
                                [](Canvas& c, int k) {
                                    c.Brush().Color = clGreen;
                                    c.Pen().Style = psClear;
                                    // One canvas pixel smaller to the right and bottom: two
                                    // image pixels at scale 2.
                                    c.RoundRect(1 * k, 1 * k, 25 * k - (k - 1), 15 * k - (k - 1),
                                                7 * k, 5 * k);
                                }},
                      ShapeCase{"OnePixel",
                                [](Canvas& c, int k) {
                                    c.Brush().Color = clBlack;
                                    c.FillRect(Rect(5 * k, 5 * k, 6 * k, 6 * k));
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasScaleText, IsDrawnAtTheDoubledSizeAndMeasuredInCanvasPixels) {
    QImage scaled = Blank();
    Canvas atTwo(&scaled);
    atTwo.SetScale(2);
    atTwo.Font().SetHeight(-11);
    QImage doubled = Blank();
    Canvas atOne(&doubled);
    atOne.Font().SetHeight(-22);
    const QString text = QStringLiteral("Reload");
    const TSize big = atOne.TextExtent(text);
    const TSize small = atTwo.TextExtent(text);
    EXPECT_NEAR(small.cx, big.cx / 2.0, 1);
    EXPECT_NEAR(small.cy, big.cy / 2.0, 1);
    atTwo.Brush().Style = bsClear;
    atOne.Brush().Style = bsClear;
    atTwo.TextOut(3, 2, text);
    atOne.TextOut(6, 4, text);
    EXPECT_EQ(scaled, doubled) << "the same glyphs at the same place";
    EXPECT_EQ(atTwo.PenPos().X, 3 + small.cx);
}

TEST(CanvasScaleLines, ALineCoversItsCanvasPixelsEndLeftOut) {
    QImage image = Blank();
    Canvas c(&image);
    c.SetScale(2);
    c.Pen().Color = clBlack;
    c.MoveTo(1, 1);
    c.LineTo(4, 1);
    for (int x = 0; x < 12; ++x) {
        const bool covered = x >= 2 && x < 8;
        EXPECT_EQ(image.pixel(x, 2) == qRgb(0, 0, 0), covered) << x;
        EXPECT_EQ(image.pixel(x, 3) == qRgb(0, 0, 0), covered) << x;
    }
    EXPECT_EQ(c.ClipRect(), Rect(0, 0, 40, 30));
    EXPECT_EQ(c.Pixels(1, 1), clBlack);
    c.SetPixels(10, 10, clRed);
    EXPECT_EQ(image.pixel(21, 21), qRgb(255, 0, 0));
}

} // namespace
} // namespace morvane
