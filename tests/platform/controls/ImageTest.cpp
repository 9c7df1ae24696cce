/*
 * Checks where a picture lands inside an image control, how its pixels are drawn there, and how it
 * is saved. Placement is tested twice: as pure arithmetic through a static function, and on screen
 * by measuring the painted area against the panel colour. Small pictures built in memory serve as
 * input, so every expected pixel can be worked out by hand. The saving test needs no control, just
 * the picture holder and a temporary folder.
 */
#include "platform/controls/Image.h"

#include "QtTestApplication.h"
#include "WidgetTestSupport.h"
#include "platform/base/Errors.h"
#include "platform/graphics/PngImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

// The panel's opaque colour, handed to the ink helpers as the background to measure against.
constexpr QRgb kPanel = 0xFFEBEBEB;

// One placement: the picture's size, the three switches, and the rectangle it should fill in an
// area of 291 by 226.
struct DestCase {
    const char* name;
    QSize picture;
    bool center, proportional, stretch;
    QRect expected;
};

class ImageDestRect : public ::testing::TestWithParam<DestCase> {};

TEST_P(ImageDestRect, PlacesThePictureInA291By226Area) {
    const DestCase& c = GetParam();
    EXPECT_EQ(TImage::DestRect(c.picture, QSize(291, 226), c.center, c.proportional, c.stretch),
              c.expected);
}

// The smaller of the two scales wins and fractions are cut. 64 by 32 may grow by 291/64 = 4.55 or
// 226/32 = 7.06; 4.55 gives 291 by 145, and (226 - 145) / 2 puts the top at 40. 580 by 200 shrinks
// by 291/580 to 291 by 100, with the top at 63. Without the proportional switch, stretching fills
// the area whatever the shape, and an empty picture yields the whole area too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageDestRect,
    ::testing::Values(
        // Preview, stretched: a small icon grows to the shorter side, centred.
        DestCase{"StretchedSmallIcon", {32, 32}, true, true, true, {32, 0, 226, 226}},
        DestCase{"StretchedWide", {64, 32}, true, true, true, {0, 40, 291, 145}},
        DestCase{"StretchedTall", {32, 64}, true, true, true, {89, 0, 113, 226}},
        // Not stretched: natural size in the middle, scaled down only when larger.
        DestCase{"NaturalSmallIcon", {32, 32}, true, true, false, {129, 97, 32, 32}},
        DestCase{"NaturalTooLarge", {580, 200}, true, true, false, {0, 63, 291, 100}},
        DestCase{"NotCentred", {32, 32}, false, true, false, {0, 0, 32, 32}},
        DestCase{"StretchWithoutProportional", {32, 16}, false, false, true, {0, 0, 291, 226}},
        DestCase{"EmptyPicture", {0, 0}, true, true, true, {0, 0, 291, 226}}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a picture of one dark red with the same opacity everywhere; alpha 0 keeps the red bytes,
// so a drawing that ignored alpha would show up.
PngImage Solid(int w, int h, std::uint8_t alpha) {
    PngImage png(COLOR_RGBALPHA, 8, w, h);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = png.Scanline(y);
        // Opacity sits in a row of its own, one byte per pixel, beside three colour bytes per
        // pixel.
        std::uint8_t* a = png.AlphaScanline(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = 0;       // B
            row[3 * x + 1] = 0;   // G
            row[3 * x + 2] = 200; // R
            a[x] = alpha;
        }
    }
    return png;
}

TEST(ImageTest, HoldsItsOwnCopyOfThePicture) {
    auto source = std::make_unique<PngImage>(Solid(8, 8, 255));
    TImage image;
    image.Picture().SetGraphic(source.get());
    // Byte 2 is the red of pixel (0, 0). The source is changed and then destroyed, so reading red
    // 200 afterwards proves a separate copy.
    source->Scanline(0)[2] = 0;
    source.reset();
    ASSERT_NE(image.Picture().GetGraphic(), nullptr);
    EXPECT_EQ(image.Picture().Width(), 8);
    EXPECT_EQ(dynamic_cast<PngImage*>(image.Picture().GetGraphic())->Pixel(0, 0), RGB(200, 0, 0));
}

