// The progress bar's painting: fill width, rounded transparent corners, the
// two band styles with their wrap, the text overlay, the work-surface
// resolution and synchronous painting inside a busy loop.
#include "ProgressFixtures.h"
#include "QtTestApplication.h"
#include "pack/Zorq.Utilities.h"
#include "pack/Zorq.Visual.Progress.Painter.h"
#include "pack/Zorq.Visual.Progress.h"

#include <QDir>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <limits>
#include <vector>

namespace morvane {
namespace {

using test::BarHost;
using test::FrameAlpha;
using test::FrameColor;
using test::kHostPanelColor;

// The three bytes are equal, so the constant reads the same whichever end the red byte is stored
// at. Pixels painted in clBtnFace are compared with this plain value.
constexpr TColor kButtonFace = 0xF0F0F0;

// The main window's bar: 820 x 30 on a form of colour clBtnFace, accent
// adjusted, no preset, no overlay, no band, no value animation.
struct MainBar : BarHost {
    // Show comes last, so the bar is first shown with its final settings. With value animation
    // off, SetPosition takes effect within the call, and with the band off a row holds just
    // border, fill and background. The foreground number set here is not the colour painted: the
    // tests expect the accent colour in its place.
    explicit MainBar(TColor panelColor = kHostPanelColor) : BarHost(820, 30, panelColor) {
        bar->Colors()->SetForeground(1265132);
        bar->ProgressbarOptions()->SetBorderColor(clBtnFace);
        bar->Animations()->SetAnimations(false);
        bar->AnimateProgress()->SetEnable(false);
        Show();
    }
};

// Checks two widths that look alike but may differ by one column. The filled width is the integer
// quotient width * (position - min) / (max - min), and the band limit is where the moving band is
// cut off.
TEST(ProgressGeometryTest, FilledWidthAndBandLimit) {
    struct Case {
        int width, position, min, max;
        // 64-bit because the filled width is not clamped to the bar: a position far above max
        // gives a product no int can hold.
        std::int64_t filled, limit;
    };
    // With min 20 and max 120, position 70 is 50 steps into a span of 100, so 200 * 50 / 100 =
    // 100. Fractions are dropped: 820 * 33 / 100 = 270.6 gives 270. Position 150 of 100 gives 300
    // on a 200 wide bar, so clipping to the bar is left to the painting.
    const Case cases[] = {
        {820, 0, 0, 100, 0, 0},
        {820, 1, 0, 100, 8, 8},
        // 820 / 100 is not exact in binary: the limit falls just short at 50 and 100.
        {820, 33, 0, 100, 270, 270},
        {820, 50, 0, 100, 410, 409},
        {820, 99, 0, 100, 811, 811},
        {820, 100, 0, 100, 820, 819},
        {200, 70, 20, 120, 100, 100},
        {200, 150, 0, 100, 300, 300},
        {200, 5, 5, 5, 0, 0}, // Max = Min: span 1
        {200, 6, 5, 5, 200, 200},
        {600, 50, 0, 100, 300, 300},
        {100, -30, 0, 100, -30, -30}, // truncated toward zero
        {7, 1, 0, 3, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressFilledWidth(c.width, c.position, c.min, c.max), c.filled)
            << c.width << " " << c.position << " " << c.min << ".." << c.max;
        EXPECT_EQ(ProgressBandLimit(c.width, c.position, c.min, c.max), c.limit)
            << c.width << " " << c.position << " " << c.min << ".." << c.max;
    }
    // The widest range does not overflow.
    constexpr int lo = std::numeric_limits<int>::min();
    // hi - lo is 2^32 - 1, which needs 64-bit arithmetic before the subtraction. Position 0 is
    // then 2^31 steps above lo, just over half the span, so 1000 columns give 500.
    constexpr int hi = std::numeric_limits<int>::max();
    EXPECT_EQ(ProgressFilledWidth(1000, hi, lo, hi), 1000);
    EXPECT_EQ(ProgressFilledWidth(1000, 0, lo, hi), 500);
    // Max equals Min here, so the span is 1 and nothing scales the product down. (2^31 - 1) *
    // (2^32 - 1) is slightly below 2^63, so it still fits in a signed 64-bit value.
    EXPECT_EQ(ProgressFilledWidth(hi, hi, lo, lo),
              static_cast<std::int64_t>(hi) * (static_cast<std::int64_t>(hi) - lo));
}

TEST(ProgressPaintTest, MainWindowBarFillsFromTheLeft) {
    MainBar host;
    CProgress& bar = *host.bar;
    const TColor accent = GetAccentColor(CAccentColor::AccentAdjust);
    struct Step {
        int position;
        int filled;
    };
    // The second number is 820 * position / 100 with the fraction dropped, for example 811.8
    // becomes 811 at 99. It is also the first column that must still be background.
    for (const Step step :
         {Step{0, 0}, Step{1, 8}, Step{33, 270}, Step{50, 410}, Step{99, 811}, Step{100, 820}}) {
        bar.SetPosition(step.position);
        ASSERT_EQ(bar.Position(), step.position);
        EXPECT_EQ(bar.Colors()->Foreground(), accent);
        EXPECT_EQ(bar.ProgressbarOptions()->BorderColor(), host.form->Color());
        const QImage& frame = bar.Frame();
        // Column 0 is the corner outlines' left edge.
        EXPECT_EQ(FrameColor(frame, 0, 15), kButtonFace);
        // Counts every wrong column but reports the first three, because the increment sits behind
        // the colour comparison. A fill that is off everywhere then gives a few readable messages
        // and a total instead of hundreds of failures.
        int mismatches = 0;
        for (int x = 1; x < 820; ++x) {
            const TColor want = x < step.filled ? accent : clWhite;
            if (FrameColor(frame, x, 15) != want && mismatches++ < 3)
                ADD_FAILURE() << "position " << step.position << " column " << x;
        }
        EXPECT_EQ(mismatches, 0) << "position " << step.position;
    }
}

// Looks at the same paint twice: the bar's own frame shows what is transparent, and the composite
// shows what a user would see with the panel behind it.
TEST(ProgressPaintTest, MainWindowBarShowsTheParentOutsideItsRoundedShape) {
    MainBar host;
    CProgress& bar = *host.bar;
    bar.SetPosition(50);
    const QImage& frame = bar.Frame();
    const QImage screen = host.Composite();
    const TColor accent = GetAccentColor(CAccentColor::AccentAdjust);

    // Corners: untouched by the bar, so the panel shows.
    for (const QPoint p :
         {QPoint(0, 0), QPoint(1, 1), QPoint(2, 0), QPoint(0, 2), QPoint(819, 0), QPoint(818, 1),
          QPoint(0, 29), QPoint(1, 28), QPoint(819, 29), QPoint(818, 28)}) {
        // Alpha 0 in the frame and the panel's colour in the composite are both needed. A corner
        // painted in a matching colour would pass the second check but not the first.
        EXPECT_EQ(FrameAlpha(frame, p.x(), p.y()), 0) << p.x() << "," << p.y();
        EXPECT_EQ(FrameColor(screen, p.x(), p.y()), kHostPanelColor) << p.x() << "," << p.y();
    }
    // Inside the shape the bar is opaque: top row and left column in the
    // border colour, the rest fill and background.
    EXPECT_EQ(FrameColor(screen, 0, 15), kButtonFace);
    // The outline shows along the top row and the left column but not on the right or bottom edge:
    // the pixels at row 29 and column 819 below are expected to be plain background.
    EXPECT_EQ(FrameColor(screen, 410, 0), kButtonFace);
    EXPECT_EQ(FrameColor(screen, 200, 15), accent);
    EXPECT_EQ(FrameColor(screen, 600, 15), clWhite);
    EXPECT_EQ(FrameColor(screen, 600, 29), clWhite);
    EXPECT_EQ(FrameColor(screen, 819, 15), clWhite);
    // Rows 8 to 21 lie clear of the rounded corners, so both outermost columns must be fully
    // opaque there.
    for (int y = 8; y < 22; ++y) {
        EXPECT_EQ(FrameAlpha(frame, 0, y), 255) << y;
        EXPECT_EQ(FrameAlpha(frame, 819, y), 255) << y;
    }

    // Every row is one solid run: the shape has no holes and no stray pixels.
    for (int y = 0; y < 30; ++y) {
        // first and last end up as the outermost columns of the row that are not fully
        // transparent. Each pixel between them must then have alpha 255, which also rules out
        // half-transparent edge pixels.
        int first = -1;
        int last = -1;
        for (int x = 0; x < 820; ++x) {
            if (FrameAlpha(frame, x, y) != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        // A fully transparent row would leave first at -1, and the loop after this would read
        // outside the image, so the test stops here.
        ASSERT_GE(first, 0) << "row " << y;
        for (int x = first; x <= last; ++x)
            ASSERT_EQ(FrameAlpha(frame, x, y), 255) << x << "," << y;
        // Symmetric left and right, and top and bottom.
        EXPECT_EQ(first, 819 - last) << "row " << y;
        // Row y is compared with row 29 - y, so row 0 is paired with row 29 and row 14 with row
        // 15.
        int mirrorFirst = 0;
        while (FrameAlpha(frame, mirrorFirst, 29 - y) == 0)
            ++mirrorFirst;
        EXPECT_EQ(first, mirrorFirst) << "row " << y;
    }
}

// The counterpart of the transparent case: the area outside the rounded shape must be filled with
// the border colour, leaving no pixel of the frame transparent.
TEST(ProgressPaintTest, WithoutTrueTransparencyTheCornersShowTheBorderColour) {
    BarHost host(200, 20);
    CProgress& bar = *host.bar;
    bar.SetTrueTransparency(false);
    bar.ProgressbarOptions()->SetBorderColor(clRed);
    // With the sync to the form's colour off, the red chosen above stays the border colour. Red
    // differs from fill, background and panel, so its pixels are easy to tell apart.
    bar.Colors()->SetFormSyncedColor(false);
    host.Show();
    bar.Paint();
    const QImage& frame = bar.Frame();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(FrameAlpha(frame, x, y), 255) << x << "," << y;
    // Besides the corners, the list takes in one pixel of the left column and one of the top row,
    // where the outline lies. The right column is checked as white just after, since the outline
    // does not show there.
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(199, 0), QPoint(198, 1),
                           QPoint(0, 19), QPoint(199, 19), QPoint(0, 10), QPoint(100, 0)})
        EXPECT_EQ(FrameColor(frame, p.x(), p.y()), clRed) << p.x() << "," << p.y();
    EXPECT_EQ(FrameColor(frame, 100, 10), clWhite);
    EXPECT_EQ(FrameColor(frame, 199, 10), clWhite);
}

// A bar without a parent has no form whose colour it could take over, so painting must work
// without one and leave the chosen border colour as it was.
TEST(ProgressPaintTest, BarOnNoFormKeepsItsBorderColour) {
    CProgress bar;
    bar.ProgressbarOptions()->SetBorderColor(clRed);
    bar.Paint();
    EXPECT_EQ(bar.ProgressbarOptions()->BorderColor(), clRed);
}

TEST(ProgressPaintTest, ZeroRadiusCopiesTheWholeBar) {
    BarHost host(200, 20);
    CProgress& bar = *host.bar;
    host.Show();
    bar.SetPresets(cprBeacon);
    bar.Paint();
    // States the premise of the test: the preset itself has to bring a radius of 0. If it changed,
    // the opaque corners below would no longer follow from it.
    EXPECT_EQ(bar.ProgressbarOptions()->BorderRadius(), 0);
    const QImage& frame = bar.Frame();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(FrameAlpha(frame, x, y), 255) << x << "," << y;
}

// A bar of `width` x 30 whose band is easy to read: foreground (20, 40, 60),
// white background, no corners, no accent.
struct BandBar : BarHost {
    // Unlike MainBar this leaves the moving band switched on. With no accent the foreground is
    // painted as given, and with radius 0 column 0 is ordinary fill instead of outline.
    explicit BandBar(int width) : BarHost(width, 30) {
        bar->SetAccentColor(CAccentColor::None);
        bar->Colors()->SetForeground(kForeground);
        bar->ProgressbarOptions()->SetBorderRadius(0);
        bar->Animations()->SetAnimations(false);
        Show();
    }
    static constexpr TColor kForeground = RGB(20, 40, 60);
    // Expected colour of a band column. Amount 0 is the plain foreground, and the amount grows
    // towards the band's centre.
    static TColor Lighter(int amount) { return ChangeColorLight(kForeground, amount); }
    TColor At(int x) const { return FrameColor(bar->Frame(), x, 15); }
};

// A paint draws the band at its current centre and moves it afterwards. That is why the position
// reads 152 after the paint while column 150 is the lightest.
TEST(ProgressBandTest, FadeBandIsLightestAtItsCentreAndStopsAtTheFill) {
    BandBar host(600);
    CProgress& bar = *host.bar;
    bar.SetPosition(50); // E = R = 300
    bar.SetBandPosition(150);
    bar.Paint();
    EXPECT_EQ(bar.BandPosition(), 152);
    EXPECT_EQ(host.At(150), BandBar::Lighter(100));
    // The amount falls by one for each column away from the centre: column 140 is 10 away and gets
    // 100 - 10 = 90, and column 100 gets 50. Column 250 is 100 away, where the amount reaches 0.
    EXPECT_EQ(host.At(140), BandBar::Lighter(90));
    EXPECT_EQ(host.At(160), BandBar::Lighter(90));
    EXPECT_EQ(host.At(100), BandBar::Lighter(50));
    EXPECT_EQ(host.At(200), BandBar::Lighter(50));
    EXPECT_EQ(host.At(250), BandBar::kForeground);
    EXPECT_EQ(host.At(49), BandBar::kForeground);
    EXPECT_EQ(host.At(299), BandBar::kForeground);
    EXPECT_EQ(host.At(300), clWhite);
    // Every column of the band is one vertical line.
    for (int y = 0; y < 30; ++y)
        EXPECT_EQ(FrameColor(bar.Frame(), 150, y), BandBar::Lighter(100)) << y;

    // Near the end of the fill the band is cut at R.
    bar.SetBandPosition(280);
    bar.Paint();
    EXPECT_EQ(host.At(280), BandBar::Lighter(100));
    // Column 299 is 19 away from the centre at 280, so its amount is 81. The band would reach to
    // 380 but must not colour the unfilled part.
    EXPECT_EQ(host.At(299), BandBar::Lighter(81));
    for (int x = 300; x < 600; ++x)
        ASSERT_EQ(host.At(x), clWhite) << x;
}

// The band reaches 100 columns to each side of its centre. At 400 its trailing end is 400 - 100 =
// 300, which is the fill limit, so the next paint sends it back to -100 instead of adding 2.
TEST(ProgressBandTest, FadeBandWrapsOnceItsTrailingEndPassesTheFill) {
    BandBar host(600);
    CProgress& bar = *host.bar;
    bar.SetPosition(50); // R = 300
    bar.SetBandPosition(398);
    std::vector<int> centres;
    for (int i = 0; i < 3; ++i) {
        bar.Paint();
        centres.push_back(bar.BandPosition());
    }
    EXPECT_EQ(centres, (std::vector<int>{400, -100, -98}));
    // The paint after the wrap drew the band with its leading column (the
    // darkest, amount 0) at column 0: nothing lighter anywhere.
    for (int x = 0; x < 300; ++x)
        ASSERT_EQ(host.At(x), BandBar::kForeground) << x;
}

// An empty bar has its limit at column 0, so the wrap comes as soon as the centre reaches 100. The
// position has to advance even though nothing is visible, or the band would stand still until the
// bar fills.
TEST(ProgressBandTest, FadeBandOverAnEmptyBarDrawsNothingButKeepsMoving) {
    BandBar host(600);
    CProgress& bar = *host.bar;
    bar.SetBandPosition(98);
    bar.Paint();
    EXPECT_EQ(bar.BandPosition(), 100);
    bar.Paint();
    EXPECT_EQ(bar.BandPosition(), -100);
    for (int x = 0; x < 600; ++x)
        ASSERT_EQ(host.At(x), clWhite) << x;
}

TEST(ProgressBandTest, ZeroFadeSizingDrawsNoBand) {
    BandBar host(600);
    CProgress& bar = *host.bar;
    bar.SetPosition(50);
    // A size of 0 makes the band's reach to either side 0. The trailing end is then the centre
    // itself, so the wrap below already happens at the fill limit of 300.
    bar.AnimateProgress()->SetFadeSizing(0);
    bar.SetBandPosition(100);
    bar.Paint();
    EXPECT_EQ(bar.BandPosition(), 102);
    for (int x = 0; x < 600; ++x)
        ASSERT_EQ(host.At(x), x < 300 ? BandBar::kForeground : clWhite) << x;
    // It still wraps, to -0.
    bar.SetBandPosition(300);
    bar.Paint();
    EXPECT_EQ(bar.BandPosition(), 0);
}

// Sums such as centre plus step or centre plus reach would leave the int range with these
// settings. The paint has to finish and give sensible pixels all the same.
TEST(ProgressBandTest, ExtremeSettingsStayWithinTheSurfaceAndTheIntegerRange) {
    constexpr int hi = std::numeric_limits<int>::max();
    BandBar host(600);
    CProgress& bar = *host.bar;
    bar.SetPosition(100);
    bar.AnimateProgress()->SetFadeSizing(hi);
    bar.AnimateProgress()->SetAnimateIncSpeed(hi);
    bar.SetBandPosition(hi - 1);
    bar.ProgressbarOptions()->SetBorderRadius(hi);
    bar.Paint();
    // hi - 1 plus a step of hi does not fit in an int, so the position must stop at the largest
    // value instead of turning negative.
    EXPECT_EQ(bar.BandPosition(), hi);
    // The whole fill lies inside the band's left half.
    EXPECT_NE(host.At(599), BandBar::kForeground);
    bar.AnimateProgress()->SetAnimationSelector(atySolid);
    bar.Paint();
    EXPECT_EQ(host.At(300), BandBar::kForeground);
}

// The solid style measures against the whole bar, not against the fill. The first half runs on an
// empty bar and the second on a full one, and in both the block alone decides which columns are
// coloured.
TEST(ProgressBandTest, SolidBlockSweepsTheWholeBarWhateverThePosition) {
    BarHost host(200, 30);
    CProgress& bar = *host.bar;
    host.Show();
    bar.SetPresets(cprMarble);
    bar.ProgressbarOptions()->SetBorderColor(clWhite);
    bar.SetBandPosition(50);
    bar.Paint();
    // The step here is 5, not the 2 seen with the fade band. The block was drawn around 50 before
    // it moved, so its right end is at 50 + 100 = 150.
    EXPECT_EQ(bar.BandPosition(), 55);
    const QImage& frame = bar.Frame();
    // Column 0 holds the corner outlines' edge.
    for (int x = 1; x < 150; ++x)
        ASSERT_EQ(FrameColor(frame, x, 15), 54528) << x;
    for (int x = 150; x < 200; ++x)
        ASSERT_EQ(FrameColor(frame, x, 15), clWhite) << x;

    bar.SetValue(100, true);
    // Around 150 the block starts at column 50. The columns before it are white although the value
    // is 100, so this style draws no fill of its own.
    bar.SetBandPosition(150);
    bar.Paint();
    for (int x = 1; x < 50; ++x)
        ASSERT_EQ(FrameColor(bar.Frame(), x, 15), clWhite) << x;
    for (int x = 50; x < 200; ++x)
        ASSERT_EQ(FrameColor(bar.Frame(), x, 15), 54528) << x;

    // After the move to 300 the block's trailing end is at 200, the bar's full width, so the next
    // paint wraps it to -100.
    bar.SetBandPosition(295);
    bar.Paint();
    EXPECT_EQ(bar.BandPosition(), 300);
    bar.Paint();
    EXPECT_EQ(bar.BandPosition(), -100);
}

// Two separate switches stop the band: the selector set to atyNone while enabled, and Enable off
// while the selector is atyFade. Either one must keep the position at 120.
TEST(ProgressBandTest, DisabledOrNoneFreezesTheBand) {
    BandBar host(600);
    CProgress& bar = *host.bar;
    bar.SetPosition(50);
    bar.SetBandPosition(120);
    bar.AnimateProgress()->SetAnimationSelector(atyNone);
    bar.Paint();
    EXPECT_EQ(bar.BandPosition(), 120);
    bar.AnimateProgress()->SetAnimationSelector(atyFade);
    bar.AnimateProgress()->SetEnable(false);
    bar.Paint();
    EXPECT_EQ(bar.BandPosition(), 120);
    // A band drawn around 120 would be at its lightest in this column, so the plain foreground
    // shows that it is not drawn, as well as not moved.
    EXPECT_EQ(host.At(120), BandBar::kForeground);
}

// --- text overlay ---------------------------------------------------------------

int DarkPixels(const QImage& image, const QRect& area) {
    // QRect's bottom and right are the last row and column inside it, hence the loops that include
    // them.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 80)
                ++count;
    return count;
}

// The number shown is the value minus Min, here 70 - 20 = 50. Min and Max are 100 apart, so this
// is also the true percentage and the fill covers half the bar.
TEST(ProgressOverlayTest, TextShowsTheValueAboveMin) {
    BarHost host(200, 20);
    CProgress& bar = *host.bar;
    host.Show();
    bar.SetAccentColor(CAccentColor::None);
    // This green has a grey value of 200, and white has 255. DarkPixels counts below 80, so fill
    // and background add nothing and what it finds is the text.
    bar.Colors()->SetForeground(RGB(180, 220, 180));
    bar.AnimateProgress()->SetEnable(false);
    bar.ProgressbarOptions()->SetBorderRadius(0);
    bar.SetTrueTransparency(false);
    bar.SetMin(20);
    bar.SetMax(120);
    bar.SetValue(70, true);
    // Baseline without text. A count of 0 here means that dark pixels found later come from the
    // overlay.
    EXPECT_EQ(DarkPixels(bar.Frame(), QRect(0, 0, 200, 20)), 0);

    bar.TextOverlay()->SetEnabled(true);
    EXPECT_EQ(bar.OverlayText(), QStringLiteral("Loading 50%"));
    EXPECT_TRUE(bar.OverlayText().endsWith(QStringLiteral(" 50%")));
    // E = 100 on the 200-pixel surface, text drawn over the middle.
    EXPECT_EQ(FrameColor(bar.Frame(), 99, 1), RGB(180, 220, 180));
    EXPECT_EQ(FrameColor(bar.Frame(), 100, 1), clWhite);
    // The area spans columns 60 to 139, around the middle of the bar, and has to hold text. The
    // next check wants columns 0 to 39 free of it, so together they show the text is centred.
    EXPECT_GT(DarkPixels(bar.Frame(), QRect(60, 2, 80, 16)), 20);
    EXPECT_EQ(DarkPixels(bar.Frame(), QRect(0, 0, 40, 20)), 0);

    bar.TextOverlay()->SetIncludePercent(false);
    EXPECT_EQ(bar.OverlayText(), QStringLiteral("Loading"));
}

// The fill is 200 * 150 / 100 = 300 columns and is cut at the bar's edge, while the number in the
// text is not limited to 100.
TEST(ProgressOverlayTest, PositionBeyondMaxFillsToTheEdgeAndShowsTheLargerNumber) {
    BarHost host(200, 20);
    CProgress& bar = *host.bar;
    host.Show();
    bar.SetAccentColor(CAccentColor::None);
    bar.Colors()->SetForeground(clBlue);
    bar.AnimateProgress()->SetEnable(false);
    bar.ProgressbarOptions()->SetBorderRadius(0);
    bar.SetTrueTransparency(false);
    bar.SetValue(150, true);
    for (int x = 0; x < 200; ++x)
        ASSERT_EQ(FrameColor(bar.Frame(), x, 1), clBlue) << x;
    // A limit of 0 means no shortening, so the whole caption can be compared whatever font is in
    // use.
    bar.TextOverlay()->SetTextWidthLimit(0);
    EXPECT_EQ(bar.OverlayText(), QStringLiteral("Loading 150%"));
    // Below Min the number is negative and nothing is filled.
    bar.SetValue(-7, true);
    EXPECT_EQ(bar.OverlayText(), QStringLiteral("Loading -7%"));
    for (int x = 0; x < 200; ++x)
        ASSERT_EQ(FrameColor(bar.Frame(), x, 1), clWhite) << x;
}

// The caption as the fitting rule shortens it, worked out independently.
QString ExpectedFit(const Canvas& canvas, const QString& caption, const QString& suffix,
                    int limit) {
    // The suffix is part of every measurement, and 10 pixels of the limit are kept free. The three
    // dots are not measured, so the final text can be wider than limit - 10. The suffix is not in
    // the result; callers append it.
    QString text = caption;
    while (!text.isEmpty() && canvas.TextWidth(text + suffix) > limit - 10)
        text.chop(1);
    return text.length() < caption.length() ? text + QStringLiteral("...") : text;
}

TEST(ProgressOverlayTest, CaptionIsShortenedToTheWidthLimit) {
    CProgress bar;
    bar.SetValue(5, true);
    bar.TextOverlay()->SetTextWidthLimit(40);
    const QString suffix = QStringLiteral(" 5%");
    const QString fitted = ExpectedFit(*bar.Canvas(), QStringLiteral("Loading"), suffix, 40);
    // Makes sure the limit of 40 really cuts the caption. If it fitted whole, the comparisons
    // below would not exercise the shortening.
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("..."))) << fitted.toStdString();
    EXPECT_EQ(bar.FitCaptionText(QStringLiteral("Loading")), fitted);
    EXPECT_EQ(bar.OverlayText(), fitted + suffix);

