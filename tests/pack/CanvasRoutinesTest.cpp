/*
 * Checks gradient drawing, font fitting and the copying of rounded rectangles by reading back
 * pixels and sizes from images in memory. A Canvas is attached to a QImage filled with one marker
 * colour, the routine under test draws into it, and pixels still in that colour count as
 * untouched. For copies the source pixels carry their own coordinates, so a copied pixel can be
 * traced to its origin. Later tests compare whole images to show that shortcuts in copying give
 * the same result as carrying out every transfer.
 */
#include "QtTestApplication.h"
#include "pack/Zorq.Canvas.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace morvane {
namespace {

// Must stay the same colour as the fill in MarkerImage, or every pixel would count as changed.
constexpr TColor kMarker = RGB(1, 2, 3);

// Every pixel of the source encodes its coordinates, so a copied pixel shows
// where it came from.
QImage CoordinateImage(int width, int height) {
    // Red holds x and green holds y, so neither side may exceed 256 pixels. The fixed blue of 200
    // keeps a copied pixel from ever matching the marker, whose blue is 3.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 200));
    return image;
}

QImage MarkerImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    return image;
}

// --- DrawHorizontalGradient ---

std::vector<int> ColumnReds(Canvas& canvas, const TRect& rect) {
    // One red value per column, taken from the top row; the rest of the column is compared with
    // that pixel in full colour. Right and Bottom are exclusive.
    std::vector<int> reds;
    for (int x = rect.Left; x < rect.Right; ++x) {
        const TColor top = canvas.Pixels(x, rect.Top);
        for (int y = rect.Top; y < rect.Bottom; ++y)
            EXPECT_EQ(canvas.Pixels(x, y), top) << "column " << x << " is not uniform";
        reds.push_back(GetRValue(top));
    }
    return reds;
}

// Ten columns from 0 to 255 step by 25.5, and fractions go up: 25.5 gives 26 and 76.5 gives 77.
// The last column is 229.5, shown as 230, so the end colour itself is never reached.
TEST(DrawHorizontalGradientTest, WorkedColumnValues) {
    QImage image = MarkerImage(12, 5);
    Canvas canvas(&image);
    DrawHorizontalGradient(canvas, Rect(1, 1, 11, 4), RGB(0, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(ColumnReds(canvas, Rect(1, 1, 11, 4)),
              (std::vector<int>{0, 26, 51, 77, 102, 128, 153, 179, 204, 230}));
    // Rows outside Top..Bottom-1 and columns outside Left..Right-1 untouched.
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(canvas.Pixels(x, 0), kMarker);
        EXPECT_EQ(canvas.Pixels(x, 4), kMarker);
    }
    EXPECT_EQ(canvas.Pixels(0, 2), kMarker);
    EXPECT_EQ(canvas.Pixels(11, 2), kMarker);
    // The pen is not restored; it keeps the colour of the last column drawn.
    EXPECT_EQ(canvas.Pen().Color, RGB(230, 0, 0));

    // The canvas holds a pointer to this variable, so assigning a new image swaps what it draws on
    // without a new Canvas.
    image = MarkerImage(4, 2);
    DrawHorizontalGradient(canvas, Rect(0, 0, 4, 2), 0x000000FF, 0x00000000);
    // Falling from 255 in steps of 63.75 gives 191.25, 127.5 and 63.75. The 192 shows that
    // fractions go up even when they are below a half.
    EXPECT_EQ(ColumnReds(canvas, Rect(0, 0, 4, 2)), (std::vector<int>{255, 192, 128, 64}));
}

TEST(DrawHorizontalGradientTest, ChannelsIndependentAndSystemColoursResolved) {
    QImage image = MarkerImage(3, 1);
    Canvas canvas(&image);
    // clBtnFace is a system colour that has to be resolved to 240 in each channel first. From
    // there red falls by 80 a column, green stays, and blue rises by 5.
    DrawHorizontalGradient(canvas, Rect(0, 0, 3, 1), clBtnFace, RGB(0, 240, 255));
    EXPECT_EQ(canvas.Pixels(0, 0), RGB(240, 240, 240));
    EXPECT_EQ(canvas.Pixels(1, 0), RGB(160, 240, 245));
    EXPECT_EQ(canvas.Pixels(2, 0), RGB(80, 240, 250));
}

TEST(DrawHorizontalGradientTest, EqualColoursFillAndEmptyWidthDrawsNothing) {
    QImage image = MarkerImage(6, 3);
    Canvas canvas(&image);
    DrawHorizontalGradient(canvas, Rect(0, 0, 6, 3), clTeal, clTeal);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.Pixels(x, y), clTeal);
    image = MarkerImage(6, 3);
    // A pen colour that neither call uses, so a changed pen would reveal that drawing was started.
    // The two rectangles have a width of zero and of minus two.
    canvas.Pen().Color = clRed;
    DrawHorizontalGradient(canvas, Rect(4, 0, 4, 3), clBlack, clWhite);
    DrawHorizontalGradient(canvas, Rect(4, 0, 2, 3), clBlack, clWhite);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.Pixels(x, y), kMarker);
    EXPECT_EQ(canvas.Pen().Color, clRed);
}

