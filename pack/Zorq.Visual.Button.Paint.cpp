// CButton painting: before every paint the derived settings are refreshed
// (global preset sync, accent colours, preset, the colour around the face);
// then the button's state is copied into a paint option and drawn from it
// (Zorq.Visual.Button.Draw.cpp). Nothing is cached between paints.
#include "pack/Zorq.Utilities.h"
#include "pack/Zorq.Visual.Button.Draw.h"
#include "pack/Zorq.Visual.Button.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/VisualStyle.h"

#include <algorithm>

namespace morvane {

namespace {
QString FromCodePoint(char32_t cp) {
    return QString::fromUcs4(&cp, 1);
}
} // namespace

TColor CButton::GrayscaleColor(TColor color) {
    return morvane::GrayscaleColor(color);
}

QString CButton::GlyphOf(CButtonIcon icon) const {
    switch (icon) {
    case cicNone:
        return {};
    case cicSegoeFluent:
        return FSegoeIcon;
    case cicYes:
        return FromCodePoint(0x2714);
    case cicNo:
        return FromCodePoint(0x274C);
    case cicTrueYes:
        return FromCodePoint(0x2705);
    case cicNoAllow:
        return FromCodePoint(0x1F6AB);
    case cicQuestion:
        return FromCodePoint(0x2754) + QLatin1Char(' ');
    case cicWarning:
        return FromCodePoint(0x26A0);
    case cicStart:
        return FromCodePoint(0x27A4);
    case cicNext:
        return FromCodePoint(0x1405);
    case cicBack:
        return FromCodePoint(0x140A);
    case cicUp:
        return FromCodePoint(0x1403);
    case cicDown:
        return FromCodePoint(0x1401);
    case cicArrow:
        return FromCodePoint(0x279C);
    case cicEnter:
        return FromCodePoint(0x27A5);
    case cicRetry:
        return FromCodePoint(0x1F501);
    case cicDownload:
        return FromCodePoint(0x25BC) + QLatin1Char(' ');
    case cicUpload:
        return FromCodePoint(0x25B2);
    case cicSearch:
        return FromCodePoint(0x1F50E);
    case cicSearchL:
        return FromCodePoint(0x1F50D);
    }
    return {};
}

TButtonFadeColors CButton::FadeColors() const {
    TButtonFadeColors fade;
    fade.Face = {FColors->Enter(), FColors->Leave(), FColors->Down()};
    fade.Text = {FTextColors->Enter(), FTextColors->Leave(), FTextColors->Down()};
    fade.Gradient = {FGradientSet->Enter(), FGradientSet->Leave(), FGradientSet->Down()};
    fade.PenColor = FPen->Color();
    fade.FlatComplete = FFlatComplete;
    fade.FadeAnimation = FAnimations->FadeAnimation();
    fade.FadeSteps = FAnimations->FadeSteps();
    return fade;
}

TColor CButton::GetBackColor(CButtonState FromState, CButtonState ToState, int Step, bool Flat,
                             bool Gradient) const {
    return FadeColors().BackColor(FromState, ToState, Step, Flat, Gradient);
}

TColor CButton::GetTextColor(CButtonState FromState, CButtonState ToState, int Step) const {
    return FadeColors().TextColor(FromState, ToState, Step);
}

void CButton::InitPaintOption(TButtonPaintOption* option) const {
    // Drawn no larger than the frame it lands in, which holds at most what a
    // screen could show of a control of any size.
    option->Width = std::min(Width(), std::max(Frame().width() / FrameScale(), 1));
    option->Height = std::min(Height(), std::max(Frame().height() / FrameScale(), 1));
    option->Enabled = Enabled();
    option->PreviousState = FPreviousState;
    option->State = FState;
    option->FadeStep = FFade.TimeProg;
    option->Fade = FadeColors();
    option->LineColor = FColors->BLine();
    option->DisabledTextColor = FTextColors->BLine();
    option->GradientEnabled = FGradientSet->Enabled();
    option->StatePenColor = FPen->ForState(FState);
    option->BackgroundColor = TStyleManager::ActiveStyle().GetSystemColor(Color());
    option->PenWidth = FPen->Width();
    option->FlatButton = FFlatBT;
    option->Font = FFont;
    option->SubTextFont = FSubTextFont;
    option->Text = FText;
    option->SubText = FSubText;
    option->ShowCaption = FEnableCaption;
    option->SubTextEnabled = FEnableSubText;
    option->FontAutoSize = FFontAutoSize->Enabled();
    option->FontAutoSizeMax = FFontAutoSize->Max();
    option->FontAutoSizeMin = FFontAutoSize->Min();
    option->Alignment = FAlign;
    option->ImageLayout = FImageLayout;
    option->TextWallSpacing = FTxtWSpace;
    option->Icon = FCIcon;
    option->Glyph = GlyphOf(FCIcon);
    option->SegoeMetro = FSegoeMetro;
    option->Picture = FBitmap->Get().Empty() ? nullptr : FBitmap->Get().GetGraphic();
    option->UnderLine = FUnderLine->Enable();
    option->UnderLineRound = FUnderLine->UnderLineRound();
    option->UnderLineThicknes = FUnderLine->UnderLineThicknes();
    option->RoundTransparent = FTransparent;
    option->RoundAmount = FRoundAmount;
    option->ShrinkX = FPress.ShX;
    option->ShrinkY = FPress.ShY;
}

void CButton::RefreshDerivedSettings() {
    ApplyGlobalPreset();
    ApplyAccentColor();
    SetPreset(FPreset);

    // The colour around the face follows the form, the style or the button's
    // own colour.
    const VisualStyle& style = TStyleManager::ActiveStyle();
    if (FPen->FormSyncedColor()) {
        if (StringInArray(style.Name(), FormColorStyles)) {
            if (TForm* form = GetParentForm(this)) {
                FPen->SetColor(form->Color());
            }
        } else {
            FPen->SetColor(style.GetSystemColor(clBtnFace));
        }
    } else if (ParentColor()) {
        FPen->SetColor(style.GetSystemColor(Color()));
    }
}

void CButton::PaintControl() {
    if (parentWidget() == nullptr || Destroying()) {
        return;
    }
    RefreshDerivedSettings();
    TButtonPaintOption option;
    InitPaintOption(&option);
    // The sub-text is drawn in the caption colour, and the button's own
    // sub-text font keeps that colour.
    if (option.SubTextEnabled) {
        FSubTextFont.SetColor(option.CaptionColor());
        option.SubTextFont.SetColor(option.CaptionColor());
    }
    DrawButton(option, *Canvas());
    if (ShowsFocusRing()) {
        DrawFocusRing(option, *Canvas());
    }
}

void CButton::DrawFocusRing(const TButtonPaintOption& option, morvane::Canvas& c) const {
    // Unlike hover, which only tints the face: an accent ring at the edge with
    // a light line inside, so it shows on an accent face as on a plain one.
    morvane::DrawFocusRing(c, option.Width, option.Height,
                           option.RoundTransparent ? option.RoundAmount : 0);
}

} // namespace morvane
