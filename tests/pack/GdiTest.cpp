/*
 * Checks how PNG images become bitmaps and how bitmaps and other graphics are drawn with opacity.
 * Small images are built pixel by pixel, converted or drawn onto a small canvas of known colour,
 * and read back as raw bytes or colours. Most expected values follow from one rule: a
 * premultiplied channel is colour * alpha / 255, and drawing adds the background scaled by the
 * remaining alpha. Later tests build on earlier ground, since the translucent sources for drawing
 * come from the PNG converter itself.
 */
#include "QtTestApplication.h"
#include "pack/Zorq.GDI.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

// --- PngToBitmap32 ---

PngImage RgbaPng(int width, int height) {
    // Colour and alpha live in separate scanlines of this image, so pixels are best filled through
    // SetRgba, which writes both.
    return PngImage(COLOR_RGBALPHA, 8, width, height);
}

// Takes red, green, blue but stores blue first, three bytes a pixel, with alpha in its own row.
// Values must lie in 0 to 255, as the casts drop higher bits. It also serves 16-bit images, whose
// scanlines are filled here with one byte per sample.
void SetRgba(PngImage& png, int x, int y, int r, int g, int b, int a) {
    std::uint8_t* row = png.Scanline(y);
    row[3 * x] = static_cast<std::uint8_t>(b);
    row[3 * x + 1] = static_cast<std::uint8_t>(g);
    row[3 * x + 2] = static_cast<std::uint8_t>(r);
    png.AlphaScanline(y)[x] = static_cast<std::uint8_t>(a);
}

// One pixel in the memory order of a 32-bit row, blue first: red 200, green 100, blue 50 reads as
// {50, 100, 200, a}. The fields are int so that a failure prints numbers and not characters.
struct Bytes {
    int b, g, r, a;
    friend bool operator==(const Bytes&, const Bytes&) = default;
};

