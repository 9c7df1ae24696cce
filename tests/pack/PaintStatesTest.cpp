// The button and the progress bar in a broad set of states, drawn frame by
// frame into one sheet each and compared pixel for pixel with the pictures
// the controls drew before their painting was reorganised. Only states
// without text take part, so the sheets do not depend on the fonts a machine
// has; text is covered by the contact sheet and the pixel tests.
#include "ButtonFixtures.h"
#include "ProgressFixtures.h"
#include "QtTestApplication.h"
#include "ReferenceImages.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Progress.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngImage.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace morvane {
namespace {

// Frames laid out left to right in rows of fixed height, on transparency.
class StateSheet {
public:
    StateSheet(int width, int rowHeight) : width_(width), rowHeight_(rowHeight) {}

    void Add(const QImage& frame) {
        if (x_ + frame.width() > width_ && x_ > 0)
            NewRow();
        frames_.push_back({frame.copy(), x_, y_});
        x_ += frame.width() + 4;
    }
    void NewRow() {
        x_ = 0;
        y_ += rowHeight_;
    }

    QImage Image() const {
        int height = 0;
        for (const Placed& p : frames_)
            height = std::max(height, p.y + p.frame.height());
        QImage sheet(width_, height, QImage::Format_ARGB32);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Placed& p : frames_)
            painter.drawImage(p.x, p.y, p.frame);
        return sheet;
    }

private:
    struct Placed {
        QImage frame;
        int x, y;
    };
    std::vector<Placed> frames_;
    int width_;
    int rowHeight_;
    int x_ = 0;
    int y_ = 0;
};

// A small RGBA picture: a red-to-blue ramp whose alpha falls to the right.
PngImage RampPicture() {
    PngImage png(COLOR_RGBALPHA, 8, 16, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* row = png.Scanline(y);
            row[3 * x] = static_cast<std::uint8_t>(x * 16);      // blue
            row[3 * x + 1] = static_cast<std::uint8_t>(y * 20);  // green
            row[3 * x + 2] = static_cast<std::uint8_t>(255 - x); // red
            png.AlphaScanline(y)[x] = static_cast<std::uint8_t>(255 - x * 15);
        }
    }
    return png;
}

Bitmap CheckerPicture() {
    Bitmap bitmap(10, 10, pf24bit);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            bitmap.SetPixel(x, y, (x + y) % 2 ? RGB(0, 128, 0) : RGB(250, 250, 0));
    return bitmap;
}

Picture AsPicture(const Graphic& graphic) {
    Picture picture;
    picture.SetGraphic(&graphic);
    return picture;
}

