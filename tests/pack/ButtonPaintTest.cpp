// The custom button's painting, read back from its frame: faces, captions,
// underlines, corners, greyed states, presets, layout and fade colours.
#include "ButtonFixtures.h"
#include "QtTestApplication.h"
#include "pack/Zorq.Utilities.h"
#include "pack/Zorq.Visual.Button.Draw.h"
#include "pack/Zorq.Visual.Button.Layout.h"
#include "pack/Zorq.Visual.Button.h"
#include "platform/graphics/Bitmap.h"

#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace morvane {
namespace {

using test::ButtonHost;
using test::ColorDistance;
using test::CountPixels;
using test::PixelAt;

// The bounding box of pixels near `color` in rows [0, lastRow].
std::optional<QRect> InkBox(const QImage& image, TColor color, int lastRow, int tolerance = 12) {
    // The box starts inside out, with left past the last column and right at -1, so the first
    // match sets all four sides. If nothing matches, right is still -1, which is the test for "no
    // ink" below. lastRow is included and is not clipped, so it must be less than the image's
    // height.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y <= lastRow; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Smoothed letter edges are mixtures of text and background colour. The tolerance
            // decides how much of such an edge still counts as ink.
            if (ColorDistance(PixelAt(image, x, y), color) <= tolerance) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    // QRect built from two points includes both of them, so right() is the last inked column. That
    // is why the free space on the right is computed as width - 1 - right in the tests.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Worked out on each call and not kept as a constant, so it follows the accent in force when the
// test runs.
TColor AccentLeave() {
    return ChangeColorLight(GetAccentColor(CAccentColor::AccentAdjust), 15);
}

class MainWindowButtonPaint : public ::testing::TestWithParam<test::MainWindowButton> {
protected:
    // A fresh host for every row, with the form in a system colour. Pixels hold real colours, so
    // clBtnFace goes through ColorToRGB before it is compared with them.
    ButtonHost host{clBtnFace};
};

TEST_P(MainWindowButtonPaint, LooksAsTheWindowDrawsIt) {
    const test::MainWindowButton& config = GetParam();
    CButton* b = host.AddMainWindowButton(config);
    ASSERT_NE(b, nullptr);
    b->Paint();
    const QImage& f = b->Frame();
    const int W = config.Width;
    const int H = config.Height;
    const TColor parent = ColorToRGB(clBtnFace);
    const TColor leave = AccentLeave();
    const TColor bline = ChangeColorLight(leave, -40);

    // Stored colours never show: the accent and the parent's colour do.
    EXPECT_EQ(b->Colors()->Leave(), leave);
    EXPECT_EQ(b->Pen()->Color(), parent);
    // Outermost ring and the corners outside the 10 x 10 ellipse.
    for (const QPoint& p : {QPoint(0, 0), QPoint(1, 1), QPoint(W - 1, 0), QPoint(W - 2, 1),
                            QPoint(0, H - 1), QPoint(W - 1, H - 1), QPoint(W / 2, 0)}) {
        EXPECT_EQ(PixelAt(f, p.x(), p.y()), parent) << p.x() << "," << p.y();
    }

    if (config.Flat) {
        // Flat: the face is the parent's colour, caption and glyph the state colour.
        EXPECT_EQ(PixelAt(f, 4, H / 2), parent);
        EXPECT_EQ(PixelAt(f, W / 2, H - 3), parent); // no underline
        // The whole height is searched, since a flat button has no bar in the way. The wider
        // tolerance of 30 lets more of the smoothed edges count.
        const std::optional<QRect> ink = InkBox(f, leave, H - 1, 30);
        ASSERT_TRUE(ink);
        EXPECT_GT(CountPixels(f, QRect(0, 0, W, H), leave, 30), 30);
        // Compares the free columns on both sides. A difference of 8 means the ink is 4 pixels off
        // centre, which leaves room for the blank margins inside characters.
        EXPECT_LE(std::abs(ink->left() - (W - 1 - ink->right())), 8);
        EXPECT_LE(std::abs(ink->top() - (H - 1 - ink->bottom())), 8);
        // The checks below expect a filled face and a bar, which a flat button does not have.
        return;
    }

    // A disabled button shows both face and bar in grey, while the white caption is looked for in
    // either case.
    const TColor face = config.Enabled ? leave : CButton::GrayscaleColor(leave);
    const TColor bar = config.Enabled ? bline : CButton::GrayscaleColor(bline);
    EXPECT_EQ(PixelAt(f, 4, H / 2), face);
    EXPECT_EQ(PixelAt(f, W - 5, H / 2), face);
    // The round underline: a bar along the bottom edge.
    EXPECT_EQ(PixelAt(f, W / 2, H - 2), bar);
    EXPECT_EQ(PixelAt(f, W / 2, H - 3), bar);
    EXPECT_EQ(PixelAt(f, W / 2, H - 5), face);
    // White caption and glyph, centred as one group above the bar.
    const std::optional<QRect> ink = InkBox(f, clWhite, H - 6);
    ASSERT_TRUE(ink);
    EXPECT_GT(CountPixels(f, QRect(0, 0, W, H - 6), clWhite, 12), 30);
    EXPECT_LE(std::abs(ink->left() - (W - 1 - ink->right())), 8);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainWindowButtonPaint,
                         ::testing::ValuesIn(test::kMainWindowButtons),
                         [](const ::testing::TestParamInfo<test::MainWindowButton>& info) {
                             return std::string(info.param.Name);
                         });

TEST(ButtonPaintTest, GlyphSitsLeftOfTheCaptionAndIsDrawnFromTheIconFont) {
    ButtonHost host(0x303030);
    // The button is picked by position, so the second entry of kMainWindowButtons has to remain
    // one with a glyph and a caption.
    CButton* b = host.AddMainWindowButton(test::kMainWindowButtons[1]); // Reload
    b->Paint();
    // The next writer repaints the frame, so a deep copy keeps this picture for the comparison.
    const QImage withGlyph = b->Frame().copy();
    b->SetButtonIcon(cicNone);
    const QImage captionOnly = b->Frame().copy();
    const std::optional<QRect> all = InkBox(withGlyph, clWhite, 23);
    const std::optional<QRect> text = InkBox(captionOnly, clWhite, 23);
    ASSERT_TRUE(all && text);
    // The glyph adds ink on the left: a box of caption height plus 5 pixels.
    EXPECT_LT(all->left(), text->left() - 8);
    // Counts in a strip 14 columns wide from the leftmost ink, so a glyph of a few stray pixels
    // would not pass.
    const int glyphInk = CountPixels(withGlyph, QRect(all->left(), 0, 14, 24), clWhite, 40);
    EXPECT_GT(glyphInk, 20);
}

TEST(ButtonPaintTest, CaptionAloneIsCentred) {
    ButtonHost host;
    CButton* b = host.AddButton(10, 10, 150, 40);
    // The accent has to go first, or it would overwrite Leave. The dark face then makes white ink
    // easy to tell apart.
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x202020);
    // The group is centred above the bar when there is one, so the bar is switched off to centre
    // over the full height.
    b->UnderLine()->SetEnable(false);
    b->Paint();
    const std::optional<QRect> ink = InkBox(b->Frame(), clWhite, 39);
    ASSERT_TRUE(ink);
    // 149 is the last column of a button 150 wide, and 39 below is the last row of one 40 high.
    EXPECT_LE(std::abs(ink->left() - (149 - ink->right())), 3);
    EXPECT_LE(std::abs(ink->top() - (39 - ink->bottom())), 4);
}

TEST(ButtonPaintTest, GlyphWithoutCaptionIsCentredInTheButton) {
    ButtonHost host;
    CButton* b = host.AddButton(10, 10, 120, 60);
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x202020);
    b->UnderLine()->SetEnable(false);
    b->SetButtonIcon(cicSegoeFluent);
    b->SetShowCaption(false);
    // No Paint() is needed, since SetShowCaption() has just repainted the frame.
    const std::optional<QRect> ink = InkBox(b->Frame(), clWhite, 59);
    ASSERT_TRUE(ink);
    EXPECT_LE(std::abs(ink->left() - (119 - ink->right())), 4);
    EXPECT_LE(std::abs(ink->top() - (59 - ink->bottom())), 6);
    // The glyph box is Height / 1.2 high: the glyph is large.
    EXPECT_GT(ink->height(), 25);
}

