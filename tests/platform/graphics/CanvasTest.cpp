/*
 * Draws into small QImages through Canvas and compares the pixels that come back with the exact
 * set each shape must cover. The fixture's canvas keeps a pointer to the fixture's image, so a
 * test can refill or replace that image between drawings without making a new canvas. State set on
 * the pen, brush or font stays in force for the drawing calls after it, which is why tests set it
 * first and in that order. Rectangle arguments are half-open: left and top are covered, right and
 * bottom are not. Tests that need another size, another pixel format or no image make their own
 * Canvas.
 */
#include "platform/graphics/Canvas.h"

#include "QtTestApplication.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

// The same white that the images are filled with, so a pixel nobody drew on compares equal to it.
constexpr TColor kBack = clWhite;

class CanvasTest : public ::testing::Test {
protected:
    // Tests repeat 20 and 16 as literals, in std::string(20, '.') or picture[15] for instance, so
    // a new size means changing those too.
    CanvasTest() : image(20, 16, QImage::Format_RGB32), canvas(&image) { image.fill(Qt::white); }

    // The image as rows of characters: '#' for `ink`, '.' for the background,
    // '?' for anything else.
    std::vector<std::string> Picture(TColor ink) const {
        // Indexed as rows[y][x], row first, the reverse of the Pixels(x, y) argument order.
        std::vector<std::string> rows;
        for (int y = 0; y < image.height(); ++y) {
            std::string row;
            for (int x = 0; x < image.width(); ++x) {
                const TColor c = canvas.Pixels(x, y);
                // Ink is tested before the background, so asking for the background colour as ink
                // would turn all of the background into '#'. The '?' lets an outline test see a
                // fill without naming its colour.
                row += c == ink ? '#' : c == kBack ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Declared before canvas because members are built in declaration order and destroyed in
    // reverse: the canvas takes this image's address and must not outlive it.
    QImage image;
    Canvas canvas;
};

// Rect(2, 3, 6, 5) covers columns 2..5 and rows 3..4, 8 pixels. The whole image is read, so a
// stray write outside them fails as well.
TEST_F(CanvasTest, FillRectLeavesOutRightAndBottomEdges) {
    canvas.Brush().Color = clRed;
    canvas.FillRect(Rect(2, 3, 6, 5));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(canvas.Pixels(x, y), inside ? clRed : kBack) << x << "," << y;
        }
    }
}

TEST_F(CanvasTest, FillRectDrawsNothingForInvertedRectOrClearBrush) {
    canvas.Brush().Color = clRed;
    // Left 6 lies beyond right 2 here, and top 5 beyond bottom 3 in the next call. FillRect does
    // not swap such edges; it treats the rectangle as empty.
    canvas.FillRect(Rect(6, 3, 2, 5));
    canvas.FillRect(Rect(2, 5, 6, 3));
    // From here the rectangle is valid and covers the whole image, so the clear brush alone has to
    // stop the fill.
    canvas.Brush().Style = bsClear;
    canvas.FillRect(Rect(0, 0, 20, 16));
    for (const std::string& row : Picture(clRed))
        EXPECT_EQ(row, std::string(20, '.'));
}

TEST_F(CanvasTest, FillRectClipsToTheImageAndResolvesSystemColours) {
    // clBtnFace names an entry of the system colour table, not a colour value. The pixel must hold
    // the looked-up value, 0xF0F0F0.
    canvas.Brush().Color = clBtnFace;
    // Cut to the image, this leaves columns 0..19 and rows 0..1, so (19, 1) is the last pixel
    // filled and (19, 2) lies just below it.
    canvas.FillRect(Rect(-5, -5, 100, 2));
    EXPECT_EQ(canvas.Pixels(0, 0), 0xF0F0F0);
    EXPECT_EQ(canvas.Pixels(19, 1), 0xF0F0F0);
    EXPECT_EQ(canvas.Pixels(19, 2), kBack);
    // Every written pixel is opaque.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
}

// The end point stays undrawn but becomes the pen position, so the next LineTo draws it as its own
// start. The count and the point list work together: the points show that the right pixels are
// inked, the count that there are no others.
TEST_F(CanvasTest, LineToLeavesOutTheEndPointInEveryDirection) {
    struct Case {
        TPoint from, to;
        std::vector<TPoint> covered;
    };
    // Direction matters: from 2 to 6 the line covers columns 2..5, from 6 to 2 it covers 6..3. In
    // the last case start and end are equal, so the excluded end point leaves nothing to draw.
    const std::vector<Case> cases = {
        {{2, 3}, {6, 3}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {{6, 3}, {2, 3}, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {{4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
        {{4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {{5, 5}, {5, 5}, {}},
    };
    for (const Case& c : cases) {
        // The cases share one image, so the lines of the previous case must go before the ink is
        // counted.
        image.fill(Qt::white);
        canvas.Pen().Color = clBlue;
        canvas.MoveTo(c.from.X, c.from.Y);
        canvas.LineTo(c.to.X, c.to.Y);
        EXPECT_EQ(canvas.PenPos(), c.to);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += canvas.Pixels(x, y) == clBlue ? 1 : 0;
        EXPECT_EQ(inked, static_cast<int>(c.covered.size()))
            << c.from.X << "," << c.from.Y << " -> " << c.to.X << "," << c.to.Y;
        for (const TPoint& p : c.covered)
            EXPECT_EQ(canvas.Pixels(p.X, p.Y), clBlue) << p.X << "," << p.Y;
    }
}

TEST_F(CanvasTest, VerticalLineCoversTopToBottomMinusOne) {
    canvas.Pen().Color = clGreen;
    canvas.MoveTo(7, 2);
    // Row 16 is one below the last row, so with the end point left out the line covers rows 2..15,
    // down to the image's edge.
    canvas.LineTo(7, 16);
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(canvas.Pixels(7, y), y >= 2 ? clGreen : kBack) << y;
}

TEST_F(CanvasTest, LinesFarOutsideTheImageEndAndClip) {
    canvas.Pen().Color = clGreen;
    // The line is 4000000000 pixels long, more than a 32-bit signed int can hold, so the length
    // must be worked out in a wider type. Walking it pixel by pixel would also take far too long;
    // the line has to be cut to the image.
    canvas.MoveTo(-2000000000, 5);
    canvas.LineTo(2000000000, 5);
    // The diagonal crosses row 5 at column 5, so it cannot ink the two pixels checked below. It is
    // here to show that a sloping line of this length comes to an end.
    canvas.MoveTo(-2000000000, -2000000000);
    canvas.LineTo(2000000000, 2000000000);
    EXPECT_EQ(canvas.Pixels(0, 5), clGreen);
    EXPECT_EQ(canvas.Pixels(19, 5), clGreen);
}

// The pen position is kept apart from what is drawn: an invisible line still moves it, so a later
// line starts at (10, 0).
TEST_F(CanvasTest, ClearPenDrawsNoLineButMoves) {
    canvas.Pen().Style = psClear;
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 0);
    EXPECT_EQ(canvas.Pixels(0, 0), kBack);
    EXPECT_EQ(canvas.PenPos(), Point(10, 0));
}

TEST_F(CanvasTest, RectangleOutlineRunsAlongX1X2Minus1AndY1Y2Minus1) {
    canvas.Pen().Color = clBlack;
    canvas.Brush().Color = clRed;
    // The outline takes columns 2 and 7 and rows 3 and 6. The brush fills what is left, columns
    // 3..6 and rows 4..5, which shows as '?' because the picture is made for black.
    canvas.Rectangle(2, 3, 8, 7);
    const std::vector<std::string> expected = {
        "..######",
        "..#????#",
        "..#????#",
        "..######",
    };
    const auto picture = Picture(clBlack);
    for (int y = 3; y < 7; ++y)
        EXPECT_EQ(picture[static_cast<std::size_t>(y)].substr(0, 8),
                  expected[static_cast<std::size_t>(y - 3)]);
    EXPECT_EQ(canvas.Pixels(4, 4), clRed);
    // Rows 2 and 7 touch the outline from outside, so they must still be background.
    EXPECT_EQ(picture[2], std::string(20, '.'));
    EXPECT_EQ(picture[7], std::string(20, '.'));
}

// Without a pen the fill does not grow into the outline's place on the right and bottom.
// Rectangle(2, 3, 8, 7) fills columns 2..6 and rows 3..5, where with a pen the shape reaches
// column 7 and row 6.
TEST_F(CanvasTest, ClearPenShapeFillIsOnePixelSmaller) {
    canvas.Pen().Style = psClear;
    canvas.Brush().Color = clRed;
    canvas.Rectangle(2, 3, 8, 7);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(canvas.Pixels(x, y), (x >= 2 && x < 7 && y >= 3 && y < 6) ? clRed : kBack)
                << x << "," << y;
}

TEST_F(CanvasTest, RoundRectOutlineRowsAndColumns) {
    canvas.Pen().Color = clBlack;
    canvas.Brush().Style = bsClear;
    // The outline lies on columns 1 and 18 and rows 2 and 13. The ranges checked below, columns
    // 5..14 and rows 6..9, keep clear of the 6 by 6 corners.
    canvas.RoundRect(1, 2, 19, 14, 6, 6);
    const auto picture = Picture(clBlack);
    // Straight parts of the outline, away from the corners.
    for (int x = 5; x <= 14; ++x) {
        EXPECT_EQ(picture[2][static_cast<std::size_t>(x)], '#') << "top row, x=" << x;
        EXPECT_EQ(picture[13][static_cast<std::size_t>(x)], '#') << "bottom row, x=" << x;
    }
    for (int y = 6; y <= 9; ++y) {
        EXPECT_EQ(picture[static_cast<std::size_t>(y)][1], '#') << "left column, y=" << y;
        EXPECT_EQ(picture[static_cast<std::size_t>(y)][18], '#') << "right column, y=" << y;
    }
    // Nothing outside the bounding rectangle, the corner tips cut off, and the
    // inside unfilled under a clear brush.
    EXPECT_EQ(picture[1], std::string(20, '.'));
    EXPECT_EQ(picture[14], std::string(20, '.'));
    for (const auto& row : picture) {
        EXPECT_EQ(row[0], '.');
        EXPECT_EQ(row[19], '.');
    }
    // These four are the corner pixels of the bounding rectangle, which a square outline would
    // ink.
    EXPECT_EQ(picture[2][1], '.');
    EXPECT_EQ(picture[2][18], '.');
    EXPECT_EQ(picture[13][1], '.');
    EXPECT_EQ(picture[13][18], '.');
    EXPECT_EQ(picture[8][10], '.');
}

TEST_F(CanvasTest, RoundRectIsFilledWithTheBrush) {
    canvas.Pen().Color = clBlack;
    canvas.Brush().Color = clRed;
    canvas.RoundRect(1, 2, 19, 14, 6, 6);
    EXPECT_EQ(canvas.Pixels(10, 8), clRed);
    // Column 2 is the first one inside the outline at column 1, so the fill must reach the outline
    // without a gap. The next point does the same job near the bottom right corner.
    EXPECT_EQ(canvas.Pixels(2, 7), clRed);
    EXPECT_EQ(canvas.Pixels(16, 11), clRed);
    EXPECT_EQ(canvas.Pixels(1, 2), kBack);
}

TEST_F(CanvasTest, RoundRectIsSymmetric) {
    canvas.Pen().Color = clBlack;
    canvas.Brush().Color = clRed;
    // The corner sizes are odd and differ from each other, so halving them leaves a remainder that
    // must not be rounded to one side's favour.
    canvas.RoundRect(1, 2, 19, 14, 7, 5);
    const auto picture = Picture(clBlack);
    for (int y = 2; y < 14; ++y) {
        const std::string& row = picture[static_cast<std::size_t>(y)];
        // A mirrored pair adds up to first plus last: rows 2 + 13 = 15 and columns 1 + 18 = 19.
        // Row 2 is therefore compared with row 13, and column 1 with column 18.
        const std::string& mirrorRow = picture[static_cast<std::size_t>(15 - y)];
        for (int x = 1; x < 19; ++x) {
            EXPECT_EQ(row[static_cast<std::size_t>(x)], row[static_cast<std::size_t>(19 - x)])
                << x << "," << y;
            EXPECT_EQ(row[static_cast<std::size_t>(x)], mirrorRow[static_cast<std::size_t>(x)])
                << x << "," << y;
        }
    }
}

TEST_F(CanvasTest, WidePenIsCentredOnTheOutline) {
    canvas.Pen().Color = clBlack;
    // A one pixel outline would lie on columns 4 and 15 and rows 4 and 11. Width 3 adds a pixel on
    // both sides, so the pen reaches one pixel beyond the rectangle passed in.
    canvas.Pen().Width = 3;
    canvas.Brush().Color = clRed;
    canvas.Rectangle(4, 4, 16, 12);
    // Columns 3..5 and 14..16, rows 3..5 and 10..12 are the pen.
    for (int x = 3; x <= 16; ++x) {
        EXPECT_EQ(canvas.Pixels(x, 3), clBlack) << x;
        EXPECT_EQ(canvas.Pixels(x, 12), clBlack) << x;
    }
    for (int y = 3; y <= 12; ++y) {
        EXPECT_EQ(canvas.Pixels(3, y), clBlack) << y;
        EXPECT_EQ(canvas.Pixels(5, y), clBlack) << y;
        EXPECT_EQ(canvas.Pixels(16, y), clBlack) << y;
        EXPECT_EQ(canvas.Pixels(2, y), kBack) << y;
        EXPECT_EQ(canvas.Pixels(17, y), kBack) << y;
    }
    // The brush keeps columns 6..13 and rows 6..9. (6, 6) and (13, 9) are its opposite corners,
    // and (13, 10) already belongs to the pen.
    EXPECT_EQ(canvas.Pixels(6, 6), clRed);
    EXPECT_EQ(canvas.Pixels(13, 9), clRed);
    EXPECT_EQ(canvas.Pixels(13, 10), clBlack);
}

TEST_F(CanvasTest, GrowingRoundRectOutlinesLeaveNoGapsInTheCorners) {
    // Outlines with corner ellipses 0, 1, ..., 10 cover everything outside
    // the last rounded rectangle: every row is ink, then background, then ink.
    canvas.Pen().Color = clBlack;
    canvas.Brush().Style = bsClear;
    // The clear brush lets the ink of all eleven outlines add up. A filling brush would paint over
    // the earlier ones.
    for (int i = 0; i <= 10; ++i)
        canvas.RoundRect(0, 0, 20, 16, i, i);
    const auto picture = Picture(clBlack);
    EXPECT_EQ(picture[0], std::string(20, '#'));
    EXPECT_EQ(picture[15], std::string(20, '#'));
    // Starts at the full width, so the first row compared meets the bound whatever its ink. After
    // that the ink may shrink or stay towards the middle but not grow.
    std::size_t previousInk = 20;
    for (std::size_t y = 1; y < 8; ++y) {
        const std::string& row = picture[y];
        // The index of the first background pixel is also the count of inked pixels before it.
        // With 3 the row must be 3 ink, 14 background, 3 ink, so a gap within a corner breaks the
        // pattern.
        const std::size_t ink = row.find('.');
        ASSERT_NE(ink, std::string::npos) << y;
        EXPECT_EQ(row,
                  std::string(ink, '#') + std::string(20 - 2 * ink, '.') + std::string(ink, '#'))
            << y;
        EXPECT_EQ(picture[15 - y], row) << y;
        EXPECT_LE(ink, previousInk);
        previousInk = ink;
    }
    // Next to the top edge the corners add ink beyond the side column. By row 7 the corners have
    // ended and the side column alone is left.
    EXPECT_GT(picture[1].find('.'), 1u);
    EXPECT_EQ(picture[7].find('.'), 1u);
}

// With no corner to cut, the outline runs through the corner pixels, so the first and last rows
// are inked over their full width.
TEST_F(CanvasTest, RoundRectWithZeroCornersIsARectangle) {
    canvas.Pen().Color = clBlack;
    canvas.Brush().Style = bsClear;
    canvas.RoundRect(0, 0, 20, 16, 0, 0);
    const auto picture = Picture(clBlack);
    EXPECT_EQ(picture[0], std::string(20, '#'));
    EXPECT_EQ(picture[15], std::string(20, '#'));
    EXPECT_EQ(picture[7], "#" + std::string(18, '.') + "#");
}

TEST_F(CanvasTest, EllipseStaysInsideItsRectangle) {
    canvas.Pen().Color = clBlack;
    canvas.Brush().Color = clRed;
    // The bounds cover columns and rows 2..11. The curve touches the top at row 2 and the bottom
    // at row 11, and leaves the corner (2, 2) alone.
    canvas.Ellipse(2, 2, 12, 12);
    EXPECT_EQ(canvas.Pixels(7, 7), clRed);
    EXPECT_EQ(canvas.Pixels(2, 2), kBack);
    EXPECT_EQ(canvas.Pixels(7, 2), clBlack);
    EXPECT_EQ(canvas.Pixels(7, 11), clBlack);
    EXPECT_EQ(canvas.Pixels(7, 12), kBack);
}

TEST_F(CanvasTest, PixelsOutsideTheImageAreInvalidAndWritesAreIgnored) {
    EXPECT_EQ(canvas.Pixels(-1, 0), kInvalidColor);
    // Column 20 is the first one past the image. Reading there gives a marker value instead of a
    // colour, and writing there does nothing.
    EXPECT_EQ(canvas.Pixels(20, 0), kInvalidColor);
    canvas.SetPixels(20, 0, clRed);
    canvas.SetPixels(3, 4, clRed);
    EXPECT_EQ(canvas.Pixels(3, 4), clRed);
}

TEST_F(CanvasTest, ClipRectIsTheWholeImage) {
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 20, 16));
    // A canvas without an image has an empty clip rectangle, so code that loops over it does
    // nothing.
    Canvas detached;
    EXPECT_EQ(detached.ClipRect(), TRect{});
}

// A source image whose every pixel encodes its coordinates.
QImage CoordinateImage(int width, int height) {
    // Red holds x and green holds y, so a copied pixel tells where it came from. Coordinates must
    // stay below 256 to fit a channel; the blue of 7 keeps the pixels distinct from white.
    QImage source(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            source.setPixel(x, y, qRgb(x, y, 7));
    return source;
}

TEST_F(CanvasTest, CopyRectSameSizeCopiesOneToOne) {
    QImage sourceImage = CoordinateImage(10, 10);
    Canvas source(&sourceImage);
    canvas.CopyRect(Rect(5, 6, 9, 9), source, Rect(1, 2, 5, 5));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The offset from destination to source is 4 both ways (5 to 1, 6 to 2), so (5, 6)
            // shows source pixel (1, 2) and (8, 8) shows (4, 4).
            const bool inside = x >= 5 && x < 9 && y >= 6 && y < 9;
            EXPECT_EQ(canvas.Pixels(x, y), inside ? RGB(x - 4, y - 4, 7) : kBack) << x << "," << y;
        }
    }
}

TEST_F(CanvasTest, CopyRectStretchesAndShrinksByNearestNeighbour) {
    QImage sourceImage = CoordinateImage(10, 10);
    Canvas source(&sourceImage);
    // Four source columns spread over eight, two pixels for each: x = 5 reads column 2 + 5 / 2 =
    // 4. The single source row fills both destination rows.
    canvas.CopyRect(Rect(0, 0, 8, 2), source, Rect(2, 3, 6, 4));
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(canvas.Pixels(x, 0), RGB(2 + x / 2, 3, 7)) << x;
        EXPECT_EQ(canvas.Pixels(x, 1), RGB(2 + x / 2, 3, 7)) << x;
    }
    image.fill(Qt::white);
    // Eight columns shrink to two. Dividing by 4 accepts any column from the right group, 0..3 for
    // the first pixel and 4..7 for the second, so the test does not fix which one is picked.
    canvas.CopyRect(Rect(0, 0, 2, 1), source, Rect(0, 0, 8, 1));
    EXPECT_EQ(GetRValue(canvas.Pixels(0, 0)) / 4, 0);
    EXPECT_EQ(GetRValue(canvas.Pixels(1, 0)) / 4, 1);
    EXPECT_EQ(canvas.Pixels(2, 0), kBack);
}

TEST_F(CanvasTest, CopyRectMirrorsOppositeOrientation) {
    QImage sourceImage = CoordinateImage(10, 10);
    Canvas source(&sourceImage);
    // The destination runs from 4 down to 0 while the source runs upwards, so the copy is
    // mirrored: x = 0 shows column 3 and x = 3 shows column 0. FillRect, in contrast, draws
    // nothing for such a rectangle.
    canvas.CopyRect(Rect(4, 0, 0, 1), source, Rect(0, 0, 4, 1));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(GetRValue(canvas.Pixels(x, 0)), 3 - x) << x;
}

TEST_F(CanvasTest, CopyRectLeavesPixelsWhoseSourceIsOutsideTheSourceImage) {
    QImage sourceImage = CoordinateImage(4, 4);
    Canvas source(&sourceImage);
    // Destination (x, y) reads source (x - 1, y - 1). Positions 1..4 meet the 4 by 4 source; 0 and
    // 5 would read -1 and 4, so those pixels keep what they had.
    canvas.CopyRect(Rect(0, 0, 6, 6), source, Rect(-1, -1, 5, 5));
    EXPECT_EQ(canvas.Pixels(0, 0), kBack);
    EXPECT_EQ(canvas.Pixels(5, 5), kBack);
    EXPECT_EQ(canvas.Pixels(1, 1), RGB(0, 0, 7));
    EXPECT_EQ(canvas.Pixels(4, 4), RGB(3, 3, 7));
    // Empty rectangles copy nothing.
    image.fill(Qt::white);
    // The first call has a destination of no width, the second a source of no width, from which no
    // scale can be formed.
    canvas.CopyRect(Rect(0, 0, 0, 5), source, Rect(0, 0, 4, 4));
    canvas.CopyRect(Rect(0, 0, 4, 4), source, Rect(2, 0, 2, 4));
    EXPECT_EQ(canvas.Pixels(0, 0), kBack);
}

TEST_F(CanvasTest, CopyRectWithinOneCanvasReadsTheOriginalPixels) {
    // Assignment replaces the pixels but not the QImage object, so the canvas's pointer still
    // leads to them.
    image = CoordinateImage(20, 16);
    // Source and destination overlap, shifted by one column. Copying in place from left to right
    // would read pixels already overwritten and spread column 0 along the whole row.
    canvas.CopyRect(Rect(1, 0, 11, 1), canvas, Rect(0, 0, 10, 1));
    for (int x = 1; x < 11; ++x)
        EXPECT_EQ(GetRValue(canvas.Pixels(x, 0)), x - 1) << x;
}

TEST_F(CanvasTest, CopyRectIntoARgb32ImageMakesPixelsOpaque) {
    QImage sourceImage(2, 1, QImage::Format_ARGB32);
    // The alpha of 40 must be replaced by 255, not blended in: the colour arrives as 10, 20, 30.
    sourceImage.fill(qRgba(10, 20, 30, 40));
    Canvas source(&sourceImage);
    canvas.CopyRect(Rect(0, 0, 2, 1), source, Rect(0, 0, 2, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgba(10, 20, 30, 255));
}

TEST_F(CanvasTest, CopyRectConvertsOtherPixelFormats) {
    // This format packs three bytes to a pixel, unlike the 32-bit fixture image. It is used as the
    // source first and as the destination below.
    QImage sourceImage(3, 1, QImage::Format_RGB888);
    sourceImage.fill(QColor(1, 2, 3));
    Canvas source(&sourceImage);
    canvas.CopyRect(Rect(0, 0, 3, 1), source, Rect(0, 0, 3, 1));
    EXPECT_EQ(canvas.Pixels(2, 0), RGB(1, 2, 3));

    QImage target(3, 1, QImage::Format_RGB888);
    target.fill(Qt::white);
    Canvas other(&target);
    QImage wide = CoordinateImage(3, 1);
    Canvas wideCanvas(&wide);
    other.CopyRect(Rect(0, 0, 3, 1), wideCanvas, Rect(0, 0, 3, 1));
    EXPECT_EQ(other.Pixels(2, 0), RGB(2, 0, 7));
    // Drawing after the copy must still land in the 24-bit image itself.
    other.Brush().Color = clRed;
    other.FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(other.Pixels(0, 0), clRed);
}

TEST_F(CanvasTest, DrawingRaisesChangingThenChange) {
    std::string log;
    // The handlers leave one character per event, so the log shows their order as well as their
    // number.
    canvas.OnChanging = [&log](Canvas&) { log += "<"; };
    canvas.OnChange = [&log](Canvas&) { log += ">"; };
    canvas.FillRect(Rect(0, 0, 1, 1));
    canvas.LineTo(3, 3);
    EXPECT_EQ(log, "<><>");
    log.clear();
    // Handle hands out the image for drawing outside the canvas, so it announces a change but
    // reports no end of one.
    EXPECT_EQ(canvas.Handle(), &image);
    EXPECT_EQ(log, "<");
}

// Drawing calls without an image return quietly, while text can still be measured because that
// needs the font and no pixels.
TEST_F(CanvasTest, DetachedCanvasDrawsNothingAndStillMeasures) {
    Canvas detached;
    detached.FillRect(Rect(0, 0, 5, 5));
    detached.RoundRect(0, 0, 5, 5, 2, 2);
    detached.TextOut(0, 0, QStringLiteral("x"));
    EXPECT_GT(detached.TextWidth(QStringLiteral("Hello")), 0);
    EXPECT_EQ(detached.Handle(), nullptr);
}

TEST_F(CanvasTest, TextOutDrawsInTheFontColourWithinTheExtent) {
    QImage big(120, 40, QImage::Format_RGB32);
    big.fill(Qt::white);
    Canvas text(&big);
    // With a solid brush the extent would be filled too. The clear brush leaves the glyphs as the
    // sole dark pixels.
    text.Brush().Style = bsClear;
    text.Font().SetColor(clBlack);
    text.Font().SetHeight(-16);
    const QString hello = QStringLiteral("Hello");
    const TSize extent = text.TextExtent(hello);
    EXPECT_EQ(extent.cx, text.TextWidth(hello));
    EXPECT_EQ(extent.cy, text.TextHeight(hello));
    text.TextOut(10, 5, hello);
    int dark = 0;
    for (int y = 0; y < big.height(); ++y) {
        for (int x = 0; x < big.width(); ++x) {
            // Smoothed glyph edges are partly grey, so a pixel counts from half darkness on. One
            // extra column is allowed on the right below, where a glyph may lean past its advance
            // width.
            if (qGray(big.pixel(x, y)) < 128) {
                ++dark;
                EXPECT_GE(x, 10);
                EXPECT_LT(x, 10 + extent.cx + 1);
                EXPECT_GE(y, 5);
                EXPECT_LT(y, 5 + extent.cy);
            }
        }
    }
    // Without this, text that drew nothing would pass the bounds checks in the loop.
    EXPECT_GT(dark, 10);
    // TextOut leaves the pen at the right end of the text on the same top line, ready for more
    // text.
    EXPECT_EQ(text.PenPos(), Point(10 + extent.cx, 5));
}

TEST_F(CanvasTest, TextOutWithSolidBrushFillsTheExtent) {
    QImage big(120, 40, QImage::Format_RGB32);
    big.fill(Qt::white);
    Canvas text(&big);
    text.Brush().Color = clYellow;
    const TSize extent = text.TextExtent(QStringLiteral("ab"));
    text.TextOut(3, 4, QStringLiteral("ab"));
    EXPECT_EQ(text.Pixels(3, 4), clYellow);
    EXPECT_EQ(text.Pixels(3 + extent.cx - 1, 4), clYellow);
    // The filled cell runs from (3, 4) to just before (3 + cx, 4 + cy), half-open like the
    // rectangles, so this column and the row checked next are still white.
    EXPECT_EQ(text.Pixels(3 + extent.cx, 4), clWhite);
    EXPECT_EQ(text.Pixels(3, 4 + extent.cy), clWhite);
}

TEST_F(CanvasTest, LargerFontsMeasureLarger) {
    canvas.Font().SetSize(8);
    const TSize small = canvas.TextExtent(QStringLiteral("Morvane"));
    canvas.Font().SetSize(20);
    const TSize large = canvas.TextExtent(QStringLiteral("Morvane"));
    EXPECT_GT(large.cx, small.cx);
    EXPECT_GT(large.cy, small.cy);
    EXPECT_EQ(canvas.TextExtent(QString()).cx, 0);
}

} // namespace
} // namespace morvane
