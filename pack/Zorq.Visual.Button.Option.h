// What one paint of a button draws, copied from the button before drawing as
// a style option is copied from a widget: size, state and fade step, colours,
// texts and fonts, the glyph or picture, underline, corners and press shrink.
// Drawing reads only this, so it neither changes the button nor sees it
// change half-way.
#pragma once

#include "pack/Zorq.Visual.Button.Types.h"
#include "platform/base/Colors.h"
#include "platform/base/ControlTypes.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphic.h"

#include <QString>

namespace morvane {

// One colour per state.
struct TButtonStateColors {
    TColor Enter = 0;
    TColor Leave = 0;
    TColor Down = 0;

    TColor ForState(CButtonState state) const;
};

// The colours one fade step blends between, and the blend.
struct TButtonFadeColors {
    TButtonStateColors Face;     // Colors
    TButtonStateColors Text;     // TextColors
    TButtonStateColors Gradient; // GradientOptions
    TColor PenColor = 0;         // the flat face darkens it by state
    bool FlatComplete = false;   // a flat face then keeps PenColor in every state
    bool FadeAnimation = false;
    int FadeSteps = 1; // at least 1

    // The face colour `step` fade steps from `from` towards `to`: the gradient
    // colours with `gradient`, else the darkened pen colour with `flat`, else
    // the state colours. Without FadeAnimation the colour of `to`.
    TColor BackColor(CButtonState from, CButtonState to, int step, bool flat, bool gradient) const;
    TColor TextColor(CButtonState from, CButtonState to, int step) const;
};

struct TButtonPaintOption {
    int Width = 0;
    int Height = 0;
    bool Enabled = true;
    CButtonState PreviousState = mbsLeave;
    CButtonState State = mbsLeave;
    int FadeStep = 0; // TimeProg
    TButtonFadeColors Fade;

    TColor LineColor = 0;         // Colors.BLine: the underline
    TColor DisabledTextColor = 0; // TextColors.BLine: caption of a disabled flat button
    bool GradientEnabled = false;
    TColor StatePenColor = 0;   // around the face: Pen.Color or its alternative for the state
    TColor BackgroundColor = 0; // behind the image the press animation shrinks
    int PenWidth = 0;
    bool FlatButton = false;

    TFont Font;        // the caption font
    TFont SubTextFont; // its colour is already the caption colour
    QString Text;
    QString SubText;
    bool ShowCaption = true;
    bool SubTextEnabled = false;
    bool FontAutoSize = false;
    int FontAutoSizeMax = -1;
    int FontAutoSizeMin = -1;
    TAlignment Alignment = taCenter;
    CPosition ImageLayout = cpLeft;
    int TextWallSpacing = 0;

    CButtonIcon Icon = cicNone;
    QString Glyph; // the icon's symbol string, empty for cicNone
    bool SegoeMetro = false;
    // The button's picture for the length of the paint; nullptr without one.
    const Graphic* Picture = nullptr;

    bool UnderLine = false;
    bool UnderLineRound = false;
    int UnderLineThicknes = 0;
    bool RoundTransparent = false;
    int RoundAmount = 0;

    int ShrinkX = 0; // press animation: ShX, ShY
    int ShrinkY = 0;

    // The face colour of this paint's fade step.
    TColor BackColor(bool flat, bool gradient) const;
    // The caption colour before a disabled button greys it: the state's text
    // colour; on a flat button the state colour, or TextColors.BLine when the
    // button is disabled.
    TColor CaptionColor() const;
};

// The colour resolved to RGB with the mean of its channels in all three.
TColor GrayscaleColor(TColor color);

} // namespace morvane