TEST(PaintStatesTest, ButtonStatesDrawAsBefore) {
    test::FixedAccent accent;
    test::ButtonHost host(0xEBEBEB, 400, 200);
    StateSheet sheet(640, 64);

    using Setup = std::function<void(CButton*)>;
    const auto add = [&](int width, int height, const Setup& setup) {
        CButton* b = host.AddButton(0, 0, width, height);
        b->SetText(QString());
        setup(b);
        b->Paint();
        sheet.Add(b->Frame());
    };
    const auto state = [](CButtonState from, CButtonState to, int step) {
        return [=](CButton* b) {
            b->SetState(from);
            b->SetState(to);
            b->SetFadeStep(step);
        };
    };

    // Accent colours, each state, mid-fade and after the fade.
    for (CButtonState s : {mbsLeave, mbsEnter, mbsDown})
        for (int step : {0, 4, 10})
            add(70, 30, state(s == mbsLeave ? mbsDown : mbsLeave, s, step));
    sheet.NewRow();

    // Flat, flat complete, disabled, gradient, no fade.
    add(70, 30, [](CButton* b) { b->SetFlatButton(true); });
    add(70, 30, [&](CButton* b) {
        b->SetFlatButton(true);
        state(mbsLeave, mbsDown, 10)(b);
    });
    add(70, 30, [](CButton* b) {
        b->SetFlatButton(true);
        b->SetFlatComplete(true);
    });
    add(70, 30, [](CButton* b) { b->SetEnabled(false); });
    add(70, 30, [](CButton* b) {
        b->SetFlatButton(true);
        b->SetEnabled(false);
    });
    add(70, 30, [](CButton* b) { b->GradientOptions()->SetEnabled(true); });
    add(70, 30, [&](CButton* b) {
        b->GradientOptions()->SetEnabled(true);
        b->SetEnabled(false);
        state(mbsLeave, mbsEnter, 5)(b);
    });
    add(70, 30, [&](CButton* b) {
        b->Animations()->SetFadeAnimation(false);
        state(mbsEnter, mbsDown, 3)(b);
    });
    sheet.NewRow();

    // Underlines and corners.
    add(70, 30, [](CButton* b) { b->UnderLine()->SetUnderLineRound(false); });
    add(70, 30, [](CButton* b) {
        b->UnderLine()->SetUnderLineRound(false);
        b->SetEnabled(false);
    });
    add(70, 30, [](CButton* b) { b->UnderLine()->SetUnderLineThicknes(15); });
    add(70, 30, [](CButton* b) { b->UnderLine()->SetEnable(false); });
    for (int round : {-1, 0, 3, 25, 200})
        add(70, 30, [round](CButton* b) { b->SetRoundAmount(round); });
    add(70, 30, [](CButton* b) { b->SetRoundTransparent(false); });
    sheet.NewRow();

    // The pen: width, alternative colours, a colour of its own.
    add(70, 30, [](CButton* b) { b->Pen()->SetWidth(3); });
    add(70, 30, [&](CButton* b) {
        b->Pen()->SetEnableAlternativeColors(true);
        b->Pen()->SetAltHoverColor(clRed);
        b->Pen()->SetAltPressColor(clBlue);
        state(mbsLeave, mbsEnter, 10)(b);
    });
    add(70, 30, [&](CButton* b) {
        b->Pen()->SetEnableAlternativeColors(true);
        b->Pen()->SetAltPressColor(clBlue);
        state(mbsLeave, mbsDown, 10)(b);
    });
    add(70, 30, [](CButton* b) {
        b->SetParentColor(false);
        b->SetColor(clYellow);
    });
    add(70, 30, [](CButton* b) {
        b->SetParentColor(false);
        b->Pen()->SetFormSyncedColor(true);
    });
    // Sizes down to one pixel.
    add(3, 3, [](CButton*) {});
    add(1, 1, [](CButton*) {});
    add(140, 60, [](CButton* b) { b->SetRoundAmount(40); });
    sheet.NewRow();

    // Presets (those without a glyph), in their colour, and with white.
    for (CButtonPreset kind :
         {cbprFluent, cbprFluentFlat, cbprFluentRound, cbprMetro, cbprMetroLink, cbprMetroSimple,
          cbprMetroFade, cbprFluentGray, cbprClassic, cbprNewClassic, cbprWin32}) {
        add(60, 28, [&, kind](CButton* b) {
            b->SetUseAccentColor(CAccentColor::None);
            b->Preset()->SetKind(kind);
            b->SetText(QString());
            state(mbsLeave, mbsEnter, 10)(b);
            b->SetText(QString());
        });
    }
    add(60, 28, [&](CButton* b) {
        b->SetUseAccentColor(CAccentColor::None);
        b->Preset()->SetColor(clWhite);
        b->Preset()->SetKind(cbprMetro);
        state(mbsLeave, mbsDown, 10)(b);
    });
    sheet.NewRow();

    // Pictures: scaled into the glyph box, faded when disabled, a 24-bit one.
    add(70, 30, [](CButton* b) { b->SetBPicture(AsPicture(RampPicture())); });
    add(70, 30, [](CButton* b) {
        b->SetBPicture(AsPicture(RampPicture()));
        b->SetEnabled(false);
    });
    add(40, 60, [](CButton* b) { b->SetBPicture(AsPicture(RampPicture())); });
    add(70, 30, [](CButton* b) { b->SetBPicture(AsPicture(CheckerPicture())); });
    // The press animation's shrink, part way and all the way.
    for (int steps : {2, 6}) {
        add(70, 30, [steps](CButton* b) {
            b->PressStepWait = [](int) {};
            b->Animations()->SetPressAnimation(true);
            b->Animations()->SetPAShrinkAmount(steps);
            b->AnimatePress(false);
        });
    }

    EXPECT_TRUE(test::MatchesReference(sheet.Image(), QStringLiteral("button-states.png"), 0));
}