    // A limit so small that every character goes.
    bar.TextOverlay()->SetTextWidthLimit(5);
    EXPECT_EQ(bar.OverlayText(), QStringLiteral("...") + suffix);

    // -2 is the control's width: wide enough here.
    bar.TextOverlay()->SetTextWidthLimit(-2);
    EXPECT_EQ(bar.OverlayText(), QStringLiteral("Loading 5%"));
    // With the limit still at -2, a control 40 wide must give the same text as the explicit limit
    // of 40 did, so the width is read afresh and not kept from the time the limit was set.
    bar.SetWidth(40);
    EXPECT_EQ(bar.OverlayText(), fitted + suffix);

    // 0, -1 and below -2: never shortened.
    for (int limit : {0, -1, -3}) {
        bar.TextOverlay()->SetTextWidthLimit(limit);
        EXPECT_EQ(bar.OverlayText(), QStringLiteral("Loading 5%")) << limit;
    }
}

TEST(ProgressOverlayTest, FitToTextSizesTheControlToItsText) {
    BarHost host(200, 20);
    CProgress& bar = *host.bar;
    host.Show();
    bar.SetValue(42, true);
    const QString text = bar.OverlayText();
    // 25 pixels are added to the measured text. The text is taken before the overlay is switched
    // on, so it does not depend on the overlay being shown.
    const int expected = bar.Canvas()->TextWidth(text) + 25;
    // If the text happened to need exactly 200 pixels, the width would match without any resizing
    // and the test would prove nothing.
    ASSERT_NE(expected, 200);
    bar.TextOverlay()->SetEnabled(true);
    bar.TextOverlay()->SetFitToText(true);
    EXPECT_EQ(bar.Width(), expected);
    // The next paints keep it.
    bar.Paint();
    // Delivers pending resize and paint events. A fit that reacted to its own resizing would
    // change the width again at this point.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.Width(), expected);
    EXPECT_EQ(bar.Frame().width(), expected);
}