// Steps four bytes a pixel, so it is valid only for pf32bit bitmaps; the tests read 24-bit ones
// through Pixel.
Bytes BytesAt(const Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.ScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Bytes.
std::ostream& operator<<(std::ostream& out, const Bytes& v) {
    return out << "B" << v.b << " G" << v.g << " R" << v.r << " A" << v.a;
}

TEST(PngToBitmap32Test, TruecolourWithAlphaPremultipliedOrStraight) {
    PngImage png = RgbaPng(3, 1);
    SetRgba(png, 0, 0, 200, 100, 50, 128);
    // Fully transparent white tells the two modes apart: premultiplying reduces its colour to 0,
    // while the straight copy keeps 255.
    SetRgba(png, 1, 0, 255, 255, 255, 0);
    SetRgba(png, 2, 0, 10, 20, 30, 255);

    Bitmap premultiplied;
    PngToBitmap32(premultiplied, &png, true);
    EXPECT_EQ(premultiplied.PixelFormat(), pf32bit);
    EXPECT_EQ(premultiplied.AlphaFormat(), afPremultiplied);
    EXPECT_EQ(premultiplied.Width(), 3);
    EXPECT_EQ(premultiplied.Height(), 1);
    // At alpha 128, red 200 * 128 / 255 gives 100, green 100 gives 50 and blue 50 gives 25.
    EXPECT_EQ(BytesAt(premultiplied, 0, 0), (Bytes{25, 50, 100, 128}));
    EXPECT_EQ(BytesAt(premultiplied, 1, 0), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(BytesAt(premultiplied, 2, 0), (Bytes{30, 20, 10, 255}));

    Bitmap straight;
    PngToBitmap32(straight, &png, false);
    EXPECT_EQ(straight.AlphaFormat(), afDefined);
    EXPECT_EQ(BytesAt(straight, 0, 0), (Bytes{50, 100, 200, 128}));
    EXPECT_EQ(BytesAt(straight, 1, 0), (Bytes{255, 255, 255, 0}));
}

TEST(PngToBitmap32Test, PaletteWithTransparencyTable) {
    PngImage png(COLOR_PALETTE, 8, 4, 1);
    png.Palette() = {{200, 100, 50}, {10, 20, 30}, {1, 2, 3}};
    png.TransparencyTable() = {128, 0}; // two entries below 255: partial
    // Covers each kind of index in turn: half transparent, fully clear, past the two-entry
    // transparency table, and past the three-colour palette.
    const std::uint8_t indices[] = {0, 1, 2, 7};
    std::copy(std::begin(indices), std::end(indices), png.Scanline(0));
    Bitmap bitmap;
    PngToBitmap32(bitmap, &png, true);
    ASSERT_EQ(bitmap.PixelFormat(), pf32bit);
    EXPECT_EQ(BytesAt(bitmap, 0, 0), (Bytes{25, 50, 100, 128}));
    EXPECT_EQ(BytesAt(bitmap, 1, 0), (Bytes{0, 0, 0, 0}));
    // An index the table does not list is opaque.
    EXPECT_EQ(BytesAt(bitmap, 2, 0), (Bytes{3, 2, 1, 255}));
    // An index beyond the palette is black, still opaque.
    EXPECT_EQ(BytesAt(bitmap, 3, 0), (Bytes{0, 0, 0, 255}));
}

TEST(PngToBitmap32Test, GreyWithAlphaWritesGreyToAllThreeBytes) {
    PngImage png(COLOR_GRAYSCALEALPHA, 8, 2, 1);
    // Grey rows hold one byte a pixel, so the index is x and not 3 * x. Grey 200 at alpha 128
    // becomes 100 when premultiplied.
    png.Scanline(0)[0] = 200;
    png.AlphaScanline(0)[0] = 128;
    png.Scanline(0)[1] = 90;
    png.AlphaScanline(0)[1] = 255;
    Bitmap bitmap;
    PngToBitmap32(bitmap, &png, true);
    EXPECT_EQ(BytesAt(bitmap, 0, 0), (Bytes{100, 100, 100, 128}));
    EXPECT_EQ(BytesAt(bitmap, 1, 0), (Bytes{90, 90, 90, 255}));
    // Converting into the same bitmap again must replace the premultiplied bytes with straight
    // ones.
    PngToBitmap32(bitmap, &png, false);
    EXPECT_EQ(BytesAt(bitmap, 0, 0), (Bytes{200, 200, 200, 128}));
}

TEST(PngToBitmap32Test, OtherImagesGoThroughTheOrdinaryConversion) {
    // Truecolour without transparency: a plain 24-bit bitmap.
    PngImage rgb(COLOR_RGB, 8, 2, 2);
    // Byte 3 is the blue byte of the second pixel, hence RGB(0, 0, 7) at (1, 1).
    rgb.Scanline(1)[3] = 7;
    // Starts with another size and format to show that the conversion replaces both.
    Bitmap bitmap(5, 5, pf32bit);
    PngToBitmap32(bitmap, &rgb, true);
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Pixel(1, 1), RGB(0, 0, 7));

    // One transparent colour of a truecolour image: assigned as well.
    PngImage keyed(COLOR_RGB, 8, 1, 1);
    // A single colour key does not lead to a 32-bit alpha bitmap; it survives as the bitmap's
    // Transparent state.
    keyed.SetTransparentColor(RGB(0, 0, 7));
    PngToBitmap32(bitmap, &keyed, true);
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    EXPECT_TRUE(bitmap.Transparent());
}

TEST(PngToBitmap32Test, AlphaOfAnyDepthOrPaletteTableIsCopiedPixelByPixel) {
    // 16 bits per channel: the samples hold their high bytes.
    PngImage deep(COLOR_RGBALPHA, 16, 1, 1);
    // The same colour as in the 8-bit test, so both depths must end in identical bytes.
    SetRgba(deep, 0, 0, 200, 100, 50, 128);
    Bitmap bitmap;
    PngToBitmap32(bitmap, &deep, true);
    EXPECT_EQ(bitmap.AlphaFormat(), afPremultiplied);
    EXPECT_EQ(BytesAt(bitmap, 0, 0), (Bytes{25, 50, 100, 128}));
    PngToBitmap32(bitmap, &deep, false);
    EXPECT_EQ(BytesAt(bitmap, 0, 0), (Bytes{50, 100, 200, 128}));

    // A palette with exactly one see-through entry.
    PngImage single(COLOR_PALETTE, 8, 2, 1);
    single.Palette() = {{9, 8, 7}, {1, 1, 1}};
    single.TransparencyTable() = {255, 0};
    // Pixel 0 is left unset; the test relies on a new image starting at index 0.
    single.Scanline(0)[1] = 1;
    PngToBitmap32(bitmap, &single, true);
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    EXPECT_EQ(BytesAt(bitmap, 0, 0), (Bytes{7, 8, 9, 255}));
    EXPECT_EQ(BytesAt(bitmap, 1, 0), (Bytes{0, 0, 0, 0}));
}

TEST(PngToBitmap32Test, NullOrEmptyImageGivesAnEmptyBitmap) {
    // The bitmaps begin at 4 by 4, so a size of 0 proves that the old content was dropped and not
    // merely left alone.
    Bitmap bitmap(4, 4);
    PngToBitmap32(bitmap, nullptr, true);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    Bitmap other(4, 4);
    const PngImage empty;
    PngToBitmap32(other, &empty, false);
    EXPECT_TRUE(other.Empty());
}

// --- Drawing with opacity ---

class OpacityDrawingTest : public ::testing::Test {
protected:
    // Every test starts from a white 8 by 8 canvas. Rect excludes its right and bottom edges, so
    // this one covers pixels 0 to 7.
    OpacityDrawingTest() : target(8, 8, pf24bit) {
        target.Canvas().Brush().Color = clWhite;
        target.Canvas().FillRect(Rect(0, 0, 8, 8));
    }

    // Gives a 24-bit bitmap without alpha, so any see-through effect in a test comes from the
    // opacity argument.
    static Bitmap Solid(int width, int height, TColor color) {
        Bitmap bitmap(width, height, pf24bit);
        bitmap.Canvas().Brush().Color = color;
        bitmap.Canvas().FillRect(Rect(0, 0, width, height));
        return bitmap;
    }
    // A 32-bit premultiplied bitmap of one colour and alpha.
    static Bitmap Translucent(int width, int height, int r, int g, int b, int a) {
        // Goes through PngToBitmap32 so that the colours are stored premultiplied: 200 at alpha
        // 128 is held as 100.
        PngImage png = RgbaPng(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetRgba(png, x, y, r, g, b, a);
        Bitmap bitmap;
        PngToBitmap32(bitmap, &png, true);
        return bitmap;
    }
    // The bounds repeat the size of the target made in the constructor and must change with it.
    bool AllWhite() const {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (target.Pixel(x, y) != clWhite)
                    return false;
        return true;
    }

    Bitmap target;
};

TEST_F(OpacityDrawingTest, OpaqueBitmapAtItsOwnSizeIsCopiedExactly) {
    Bitmap source(2, 2, pf24bit);
    source.SetPixel(0, 0, RGB(10, 20, 30));
    source.SetPixel(1, 0, RGB(40, 50, 60));
    source.SetPixel(0, 1, RGB(70, 80, 90));
    source.SetPixel(1, 1, RGB(100, 110, 120));
    // The rectangle covers columns 3 and 4 and rows 4 and 5, exactly the bitmap's size, so no
    // scaling blurs the four colours. The white checks below probe just outside its left, right
    // and bottom edges.
    DrawBitmapOpacity(target.Canvas(), Rect(3, 4, 5, 6), source, 255, false);
    EXPECT_EQ(target.Pixel(3, 4), RGB(10, 20, 30));
    EXPECT_EQ(target.Pixel(4, 4), RGB(40, 50, 60));
    EXPECT_EQ(target.Pixel(3, 5), RGB(70, 80, 90));
    EXPECT_EQ(target.Pixel(4, 5), RGB(100, 110, 120));
    EXPECT_EQ(target.Pixel(2, 4), clWhite);
    EXPECT_EQ(target.Pixel(5, 5), clWhite);
    EXPECT_EQ(target.Pixel(3, 6), clWhite);
}

TEST_F(OpacityDrawingTest, PremultipliedPixelsBlendOverTheCanvas) {
    const Bitmap source = Translucent(8, 8, 200, 100, 50, 128);
    DrawBitmapOpacity(target.Canvas(), Rect(0, 0, 8, 8), source, 255, false);
    // 100 + 255 * 127 / 255, and so on.
    const TColor c = target.Pixel(4, 4);
    // The white canvas adds 127 to each premultiplied channel: 100, 50 and 25 become 227, 177 and
    // 152. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(GetRValue(c), 227, 1);
    EXPECT_NEAR(GetGValue(c), 177, 1);
    EXPECT_NEAR(GetBValue(c), 152, 1);
}

TEST_F(OpacityDrawingTest, OpacityZeroDrawsNothing) {
    // The black source would darken the canvas at any opacity high enough to show, so unchanged
    // white means nothing was painted.
    DrawBitmapOpacity(target.Canvas(), Rect(0, 0, 8, 8), Solid(4, 4, clBlack), 0, false);
    EXPECT_TRUE(AllWhite());
}

TEST_F(OpacityDrawingTest, OpacityScalesTheAlpha) {
    // The source has no alpha of its own, so opacity alone decides the mix: 255 * 155 / 255 leaves
    // 155 of the white.
    DrawBitmapOpacity(target.Canvas(), Rect(0, 0, 8, 8), Solid(8, 8, clBlack), 100, false);
    // Black at 100/255 over white.
    EXPECT_NEAR(GetRValue(target.Pixel(3, 3)), 255 - 100, 2);

    Bitmap full(8, 8, pf24bit);
    Bitmap nearlyFull(8, 8, pf24bit);
    // Opacity 255 and 254 should look nearly the same. Comparing them over a translucent source
    // catches a jump between full and almost full opacity.
    const Bitmap source = Translucent(8, 8, 200, 100, 50, 200);
    DrawBitmapOpacity(full.Canvas(), Rect(0, 0, 8, 8), source, 255, false);
    DrawBitmapOpacity(nearlyFull.Canvas(), Rect(0, 0, 8, 8), source, 254, false);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const TColor a = full.Pixel(x, y);
            const TColor b = nearlyFull.Pixel(x, y);
            EXPECT_LE(std::abs(GetRValue(a) - GetRValue(b)), 2);
            EXPECT_LE(std::abs(GetGValue(a) - GetGValue(b)), 2);
            EXPECT_LE(std::abs(GetBValue(a) - GetBValue(b)), 2);
        }
    }
}