TEST(ButtonPaintTest, FlatUnderlineIsNotGreyedAndRoundOneIs) {
    ButtonHost host;
    CButton* b = host.AddButton(10, 10, 110, 40);
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x00A000);
    b->Colors()->SetBLine(0x0000C0);
    // The two shapes treat a disabled button differently. The flat bar keeps BLine as it is, while
    // the round one is turned grey together with the face.
    b->UnderLine()->SetUnderLineRound(false);
    b->SetEnabled(false);
    const QImage& f = b->Frame();
    // Trunc(40 / 50 * 6) = 4 rows above the bottom; the last row is the ring.
    EXPECT_EQ(PixelAt(f, 55, 36), 0x0000C0);
    EXPECT_EQ(PixelAt(f, 55, 38), 0x0000C0);
    EXPECT_EQ(PixelAt(f, 55, 35), CButton::GrayscaleColor(0x00A000));
    b->UnderLine()->SetUnderLineRound(true);
    // The frame is read again after the writer's repaint. The bar is now the mean of 0, 0 and 192,
    // which is 64 or 0x404040.
    EXPECT_EQ(PixelAt(b->Frame(), 55, 38), CButton::GrayscaleColor(0x0000C0));
}

TEST(ButtonPaintTest, DisabledFlatButtonTakesTheGreyOfTextColorsBLine) {
    ButtonHost host(0xFFFFFF);
    CButton* b = host.AddButton();
    b->SetFlatButton(true);
    b->UnderLine()->SetEnable(false);
    // On a disabled flat button the caption takes its colour from TextColors.BLine and not from
    // the state colours. Red is used because its grey differs from both red and the white form.
    b->TextColors()->SetBLine(0x0000FF);
    b->SetEnabled(false);
    const TColor grey = CButton::GrayscaleColor(0x0000FF); // 85 in each channel
    EXPECT_GT(CountPixels(b->Frame(), QRect(0, 0, 110, 40), grey, 12), 20);
    // Not one pixel may be near the colour itself, which shows that the grey replaces it
    // completely.
    EXPECT_EQ(CountPixels(b->Frame(), QRect(0, 0, 110, 40), 0x0000FF, 40), 0);
}