TEST(ProgressOverlayTest, EmptyCustomSurfaceLeavesAnOpaqueBlackBar) {
    BarHost host(200, 20);
    CProgress& bar = *host.bar;
    host.Show();
    bar.ProgressbarOptions()->SetBorderRadius(0);
    // The custom surface is switched on without giving it a width or a height. The frame must
    // still be fully opaque and keep the control's size, with nothing drawn on it but black.
    bar.AnimateProgress()->SetCustomRezolution(true);
    bar.Paint();
    for (const QPoint p : {QPoint(0, 0), QPoint(100, 10), QPoint(199, 19)}) {
        EXPECT_EQ(FrameAlpha(bar.Frame(), p.x(), p.y()), 255);
        EXPECT_EQ(FrameColor(bar.Frame(), p.x(), p.y()), clBlack);
    }
}

// The bar is drawn on a 100 x 10 surface and stretched to 200 x 20, so each work column covers two
// frame columns. The fill ends at work column 33, which makes 65 the last blue column and 66 the
// first white one. A smoothing stretch would blend the two.
TEST(ProgressOverlayTest, CustomResolutionScalesTheWorkSurfaceUp) {
    BarHost host(200, 20);
    CProgress& bar = *host.bar;
    host.Show();
    bar.SetAccentColor(CAccentColor::None);
    bar.Colors()->SetForeground(clBlue);
    bar.ProgressbarOptions()->SetBorderRadius(0);
    bar.SetTrueTransparency(false);
    bar.AnimateProgress()->SetEnable(false);
    bar.AnimateProgress()->SetCustomRezolution(true);
    bar.AnimateProgress()->SetCustomRezX(100);
    bar.AnimateProgress()->SetCustomRezY(10);
    bar.SetValue(33, true); // E = 33 on the 100-pixel surface
    const QImage& frame = bar.Frame();
    EXPECT_EQ(frame.width(), 200);
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(FrameColor(frame, 65, y), clBlue) << y;
        EXPECT_EQ(FrameColor(frame, 66, y), clWhite) << y;
    }
}