TEST_F(OpacityDrawingTest, WholeImageIsScaledIntoTheRectangle) {
    Bitmap source(2, 1, pf24bit);
    source.SetPixel(0, 0, clRed);
    source.SetPixel(1, 0, clBlue);
    // Two pixels are stretched over eight columns and the single row over rows 2 and 3, so rows 1
    // and 4 must stay white.
    DrawBitmapOpacity(target.Canvas(), Rect(0, 2, 8, 4), source, 255, false);
    // The outer columns keep the end colours; the middle blends them.
    EXPECT_EQ(target.Pixel(0, 2), clRed);
    EXPECT_EQ(target.Pixel(7, 3), clBlue);
    const TColor middle = target.Pixel(4, 2);
    EXPECT_GT(GetRValue(middle), 0);
    EXPECT_GT(GetBValue(middle), 0);
    EXPECT_EQ(target.Pixel(0, 1), clWhite);
    EXPECT_EQ(target.Pixel(0, 4), clWhite);
}

TEST_F(OpacityDrawingTest, ZeroWidthRectangleOrEmptyBitmapDrawsNothingButNotifies) {
    std::string log;
    // Each handler adds one mark, so the log records both the number and the order of
    // notifications.
    target.Canvas().OnChanging = [&log](Canvas&) { log += "<"; };
    target.Canvas().OnChange = [&log](Canvas&) { log += ">"; };
    // Left and right are both 3, which leaves no width to draw into.
    DrawBitmapOpacity(target.Canvas(), Rect(3, 0, 3, 8), Solid(2, 2, clBlack), 255, false);
    DrawBitmapOpacity(target.Canvas(), Rect(0, 0, 8, 8), Bitmap(), 255, false);
    EXPECT_TRUE(AllWhite());
    // Two calls give two complete pairs, each opened before it is closed, although neither paints
    // a pixel.
    EXPECT_EQ(log, "<><>");
}

