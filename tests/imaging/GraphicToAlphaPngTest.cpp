/*
 * Converts icons, bitmaps, PNG images and an unfamiliar kind of graphic with GraphicToAlphaPng and
 * checks the size, colour type, colours and alpha of the result. Most of this is table-driven:
 * Cases() pairs a factory for the source with functions that give the expected colour and alpha at
 * a position, and one parameterised test compares each pixel with them. The sources are drawn from
 * formulas of x and y, which IconColour and CheckerColour repeat on the expecting side, so a
 * drawing helper and its colour function must change together. Separate tests cover null
 * arguments, PNG copies, bitmaps with their own alpha, the registered picture format and
 * ReadIconAlpha32.
 */
#include "imaging/PngFunctions.h"
#include "platform/base/Errors.h"
#include "platform/graphics/Graphic.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace morvane {
namespace {

// The formulas below rely on this being small: the largest alpha they produce is (7 * 8 + 7) * 4 =
// 252, which still fits a byte.
constexpr int kSize = 8;

// An icon whose colour is a function of the position; `alpha` and `mask`
// choose the colour bitmap's alpha byte and the AND mask bit per pixel.
Icon MakeIcon(const std::function<int(int, int)>& alpha, const std::function<bool(int, int)>& mask,
              int deviceBits = 32) {
    pe::DecodedIcon d;
    d.width = kSize;
    d.height = kSize;
    d.bitDepth = 32;
    // Pixels go in row by row, as blue, green, red and alpha bytes, with one mask entry per pixel.
    // Blue follows x and green follows y, so swapped axes or swapped channels show up as wrong
    // colours.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            d.bgra.push_back(static_cast<std::uint8_t>(10 * x));
            d.bgra.push_back(static_cast<std::uint8_t>(10 * y));
            d.bgra.push_back(200);
            d.bgra.push_back(static_cast<std::uint8_t>(alpha(x, y)));
            d.mask.push_back(mask(x, y) ? 1 : 0);
        }
    }
    Icon icon(std::move(d));
    // This is separate from bitDepth, which stays 32. With no alpha and a clear mask, 24 here
    // leads to a PNG without alpha, while 32 leads to one with it.
    icon.SetColorDeviceBits(deviceBits);
    return icon;
}

// Used as an AND mask, this marks the four pixels at the top left as transparent.
bool Corner(int x, int y) {
    return x < 2 && y < 2;
}

// The source is a factory, not an object, so each test builds its own graphic when it runs.
// `alpha` may be null when expectAlpha is false, and must not be called then.
struct ConversionCase {
    std::string name;
    std::function<std::unique_ptr<Graphic>()> source;
    bool expectAlpha;
    // Expected alpha of (x, y) when the result has an alpha channel.
    std::function<int(int, int)> alpha;
    // Expected colour ($00BBGGRR) of (x, y).
    std::function<TColor(int, int)> colour;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without
// it, the raw bytes of the struct would be printed.
void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

// RGB takes red first, whereas MakeIcon stores blue first, so the arguments appear in the opposite
// order to the bytes there.
TColor IconColour(int x, int y) {
    return RGB(200, 10 * y, 10 * x);
}

std::unique_ptr<Graphic> Boxed(Icon icon) {
    return std::make_unique<Icon>(std::move(icon));
}

Bitmap Checker(TPixelFormat pf) {
    Bitmap b(kSize, kSize, pf);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            b.SetPixel(x, y, (x + y) % 3 == 0 ? clLime : RGB(x, y, 9));
        }
    }
    // The bottom-left pixel supplies the colour for automatic transparency. The second pixel of
    // that colour, at (5, 2), shows that matching goes by colour and not by position. Both replace
    // ordinary pixels, since 0 + 7 and 5 + 2 are not multiples of 3.
    b.SetPixel(0, kSize - 1, clFuchsia);
    b.SetPixel(5, 2, clFuchsia);
    return b;
}

TColor CheckerColour(int x, int y) {
    // These two positions are tested first because Checker overwrites them after its loop.
    if ((x == 0 && y == kSize - 1) || (x == 5 && y == 2)) {
        return clFuchsia;
    }
    return (x + y) % 3 == 0 ? clLime : RGB(x, y, 9);
}