TEST(ButtonPaintTest, NegativeRoundAmountPaintsNoCorners) {
    ButtonHost host(0xFFFFFF);
    CButton* b = host.AddButton();
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x00A000);
    b->UnderLine()->SetEnable(false);
    // -1 switches off the ring as well as the corners, so the face reaches pixel (0, 0). With 0
    // the ring is drawn and no corner, so the face begins at (1, 1).
    b->SetRoundAmount(-1);
    EXPECT_EQ(PixelAt(b->Frame(), 0, 0), 0x00A000);
    b->SetRoundAmount(0);
    EXPECT_EQ(PixelAt(b->Frame(), 0, 0), 0xFFFFFF); // the outer ring
    EXPECT_EQ(PixelAt(b->Frame(), 1, 1), 0x00A000);
}

// Corner outlines past the button's size repeat the same shape (the corner
// ellipse is cut to the rectangle), so a huge RoundAmount draws no more of
// them than a button-sized one, and the same pixels.
TEST(ButtonPaintTest, HugeRoundAmountDrawsABoundedNumberOfCornerOutlines) {
    ButtonHost host;
    CButton* b = host.AddButton(10, 10, 110, 40);
    // Without a caption neither the operation count nor the pixel comparison depends on text.
    b->SetText(QString());
    // Paints into a bitmap of its own, so that the drawing operations can be counted. The option
    // is filled after RoundAmount is set, because it is the option that carries the amount to
    // DrawButtonImage().
    const auto draw = [b](int roundAmount, int* operations) {
        b->SetRoundAmount(roundAmount);
        TButtonPaintOption option;
        b->InitPaintOption(&option);
        Bitmap image(110, 40, pf24bit);
        *operations = 0;
        // The hook is attached after the bitmap has been built and before the drawing starts, so
        // it counts what DrawButtonImage() does and nothing else.
        image.Canvas().OnChanging = [operations](Canvas&) { ++*operations; };
        DrawButtonImage(option, image.Canvas());
        // The bitmap ends with the lambda, so its image is copied out.
        return image.Image().copy();
    };
    int huge = 0;
    int sized = 0;
    const QImage hugeImage = draw(20000, &huge);
    const QImage largerImage = draw(500, &sized);
    // The limit is absolute as well as relative: equal counts alone would also pass if both
    // amounts were drawn without a bound.
    EXPECT_LT(huge, 200);
    EXPECT_EQ(huge, sized);
    EXPECT_EQ(hugeImage, largerImage);
    // Amounts within the button's size still draw one outline per step.
    int small = 0;
    draw(10, &small);
    // The amount is cut at the longer side plus 2, here 112. An amount of 10 is below that and
    // drawn in full, so the counts differ by 112 - 10 = 102, one operation per step.
    EXPECT_EQ(sized - small, (110 + 2) - 10);
}