TEST_F(OpacityDrawingTest, GraphicsOtherThanBitmapsAreConvertedFirst) {
    PngImage png = RgbaPng(1, 1);
    SetRgba(png, 0, 0, 0, 0, 0, 0);
    DrawGraphicOpacity(target.Canvas(), Rect(0, 0, 8, 8), png, 255, false);
    EXPECT_TRUE(AllWhite()); // fully transparent
    // The same PNG is edited after it was drawn, so the next call has to convert it afresh;
    // reusing the first result would leave the canvas white.
    SetRgba(png, 0, 0, 0, 0, 255, 255);
    DrawGraphicOpacity(target.Canvas(), Rect(0, 0, 8, 8), png, 255, false);
    EXPECT_EQ(target.Pixel(5, 5), clBlue);
    // Only the upper left quarter is covered, so (5, 5) must keep the blue of the previous call.
    DrawGraphicOpacity(target.Canvas(), Rect(0, 0, 4, 4), Solid(1, 1, clLime), 255, false);
    EXPECT_EQ(target.Pixel(1, 1), clLime);
    EXPECT_EQ(target.Pixel(5, 5), clBlue);
}

// Pictures as a button draws them (DrawGraphicOpacity), over black: every
// kind of PNG with per-pixel transparency shows as its alpha says.
struct AlphaPictureCase {
    const char* name;
    // Called inside the test body, so the image is built when the test runs and not when the cases
    // are registered.
    std::function<PngImage()> make; // pixel 0 opaque, pixel 1 as `alpha`
    // Alpha of pixel 1 from 0 to 255; the test works out the expected colour from it.
    int alpha;
    TColor opaque; // pixel 0
    TColor colour; // pixel 1 at full opacity
};