// --- GetMaxFontSize ---

class GetMaxFontSizeTest : public ::testing::Test {
protected:
    GetMaxFontSizeTest() : image(10, 10, QImage::Format_RGB32), canvas(&image) {
        canvas.Font().SetName(QStringLiteral("DejaVu Sans"));
    }
    // Leaves the font at the measured size. The size checks after GetMaxFontSize therefore read
    // what that function set, such as 11 after a last measurement at 12.
    TSize ExtentAt(int size) {
        canvas.Font().SetSize(size);
        return canvas.TextExtent(text);
    }

    // Has to be declared before the canvas, which takes its address in the constructor.
    QImage image;
    Canvas canvas;
    const QString text = QStringLiteral("Reload");
};

// With no text there is nothing to measure, so the result is 0 and not the usual minimum of 1, and
// the font is not touched.
TEST_F(GetMaxFontSizeTest, EmptyTextReturnsZeroAndLeavesTheFont) {
    canvas.Font().SetSize(23);
    EXPECT_EQ(GetMaxFontSize(canvas, QString(), 100, 100), 0);
    EXPECT_EQ(canvas.Font().Size(), 23);
}

TEST_F(GetMaxFontSizeTest, BoxTooSmallAtEverySizeGivesOne) {
    EXPECT_EQ(GetMaxFontSize(canvas, text, 1, 1), 1);
    EXPECT_EQ(canvas.Font().Size(), 1);
    // A box without any room, even a negative height, still ends at the minimum of 1.
    EXPECT_EQ(GetMaxFontSize(canvas, text, 0, -5), 1);
}

TEST_F(GetMaxFontSizeTest, FitsAtElevenButNotTwelveGivesEleven) {
    const TSize at11 = ExtentAt(11);
    const TSize at12 = ExtentAt(12);
    // The expected size is only clear if the width really grows between the two sizes; otherwise
    // the test stops here.
    ASSERT_LT(at11.cx, at12.cx);
    // A box exactly as wide as the text at 12 counts as full at 12, so 11 is the answer. The 1000
    // keeps the height from deciding; the last check swaps the roles.
    EXPECT_EQ(GetMaxFontSize(canvas, text, at12.cx, 1000), 11);
    EXPECT_EQ(canvas.Font().Size(), 11);
    EXPECT_EQ(GetMaxFontSize(canvas, text, 1000, at12.cy), 11);
}

TEST_F(GetMaxFontSizeTest, GrowsToTheBoxAndAlwaysShrinksOnce) {
    const TSize at13 = ExtentAt(13);
    const TSize at14 = ExtentAt(14);
    const TSize at20 = ExtentAt(20);
    const TSize at21 = ExtentAt(21);
    ASSERT_LT(at13.cx, at14.cx);
    ASSERT_LT(at20.cx, at21.cx);
    // Reaching the box exactly at 14 ends the growth there; the shrink step
    // that always follows lands on 13.
    EXPECT_EQ(GetMaxFontSize(canvas, text, at14.cx, 1000), 13);
    // A width between the sizes 20 and 21: 21 is too wide, 20 fits.
    EXPECT_EQ(GetMaxFontSize(canvas, text, at21.cx - 1, 1000), 20);
    // The font is still at the returned size, so this measures the text as it would be drawn.
    const TSize result = canvas.TextExtent(text);
    EXPECT_LE(result.cx, at21.cx - 1);
}

// --- CopyRoundRect ---

