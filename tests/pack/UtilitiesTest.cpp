/*
 * Checks the pack's rounding, colour arithmetic, string lookup and round rectangles against values
 * worked out by hand, mostly in tables whose failures print the inputs. Two conventions recur and
 * must not be mixed up: some results round ties to even while others truncate towards zero. Colour
 * functions resolve system colours and clear the top byte, except the brightness measure, which
 * works on the raw bytes.
 */
#include "pack/Zorq.Round.h"
#include "pack/Zorq.Utilities.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(RoundTest, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int expected;
    };
    // Ties on both sides of zero tell this rule from rounding away from zero, which would turn 2.5
    // into 3 and -2.5 into -3. The two values of a billion still fit an int.
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},          {3.5, 4},           {-0.5, 0},
                          {-1.5, -2}, {-2.5, -2}, {0.49, 0},         {0.51, 1},          {2.6, 3},
                          {-2.6, -3}, {0.0, 0},   {1e9, 1000000000}, {-1e9, -1000000000}};
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(ChangeColorLightTest, WorkedValues) {
    struct Case {
        TColor color;
        int amount;
        TColor expected;
    };
    // The amount is added to each channel and the sum clamped to 0..255: with -200, the channels
    // 0, 128, 255 become 0, 0, 55. In the last row 0x7FFFFFFF + 1 already exceeds a 32-bit int, so
    // the sum must not wrap before it is clamped.
    const Case cases[] = {
        {RGB(0, 128, 255), 40, RGB(40, 168, 255)},
        {RGB(0, 128, 255), -200, RGB(0, 0, 55)},
        {static_cast<TColor>(0x12345678), 0, 0x00345678}, // top byte dropped
        {clBtnFace, 10, RGB(250, 250, 250)},              // system colour resolved
        {clBtnFace, -0x7FFFFFFF, RGB(0, 0, 0)},
        {RGB(1, 2, 3), 0x7FFFFFFF, RGB(255, 255, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeColorLight(c.color, c.amount), c.expected)
            << std::hex << c.color << " by " << std::dec << c.amount;
}

TEST(ColorBlendTest, WorkedValuesPerChannel) {
    struct Case {
        int c1, c2, weight, expected;
    };
    // The values fit c1 + (c2 - c1) * weight / 255, with the quotient truncated towards zero. From
    // 255 to 0 at 128 the step is -128, giving 127; from 1 to 0 it is -128 / 255, which truncates
    // to 0 and leaves 1.
    const Case cases[] = {{0, 255, 128, 128}, {255, 0, 128, 127}, {0, 1, 128, 0},
                          {1, 0, 128, 1},     {10, 200, 0, 10},   {10, 200, 255, 200}};
    for (const Case& c : cases) {
        const TColor blended = ColorBlend(RGB(c.c1, c.c1, c.c1), RGB(c.c2, c.c2, c.c2),
                                          static_cast<std::uint8_t>(c.weight));
        EXPECT_EQ(blended, RGB(c.expected, c.expected, c.expected))
            << c.c1 << " " << c.c2 << " " << c.weight;
    }
}

// A weight of 0 gives the first colour and 255 the second. In between, 51 is a fifth of 255, so 0
// to 255 gives 51, equal channels stay at 100, and 200 to 0 gives 160.
TEST(ColorBlendTest, EndsAreTheResolvedColoursWithTopByteZero) {
    EXPECT_EQ(ColorBlend(static_cast<TColor>(0x12345678), clRed, 0), 0x00345678);
    EXPECT_EQ(ColorBlend(clRed, clBtnShadow, 255), 0xA0A0A0);
    // Channels blend independently.
    EXPECT_EQ(ColorBlend(RGB(0, 100, 200), RGB(255, 100, 0), 51), RGB(51, 100, 160));
}

TEST(GetColorBrightnessTest, WorkedValues) {
    // The bytes 0xD7, 0x78 and 0 sum to 335, and 335 / 3 truncates to 111.
    EXPECT_EQ(GetColorBrightness(0x00D77800, 255), 111);
    EXPECT_EQ(GetColorBrightness(static_cast<TColor>(0xFFFFFFFF), 255), 255);
    EXPECT_EQ(GetColorBrightness(clBlack, 255), 0);
    EXPECT_EQ(GetColorBrightness(clWhite, 100), 100);
    // A third of full brightness on a scale of 100 is 33.3, truncated to 33.
    EXPECT_EQ(GetColorBrightness(RGB(255, 0, 0), 100), 33);
    // A system colour is measured by its raw bytes, not resolved.
    EXPECT_EQ(GetColorBrightness(clBtnFace, 255), (0x0F + 0 + 0) / 3);
}

TEST(GetColorBrightnessTest, Scale255IsTheIntegerMean) {
    // The steps sample 86 x 52 x 37 colours, about 165,000; ASSERT stops at the first wrong one
    // instead of reporting thousands.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7)
                ASSERT_EQ(GetColorBrightness(RGB(r, g, b), 255), (r + g + b) / 3)
                    << r << "," << g << "," << b;
}

TEST(StringInArrayTest, ExactCaseSensitiveMatch) {
    const QString abc = QStringLiteral("abc");
    EXPECT_TRUE(StringInArray(abc, {QStringLiteral("ABC"), QStringLiteral("abc")}));
    EXPECT_FALSE(StringInArray(abc, {QStringLiteral("ABC")}));
    EXPECT_FALSE(StringInArray(abc, {}));
    // The trailing blank counts: entries are compared whole, without trimming.
    EXPECT_FALSE(StringInArray(abc, {QStringLiteral("abc ")}));
    EXPECT_TRUE(StringInArray(QString(), {QStringLiteral("x"), QString()}));
    EXPECT_TRUE(StringInArray(QStringLiteral(""), {QString()}));
}

TEST(FormColorStylesTest, HoldsTheTwoStyleNames) {
    EXPECT_EQ(FormColorStyles,
              QStringList({QStringLiteral("Windows"), QStringLiteral("Mountain_Mist")}));
    EXPECT_TRUE(StringInArray(QStringLiteral("Windows"), FormColorStyles));
}

TEST(TRGBAPixelTest, ResolvesColourAndKeepsAlpha) {
    const TRGBAPixel p = TRGBAPixel::Create(RGB(1, 2, 3), 4);
    EXPECT_EQ(p.R, 1);
    EXPECT_EQ(p.G, 2);
    EXPECT_EQ(p.B, 3);
    EXPECT_EQ(p.A, 4);
    const TRGBAPixel face = TRGBAPixel::Create(clBtnShadow, 255);
    // The conversion back leaves alpha out, so the 255 stored above does not show up in the top
    // byte.
    EXPECT_EQ(face.ToColor(), 0xA0A0A0);
    // Checked when compiling: a further field or padding would break the layout of one byte per
    // channel.
    static_assert(sizeof(TRGBAPixel) == 4);
}

TEST(TRoundRectTest, MakeRoundRectAveragesTheRadiiTruncating) {
    struct Case {
        int rx, ry, expected;
    };
    // The mean is an integer division: 5 and 6 give 11 / 2 = 5, and -3 and 0 give -1, where
    // rounding down would give -2.
    for (const Case c : {Case{5, 6, 5}, Case{4, 4, 4}, Case{-3, 0, -1}, Case{5, 0, 2}}) {
        const TRoundRect r = MakeRoundRect(Rect(1, 2, 3, 4), c.rx, c.ry);
        EXPECT_EQ(r.RoundTL, c.expected) << c.rx << "," << c.ry;
        EXPECT_EQ(r.RoundTR, c.expected);
        EXPECT_EQ(r.RoundBR, c.expected);
        EXPECT_EQ(r.RoundBL, c.expected);
        EXPECT_EQ(r.Rect, Rect(1, 2, 3, 4));
    }
}

// Unlike MakeRoundRect, this mean is rounded, not truncated: a sum of 11 gives 2.75 and so 3.
TEST(TRoundRectTest, AverageRadiusRoundsTiesToEven) {
    TRoundRect r;
    r.RoundTL = 1;
    r.RoundTR = 2;
    r.RoundBR = 3;
    r.RoundBL = 4; // sum 10 -> 2.5 -> 2
    EXPECT_EQ(r.GetRoundness(), 2);
    r.RoundBL = 8; // sum 14 -> 3.5 -> 4
    EXPECT_EQ(r.GetRoundness(), 4);
    EXPECT_EQ(r.RoundX(), 4);
    EXPECT_EQ(r.RoundY(), 4);
    r.RoundBL = 5; // sum 11 -> 2.75 -> 3
    EXPECT_EQ(r.GetRoundness(), 3);
    // Four radii of this size sum to far more than a 32-bit int holds, so the mean has to be
    // formed in a wider type.
    r.SetRoundness(0x7FFFFFFF);
    EXPECT_EQ(r.GetRoundness(), 0x7FFFFFFF);
}

TEST(TRoundRectTest, CreateAndSizes) {
    TRoundRect r;
    r.Create(Rect(10, 20, 5, 20), 7);
    EXPECT_EQ(r.GetRoundness(), 7);
    // The rectangle is kept as given, without swapping its sides: right 5 minus left 10 is -5.
    EXPECT_EQ(r.Width(), -5);
    EXPECT_EQ(r.Height(), 0);
    EXPECT_EQ(r.Bottom(), 20);
    r.SetRoundness(3);
    EXPECT_EQ(r.RoundTL + r.RoundTR + r.RoundBR + r.RoundBL, 12);
}

} // namespace
} // namespace morvane