TEST(ImageTest, DrawsCentredProportionalAndStretchedOnScreen) {
    Host host;
    auto* image = new TImage(host.form.get());
    image->SetParent(host.panel);
    image->SetBounds(0, 0, 100, 60);
    image->SetCenter(true);
    image->SetProportional(true);
    const PngImage icon = Solid(10, 10, 255);
    image->Picture().SetGraphic(&icon);
    // 10 by 10 in 100 by 60 leaves 90 and 50 spare, so it starts at (45, 25). Stretched, it grows
    // six times to the full height and starts at (100 - 60) / 2 = 20.
    EXPECT_EQ(InkBounds(Pixels(host.panel).copy(0, 0, 100, 60), kPanel), QRect(45, 25, 10, 10));
    image->SetStretch(true);
    EXPECT_EQ(InkBounds(Pixels(host.panel).copy(0, 0, 100, 60), kPanel), QRect(20, 0, 60, 60));
}

TEST(ImageTest, EnlargedPicturesKeepSharpPixels) {
    Host host;
    auto* image = new TImage(host.form.get());
    image->SetParent(host.panel);
    image->SetBounds(0, 0, 20, 20);
    image->SetStretch(true);
    PngImage checker(COLOR_RGB, 8, 2, 2);
    checker.Scanline(0)[0] = 255; // (0, 0) blue, (1, 1) blue, the others black
    // Byte 3 is the blue of the second pixel in the row, as each pixel takes three bytes.
    checker.Scanline(1)[3] = 255;
    image->Picture().SetGraphic(&checker);
    const QImage screen = Pixels(host.panel);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Each source pixel covers a block of 10 by 10. Both comparisons agree in the top left
            // and bottom right blocks, which are the blue ones.
            const bool blue = (x < 10) == (y < 10);
            ASSERT_EQ(screen.pixel(x, y), blue ? 0xFF0000FFu : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST(ImageTest, SmoothEnlargeBlendsThePixelsInstead) {
    Host host;
    auto* image = new TImage(host.form.get());
    image->SetParent(host.panel);
    image->SetBounds(0, 0, 20, 20);
    image->SetStretch(true);
    image->SetSmoothEnlarge(true);
    PngImage checker(COLOR_RGB, 8, 2, 2);
    checker.Scanline(0)[0] = 255;
    checker.Scanline(1)[3] = 255;
    image->Picture().SetGraphic(&checker);
    const QImage screen = Pixels(host.panel);
    // The four enlarged pixels meet here, so blending has to give a blue strictly between 0 and
    // 255.
    const QRgb middle = screen.pixel(10, 10);
    EXPECT_GT(qBlue(middle), 0);
    EXPECT_LT(qBlue(middle), 255) << "between the blue and the black pixel";
}

TEST(ImageTest, APicturePixelRatioDrawsThePictureThatManyTimesSmaller) {
    Host host;
    auto* image = new TImage(host.form.get());
    image->SetParent(host.panel);
    image->SetBounds(0, 0, 50, 50);
    image->SetCenter(true);
    image->SetProportional(true);
    const PngImage icon = Solid(64, 64, 255);
    image->Picture().SetGraphic(&icon);
    EXPECT_EQ(image->DestRect(), QRect(0, 0, 50, 50)) << "64 px scaled down to fit";
    // Now 64 / 2 = 32 fits into 50 without scaling, and (50 - 32) / 2 = 9 centres it.
    image->SetPicturePixelRatio(2);
    EXPECT_EQ(image->PictureSize(), QSize(32, 32));
    EXPECT_EQ(image->DestRect(), QRect(9, 9, 32, 32)) << "32 control pixels in the middle";
}

TEST(ImageTest, TransparentPixelsShowTheParent) {
    Host host;
    auto* image = new TImage(host.form.get());
    image->SetParent(host.panel);
    image->SetBounds(0, 0, 10, 10);
    const PngImage clear = Solid(10, 10, 0);
    image->Picture().SetGraphic(&clear);
    EXPECT_EQ(InkIn(Pixels(host.panel), QRect(0, 0, 10, 10), kPanel), 0);
}

TEST(ImageTest, SavePictureWritesTheGraphicsOwnFormatWhateverTheName) {
    QTemporaryDir dir;
    Picture picture;
    const PngImage png = Solid(4, 4, 128);
    picture.SetGraphic(&png);
    const QString name = dir.filePath(QStringLiteral("icon.bmp"));
    SavePictureToFile(picture, name);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // These eight bytes are the PNG signature, so the .bmp in the name had no say in the format.
    EXPECT_EQ(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));

    // A holder without a graphic is skipped quietly: no file appears and no error is raised.
    Picture empty;
    SavePictureToFile(empty, dir.filePath(QStringLiteral("none.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.png"))));

    EXPECT_THROW(SavePictureToFile(picture, dir.filePath(QStringLiteral("no/such/dir/x.png"))),
                 EMorvaneError);
}

} // namespace
} // namespace morvane::test
