// The pack's controls on a display of pixel ratio 2 draw their frames at that
// ratio: the main window's buttons and progress bar, compared pixel for pixel
// with a reference drawn at 2x, and never a 1x picture enlarged.
#include "QtTestApplication.h"
#include "pack/ButtonFixtures.h"
#include "pack/PackClasses.h"
#include "pack/ReferenceImages.h"
#include "pack/Zorq.Visual.ChoiceList.h"
#include "pack/Zorq.Visual.Progress.h"
#include "platform/streaming/FormReader.h"

#include <QPainter>
#include <memory>

namespace morvane {
namespace {

// Before the application object is made (the ratio is fixed then).
const bool kScaled = [] {
    qputenv("QT_SCALE_FACTOR", "2");
    return true;
}();

// The main window's bar as its form description holds it, at `position`.
QString MainBarDescription(int position) {
    return QStringLiteral("object CProgress1: CProgress\n"
                          "  Width = 300\n  Height = 30\n"
                          "  TrueTransparency = True\n  AccentColor = AccentAdjust\n"
                          "  Presets = cprNone\n  TextOverlay.Enabled = False\n"
                          "  ProgressbarOptions.BorderRadius = 16\n"
                          "  ProgressbarOptions.BorderColor = clBtnFace\n"
                          "  Colors.Foreground = 1265132\n  Colors.Background = clWhite\n"
                          "  AnimateProgress.Enable = False\n  Animations.Animations = False\n"
                          "  Max = 100\n  Position = %1\nend\n")
        .arg(position);
}

// Whether some 2 x 2 block of the frame holds more than one colour: a picture
// drawn at 1x and enlarged never does.
bool HasDetailFinerThanTwoPixels(const QImage& frame) {
    for (int y = 0; y + 1 < frame.height(); y += 2) {
        for (int x = 0; x + 1 < frame.width(); x += 2) {
            const QRgb p = frame.pixel(x, y);
            if (frame.pixel(x + 1, y) != p || frame.pixel(x, y + 1) != p ||
                frame.pixel(x + 1, y + 1) != p) {
                return true;
            }
        }
    }
    return false;
}

TEST(ScaledControls, DrawAtTheScreensRatio) {
    RegisterPackClasses();
    test::FixedAccent accent;
    test::ButtonHost host(0xEBEBEB, 700, 200);
    std::vector<QImage> frames;
    for (const test::MainWindowButton& config : test::kMainWindowButtons) {
        CButton* button = host.AddMainWindowButton(config);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(button->devicePixelRatioF(), 2.0);
        EXPECT_EQ(button->FrameScale(), 2);
        button->Paint();
        const QImage& frame = button->Frame();
        EXPECT_EQ(frame.size(), QSize(2 * config.Width, 2 * config.Height)) << config.Name;
        EXPECT_TRUE(HasDetailFinerThanTwoPixels(frame)) << config.Name << " is drawn at 2x";
        frames.push_back(frame.copy());
    }
    for (const int position : {0, 40, 100}) {
        std::unique_ptr<QObject> created(
            ReadComponentDescription(MainBarDescription(position), host.Form(), host.Form()));
        auto* bar = qobject_cast<CProgress*>(created.release());
        ASSERT_NE(bar, nullptr);
        bar->SetParent(host.Form());
        bar->Paint();
        const QImage& frame = bar->Frame();
        EXPECT_EQ(frame.size(), QSize(600, 60));
        EXPECT_TRUE(HasDetailFinerThanTwoPixels(frame)) << "the bar's corners are drawn at 2x";
        frames.push_back(frame.copy());
    }

    // One sheet, a frame per row.
    int height = 0;
    int width = 0;
    for (const QImage& f : frames) {
        height += f.height() + 4;
        width = std::max(width, f.width());
    }
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    int y = 0;
    for (const QImage& f : frames) {
        painter.drawImage(0, y, f);
        y += f.height() + 4;
    }
    painter.end();
    EXPECT_TRUE(test::MatchesReference(sheet, QStringLiteral("hidpi-controls.png"), 0));
}

TEST(ScaledControls, AChoiceListDrawsItsRowsAtTheScreensRatio) {
    test::ButtonHost host(0xEBEBEB, 300, 200);
    auto* list = new CChoiceList(host.Form());
    list->SetParent(host.Form());
    list->SetBounds(0, 0, 240, CChoiceList::HeightFor(4));
    list->SetHeading(QStringLiteral("3 identical; also in:"));
    list->SetRows(30, [](int row) { return QStringLiteral("copy%1.dll,0").arg(row); });
    list->SetItemIndex(1);
    list->Paint();
    EXPECT_EQ(list->FrameScale(), 2);
    const QImage& frame = list->Frame();
    ASSERT_EQ(frame.size(), QSize(480, 2 * CChoiceList::HeightFor(4)));
    EXPECT_TRUE(HasDetailFinerThanTwoPixels(frame)) << "text, corners and scroll bar at 2x";
    // The chosen row's face is the accent, its rounded corner drawn in device pixels.
    const QRect chosen = list->RowRect(1);
    const QColor face = frame.pixelColor(2 * chosen.left() + 8, 2 * chosen.center().y());
    const TColor accent = ColorToRGB(GetAccentColor(list->UseAccentColor()));
    EXPECT_EQ(face, QColor(GetRValue(accent), GetGValue(accent), GetBValue(accent)));
}

} // namespace
} // namespace morvane