// --- synchronous painting ---------------------------------------------------------

class PaintEventCounter : public QObject {
public:
    int count = 0;
    QRect lastRect; // what the last paint event covered

protected:
    // A filter sees the event before the watched widget does, so the count includes the paint
    // about to run. The base class returns false, which lets the event go on to the widget;
    // returning true would swallow the paint.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
            lastRect = static_cast<QPaintEvent*>(event)->rect();
        }
        return QObject::eventFilter(watched, event);
    }
};

// SetPosition has to paint within the call. A merely scheduled update would wait for the event
// loop, which does not run here, and the bar would seem frozen during long work.
TEST(ProgressPaintTest, PositionsSetInABusyLoopReachTheScreenAtOnce) {
    MainBar host;
    CProgress& bar = *host.bar;
    PaintEventCounter counter;
    bar.installEventFilter(&counter);
    PaintEventCounter beneath;
    host.panel->installEventFilter(&beneath);
    const TColor accent = GetAccentColor(CAccentColor::AccentAdjust);
    // No event is processed inside this loop, as in a catalogue load.
    for (int p = 1; p <= 100; ++p) {
        const int paintsBefore = counter.count;
        bar.SetPosition(p);
        ASSERT_GT(counter.count, paintsBefore) << "position " << p;
        const int filled = 820 * p / 100;
        ASSERT_EQ(FrameColor(bar.Frame(), filled - 1, 15), filled > 1 ? accent : kButtonFace) << p;
        // At 100 the fill is 820 and there is no column to its right to look at.
        if (filled < 820) {
            ASSERT_EQ(FrameColor(bar.Frame(), filled, 15), clWhite) << p;
        }
        // Only the columns the step filled are sent to the screen, and where
        // they are opaque (away from the rounded ends) the panel beneath is
        // not painted first.
        EXPECT_TRUE(counter.lastRect.contains(filled - 1, 15)) << p;
        // A step adds 8.2 columns on average, which after dropping fractions is 8 or 9.
        EXPECT_LE(counter.lastRect.width(), 9) << p;
        // At 5 the new columns start at 32 and at 95 they end at 778, both clear of the rounded
        // ends. Near the ends the corners are transparent, so there the panel may have to be
        // painted first.
        if (p >= 5 && p <= 95) {
            EXPECT_EQ(beneath.count, 0) << p;
        }
        // Reset for each step, so that paints of the panel near the left end do not count against
        // later positions.
        beneath.count = 0;
    }
    bar.removeEventFilter(&counter);
    host.panel->removeEventFilter(&beneath);
    // With this attribute set, Qt does not paint what lies beneath a widget. It must be off once
    // the steps are done, or the transparent corners would not get the panel's pixels on a later
    // full paint.
    EXPECT_FALSE(bar.testAttribute(Qt::WA_OpaquePaintEvent));
    MainBar fresh;
    fresh.bar->SetPosition(100);
    // A hundred small steps and a single jump to 100 must end in identical frames, so painting in
    // parts leaves nothing behind.
    EXPECT_TRUE(bar.Frame() == fresh.bar->Frame());
}