// Makes GoogleTest show a case by its name, since the stored function has no readable form of its
// own.
void PrintTo(const AlphaPictureCase& c, std::ostream* out) {
    *out << c.name;
}

class PicturesDrawAsTheirAlphaSays : public ::testing::TestWithParam<AlphaPictureCase> {};

TEST_P(PicturesDrawAsTheirAlphaSays, OverBlack) {
    const AlphaPictureCase& c = GetParam();
    const PngImage png = c.make();
    Bitmap target(2, 1, pf24bit);
    target.Canvas().Brush().Color = clBlack;
    target.Canvas().FillRect(Rect(0, 0, 2, 1));
    DrawGraphicOpacity(target.Canvas(), Rect(0, 0, 2, 1), png, 255, false);
    // The opaque pixel must match exactly; only the blended one is allowed a rounding difference
    // of 1.
    EXPECT_EQ(target.Pixel(0, 0), c.opaque);
    const TColor seen = target.Pixel(1, 0);
    // Black adds nothing to the blend, so the visible channel is just the scaled colour: 255 at
    // alpha 128 gives 128, and at alpha 0 gives 0.
    const auto expected = [&c](int channel) { return channel * c.alpha / 255; };
    EXPECT_NEAR(GetRValue(seen), expected(GetRValue(c.colour)), 1) << std::hex << seen;
    EXPECT_NEAR(GetGValue(seen), expected(GetGValue(c.colour)), 1) << std::hex << seen;
    EXPECT_NEAR(GetBValue(seen), expected(GetBValue(c.colour)), 1) << std::hex << seen;
}