TEST(PaintStatesTest, ProgressBarStatesDrawAsBefore) {
    test::FixedAccent accent;
    StateSheet sheet(840, 40);
    std::vector<std::unique_ptr<test::BarHost>> hosts;

    using Setup = std::function<void(CProgress&)>;
    const auto add = [&](int width, int height, const Setup& setup) {
        hosts.push_back(std::make_unique<test::BarHost>(width, height, clBtnFace));
        CProgress& bar = *hosts.back()->bar;
        bar.Animations()->SetAnimations(false);
        setup(bar);
        bar.Paint();
        sheet.Add(bar.Frame());
    };
    const auto band = [](int centre) {
        return [centre](CProgress& bar) { bar.SetBandPosition(centre); };
    };

    // The main window's bar at the positions of a load.
    for (int p : {0, 1, 33, 50, 99, 100}) {
        add(820, 30, [p](CProgress& bar) {
            bar.AnimateProgress()->SetEnable(false);
            bar.SetPosition(p);
        });
        sheet.NewRow();
    }

    // The fade band at several centres, cut at the fill, wrapped, narrow.
    for (int centre : {-50, 0, 60, 150, 199, 260}) {
        add(200, 20, [&, centre](CProgress& bar) {
            bar.SetPosition(70);
            band(centre)(bar);
        });
    }
    sheet.NewRow();
    add(200, 20, [&](CProgress& bar) {
        bar.SetPosition(70);
        bar.AnimateProgress()->SetFadeSizing(7);
        band(100)(bar);
    });
    add(200, 20, [&](CProgress& bar) {
        bar.SetPosition(70);
        bar.AnimateProgress()->SetFadeSizing(0);
        band(100)(bar);
    });
    // The solid block.
    for (int centre : {-80, 40, 190}) {
        add(200, 20, [&, centre](CProgress& bar) {
            bar.SetPresets(cprMarble);
            band(centre)(bar);
        });
    }
    sheet.NewRow();

    // Every preset with the band at one place.
    for (CProgressPreset preset :
         {cprStandard, cprError, cprBlue, cprMarble, cprModern, cprBeacon, cprWindows}) {
        add(160, 20, [&, preset](CProgress& bar) {
            bar.SetPresets(preset);
            bar.SetValue(60, true);
            band(50)(bar);
        });
    }
    sheet.NewRow();

    // Corners: radii, no true transparency, own border colour.
    for (int radius : {0, 1, 5, 30, 1000}) {
        add(150, 24, [radius](CProgress& bar) {
            bar.AnimateProgress()->SetEnable(false);
            bar.ProgressbarOptions()->SetBorderRadius(radius);
            bar.SetPosition(40);
        });
    }
    add(150, 24, [](CProgress& bar) {
        bar.AnimateProgress()->SetEnable(false);
        bar.SetTrueTransparency(false);
        bar.SetPosition(40);
    });
    add(150, 24, [](CProgress& bar) {
        bar.AnimateProgress()->SetEnable(false);
        bar.Colors()->SetFormSyncedColor(false);
        bar.ProgressbarOptions()->SetBorderColor(clRed);
        bar.SetTrueTransparency(false);
        bar.SetPosition(40);
    });
    sheet.NewRow();

    // Ranges: Min and Max, beyond Max, below Min, Min = Max.
    add(150, 20, [](CProgress& bar) {
        bar.AnimateProgress()->SetEnable(false);
        bar.SetMin(20);
        bar.SetMax(120);
        bar.SetValue(70, true);
    });
    add(150, 20, [](CProgress& bar) {
        bar.AnimateProgress()->SetEnable(false);
        bar.SetValue(150, true);
    });
    add(150, 20, [](CProgress& bar) {
        bar.AnimateProgress()->SetEnable(false);
        bar.SetValue(-20, true);
    });
    add(150, 20, [](CProgress& bar) {
        bar.AnimateProgress()->SetEnable(false);
        bar.SetMax(0);
        bar.SetValue(1, true);
    });
    add(150, 20, [&](CProgress& bar) {
        bar.SetAccentColor(CAccentColor::None);
        bar.Colors()->SetForeground(RGB(20, 40, 60));
        bar.Colors()->SetBackground(RGB(200, 220, 240));
        bar.SetPosition(80);
        band(60)(bar);
    });
    sheet.NewRow();

    // The work surface at another resolution, and tiny bars.
    add(200, 20, [&](CProgress& bar) {
        bar.AnimateProgress()->SetCustomRezolution(true);
        bar.AnimateProgress()->SetCustomRezX(100);
        bar.AnimateProgress()->SetCustomRezY(10);
        bar.SetPosition(33);
        band(20)(bar);
    });
    add(200, 20, [](CProgress& bar) {
        bar.AnimateProgress()->SetEnable(false);
        bar.AnimateProgress()->SetCustomRezolution(true);
        bar.AnimateProgress()->SetCustomRezX(400);
        bar.AnimateProgress()->SetCustomRezY(40);
        bar.SetPosition(66);
    });
    add(200, 20, [](CProgress& bar) { bar.AnimateProgress()->SetCustomRezolution(true); });
    add(5, 3, [](CProgress& bar) { bar.SetPosition(60); });
    add(1, 1, [](CProgress& bar) { bar.SetPosition(100); });
    add(30, 200, [&](CProgress& bar) {
        bar.SetPosition(50);
        band(5)(bar);
    });

    EXPECT_TRUE(test::MatchesReference(sheet.Image(), QStringLiteral("progress-states.png"), 0));
}

} // namespace
} // namespace morvane
