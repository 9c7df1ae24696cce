// Shared pieces of the button tests: the main window's four button
// configurations as form-description text, a host form and pixel reading.
#pragma once

#include "pack/Zorq.Visual.Button.h"
#include "platform/base/Colors.h"
#include "platform/controls/Forms.h"
#include "platform/streaming/FormReader.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <memory>

namespace morvane::test {

// One row of values that differ between the buttons; MainWindowButtonDescription writes out what
// they share. The contact sheet picks rows of the table below by position (0 Settings, 1 Reload, 2
// Save PNG), so reordering the table changes which button it draws.
struct MainWindowButton {
    const char* Name;
    const char* Text;
    char16_t Icon; // BSegoeIcon
    bool UnderLine;
    // In $00BBGGRR order. The rows use greys, for which the order of the channels makes no
    // difference.
    TColor PenColor;
    bool Flat; // FlatButton and FlatComplete
    bool Enabled;
    int Width;
    int Height;
};

// "Settings", "Reload", "Save PNG", "Save ICO" as the main window sets them.
inline constexpr MainWindowButton kMainWindowButtons[] = {
    {"CButton4", "Settings", 0xE713, false, 0xF3F3F3, true, true, 96, 49},
    {"CButton1", "Reload", 0xE72C, true, 0xF3F3F3, false, true, 96, 30},
    {"CButton2", "Save PNG", 0xE91B, true, 0xEBEBEB, false, false, 130, 31},
    {"CButton3", "Save ICO", 0xE8B9, true, 0xEBEBEB, false, false, 130, 31},
};

// The form-description text of one of the main window's buttons.
inline QString MainWindowButtonDescription(const MainWindowButton& b) {
    // Builds the text from a block that is the same for each button and a few lines taken from the
    // row. Properties that are not written keep the component's defaults.
    QString text;
    text += QStringLiteral("object %1: CButton\n").arg(QLatin1String(b.Name));
    // Buttons read from this text all lie at the form's top left corner and cover each other. The
    // contact sheet is not affected, as it draws each button's own Frame().
    text += QStringLiteral("  Left = 0\n  Top = 0\n  Width = %1\n  Height = %2\n")
                .arg(b.Width)
                .arg(b.Height);
    // Written only for a disabled button; an enabled one relies on the default.
    if (!b.Enabled) {
        text += QStringLiteral("  Enabled = False\n");
    }
    text += QStringLiteral("  ButtonIcon = cicSegoeFluent\n"
                           "  Font.Color = 14123546\n"
                           "  Font.Height = -16\n"
                           "  Font.Name = 'Segoe UI Semibold'\n"
                           "  Font.Style = []\n"
                           "  SubTextFont.Color = 14123546\n"
                           "  SubTextFont.Height = -13\n"
                           "  SubTextFont.Name = 'Segoe UI'\n"
                           "  SubTextFont.Style = []\n"
                           "  SubText = 'Hello World!'\n"
                           "  FontAutoSize.Enabled = False\n"
                           "  FontAutoSize.Max = -1\n"
                           "  FontAutoSize.Min = -1\n"
                           "  AutoExtendImage = False\n"
                           "  State = mbsLeave\n"
                           "  ControlStyle = []\n"
                           "  GradientOptions.Enabled = False\n"
                           "  GradientOptions.Enter = clFuchsia\n"
                           "  GradientOptions.Leave = clRed\n"
                           "  GradientOptions.Down = clMaroon\n"
                           "  Colors.Enter = 4883711\n"
                           "  Colors.Leave = 2252027\n"
                           "  Colors.Down = 13523\n"
                           "  Colors.BLine = 13523\n"
                           "  TextColors.Enter = clWhite\n"
                           "  TextColors.Leave = clWhite\n"
                           "  TextColors.Down = clWhite\n"
                           "  TextColors.BLine = clBlack\n"
                           "  Preset.Color = clBlue\n"
                           "  Preset.Kind = cbprCustom\n"
                           "  Preset.PenColorAuto = True\n"
                           "  Preset.ApplyOnce = False\n"
                           "  Preset.IgnoreGlobalSync = False\n"
                           "  UnderLine.UnderLineRound = True\n"
                           "  UnderLine.UnderLineThicknes = 6\n"
                           "  Pen.Width = 0\n"
                           "  Pen.EnableAlternativeColors = False\n"
                           "  Pen.FormSyncedColor = False\n"
                           "  Pen.AltHoverColor = clBlack\n"
                           "  Pen.AltPressColor = clBlack\n"
                           "  Pen.GlobalPresetExcept = False\n"
                           "  Animations.PressAnimation = False\n"
                           "  Animations.PADelay = 2\n"
                           "  Animations.PAShrinkAmount = 6\n"
                           "  Animations.PAAnimateEngine = cbneAtDraw\n"
                           "  Animations.FadeAnimation = True\n"
                           "  Animations.FASpeed = 10\n");
    // The caption goes between the quotes as it is, so a caption with an apostrophe would end the
    // string early.
    text += QStringLiteral("  Text = '%1'\n").arg(QLatin1String(b.Text));
    // The cast makes arg() write the character's number: 0xE713 becomes #59155.
    text += QStringLiteral("  BSegoeIcon = #%1\n").arg(static_cast<int>(b.Icon));
    text += QStringLiteral("  UnderLine.Enable = %1\n")
                .arg(b.UnderLine ? QStringLiteral("True") : QStringLiteral("False"));
    // Written in decimal, as the other numeric colours are: 0xF3F3F3 becomes 15987699.
    text += QStringLiteral("  Pen.Color = %1\n").arg(b.PenColor);
    // One flag sets two properties, so a button with only one of them cannot be described by a
    // row.
    if (b.Flat) {
        text += QStringLiteral("  FlatButton = True\n  FlatComplete = True\n");
    }
    text += QStringLiteral("end\n");
    return text;
}

// A form of a given colour that hosts buttons.
class ButtonHost {
public:
    // The form is created hidden. Tests that need focus, hover or a running fade have to show it
    // first.
    explicit ButtonHost(TColor color = 0xEBEBEB, int width = 400, int height = 200) {
        form_ = std::make_unique<TForm>();
        form_->SetBounds(0, 0, width, height);
        form_->SetColor(color);
    }