TEST(ButtonPaintTest, GradientRunsFromTheFaceColourToTheStatesGradientColour) {
    ButtonHost host;
    CButton* b = host.AddButton(10, 10, 110, 40);
    b->SetUseAccentColor(CAccentColor::None);
    // TColor keeps red in the low byte, so 0xFF0000 is blue and the expected end, 0x0000FF, is
    // red. Red is what GradientOptions.Leave holds in a new button.
    b->Colors()->SetLeave(0xFF0000);
    b->UnderLine()->SetEnable(false);
    b->SetShowCaption(false);
    b->GradientOptions()->SetEnabled(true);
    b->Paint();
    // Columns 1 and 108 are the first and last inside the ring. The gradient runs from left to
    // right, and the small tolerance allows for the step it has made by then.
    EXPECT_LE(ColorDistance(PixelAt(b->Frame(), 1, 20), 0xFF0000), 6);
    EXPECT_LE(ColorDistance(PixelAt(b->Frame(), 108, 20), 0x0000FF), 6);
    b->SetEnabled(false);
    // Disabling greys just the starting colour, 255 / 3 = 85 or 0x555555. The far end keeps the
    // full gradient colour.
    EXPECT_LE(ColorDistance(PixelAt(b->Frame(), 1, 20), CButton::GrayscaleColor(0xFF0000)), 6);
    EXPECT_LE(ColorDistance(PixelAt(b->Frame(), 108, 20), 0x0000FF), 6);
}

struct PresetPixelCase {
    CButtonPreset Kind;
    QPoint Corner;
    // This and FaceColor may be system colours, as in the Classic row, since the test resolves
    // both before comparing.
    TColor CornerColor;
    QPoint Face;
    TColor FaceColor;
    // Passed to the pixel count as it stands, so unlike the two colours above it has to be a plain
    // RGB value.
    TColor TextColor;
};

class PresetPaint : public ::testing::TestWithParam<PresetPixelCase> {};

TEST_P(PresetPaint, DrawsItsFrameFaceAndCaption) {
    const PresetPixelCase& c = GetParam();
    ButtonHost host(0xEBEBEB);
    CButton* b = host.AddButton(10, 10, 120, 40);
    // Presets write the button's colours. With an accent in force those would be replaced, so it
    // is switched off before the kind is chosen.
    b->SetUseAccentColor(CAccentColor::None);
    b->Preset()->SetKind(c.Kind);
    b->Paint();
    const QImage& f = b->Frame();
    EXPECT_EQ(PixelAt(f, c.Corner.x(), c.Corner.y()), ColorToRGB(c.CornerColor));
    EXPECT_EQ(PixelAt(f, c.Face.x(), c.Face.y()), ColorToRGB(c.FaceColor));
    // The area covers columns 20 to 99 and rows 5 to 34, well inside the frame. A dark or white
    // border therefore cannot be counted as caption.
    EXPECT_GT(CountPixels(f, QRect(20, 5, 80, 30), c.TextColor, 40), 20);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PresetPaint,
    ::testing::Values(
        // Fluent: corners in the form's colour, blue face, white caption.
        PresetPixelCase{cbprFluent, {1, 1}, 0xEBEBEB, {3, 20}, 0xFF0000, 0xFFFFFF},
        PresetPixelCase{cbprFluentRound, {2, 2}, 0xEBEBEB, {12, 20}, 0xFF0000, 0xFFFFFF},
        // Metro: a white two-pixel frame (the automatic pen colour), square.
        PresetPixelCase{cbprMetro, {1, 1}, 0xFFFFFF, {2, 20}, 0xFF0000, 0xFFFFFF},
        // Win32: grey frame, light face, black caption.
        PresetPixelCase{cbprWin32, {0, 0}, 0xADADAD, {1, 20}, 0xE1E1E1, 0x000000},
        PresetPixelCase{cbprClassic, {0, 0}, 0x808080, {1, 20}, clBtnFace, 0x000000},
        PresetPixelCase{cbprFluentGray, {2, 2}, 0x4E4E4E, {3, 20}, 0x4E4E4E, 0xFFFFFF},
        PresetPixelCase{cbprLink, {2, 2}, 0xE1E1E1, {3, 20}, 0xE1E1E1, 0xDA8B27}),
    [](const ::testing::TestParamInfo<PresetPixelCase>& info) {
        // The number of the kind serves as the name, so each kind can have one row in this suite.
        return std::to_string(static_cast<int>(info.param.Kind));
    });