std::vector<ConversionCase> Cases() {
    std::vector<ConversionCase> cases;
    // Nothing is transparent and the device depth is 24, so no alpha channel is expected.
    cases.push_back(
        {"maskOnlyAllBlackNo32BitTest",
         [] {
             return Boxed(MakeIcon([](int, int) { return 0; }, [](int, int) { return false; }, 24));
         },
         false, nullptr, IconColour});
    // A single hole in the mask is enough to require an alpha channel, even at 24 bits.
    cases.push_back({"maskOnlyWithHoleNo32BitTest",
                     [] { return Boxed(MakeIcon([](int, int) { return 0; }, Corner, 24)); }, true,
                     [](int x, int y) { return Corner(x, y) ? 0 : 255; }, IconColour});
    // Mask columns 6 and 7 are set, yet their pixels keep their own alpha: (6, 0) stays at 6 * 8 *
    // 4 = 192 instead of dropping to 0.
    cases.push_back({"realAlphaWinsOverTheMask",
                     [] {
                         return Boxed(MakeIcon([](int x, int y) { return (x * kSize + y) * 4; },
                                               [](int x, int) { return x >= 6; }));
                     },
                     true, [](int x, int y) { return (x * kSize + y) * 4; }, IconColour});
    // One byte of 1 makes the whole alpha channel count, so the other 63 pixels become fully
    // transparent, including those the mask leaves opaque.
    cases.push_back(
        {"oneNonZeroAlphaByteIsEnough",
         [] {
             return Boxed(MakeIcon([](int x, int y) { return x == 7 && y == 7 ? 1 : 0; }, Corner));
         },
         true, [](int x, int y) { return x == 7 && y == 7 ? 1 : 0; }, IconColour});
    cases.push_back({"allZeroAlphaFallsBackToTheMask",
                     [] { return Boxed(MakeIcon([](int, int) { return 0; }, Corner)); }, true,
                     [](int x, int y) { return Corner(x, y) ? 0 : 255; }, IconColour});
    // This differs from the first case only in the device depth, 32 instead of 24, and that alone
    // brings in the opaque alpha channel.
    cases.push_back(
        {"allZeroAlphaBlackMaskStillGetsAnAlphaChannel",
         [] { return Boxed(MakeIcon([](int, int) { return 0; }, [](int, int) { return false; })); },
         true, [](int, int) { return 255; }, IconColour});
    // No transparent colour is set, so it comes from the bitmap itself: both fuchsia pixels
    // disappear and the lime ones stay opaque.
    cases.push_back({"bitmapAutomaticTransparency",
                     [] {
                         auto b = std::make_unique<Bitmap>(Checker(pf24bit));
                         b->SetTransparent(true);
                         return std::unique_ptr<Graphic>(std::move(b));
                     },
                     true, [](int x, int y) { return CheckerColour(x, y) == clFuchsia ? 0 : 255; },
                     CheckerColour});
    // An explicit colour replaces the automatic one: (0, 0) is lime and becomes transparent, while
    // the fuchsia corner is now opaque.
    cases.push_back({"bitmapFixedTransparency",
                     [] {
                         auto b = std::make_unique<Bitmap>(Checker(pf32bit));
                         b->SetTransparent(true);
                         b->SetTransparentColor(clLime);
                         return std::unique_ptr<Graphic>(std::move(b));
                     },
                     true, [](int x, int y) { return CheckerColour(x, y) == clLime ? 0 : 255; },
                     CheckerColour});
    // No pixel is pure blue, as the ordinary ones have a blue value of only 9. A transparent
    // bitmap without any matching pixel gives a PNG without alpha.
    cases.push_back({"bitmapFixedColourNowhereGivesNoAlpha",
                     [] {
                         auto b = std::make_unique<Bitmap>(Checker(pf24bit));
                         b->SetTransparent(true);
                         b->SetTransparentColor(clBlue);
                         return std::unique_ptr<Graphic>(std::move(b));
                     },
                     false, nullptr, CheckerColour});
    cases.push_back(
        {"bitmapNotTransparent",
         [] { return std::unique_ptr<Graphic>(std::make_unique<Bitmap>(Checker(pf24bit))); }, false,
         nullptr, CheckerColour});
    return cases;
}

class GraphicToAlphaPngCases : public testing::TestWithParam<ConversionCase> {};

TEST_P(GraphicToAlphaPngCases, ColourAndAlphaFollowTheSource) {
    const ConversionCase& c = GetParam();
    const std::unique_ptr<Graphic> source = c.source();
    // The previous content is replaced entirely.
    PngImage dest(COLOR_PALETTE, 8, 3, 3);
    // A leftover table that must be gone afterwards; the destination also starts with another size
    // and colour type.
    dest.TransparencyTable() = {0};
    GraphicToAlphaPng(source.get(), &dest);

    // Asserted, not merely expected, because the loops below read kSize by kSize pixels and would
    // run outside a smaller image.
    ASSERT_EQ(dest.Width(), kSize);
    ASSERT_EQ(dest.Height(), kSize);
    EXPECT_EQ(dest.Header().BitDepth, 8);
    EXPECT_EQ(dest.Header().ColorType, c.expectAlpha ? COLOR_RGBALPHA : COLOR_RGB);
    EXPECT_TRUE(dest.TransparencyTable().empty());
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            EXPECT_EQ(dest.Pixel(x, y), c.colour(x, y)) << x << "," << y;
            if (c.expectAlpha) {
                EXPECT_EQ(dest.AlphaScanline(y)[x], c.alpha(x, y)) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GraphicToAlphaPngCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                             // The name becomes part of the test's name, so each case needs a
                             // unique one made of letters, digits and underscores.
                             return info.param.name;
                         });