    TForm* Form() const { return form_.get(); }

    // A new button on the form (ParentColor keeps it in the form's colour).
    CButton* AddButton(int left = 10, int top = 10, int width = 110, int height = 40) {
        // The form is both the constructor's argument and the parent, and the host keeps no list
        // of its buttons. Callers use the returned pointer while the host lives and need not
        // delete it.
        auto* b = new CButton(form_.get());
        b->SetParent(form_.get());
        b->SetBounds(left, top, width, height);
        return b;
    }

    // One of the main window's buttons, read from its description.
    CButton* AddMainWindowButton(const MainWindowButton& config) {
        QObject* created =
            ReadComponentDescription(MainWindowButtonDescription(config), form_.get(), form_.get());
        // Gives null when the object that was read is not a CButton, so callers should check the
        // result before using it.
        return qobject_cast<CButton*>(created);
    }

private:
    std::unique_ptr<TForm> form_;
};

// A pixel of a frame as $00BBGGRR.
inline TColor PixelAt(const QImage& image, int x, int y) {
    // QRgb has red in the high colour byte and TColor has it in the low one, so the channels are
    // passed one by one: a pure red pixel gives 0x0000FF. Alpha is dropped. The point has to lie
    // inside the image.
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The largest difference of one channel between two colours.
inline int ColorDistance(TColor a, TColor b) {
    // Resolves system colours first; their raw values do not hold channels that could be compared.
    a = ColorToRGB(a);
    b = ColorToRGB(b);
    int d = 0;
    // Takes the largest channel difference, not the sum. For 0x202020 and 0x20302A the differences
    // are 10, 16 and 0, so the result is 16.
    for (int shift : {0, 8, 16}) {
        const int diff = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
        d = std::max(d, diff < 0 ? -diff : diff);
    }
    return d;
}

// How many pixels of the rectangle are within `tolerance` of the colour.
inline int CountPixels(const QImage& image, const QRect& area, TColor color, int tolerance = 24) {
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=.
    // An empty rectangle gives 0. The area has to lie inside the image, as there is no clipping.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The limit itself still counts: with the default, a channel that is off by 24 matches
            // and one off by 25 does not.
            if (ColorDistance(PixelAt(image, x, y), color) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace morvane::test
