// The preview drawn from the group entry that best fits it, and the row of
// the group's sizes under it.
#include "SizedIcons.h"
#include "platform/graphics/PngImage.h"

#include <QLineEdit>
#include <QPainter>

namespace morvane::test {
namespace {

// The preview as the image control draws it, over white.
QImage Drawn(const TImage& image) {
    // A QImage made from a size holds undefined pixels, so the white fill must come first; without
    // it the whole-image comparisons in the tests could differ where the control paints nothing or
    // paints transparently.
    QImage pixels(image.size(), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::white);
    QPainter painter(&pixels);
    image.PaintTo(painter, image.rect());
    return pixels;
}

// Reads the picture itself and not the drawn control, so scaling and centring can't change the
// result. Halving is integer division: a 256 px picture gives pixel (128, 128), the one the Png256
// case asks LargePixel for, and a 48 px one gives (24, 24). The picture must hold a graphic, since
// the pointer is used unchecked.
QRgb PictureCentre(const TImage& image) {
    const QImage pixels = image.Picture().GetGraphic()->ToImage();
    return pixels.pixel(pixels.width() / 2, pixels.height() / 2);
}

// The source number is compared twice, with the size the form reports and with the width of the
// picture shown. The centre colour then tells which entry the pixels came from, which a width
// alone would not.
struct PreviewCase {
    const char* name;
    int tile;
    int source;
    QRgb centre;
};

class PreviewSource : public SizedWindow, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewSource, IsTheEntryBestFittingThePreviewOrTheBestThatDecodes) {
    ClickTile(GetParam().tile);
    EXPECT_EQ(form->PreviewSourceSize(), GetParam().source);
    EXPECT_EQ(form->Image2->Picture().Width(), GetParam().source);
    EXPECT_EQ(PictureCentre(*form->Image2), GetParam().centre);
    EXPECT_TRUE(form->Image2->SmoothEnlarge()) << "scaled smoothly, not with hard pixels";
}

// The broken group expects 48 and the 48 px colour, so an entry that fails to decode is passed
// over for another of the same group. The case name becomes the test name and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Groups, PreviewSource,
    ::testing::Values(PreviewCase{"Png256", kFullGroup, 256, LargePixel(128, 128)},
                      PreviewCase{"Dib48", kDibGroup, 48, k48Colour},
                      PreviewCase{"StandardOnly", kStandardOnly, 32, k32Colour},
                      PreviewCase{"BrokenPngFallsBackToDib48", kBrokenPngGroup, 48, k48Colour}),
    [](const auto& info) { return std::string(info.param.name); });

// A source size of 0 means that the preview comes from the catalogue and not from a group entry.
TEST_F(SizedWindow, WithTheOptionOffThePreviewIsTheCataloguesImageAsAlways) {
    form->CheckBox4->SetChecked(false);
    ClickTile(kFullGroup);
    EXPECT_EQ(form->PreviewSourceSize(), 0);
    EXPECT_FALSE(form->Image2->SmoothEnlarge());
    // Drawn exactly as an image control showing the catalogue's image draws it.
    TImage today;
    // The reference control needs the same centring, proportion, stretch and size as the form's
    // own, because Drawn gives an image as large as the control and two images of different sizes
    // are never equal.
    today.SetCenter(true);
    today.SetProportional(true);
    today.SetStretch(true);
    today.resize(form->Image2->size());
    today.Picture().SetGraphic(IconItems[kFullGroup].PNG.get());
    EXPECT_EQ(Drawn(*form->Image2), Drawn(today));

    // Switched on, the selected icon's preview follows at once, and back.
    form->CheckBox4->SetChecked(true);
    // No tile is clicked in between: changing the check box alone has to redraw the preview of the
    // icon already selected.
    EXPECT_EQ(form->PreviewSourceSize(), 256);
    form->CheckBox4->SetChecked(false);
    EXPECT_EQ(Drawn(*form->Image2), Drawn(today));
}

TEST_F(SizedWindow, StretchStillChoosesBetweenFittedAndNaturalSize) {
    ClickTile(kDibGroup);
    const QSize area = form->Image2->size();
    // The entry is square, so fitting is limited by the shorter side: an area of 200 by 150 gives
    // 150 by 150.
    const int fitted = std::min(area.width(), area.height());
    EXPECT_EQ(form->Image2->DestRect().size(), QSize(fitted, fitted));
    Click(form->CheckBox1);
    EXPECT_EQ(form->Image2->DestRect().size(), QSize(48, 48)) << "the 48 px entry at its size";
}