// --- the painter's reuse of the last paint -------------------------------------------

// What a painter draws onto a cleared frame of the bar's size.
QImage PaintedFrame(TProgressPainter& painter, const TProgressPaintOption& option) {
    // At least 1 x 1, because a QImage with a zero side is a null image that cannot be painted on.
    QImage frame(std::max(option.Width, 1), std::max(option.Height, 1),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. The painter leaves the corners untouched when
    // transparency is on, so without clearing, two equal paints could differ there.
    frame.fill(Qt::transparent);
    Canvas canvas(&frame);
    painter.Paint(option, canvas);
    return frame;
}

TProgressPaintOption MainBarOption(int position) {
    TProgressPaintOption o;
    // The work surface has the size of the bar, so nothing is stretched. The later steps expect
    // painting in part just while this holds.
    o.Width = o.WorkWidth = 820;
    o.Height = o.WorkHeight = 30;
    o.Position = position;
    o.Max = 100;
    o.Foreground = RGB(0, 120, 215);
    o.Background = clWhite;
    o.BorderColor = kButtonFace;
    o.BorderRadius = 16;
    o.TrueTransparency = true;
    return o;
}

// Changes to a bar's paint option, one after another: whether a painter
// that keeps its last paint redraws each of them in part.
struct PainterStep {
    const char* what;
    // Works on the option left by the steps before it, so the order of the list matters: a step
    // may depend on a colour, range or size set earlier.
    std::function<void(TProgressPaintOption&)> change;
    // Expected answer of LastPaintWasPartial after the step, for a painter that has painted all
    // the steps before it.
    bool partial;
};

std::vector<PainterStep> PainterSteps() {
    std::vector<PainterStep> steps;
    for (int p = 1; p <= 100; ++p)
        steps.push_back({"climb", [p](auto& o) { o.Position = p; }, true});
    // Covers growing, shrinking and emptying the fill, as well as positions above Max and below
    // Min, where the computed width lies outside the bar.
    for (const int p : {100, 37, 0, 150, -20, 99, 50})
        steps.push_back({"jump", [p](auto& o) { o.Position = p; }, true});
    steps.push_back({"range", [](auto& o) { o.Min = 20; }, true});
    // Min is already 20, so the range is empty and the span counts as 1. Position 50 then gives 30
    // * 820 columns, cut at the bar's edge.
    steps.push_back({"range", [](auto& o) { o.Max = 20; }, true});
    steps.push_back({"colour", [](auto& o) { o.Foreground = clRed; }, false});
    // A position change straight after a full redraw. It is partial again, so the full paint must
    // have become the new base to build on.
    steps.push_back({"colour", [](auto& o) { o.Position = 10; }, true});
    steps.push_back({"background", [](auto& o) { o.Background = clYellow; }, false});
    steps.push_back({"border", [](auto& o) { o.BorderColor = clBlue; }, false});
    steps.push_back({"radius", [](auto& o) { o.BorderRadius = 3; }, false});
    steps.push_back({"radius", [](auto& o) { o.Position = 15; }, true});
    // Unlike the colour and radius changes before it, switching transparency off is expected to
    // count as a paint in part.
    steps.push_back({"opaque", [](auto& o) { o.TrueTransparency = false; }, true});
    steps.push_back({"opaque", [](auto& o) { o.Position = 90; }, true});
    steps.push_back({"band",
                     [](auto& o) {
                         o.BandEnabled = true;
                         o.BandStyle = atyFade;
                         o.BandCentre = 40;
                         o.BandHalfWidth = 30;
                     },
                     false});
    // With a band showing, even a plain position change is drawn whole.
    steps.push_back({"band", [](auto& o) { o.Position = 91; }, false});
    // The option describes a plain bar again, but the last paint still contains the band, so it
    // cannot serve as a base. The step after this one can be partial.
    steps.push_back({"band off", [](auto& o) { o.BandEnabled = false; }, false});
    steps.push_back({"band off", [](auto& o) { o.Position = 60; }, true});
    steps.push_back({"text",
                     [](auto& o) {
                         o.TextEnabled = true;
                         o.Text = QStringLiteral("Loading 60%");
                         o.FontName = QStringLiteral("Tahoma");
                         o.FontSize = 8;
                     },
                     false});
    steps.push_back({"text off", [](auto& o) { o.TextEnabled = false; }, false});
    // 410 against a width of 820 means the work surface is stretched. Both this step and the
    // position change after it are drawn whole.
    steps.push_back({"work surface", [](auto& o) { o.WorkWidth = 410; }, false});
    steps.push_back({"work surface", [](auto& o) { o.Position = 70; }, false});
    // The work surface matches the bar again, but the last paint has another size, so this step is
    // still drawn whole.
    steps.push_back({"size", [](auto& o) { o.Width = o.WorkWidth = 300; }, false});
    steps.push_back({"size", [](auto& o) { o.Position = 20; }, true});

    return steps;
}

// A painter that keeps its last paint draws every step of a sequence exactly
// as a painter that starts afresh; only value changes of a plain bar are
// redrawn in part.
TEST(ProgressPainterTest, ReusingTheLastPaintGivesTheSamePixels) {
    TProgressPainter kept;
    TProgressPaintOption option = MainBarOption(0);
    // This first paint has no forerunner. It gives the kept painter the base that step one builds
    // on, and its image is not needed.
    PaintedFrame(kept, option);
    int index = 0;
    for (const PainterStep& step : PainterSteps()) {
        step.change(option);
        // Each paint goes onto a cleared frame, so even one that redraws in part must deliver the
        // complete picture, unlike PaintChanges in the next test.
        const QImage reused = PaintedFrame(kept, option);
        // Equal pixels alone would also come from a painter that redraws everything each time.
        // This check shows that the shortcut is taken where expected, and not taken elsewhere.
        EXPECT_EQ(kept.LastPaintWasPartial(), step.partial) << step.what << " " << index;
        TProgressPainter fresh;
        EXPECT_TRUE(reused == PaintedFrame(fresh, option)) << step.what << " " << index;
        ++index;
    }
}

// The same steps onto a frame that keeps every paint, as the control draws
// them: a change the painter cannot draw in part is drawn whole on a cleared
// frame. Either way the frame is what a fresh painter draws, and a paint in
// part changes no pixel outside the columns it returns.
TEST(ProgressPainterTest, PaintingOnlyTheChangesOntoTheKeptFrameGivesTheSamePixels) {
    TProgressPainter kept;
    TProgressPaintOption option = MainBarOption(0);
    QImage frame = PaintedFrame(kept, option);
    int index = 0;
    for (const PainterStep& step : PainterSteps()) {
        step.change(option);
        // QImage shares its pixels until one copy is written to, so this keeps the old picture
        // while the frame is painted on.
        const QImage before = frame;
        std::optional<TRect> changed;
        // A frame of the old size cannot take the changes. After a size step the optional stays
        // empty and the frame is replaced by a full paint below.
        if (frame.size() == QSize(option.Width, option.Height)) {
            Canvas canvas(&frame);
            changed = kept.PaintChanges(option, canvas);
        }
        if (!changed)
            frame = PaintedFrame(kept, option);
        TProgressPainter fresh;
        // The frame carries over from step to step, so a leftover of an earlier paint in part
        // would still be found here many steps later.
        EXPECT_TRUE(frame == PaintedFrame(fresh, option)) << step.what << " " << index;
        if (changed) {
            // Built from width and height because QRect counts its right and bottom edge as inside
            // the rectangle.
            const QRect part(changed->Left, changed->Top, changed->Width(), changed->Height());
            int outside = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    outside += !part.contains(x, y) && frame.pixel(x, y) != before.pixel(x, y);
            EXPECT_EQ(outside, 0) << step.what << " " << index;
        }
        ++index;
    }
}

// --- a picture to look at -----------------------------------------------------------

TEST(ProgressPaintTest, WritesThePictureOfTheMainWindowBar) {
    // On the contrasting test panel and on the window's own button face.
    MainBar hosts[] = {MainBar(kHostPanelColor), MainBar(clBtnFace)};
    const int positions[] = {0, 1, 33, 50, 99, 100};
    constexpr int gap = 10;
    constexpr int rowHeight = 30 + gap;
    // Six rows of 40, then the magnified ends at 120 and a gap: 6 * 40 + 120 + 10 = 370.
    const int columnHeight = static_cast<int>(std::size(positions)) * rowHeight + 120 + gap;
    QImage sheet(2 * (820 + 2 * gap), columnHeight + gap, QImage::Format_RGB32);
    QPainter painter(&sheet);
    int left = 0;
    for (MainBar& host : hosts) {
        // clBtnFace names a system colour, so it has to be resolved before its red, green and blue
        // parts can be read.
        const TColor panel = ColorToRGB(host.panel->Color());
        painter.fillRect(left, 0, 820 + 2 * gap, sheet.height(),
                         QColor(GetRValue(panel), GetGValue(panel), GetBValue(panel)));
        int y = gap;
        for (int p : positions) {
            // The bar paints within this call, so the composite taken next already shows the new
            // position without processing events.
            host.bar->SetPosition(p);
            painter.drawImage(left + gap, y, host.Composite());
            y += rowHeight;
        }
        // Both ends at 50 % magnified four times.
        host.bar->SetPosition(50);
        const QImage shown = host.Composite();
        painter.drawImage(QRect(left + gap, y, 160, 120), shown.copy(0, 0, 40, 30));
        // 780 is 820 - 40, the start of the last 40 columns.
        painter.drawImage(QRect(left + gap + 200, y, 160, 120), shown.copy(780, 0, 40, 30));
        left += 820 + 2 * gap;
    }
    painter.end();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("progress-main-bar.png"));
    // The test checks that the picture could be saved. Judging how it looks is left to a person.
    ASSERT_TRUE(sheet.save(path));
    std::cout << "wrote " << path.toStdString() << "\n";
}