TEST(ButtonPaintTest, FlatFaceDarkensByStateUnlessComplete) {
    CButton b;
    b.SetFlatButton(true);
    b.Pen()->SetColor(0x808080);
    // With fading off, step 0 already gives the new state's colour. Otherwise the calls below
    // would return that of the old state.
    b.Animations()->SetFadeAnimation(false);
    // The flat face is the pen colour made darker by a fixed amount for each state. From 0x80 =
    // 128 it goes to 125 at rest, 123 under the pointer and 113 when pressed.
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsLeave, 0, true, false), 0x7D7D7D);
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsEnter, 0, true, false), 0x7B7B7B);
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsDown, 0, true, false), 0x717171);
    b.SetFlatComplete(true);
    // FlatComplete drops the darkening, so even the pressed state gives the plain pen colour.
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsDown, 0, true, false), 0x808080);
}

TEST(ButtonPaintTest, FadeStepBlendsFromTheOldStateColour) {
    CButton b;
    b.SetUseAccentColor(CAccentColor::None);
    b.Colors()->SetLeave(0x000000);
    b.Colors()->SetEnter(0x0000FF);
    b.TextColors()->SetLeave(0xFFFFFF);
    b.TextColors()->SetEnter(0x000000);
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsEnter, 0, false, false), 0x000000);
    // The blend weight fits 255 / FASpeed in whole numbers, times the step. With the default speed
    // of 10 that is 25 a step, so step 5 gives 125 and step 10 gives 250, still a little short of
    // the full colour.
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsEnter, 5, false, false), ColorBlend(0, 0xFF, 125));
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsEnter, 10, false, false), ColorBlend(0, 0xFF, 250));
    EXPECT_EQ(b.GetTextColor(mbsLeave, mbsEnter, 10), ColorBlend(0xFFFFFF, 0, 250));
    b.Animations()->SetFASpeed(1);
    // With a speed of 1 the single step weighs 255, so the new colour is reached exactly.
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsEnter, 1, false, false), 0x0000FF);
    // No fade steps at all counts as one.
    b.Animations()->SetFASpeed(0);
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsEnter, 1, false, false), 0x0000FF);
    // Without fading the step no longer counts, and step 0 gives the new colour.
    b.Animations()->SetFadeAnimation(false);
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsEnter, 0, false, false), 0x0000FF);
    // The last argument asks for the gradient's end colour in the given state, not the face
    // colour.
    EXPECT_EQ(b.GetBackColor(mbsLeave, mbsDown, 0, false, true), b.GradientOptions()->Down());
}

TEST(ButtonPaintTest, GrayscaleIsTheChannelMean) {
    EXPECT_EQ(CButton::GrayscaleColor(0xFF0000), 0x555555);
    // (3 + 2 + 1) / 3 = 2 in each channel. The row above has 255 / 3 = 85, which is 0x55.
    EXPECT_EQ(CButton::GrayscaleColor(0x030201), 0x020202);
    // A system colour has to be resolved first. Taking the mean of the bytes of its constant would
    // give something else.
    EXPECT_EQ(CButton::GrayscaleColor(clBtnFace), 0xF0F0F0);
    EXPECT_EQ(CButton::GrayscaleColor(0xFFFFFF), 0xFFFFFF);
}

TEST(ButtonPaintTest, GlyphTable) {
    CButton b;
    // cicSegoeFluent has no fixed glyph and returns this string, so it must be set before the last
    // check.
    b.SetBSegoeIcon(QStringLiteral("\uE72C"));
    const struct {
        CButtonIcon Icon;
        // Some codes, such as 0x1F6AB, lie above 0xFFFF and do not fit one QChar. They are kept as
        // 32-bit values, and fromUcs4 makes the pair of QChars.
        char32_t Code;
        // For cicQuestion and cicDownload the space is part of the string, and therefore of the
        // width measured for the glyph.
        bool TrailingSpace;
    } table[] = {
        {cicYes, 0x2714, false},      {cicNo, 0x274C, false},      {cicTrueYes, 0x2705, false},
        {cicNoAllow, 0x1F6AB, false}, {cicQuestion, 0x2754, true}, {cicWarning, 0x26A0, false},
        {cicStart, 0x27A4, false},    {cicNext, 0x1405, false},    {cicBack, 0x140A, false},
        {cicUp, 0x1403, false},       {cicDown, 0x1401, false},    {cicArrow, 0x279C, false},
        {cicEnter, 0x27A5, false},    {cicRetry, 0x1F501, false},  {cicDownload, 0x25BC, true},
        {cicUpload, 0x25B2, false},   {cicSearch, 0x1F50E, false}, {cicSearchL, 0x1F50D, false},
    };
    for (const auto& row : table) {
        QString expected = QString::fromUcs4(&row.Code, 1);
        if (row.TrailingSpace) {
            expected += QLatin1Char(' ');
        }
        EXPECT_EQ(b.GlyphOf(row.Icon), expected) << static_cast<int>(row.Icon);
    }
    EXPECT_TRUE(b.GlyphOf(cicNone).isEmpty());
    EXPECT_EQ(b.GlyphOf(cicSegoeFluent), QStringLiteral("\uE72C"));
}

