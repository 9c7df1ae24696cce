/*
 * Checks the bitmap's memory layout and the state kept beside the pixels: size, transparent colour
 * and alpha format. Values are written through one route, such as SetPixel, raw scan lines or a
 * PNG, and read back through another. Several tests change a setting halfway to see which bytes it
 * converts and which it leaves alone.
 */
#include "platform/graphics/Bitmap.h"

#include "platform/base/Errors.h"
#include "platform/graphics/PngImage.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(Bitmap, ScanLinesAreTopDownBlueGreenRed) {
    for (TPixelFormat pf : {pf24bit, pf32bit}) {
        Bitmap b(3, 2, pf);
        b.SetPixel(2, 1, RGB(10, 20, 30));
        const int step = pf == pf32bit ? 4 : 3;
        // The third pixel starts at byte 6 in 24 bit and at byte 8 in 32 bit.
        const std::uint8_t* p = b.ScanLine(1) + 2 * step;
        EXPECT_EQ(p[0], 30);
        EXPECT_EQ(p[1], 20);
        EXPECT_EQ(p[2], 10);
        EXPECT_EQ(b.Pixel(2, 1), RGB(10, 20, 30));
        EXPECT_EQ(b.Pixel(0, 0), clBlack);
        // Reading a pixel outside the bitmap gives -1, whereas asking for a row outside it throws.
        EXPECT_EQ(b.Pixel(3, 0), -1);
        EXPECT_THROW(b.ScanLine(2), EMorvaneError);
    }
}

TEST(Bitmap, SystemColoursAreResolvedWhenWritten) {
    Bitmap b(1, 1);
    b.SetPixel(0, 0, clBtnFace);
    EXPECT_EQ(b.Pixel(0, 0), ColorToRGB(clBtnFace));
}

TEST(Bitmap, SetSizeKeepsTheOverlapAndZeroesTheRest) {
    Bitmap b(2, 2);
    b.SetPixel(1, 1, clWhite);
    b.SetSize(3, 3);
    EXPECT_EQ(b.Pixel(1, 1), clWhite);
    EXPECT_EQ(b.Pixel(2, 2), clBlack);
    // One zero side is enough to make the bitmap empty, whatever the other is.
    b.SetSize(0, 5);
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(b.Image().isNull());
}

TEST(Bitmap, TransparentColourIsBottomLeftUntilFixed) {
    Bitmap b(2, 2);
    // Rows count from the top, so (0, 1) is the bottom left pixel of a 2 x 2 bitmap.
    b.SetPixel(0, 1, clRed);
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    EXPECT_EQ(b.TransparentColor(), clRed);
    // Setting a colour also switches the mode to fixed; returning to tmAuto reads the corner pixel
    // again.
    b.SetTransparentColor(clLime);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), clLime);
    b.SetTransparentMode(tmAuto);
    EXPECT_EQ(b.TransparentColor(), clRed);
}

TEST(Bitmap, PremultiplyingAndBackChangesTheColourBytes) {
    Bitmap b(1, 1, pf32bit);
    b.SetAlphaFormat(afDefined);
    std::uint8_t* p = b.ScanLine(0);
    p[0] = 50;
    p[1] = 100;
    p[2] = 200;
    p[3] = 128;
    b.SetAlphaFormat(afPremultiplied);
    // The row is fetched again after each format change rather than relying on the old pointer.
    p = b.ScanLine(0);
    // 50 * 128 / 255 is about 25, and 200 becomes about 100. Going back, 100 * 255 / 128 gives
    // 199, so rounding needs the wider tolerance below.
    EXPECT_NEAR(p[0], 25, 1);
    EXPECT_NEAR(p[2], 100, 1);
    EXPECT_EQ(p[3], 128);
    b.SetAlphaFormat(afDefined);
    p = b.ScanLine(0);
    EXPECT_NEAR(p[2], 200, 2);
    EXPECT_EQ(p[3], 128);
}

TEST(Bitmap, IgnoredAlphaBytesSurviveAFormatChange) {
    Bitmap b(1, 1, pf32bit);
    // No alpha format has been set yet; declaring the alpha defined must keep the stored 77.
    b.ScanLine(0)[3] = 77;
    b.SetAlphaFormat(afDefined);
    EXPECT_EQ(b.ScanLine(0)[3], 77);
}

TEST(Bitmap, AssignFromPngFollowsItsTransparency) {
    PngImage rgba(COLOR_RGBALPHA, 8, 1, 1);
    rgba.Scanline(0)[2] = 200;
    rgba.AlphaScanline(0)[0] = 99;
    Bitmap a;
    a.Assign(rgba);
    EXPECT_EQ(a.PixelFormat(), pf32bit);
    EXPECT_EQ(a.AlphaFormat(), afDefined);
    EXPECT_EQ(a.ScanLine(0)[2], 200);
    EXPECT_EQ(a.ScanLine(0)[3], 99);

    PngImage rgb(COLOR_RGB, 8, 2, 1);
    // Byte 3 is the first byte of the second pixel, its blue, hence RGB(0, 0, 5) at x = 1.
    rgb.Scanline(0)[3] = 5;
    Bitmap b;
    b.Assign(rgb);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_FALSE(b.Transparent());
    EXPECT_EQ(b.Pixel(1, 0), RGB(0, 0, 5));

    PngImage keyed(COLOR_PALETTE, 8, 1, 1);
    keyed.Palette() = {{1, 2, 3}, {4, 5, 6}};
    // Palette entry 1 has alpha 0, so its colour (4, 5, 6) becomes the fixed transparent colour
    // and no alpha channel is needed.
    keyed.TransparencyTable() = {255, 0};
    Bitmap c;
    c.Assign(keyed);
    EXPECT_EQ(c.PixelFormat(), pf24bit);
    EXPECT_TRUE(c.Transparent());
    EXPECT_EQ(c.TransparentMode(), tmFixed);
    EXPECT_EQ(c.TransparentColor(), RGB(4, 5, 6));
}

TEST(Bitmap, CopiesAreIndependent) {
    Bitmap a(1, 1);
    Bitmap b;
    b.Assign(a);
    b.SetPixel(0, 0, clWhite);
    EXPECT_EQ(a.Pixel(0, 0), clBlack);
}

} // namespace
} // namespace morvane
