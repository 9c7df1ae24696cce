/*
 * Draws through a bitmap's canvas and reads the result back from the bitmap, to show that both
 * work on the same pixels. The canvas belongs to its bitmap: it survives a resize, and a copied
 * bitmap gets its own. Copying between canvases must also carry colours across the 24 and 32 bit
 * formats.
 */
#include "QtTestApplication.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(BitmapCanvasTest, DrawsOnTheBitmapsPixelsInBothFormats) {
    for (TPixelFormat format : {pf24bit, pf32bit}) {
        Bitmap bitmap(10, 6, format);
        Canvas& canvas = bitmap.Canvas();
        EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 10, 6));
        canvas.Brush().Color = clBtnFace;
        canvas.FillRect(canvas.ClipRect());
        canvas.Pen().Color = clRed;
        canvas.MoveTo(0, 2);
        canvas.LineTo(10, 2);
        EXPECT_EQ(bitmap.Pixel(9, 5), 0xF0F0F0);
        EXPECT_EQ(bitmap.Pixel(4, 2), clRed);
        EXPECT_EQ(canvas.Pixels(4, 2), clRed);
        canvas.SetPixels(1, 1, clBlue);
        EXPECT_EQ(bitmap.Pixel(1, 1), clBlue);
        if (format == pf32bit) {
            // Pixels take four bytes here, so 4 + 3 is the alpha byte of the pixel at x = 1, which
            // must be opaque after drawing.
            EXPECT_EQ(bitmap.ScanLine(1)[4 + 3], 255);
        }
    }
}

TEST(BitmapCanvasTest, FollowsResizesAndStaysWithItsBitmap) {
    Bitmap bitmap(4, 4);
    Canvas& canvas = bitmap.Canvas();
    bitmap.SetSize(30, 20);
    // The reference was taken before the resize and has to stay valid, with its clip area now
    // following the new size.
    EXPECT_EQ(&bitmap.Canvas(), &canvas);
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 30, 20));
    canvas.Brush().Color = clWhite;
    canvas.FillRect(Rect(0, 0, 30, 20));
    EXPECT_EQ(bitmap.Pixel(29, 19), clWhite);

    Bitmap copy(bitmap);
    EXPECT_NE(&copy.Canvas(), &canvas);
    copy.Canvas().Brush().Color = clBlack;
    copy.Canvas().FillRect(Rect(0, 0, 30, 20));
    EXPECT_EQ(copy.Pixel(0, 0), clBlack);
    // Painting the copy black must leave the original white, so the pixels are not shared.
    EXPECT_EQ(bitmap.Pixel(0, 0), clWhite);
}

TEST(BitmapCanvasTest, CopiesBetween24And32BitBitmaps) {
    Bitmap source(8, 8, pf24bit);
    source.Canvas().Brush().Color = RGB(10, 20, 30);
    source.Canvas().FillRect(Rect(0, 0, 8, 8));
    Bitmap target(16, 8, pf32bit);
    // The 8 wide source is stretched to 16, so the pixel at x = 15 comes from its last column.
    target.Canvas().CopyRect(Rect(0, 0, 16, 8), source.Canvas(), Rect(0, 0, 8, 8));
    EXPECT_EQ(target.Pixel(15, 7), RGB(10, 20, 30));
    Bitmap back(8, 8, pf24bit);
    back.Canvas().CopyRect(Rect(0, 0, 8, 8), target.Canvas(), Rect(0, 0, 8, 8));
    EXPECT_EQ(back.Pixel(7, 7), RGB(10, 20, 30));
}

} // namespace
} // namespace morvane