TEST(GraphicToAlphaPng, DestMissingIsAnAssertion) {
    const Icon icon = MakeIcon([](int, int) { return 0; }, Corner);
    // A try block is used because the message is checked as well as the type. FAIL() returns from
    // the test, so the handler is reached only by the exception.
    try {
        GraphicToAlphaPng(&icon, nullptr);
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Dest is nil!");
    }
}

TEST(GraphicToAlphaPng, PngSourceIsCopiedUnchanged) {
    PngImage source(COLOR_PALETTE, 8, 2, 1);
    source.Palette() = {{1, 2, 3}, {4, 5, 6}};
    source.TransparencyTable() = {128, 255};
    // The second pixel uses palette entry 1, so the index can be told from the zero a fresh row
    // would hold.
    source.Scanline(0)[1] = 1;
    PngImage dest(COLOR_RGB, 8, 5, 5);
    GraphicToAlphaPng(&source, &dest);
    EXPECT_EQ(dest.Header().ColorType, COLOR_PALETTE);
    EXPECT_EQ(dest.Palette(), source.Palette());
    EXPECT_EQ(dest.TransparencyTable(), source.TransparencyTable());
    EXPECT_EQ(dest.Scanline(0)[1], 1);

    PngImage rgba(COLOR_RGBALPHA, 8, 1, 1);
    rgba.AlphaScanline(0)[0] = 77;
    // The PNG object class has to take the same copying path as PngImage, with its alpha kept: 77
    // must arrive unchanged.
    TPNGObject derived;
    derived.Assign(rgba);
    GraphicToAlphaPng(&derived, &dest);
    EXPECT_EQ(dest.Header().ColorType, COLOR_RGBALPHA);
    EXPECT_EQ(dest.AlphaScanline(0)[0], 77);
}

// Stands for a graphic that is neither icon, bitmap nor PNG. Its image is empty, so its width and
// height are all a conversion can use.
class OtherGraphic : public Graphic {
public:
    int Width() const override { return 3; }
    int Height() const override { return 2; }
    std::unique_ptr<Graphic> Clone() const override { return std::make_unique<OtherGraphic>(); }
    QImage ToImage() const override { return {}; }
};

TEST(GraphicToAlphaPng, UnknownKindsGiveBlackPixelsOfTheirSize) {
    PngImage dest(COLOR_RGBALPHA, 8, 1, 1);
    const OtherGraphic other;
    GraphicToAlphaPng(&other, &dest);
    EXPECT_EQ(dest.Width(), 3);
    EXPECT_EQ(dest.Header().ColorType, COLOR_RGB);
    // (2, 1) is the last pixel of a 3 by 2 image, so reading it also confirms the height.
    EXPECT_EQ(dest.Pixel(2, 1), clBlack);

    // A null source empties the destination, whereas a null destination raises the assertion
    // tested above.
    GraphicToAlphaPng(nullptr, &dest);
    EXPECT_TRUE(dest.Empty());
}

TEST(GraphicToAlphaPng, ABitmapWithAlphaIsDrawnOverBlack) {
    Bitmap b(1, 1, pf32bit);
    b.SetAlphaFormat(afDefined);
    std::uint8_t* p = b.ScanLine(0);
    // The bytes are blue, green, red and alpha. Alpha 51 is a fifth of 255, so over black blue 255
    // becomes 51 and green 100 becomes 20. The result is plain RGB: the alpha is used up in the
    // drawing.
    p[0] = 255;
    p[1] = 100;
    p[2] = 0;
    p[3] = 51;
    PngImage dest;
    GraphicToAlphaPng(&b, &dest);
    EXPECT_EQ(dest.Header().ColorType, COLOR_RGB);
    EXPECT_EQ(dest.Pixel(0, 0), RGB(0, 20, 51));
}

TEST(PngFunctions, ThePngObjectClassIsARegisteredFormat) {
    EXPECT_TRUE(IsAlphaIconPlatform());
    bool found = false;
    for (const PictureFormat& f : Picture::RegisteredFormats()) {
        if (f.graphicClass == typeid(TPNGObject)) {
            found = true;
            EXPECT_TRUE(f.extension.isEmpty());
            EXPECT_TRUE(f.description.isEmpty());
            // The created object is a temporary that lives until the end of this statement, long
            // enough for the cast to inspect it.
            EXPECT_NE(dynamic_cast<TPNGObject*>(f.create().get()), nullptr);
        }
    }
    EXPECT_TRUE(found);
}

TEST(ReadIconAlpha32, LeavesTheMaskValuesWhenEveryAlphaByteIsZero) {
    const Icon icon = MakeIcon([](int, int) { return 0; }, Corner);
    AlphaRows alpha(kSize, kSize);
    // (4, 3) lies outside Corner, so a 0 found there afterwards can only be this one. Its
    // neighbour must still be 255, which shows that the icon's zero alpha bytes were not copied
    // over the rows.
    alpha.Row(3)[4] = 0;
    ReadIconAlpha32(icon, alpha);
    EXPECT_EQ(alpha.Row(3)[4], 0);
    EXPECT_EQ(alpha.Row(3)[5], 255);
}

} // namespace
} // namespace morvane