// Pixels use entries 0 and 1 only. The third colour is never drawn, so a third table entry can
// change how the image is classified but not what is expected on screen.
PngImage PalettePicture(int depth, std::vector<std::uint8_t> table) {
    PngImage png(COLOR_PALETTE, static_cast<std::uint8_t>(depth), 2, 1);
    png.Palette() = {{200, 10, 20}, {255, 255, 255}, {0, 0, 255}};
    png.TransparencyTable() = std::move(table);
    // One byte holds one index, also at a depth of 4 bits, where the indices are not packed in
    // pairs here.
    png.Scanline(0)[0] = 0;
    png.Scanline(0)[1] = 1;
    return png;
}

// Accepts two layouts: COLOR_RGBALPHA is filled as colour, and any other type is treated as grey
// with alpha. Both put an opaque pixel first and white at alpha 128 second.
PngImage DeepPicture(std::uint8_t colorType) {
    PngImage png(colorType, 16, 2, 1);
    if (colorType == COLOR_RGBALPHA) {
        SetRgba(png, 0, 0, 200, 10, 20, 255);
        SetRgba(png, 1, 0, 255, 255, 255, 128);
    } else {
        png.Scanline(0)[0] = 90;
        png.AlphaScanline(0)[0] = 255;
        png.Scanline(0)[1] = 255;
        png.AlphaScanline(0)[1] = 128;
    }
    return png;
}

// A new kind of picture needs only another entry here, with a unique name made of letters, digits
// or underscores. Its pixel 0 must be opaque.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PicturesDrawAsTheirAlphaSays,
    ::testing::Values(
        // One fully transparent palette entry: the background shows.
        AlphaPictureCase{"PaletteOneClearEntry",
                         [] {
                             return PalettePicture(8, {255, 0});
                         },
                         0, RGB(200, 10, 20), clWhite},
        AlphaPictureCase{"PaletteOnlyEntryClear",
                         [] {
                             // The clear entry is followed by an opaque one, so it is the only
                             // entry below 255 yet not the last in the table.
                             return PalettePicture(8, {255, 0, 255});
                         },
                         0, RGB(200, 10, 20), clWhite},
        AlphaPictureCase{"PaletteOneHalfEntry",
                         [] {
                             return PalettePicture(8, {255, 128});
                         },
                         128, RGB(200, 10, 20), clWhite},
        AlphaPictureCase{"FourBitPalette",
                         [] {
                             // Two entries are below 255 here, one half transparent and one clear,
                             // though only the half transparent one is drawn.
                             return PalettePicture(4, {255, 128, 0});
                         },
                         128, RGB(200, 10, 20), clWhite},
        // 16 bits per channel: white at alpha 128 over black is mid grey.
        AlphaPictureCase{"SixteenBitRgba", [] { return DeepPicture(COLOR_RGBALPHA); }, 128,
                         RGB(200, 10, 20), clWhite},
        AlphaPictureCase{"SixteenBitGreyAlpha", [] { return DeepPicture(COLOR_GRAYSCALEALPHA); },
                         128, RGB(90, 90, 90), clWhite},
        // Already right before: 8-bit RGBA.
        AlphaPictureCase{"EightBitRgba",
                         [] {
                             PngImage png = RgbaPng(2, 1);
                             SetRgba(png, 0, 0, 200, 10, 20, 255);
                             SetRgba(png, 1, 0, 255, 255, 255, 128);
                             return png;
                         },
                         128, RGB(200, 10, 20), clWhite}),
    [](const auto& info) { return std::string(info.param.name); });