class CopyRoundRectTest : public ::testing::Test {
protected:
    // The canvases take the addresses of the two images, so the images have to be declared first.
    CopyRoundRectTest()
        : sourceImage(CoordinateImage(120, 80)), destImage(MarkerImage(200, 120)),
          source(&sourceImage), dest(&destImage) {}

    bool Untouched(int x, int y) const { return dest.Pixels(x, y) == kMarker; }
    // The source pixel a destination pixel was copied from (decoded).
    TPoint Origin(int x, int y) const {
        // Only meaningful for a pixel that was copied; an untouched one would decode to (1, 2).
        const TColor c = dest.Pixels(x, y);
        return {GetRValue(c), GetGValue(c)};
    }

    QImage sourceImage;
    QImage destImage;
    Canvas source;
    Canvas dest;
};

TEST_F(CopyRoundRectTest, ZeroRadiusCopiesTheWholeRectangleGrownByOne) {
    CopyRoundRect(source, MakeRoundRect(Rect(10, 20, 50, 40), 0, 0), dest, Rect(100, 60, 140, 80),
                  0);
    for (int y = 55; y < 85; ++y) {
        for (int x = 95; x < 145; ++x) {
            // The target covers x 100 to 139 and y 60 to 79, and an inset of 0 adds one pixel on
            // every side. Pixel (99, 59) comes from (9, 19), so the source is read one pixel
            // outside its area as well.
            const bool inside = x >= 99 && x < 141 && y >= 59 && y < 81;
            if (inside)
                EXPECT_EQ(Origin(x, y), Point(x - 90, y - 40)) << x << "," << y;
            else
                EXPECT_TRUE(Untouched(x, y)) << x << "," << y;
        }
    }
}

TEST_F(CopyRoundRectTest, SameSizeCopiesOneToOneAndKeepsTheCorners) {
    const TRect area = Rect(10, 10, 90, 50);
    const TRect target = Rect(60, 40, 140, 80);
    CopyRoundRect(source, MakeRoundRect(area, 20, 20), dest, target, 1);
    int copied = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (Untouched(x, y))
                continue;
            ++copied;
            // The target starts 50 to the right of the area and 30 below it, so an unscaled copy
            // shifts each pixel by just that.
            EXPECT_EQ(Origin(x, y), Point(x - 50, y - 30)) << x << "," << y;
            // Inset 1: nothing outside the destination rectangle.
            EXPECT_TRUE(x >= target.Left && x < target.Right && y >= target.Top &&
                        y < target.Bottom)
                << x << "," << y;
        }
    }
    // The corners outside the arcs keep their pixels; edges and centre are copied.
    for (const TPoint corner : {Point(60, 40), Point(139, 40), Point(60, 79), Point(139, 79),
                                Point(62, 42), Point(137, 77)})
        EXPECT_TRUE(Untouched(corner.X, corner.Y)) << corner.X << "," << corner.Y;
    for (const TPoint inside : {Point(100, 40), Point(100, 79), Point(60, 60), Point(139, 60),
                                Point(100, 60), Point(68, 48)})
        EXPECT_FALSE(Untouched(inside.X, inside.Y)) << inside.X << "," << inside.Y;
    // The whole target has 3200 pixels. Allowing a 10 by 10 block to be missing at each corner
    // leaves 2800, so a gap between strips in the middle cannot pass unnoticed.
    EXPECT_GT(copied, 80 * 40 - 4 * 100);
}

TEST_F(CopyRoundRectTest, TwiceAsWideStretchesEveryStripByTwo) {
    const TRect area = Rect(20, 10, 60, 50);
    const TRect target = Rect(40, 30, 120, 70);
    // Without inset, so that the destination is exactly twice as wide.
    CopyRoundRect(source, MakeRoundRect(area, 16, 16), dest, target, 0);
    int copied = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (Untouched(x, y))
                continue;
            ++copied;
            const int dx = x - target.Left;
            // Two target columns share one source column. Left of the target dx is negative, and
            // plain division would round towards zero, so it is rounded down by hand: dx = -1
            // gives -1, source column 19.
            const int column = area.Left + (dx >= 0 ? dx / 2 : -((-dx + 1) / 2));
            EXPECT_EQ(Origin(x, y), Point(column, y - 20)) << x << "," << y;
        }
    }
    EXPECT_GT(copied, 2000);
    EXPECT_TRUE(Untouched(target.Left, target.Top));
    EXPECT_FALSE(Untouched(80, 50));
}