TEST(ButtonPaintTest, SymbolGlyphsAreDrawnWithoutMissingGlyphBoxes) {
    // Symbols the default face lacks come from the icon font: every built-in
    // icon leaves real ink, not the same empty box.
    ButtonHost host;
    CButton* b = host.AddButton(10, 10, 60, 40);
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x000000);
    b->UnderLine()->SetEnable(false);
    b->SetShowCaption(false);
    // Walks the icons by number, so the enumerators from cicYes to cicSearchL must follow one
    // another without gaps. A value added between them is tested here too.
    for (int icon = cicYes; icon <= cicSearchL; ++icon) {
        b->SetButtonIcon(static_cast<CButtonIcon>(icon));
        EXPECT_GT(CountPixels(b->Frame(), QRect(0, 0, 60, 40), clWhite, 60), 15) << icon;
    }
}

TEST(ButtonPaintTest, SubTextTakesTheCaptionColourAndIsDrawnBelow) {
    ButtonHost host;
    CButton* b = host.AddButton(10, 10, 160, 60);
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x000000);
    b->UnderLine()->SetEnable(false);
    b->TextColors()->SetLeave(0x00FFFF);
    b->SetSubTextEnabled(true);
    // The sub-text font starts with a colour of its own, so the caption colour found here has been
    // written into the font by the button. A colour set on SubTextFont by hand does not last.
    EXPECT_EQ(b->SubTextFont().Color(), 0x00FFFF);
    const std::optional<QRect> ink = InkBox(b->Frame(), 0x00FFFF, 59);
    ASSERT_TRUE(ink);
    b->SetSubTextEnabled(false);
    const std::optional<QRect> captionOnly = InkBox(b->Frame(), 0x00FFFF, 59);
    ASSERT_TRUE(captionOnly);
    // The caption moves when the sub-text goes, so the bottom edges of the ink are compared and
    // not the caption's position.
    EXPECT_GT(ink->bottom(), captionOnly->bottom() + 5);
}

TEST(ButtonPaintTest, AutoFontSizeAppliesToThePaintOnly) {
    ButtonHost host;
    CButton* b = host.AddButton(10, 10, 200, 60);
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x000000);
    b->UnderLine()->SetEnable(false);
    b->Paint();
    const std::optional<QRect> normal = InkBox(b->Frame(), clWhite, 59);
    b->FontAutoSize()->SetEnabled(true);
    // Max limits the size that is worked out from the button. At 6 it is half the font's own size
    // of 12, so the caption must come out narrower.
    b->FontAutoSize()->SetMax(6);
    b->Paint();
    const std::optional<QRect> small = InkBox(b->Frame(), clWhite, 59);
    ASSERT_TRUE(normal && small);
    EXPECT_LT(small->width(), normal->width());
    // The fitted size is used for drawing and does not reach the published font, which would
    // otherwise be written to the form description.
    EXPECT_EQ(b->Font().Size(), 12);
}