// The same through files as another program writes them and the reader reads
// them: a palette with one clear entry, and 16 bits per channel.
TEST(PicturesFromFilesTest, DrawAsTheirAlphaSays) {
    // Writes the image to memory as PNG and reads it back. The depth check makes sure the writer
    // kept the intended format; otherwise the test would exercise a different conversion. The byte
    // buffer ends with this lambda while the image is used afterwards, so the image cannot depend
    // on it.
    const auto load = [](const QImage& image, int expectedDepth) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "PNG"));
        PngImage png;
        png.LoadFromMemory({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size())});
        EXPECT_EQ(png.Header().BitDepth, expectedDepth);
        return png;
    };
    // Returns a finished bitmap, so one image can be drawn once and several of its pixels checked.
    const auto drawnOverBlack = [](const PngImage& png) {
        Bitmap target(2, 1, pf24bit);
        target.Canvas().Brush().Color = clBlack;
        target.Canvas().FillRect(Rect(0, 0, 2, 1));
        DrawGraphicOpacity(target.Canvas(), Rect(0, 0, 2, 1), png, 255, false);
        return target;
    };

    QImage palette(2, 1, QImage::Format_Indexed8);
    // The second entry is white with alpha 0. If its transparency were lost on the way, the pixel
    // would come out white and not black.
    palette.setColorTable({qRgba(200, 10, 20, 255), qRgba(255, 255, 255, 0)});
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    const PngImage indexed = load(palette, 8);
    ASSERT_EQ(indexed.Header().ColorType, COLOR_PALETTE);
    const Bitmap shownIndexed = drawnOverBlack(indexed);
    EXPECT_EQ(shownIndexed.Pixel(0, 0), RGB(200, 10, 20));
    EXPECT_EQ(shownIndexed.Pixel(1, 0), clBlack);

    QImage deep(2, 1, QImage::Format_RGBA64);
    // 16-bit samples are the 8-bit values times 257: 51400 is 200 * 257, 2570 is 10 * 257 and 5140
    // is 20 * 257. Their high bytes therefore give back 200, 10 and 20.
    deep.setPixelColor(0, 0, QColor::fromRgba64(51400, 2570, 5140, 65535));
    // The alpha 32896 is 128 * 257, so white over black ends near 128.
    deep.setPixelColor(1, 0, QColor::fromRgba64(65535, 65535, 65535, 32896));
    const PngImage sixteen = load(deep, 16);
    ASSERT_EQ(sixteen.Header().ColorType, COLOR_RGBALPHA);
    const Bitmap shownDeep = drawnOverBlack(sixteen);
    EXPECT_EQ(shownDeep.Pixel(0, 0), RGB(200, 10, 20));
    EXPECT_NEAR(GetRValue(shownDeep.Pixel(1, 0)), 128, 1);
    EXPECT_NEAR(GetGValue(shownDeep.Pixel(1, 0)), 128, 1);
}

TEST(GraphicToBitmapTest, PngBecomesAPremultipliedBitmapOthersAreAssigned) {
    PngImage png = RgbaPng(1, 1);
    SetRgba(png, 0, 0, 200, 100, 50, 128);
    Bitmap bitmap;
    // No flag is passed for the alpha mode; a PNG comes out premultiplied, with 200 at alpha 128
    // stored as 100.
    GraphicToBitmap(bitmap, png);
    EXPECT_EQ(bitmap.AlphaFormat(), afPremultiplied);
    EXPECT_EQ(BytesAt(bitmap, 0, 0), (Bytes{25, 50, 100, 128}));

    Bitmap source(3, 2, pf24bit);
    source.SetPixel(2, 1, clTeal);
    // Reuses the bitmap that just held 32-bit alpha data, so the format check shows that the
    // assignment took over the source's 24-bit format too.
    GraphicToBitmap(bitmap, source);
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    EXPECT_EQ(bitmap.Pixel(2, 1), clTeal);
}

} // namespace
} // namespace morvane