TEST(ProgressPaintTest, WritesThePictureOfThePresets) {
    const CProgressPreset presets[] = {cprStandard, cprError,  cprBlue,   cprMarble,
                                       cprModern,   cprBeacon, cprWindows};
    constexpr int gap = 10;
    constexpr int width = 400;
    constexpr int height = 24;
    // Seven rows of 24 + 10 and one closing gap give 7 * 34 + 10 = 248 rows.
    QImage sheet(width + 2 * gap, static_cast<int>(std::size(presets)) * (height + gap) + gap,
                 QImage::Format_RGB32);
    sheet.fill(QColor(240, 240, 240));
    QPainter painter(&sheet);
    int y = gap;
    for (CProgressPreset preset : presets) {
        // A new host for each preset, so no setting of one preset carries over into the next row.
        BarHost host(width, height, clBtnFace);
        CProgress& bar = *host.bar;
        host.Show();
        // The preset goes first and the settings after it are applied on top, so they hold for
        // every row whatever the preset brings.
        bar.SetPresets(preset);
        bar.Animations()->SetAnimations(false);
        bar.SetValue(60, true);
        bar.TextOverlay()->SetEnabled(true);
        // A value of 60 fills 240 of the 400 columns, so a band centred on 120 sits in the middle
        // of the fill.
        bar.SetBandPosition(120);
        bar.Paint();
        painter.drawImage(gap, y, host.Composite());
        y += height + gap;
    }
    painter.end();
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("progress-presets.png"));
    ASSERT_TRUE(sheet.save(path));
}

} // namespace
} // namespace morvane