TEST(ButtonPaintTest, PictureFillsTheGlyphBoxAndFadesWhenDisabled) {
    ButtonHost host(0xFFFFFF);
    CButton* b = host.AddButton(10, 10, 110, 40);
    b->SetUseAccentColor(CAccentColor::None);
    b->Colors()->SetLeave(0x000000);
    b->UnderLine()->SetEnable(false);
    b->SetShowCaption(false);
    Bitmap red(10, 10, pf24bit);
    red.Canvas().Brush().Color = 0x0000FF;
    red.Canvas().FillRect(Rect(0, 0, 10, 10));
    Picture picture;
    picture.SetGraphic(&red);
    b->SetBPicture(picture);
    b->Paint();
    // Box Round(40 / 1.2) = 33 square, centred.
    EXPECT_EQ(PixelAt(b->Frame(), 55, 20), 0x0000FF);
    // The full box has 33 * 33 = 1089 pixels. Asking for more than 900 leaves room for its edges
    // but not for a picture drawn at its own 10 x 10.
    EXPECT_GT(CountPixels(b->Frame(), QRect(0, 0, 110, 40), 0x0000FF, 4), 30 * 30);
    b->SetEnabled(false);
    // Opacity 100 over the grey face.
    const TColor seen = PixelAt(b->Frame(), 55, 20);
    EXPECT_LT(GetRValue(seen), 200);
    EXPECT_GT(GetRValue(seen), 50);
}

TEST(ButtonPaintTest, GlyphStepFailureStillPaintsTheRest) {
    // A zero-height button makes the glyph box of a picture divide by zero.
    ButtonHost host;
    CButton* b = host.AddButton(10, 10, 50, 0);
    b->SetShowCaption(false);
    Bitmap bitmap(4, 4, pf24bit);
    Picture picture;
    picture.SetGraphic(&bitmap);
    // The writer repaints on its own, so the failing step is met here for the first time and again
    // in the explicit Paint(). Neither may let the exception out.
    EXPECT_NO_THROW(b->SetBPicture(picture));
    EXPECT_NO_THROW(b->Paint());
}

// The button is never placed on a form, so Paint() must return without laying down the face
// colour.
TEST(ButtonPaintTest, NothingIsDrawnWithoutAParent) {
    CButton b;
    b.SetUseAccentColor(CAccentColor::None);
    b.Colors()->SetLeave(0x0000FF);
    b.Paint();
    EXPECT_NE(PixelAt(b.Frame(), 0, 0), 0x0000FF);
}

// The position table.
struct LayoutCase {
    CPosition Layout;
    TAlignment Align;
    // Positions are given from the button's top left corner and may lie outside it, as the -5 in
    // the cpTop rows does.
    ButtonLayout Expected;
};

class ButtonLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ButtonLayoutTable, Positions) {
    ButtonLayoutInput in;
    in.Width = 200;
    in.Height = 50;
    in.TW = 60;
    in.TH = 20;
    in.SW = 30;
    in.SH = 10;
    in.GW = 24;
    in.GH = 20;
    in.Spacing = 5;
    in.WallSpacing = 10;
    in.Layout = GetParam().Layout;
    in.Align = GetParam().Align;
    // For cpLeft with taCenter: TextX is 100 - 30 + 12 = 82, half the glyph box to the right of
    // centre, and GlyphX is 82 - 5 - 24 = 53. TextY is 25 - 10 - 5 = 10, because half the
    // sub-text's height is taken off as well. SubX is 100 - 15 = 85, centred without regard to the
    // glyph.
    const ButtonLayout got = ComputeButtonLayout(in);
    const ButtonLayout& want = GetParam().Expected;
    EXPECT_EQ(got.TextX, want.TextX);
    EXPECT_EQ(got.TextY, want.TextY);
    EXPECT_EQ(got.GlyphX, want.GlyphX);
    EXPECT_EQ(got.GlyphY, want.GlyphY);
    EXPECT_EQ(got.SubX, want.SubX);
    EXPECT_EQ(got.SubY, want.SubY);
}

// Width 200, Height 50, caption 60 x 20, sub-text 30 x 10, glyph box 24 x 20,
// spacing 5, wall spacing 10. Fields: TextX, TextY, GlyphX, GlyphY, SubX, SubY.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonLayoutTable,
    ::testing::Values(LayoutCase{cpLeft, taLeftJustify, {45, 10, 16, 10, 45, 20}},
                      LayoutCase{cpLeft, taRightJustify, {124, 10, 95, 10, 154, 20}},
                      LayoutCase{cpLeft, taCenter, {82, 10, 53, 10, 85, 20}},
                      LayoutCase{cpRight, taLeftJustify, {16, 10, 81, 10, 16, 20}},
                      LayoutCase{cpRight, taRightJustify, {95, 10, 160, 10, 125, 20}},
                      LayoutCase{cpRight, taCenter, {58, 10, 123, 10, 85, 20}},
                      LayoutCase{cpTop, taLeftJustify, {16, 20, 16, -5, 16, 30}},
                      LayoutCase{cpTop, taRightJustify, {124, 20, 160, -5, 154, 30}},
                      LayoutCase{cpTop, taCenter, {70, 20, 88, -5, 85, 30}},
                      LayoutCase{cpBottom, taLeftJustify, {16, 0, 16, 35, 16, 10}},
                      LayoutCase{cpBottom, taRightJustify, {124, 0, 160, 35, 154, 10}},
                      LayoutCase{cpBottom, taCenter, {70, 0, 88, 35, 85, 10}}));