// Covers an area without width, one without height, and one that only the inset makes empty.
TEST_F(CopyRoundRectTest, EmptyAreasCopyNothing) {
    CopyRoundRect(source, MakeRoundRect(Rect(10, 10, 10, 50), 4, 4), dest, Rect(0, 0, 40, 40), 0);
    CopyRoundRect(source, MakeRoundRect(Rect(10, 10, 50, 10), 4, 4), dest, Rect(0, 0, 40, 40), 0);
    // Inset swallows a 2-pixel area.
    CopyRoundRect(source, MakeRoundRect(Rect(10, 10, 12, 12), 0, 0), dest, Rect(0, 0, 2, 2), 1);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_TRUE(Untouched(x, y)) << x << "," << y;
}

TEST_F(CopyRoundRectTest, CornerLargerThanTheHeightActsAsTheHeight) {
    const TRect area = Rect(10, 10, 90, 40);
    CopyRoundRect(source, MakeRoundRect(area, 500, 500), dest, Rect(10, 10, 90, 40), 1);
    // The canvas goes on painting into destImage, so the first result needs a copy of its own
    // before the image is reset.
    const QImage withLargeCorner = destImage.copy();
    destImage = MarkerImage(200, 120);
    // The area is 30 pixels high, so a corner of 500 has to give the same picture as a corner of
    // 30.
    CopyRoundRect(source, MakeRoundRect(area, 30, 30), dest, Rect(10, 10, 90, 40), 1);
    EXPECT_TRUE(destImage == withLargeCorner);
}

TEST_F(CopyRoundRectTest, TwoStripSetsAndTheMiddleBand) {
    struct Case {
        TRect area;
        int inset;
        int resolution;
    };
    for (const Case c : {Case{Rect(0, 0, 90, 30), 0, 1}, Case{Rect(0, 0, 91, 30), 0, 2},
                         Case{Rect(0, 0, 92, 30), 1, 1}, Case{Rect(0, 0, 120, 30), 0, 2},
                         Case{Rect(0, 0, 820, 30), 1, 10}}) {
        int transfers = 0;
        ForEachRoundRectTransfer(MakeRoundRect(c.area, 10, 10), c.area, c.inset,
                                 [&transfers](const TRect&, const TRect&) { ++transfers; });
        // Two sets of 90 * resolution + 1 strips, plus one band for the middle. Resolution 1 gives
        // 2 * 91 + 1 = 183 transfers and resolution 10 gives 1803. The width counts after the
        // inset: 92 with inset 1 is 90 and still has resolution 1.
        EXPECT_EQ(transfers, 2 * (90 * c.resolution + 1) + 1) << c.area.Right;
    }
    int none = 0;
    // An area without width yields no transfer at all, not even the middle band, although the
    // target has a size.
    ForEachRoundRectTransfer(MakeRoundRect(Rect(0, 0, 0, 30), 10, 10), Rect(0, 0, 50, 50), 0,
                             [&none](const TRect&, const TRect&) { ++none; });
    EXPECT_EQ(none, 0);
    EXPECT_EQ(CopyRoundRectResolution(90), 1);
    EXPECT_EQ(CopyRoundRectResolution(91), 2);
    // 135 / 90 is 1.5 and 225 / 90 is 2.5, yet both give 3. That fits rounding halves to the even
    // number and adding one: 2 + 1 in both cases. Rounding 2.5 up would give 4.
    EXPECT_EQ(CopyRoundRectResolution(135), 3);
    EXPECT_EQ(CopyRoundRectResolution(225), 3);
    EXPECT_EQ(CopyRoundRectResolution(300), 4);
}