TEST_F(SizedWindow, APreviewTooSmallForTheLargeEntryDrawsFromASmallerOne) {
    ClickTile(kFullGroup);
    ASSERT_EQ(form->PreviewSourceSize(), 256);
    // Resizing alone must pick the entry again, with no new click. Of the sizes 16, 32, 48 and 256
    // in this group, 48 is the smallest that still covers 40 pixels.
    form->Image2->resize(40, 40);
    EXPECT_EQ(form->PreviewSourceSize(), 48);
}

TEST_F(SizedWindow, SizeRowListsTheGroupsSizesWithTheStandardOneChosen) {
    EXPECT_FALSE(form->CSizeRow1->Visible()) << "nothing selected, no row";
    ClickTile(kFullGroup);
    EXPECT_TRUE(form->CSizeRow1->Visible());
    EXPECT_EQ(RowTexts(), (QStringList{"16", "32", "48", "256"}));
    // The row runs in ascending order, so 32 sits at index 1 of 16, 32, 48, 256 and the 256 entry
    // is item 3.
    EXPECT_EQ(form->CSizeRow1->ItemIndex(), 1);
    EXPECT_EQ(form->ChosenSize(), 32);
    EXPECT_EQ(form->CSizeRow1->Items()[3].Hint,
              QStringLiteral("256 \u00D7 256: 32 bits per pixel"));

    ClickTile(kStandardOnly);
    EXPECT_EQ(RowTexts(), (QStringList{"32"}));
    EXPECT_FALSE(form->CSizeRow1->Items()[0].Dimmed);
}

TEST_F(SizedWindow, ClickingASizeChoosesItUntilTheNextTileClick) {
    ClickTile(kFullGroup);
    ChooseSize(256);
    EXPECT_EQ(form->CSizeRow1->ItemIndex(), 3);
    EXPECT_EQ(form->PreviewSourceSize(), 256) << "the preview keeps its own entry";
    // The tile clicked is the one already selected, so the choice must be dropped even though the
    // selection doesn't change. The later click on another group checks the same after choosing
    // 16.
    ClickTile(kFullGroup);
    EXPECT_EQ(form->ChosenSize(), 32) << "every tile click chooses the standard size again";
    EXPECT_EQ(form->CSizeRow1->ItemIndex(), 1);
    ChooseSize(16);
    ClickTile(kDibGroup);
    EXPECT_EQ(form->ChosenSize(), 32);
}

TEST_F(SizedWindow, AChosenSizeShowsInThePreviewAsSavePngWritesIt) {
    ClickTile(kFullGroup);
    // Kept as the baseline: the last check wants exactly these pixels back once a tile click has
    // ended the chosen size.
    const QImage fitted = Drawn(*form->Image2);
    EXPECT_EQ(form->PreviewChosenSize(), 0) << "a tile click shows the preview as always";
    EXPECT_TRUE(form->Image2->Hint().isEmpty());

    ChooseSize(16);
    EXPECT_EQ(form->PreviewChosenSize(), 16);
    EXPECT_EQ(form->Image2->Picture().Width(), 16);
    EXPECT_EQ(form->Image2->DestRect().size(), QSize(16, 16)) << "1:1 where it fits";
    EXPECT_EQ(form->Image2->Hint(), QStringLiteral("Shown at 16 \u00D7 16, as Save PNG writes it"));
    const QImage small = Drawn(*form->Image2);
    EXPECT_NE(small, fitted);

    ChooseSize(256);
    EXPECT_EQ(form->Image2->Picture().Width(), 256);
    const QSize area = form->Image2->size();
    // The 256 among the three values stops enlargement: an area of 400 by 300 gives 256, while one
    // of 200 by 300 gives 200.
    const int shorter = std::min({area.width(), area.height(), 256});
    EXPECT_EQ(form->Image2->DestRect().size(), QSize(shorter, shorter))
        << "scaled down only when it does not fit";
    EXPECT_TRUE(form->Image2->SmoothEnlarge());
    EXPECT_NE(Drawn(*form->Image2), small);
    EXPECT_EQ(form->Image2->Hint(),
              QStringLiteral("Shown at 256 \u00D7 256, as Save PNG writes it"));

    // The next tile click chooses 32 and the preview is as it always was.
    ClickTile(kFullGroup);
    EXPECT_EQ(form->PreviewChosenSize(), 0);
    EXPECT_TRUE(form->Image2->Hint().isEmpty());
    EXPECT_EQ(Drawn(*form->Image2), fitted);
}

TEST_F(SizedWindow, ADeselectedIconTakesItsRowAway) {
    ClickTile(kFullGroup);
    // The typed text leaves no tile matching, which ends the selection without a click. The row
    // and the source size must then return to their unselected state, hidden and 0.
    QTest::keyClicks(form->Edit1->Editor(), QStringLiteral("nothing matches"));
    EXPECT_FALSE(form->CSizeRow1->Visible());
    EXPECT_EQ(form->PreviewSourceSize(), 0);
}

} // namespace
} // namespace morvane::test