// Below the caption the glyph box is laid out as the mirror of the box above
// it: it starts after the caption (and sub-text), so with a box 1.5 captions
// high it stays as far inside the bottom edge as the top box stays inside the
// top edge.
TEST(ButtonLayoutTest, BottomGlyphBoxMirrorsTheTopOne) {
    // The odd values 91 and 19 are there for the halves that are cut off in whole-number division.
    for (const int height : {40, 60, 90, 91}) {
        for (const int captionHeight : {16, 19, 20}) {
            for (const int subHeight : {0, 10}) {
                ButtonLayoutInput in;
                in.Width = 150;
                in.Height = height;
                in.TW = 60;
                in.TH = captionHeight;
                in.SW = 30;
                in.SH = subHeight;
                // One and a half captions in whole numbers: 16 gives 24, 19 gives 28 and 20 gives
                // 30.
                in.GW = captionHeight + captionHeight / 2;
                in.GH = captionHeight + captionHeight / 2;
                in.Spacing = 5;
                in.WallSpacing = 10;
                in.Layout = cpBottom;
                const ButtonLayout bottom = ComputeButtonLayout(in);
                // Just the layout changes between the two calls, so a difference in the results
                // comes from the side the glyph is on.
                in.Layout = cpTop;
                const ButtonLayout top = ComputeButtonLayout(in);
                const std::string where = "height " + std::to_string(height) + " caption " +
                                          std::to_string(captionHeight) + " sub-text " +
                                          std::to_string(subHeight);
                EXPECT_EQ(bottom.GlyphY, bottom.TextY + in.TH + in.SH + in.Spacing) << where;
                // The sub-text lies between the caption and a glyph below it, but not between the
                // caption and one above. The gaps can therefore be compared as mirror images just
                // when it has no height.
                if (subHeight == 0) {
                    const int topGap = top.GlyphY;
                    const int bottomGap = height - (bottom.GlyphY + in.GH);
                    // For height 40 and caption 19 the gaps are -8 at the top and -9 at the
                    // bottom, which is the one pixel allowed for cut halves.
                    EXPECT_LE(std::abs(topGap - bottomGap), 1) << where;
                    // A negative gap means the box is too tall and sticks out at the top, so it
                    // may stick out at the bottom too. Height 40 with caption 20 gives -10.
                    if (topGap >= 0) {
                        EXPECT_LE(bottom.GlyphY + in.GH, height) << where;
                    }
                }
            }
        }
    }
}

TEST(ButtonLayoutTest, EmptyCaptionCentresTheGlyphBox) {
    ButtonLayoutInput in;
    in.Width = 101;
    in.Height = 41;
    in.GW = 34;
    in.GH = 34;
    // cpTop would move the box up if there were a caption. With CaptionEmpty the layout has no
    // effect and the box is centred both ways.
    in.Layout = cpTop;
    in.CaptionEmpty = true;
    const ButtonLayout got = ComputeButtonLayout(in);
    // Both sizes are odd: 101 / 2 is 50 and 41 / 2 is 20, so the box starts at 33 and 3.
    EXPECT_EQ(got.GlyphX, 50 - 17);
    EXPECT_EQ(got.GlyphY, 20 - 17);
}

TEST(ButtonLayoutTest, DivisionTruncatesTowardZero) {
    ButtonLayoutInput in;
    in.Width = 20;
    in.Height = 10;
    in.TW = 41; // 10 - 20 = -10
    in.TH = 3;  // 5 - 1 = 4
    in.GW = 3;  // + 1
    const ButtonLayout got = ComputeButtonLayout(in);
    // -10 from the caption plus 3 / 2 = 1 for the glyph box.
    EXPECT_EQ(got.TextX, -9);
    // Each half is cut on its own: 10 / 2 - 3 / 2 = 5 - 1 = 4, while (10 - 3) / 2 would give 3.
    // Joining the terms into one division would move captions by a pixel.
    EXPECT_EQ(got.TextY, 4);
}

} // namespace
} // namespace morvane