TEST_F(CopyRoundRectTest, SkippingRepeatedStripsChangesNoPixel) {
    struct Case {
        TRect area, target;
        int radius, inset;
    };
    for (const Case c : {Case{Rect(0, 0, 120, 30), Rect(0, 0, 120, 30), 12, 1},
                         Case{Rect(5, 5, 45, 75), Rect(50, 10, 190, 40), 33, 0},
                         Case{Rect(10, 10, 110, 70), Rect(20, 5, 70, 115), 100, 2}}) {
        const TRoundRect area = MakeRoundRect(c.area, c.radius, c.radius);
        destImage = MarkerImage(200, 120);
        // Builds the reference picture by carrying out every strip, repeated ones included, with
        // the same geometry that CopyRoundRect gets below.
        ForEachRoundRectTransfer(
            area, c.target, c.inset,
            [this](const TRect& from, const TRect& to) { dest.CopyRect(to, source, from); });
        const QImage everyTransfer = destImage.copy();
        destImage = MarkerImage(200, 120);
        CopyRoundRect(source, area, dest, c.target, c.inset);
        EXPECT_TRUE(destImage == everyTransfer) << c.radius;
    }
}

// A plan worked out once copies exactly what CopyRoundRect copies, for
// shapes copied one to one (merged into rows) and stretched (strip by strip),
// also when the strips reach past either image.
TEST_F(CopyRoundRectTest, APlanCopiesWhatCopyRoundRectCopies) {
    struct Case {
        TRect area, target;
        int radius, inset;
    };
    // Besides plain and stretched shapes, the list has an area reaching 5 or more pixels past the
    // images, a 3 by 2 area that the inset leaves without height, and a target without width.
    for (const Case c : {Case{Rect(0, 0, 120, 30), Rect(0, 0, 120, 30), 16, 1},
                         Case{Rect(0, 0, 120, 30), Rect(0, 0, 120, 30), 0, 1},
                         Case{Rect(0, 0, 120, 80), Rect(0, 0, 120, 80), 500, 1},
                         Case{Rect(10, 10, 90, 50), Rect(10, 10, 90, 50), 20, 0},
                         Case{Rect(-5, -5, 130, 90), Rect(-5, -5, 130, 90), 40, 0},
                         Case{Rect(0, 0, 3, 2), Rect(0, 0, 3, 2), 16, 1},
                         Case{Rect(5, 5, 45, 75), Rect(50, 10, 190, 40), 33, 0},
                         Case{Rect(10, 10, 110, 70), Rect(20, 5, 70, 115), 100, 2},
                         Case{Rect(0, 0, 120, 30), Rect(0, 0, 0, 30), 16, 1}}) {
        const TRoundRect area = MakeRoundRect(c.area, c.radius, c.radius);
        destImage = MarkerImage(200, 120);
        CopyRoundRect(source, area, dest, c.target, c.inset);
        const QImage direct = destImage.copy();
        destImage = MarkerImage(200, 120);
        // The plan is built from the geometry alone; the canvases come in only with Copy.
        const TRoundRectCopyPlan plan(area, c.target, c.inset);
        EXPECT_TRUE(plan.IsFor(area, c.target, c.inset));
        // A plan answers only for the exact values it was made from, so a changed inset calls for
        // a new one.
        EXPECT_FALSE(plan.IsFor(area, c.target, c.inset + 1));
        plan.Copy(source, dest);
        EXPECT_TRUE(destImage == direct) << c.area.Right << " x " << c.area.Bottom << " radius "
                                         << c.radius << " onto " << c.target.Right;
    }
    // The main window's bar: its rows instead of 1,803 strips.
    const TRect bar = Rect(0, 0, 820, 30);
    // The bar is 30 rows high, so one merged rectangle per row stays below the limit, while
    // copying strip by strip would be far above it.
    EXPECT_LT(TRoundRectCopyPlan(MakeRoundRect(bar, 16, 16), bar, 1).TransferCount(), 40u);
}

// When source and target are the same canvas, a transfer may change pixels that a later one reads,
// so repeated strips cannot be skipped as they are between two canvases.
TEST_F(CopyRoundRectTest, WithinOneCanvasEveryTransferIsCarriedOut) {
    int transfers = 0;
    source.OnChange = [&transfers](Canvas&) { ++transfers; };
    CopyRoundRect(source, MakeRoundRect(Rect(0, 0, 40, 30), 10, 10), source, Rect(60, 40, 100, 70),
                  0);
    // The area is 40 wide, which means resolution 1 and so the full 183 transfers, each reported
    // once by OnChange.
    EXPECT_EQ(transfers, 2 * (90 + 1) + 1);
    // The area landed one to one.
    EXPECT_EQ(GetRValue(source.Pixels(80, 55)), 20);
    EXPECT_EQ(GetGValue(source.Pixels(80, 55)), 15);
}

} // namespace
} // namespace morvane
