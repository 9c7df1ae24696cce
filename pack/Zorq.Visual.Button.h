// CButton: the custom-drawn push button of the component pack. It takes the
// keyboard focus, draws itself completely (Zorq.Visual.Button.Paint.cpp),
// fades between its three visual states and can shrink while pressed
// (Zorq.Visual.Button.Input.cpp). Its settings live in option groups
// (Zorq.Visual.Button.Options.h); a preset rewrites many of them at once.
//
// Before every paint the derived settings are recomputed, in this order:
// the global preset sync, the accent colours, the preset. So accent colours
// overwrite stored Colors unless UseAccentColor is None, and a preset other
// than cbprCustom wins over both for the values it sets.
#pragma once

#include "pack/Zorq.Components.h"
#include "pack/Zorq.Visual.Button.Animation.h"
#include "pack/Zorq.Visual.Button.Option.h"
#include "pack/Zorq.Visual.Button.Options.h"
#include "pack/Zorq.Visual.Button.Types.h"
#include "pack/Zorq.Visual.FocusRing.h"
#include "platform/base/ControlTypes.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Timer.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontObject.h"

#include <QString>
#include <functional>

namespace morvane {

class CButton;

using CButtonStateChange = std::function<void(CButton* Sender, CButtonState State)>;

class CButton : public CKeyFocusControl {
    Q_OBJECT
    Q_PROPERTY(morvane::CButtonStateChange OnStateChange READ OnStateChange WRITE SetOnStateChange)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(morvane::TAlignment Allignment READ Allignment WRITE SetAllignment)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
    Q_PROPERTY(bool BSegoeMetro READ BSegoeMetro WRITE SetBSegoeMetro)
    Q_PROPERTY(QString BSegoeIcon READ BSegoeIcon WRITE SetBSegoeIcon)
    Q_PROPERTY(morvane::CPosition BImageLayout READ BImageLayout WRITE SetBImageLayout)
    Q_PROPERTY(int BmpTransparentColor READ BmpTransparentColor WRITE SetBmpTransparentColor)
    Q_PROPERTY(morvane::TPictureObject* BPicture READ BPicture WRITE SetBPicture)
    Q_PROPERTY(morvane::CButtonIcon ButtonIcon READ ButtonIcon WRITE SetButtonIcon)
    Q_PROPERTY(bool BmpCustomTrColor READ BmpCustomTrColor WRITE SetBmpCustomTrColor)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption)
    Q_PROPERTY(morvane::CAccentColor UseAccentColor READ UseAccentColor WRITE SetUseAccentColor)
    Q_PROPERTY(
        morvane::CButtonGradientSet* GradientOptions READ GradientOptions WRITE SetGradientOptions)
    Q_PROPERTY(morvane::TControlStyle ControlStyle READ ControlStyle WRITE SetControlStyle)
    Q_PROPERTY(morvane::TFontObject* Font READ FontObject WRITE SetFont)
    Q_PROPERTY(morvane::TFontObject* SubTextFont READ SubTextFontObject WRITE SetSubTextFont)
    Q_PROPERTY(morvane::CButtonFontAutoSize* FontAutoSize READ FontAutoSize WRITE SetFontAutoSize)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString SubText READ SubText WRITE SetSubText)
    Q_PROPERTY(bool SubTextEnabled READ SubTextEnabled WRITE SetSubTextEnabled)
    Q_PROPERTY(int TextWallSpacing READ TextWallSpacing WRITE SetTextWallSpacing)
    Q_PROPERTY(bool AutoExtendImage READ AutoExtendImage WRITE SetAutoExtendImage)
    Q_PROPERTY(bool RoundTransparent READ RoundTransparent WRITE SetRoundTransparent)
    Q_PROPERTY(int RoundAmount READ RoundAmount WRITE SetRoundAmount)
    Q_PROPERTY(morvane::CButtonState State READ State WRITE SetState)
    Q_PROPERTY(bool FlatButton READ FlatButton WRITE SetFlatButton)
    Q_PROPERTY(bool FlatComplete READ FlatComplete WRITE SetFlatComplete)
    Q_PROPERTY(morvane::CButtonColors* Colors READ Colors WRITE SetColors)
    Q_PROPERTY(morvane::CButtonPresets* Preset READ Preset WRITE SetPreset)
    Q_PROPERTY(morvane::CButtonUnderLine* UnderLine READ UnderLine WRITE SetUnderLine)
    Q_PROPERTY(morvane::CButtonColors* TextColors READ TextColors WRITE SetTextColors)
    Q_PROPERTY(morvane::CButtonPen* Pen READ Pen WRITE SetPen)
    Q_PROPERTY(morvane::CButtonAnimations* Animations READ Animations WRITE SetAnimations)
    Q_PROPERTY(QString Author READ Author)
    Q_PROPERTY(QString Site READ Site)
    Q_PROPERTY(QString Version READ Version)
    Q_CLASSINFO("ColorProperties", "Color,BmpTransparentColor")
    Q_CLASSINFO("Default.ModalResult", "0")
    Q_CLASSINFO("Default.Allignment", "taCenter")
    Q_CLASSINFO("Default.Default", "False")
    Q_CLASSINFO("Default.Cancel", "False")
    Q_CLASSINFO("Default.BSegoeMetro", "False")
    Q_CLASSINFO("Default.BImageLayout", "cpLeft")
    Q_CLASSINFO("Default.BmpTransparentColor", "16777215")
    Q_CLASSINFO("Default.ButtonIcon", "cicNone")
    Q_CLASSINFO("Default.BmpCustomTrColor", "False")
    Q_CLASSINFO("Default.ShowCaption", "True")
    Q_CLASSINFO("Default.UseAccentColor", "AccentAdjust")
    Q_CLASSINFO("Default.SubTextEnabled", "False")
    Q_CLASSINFO("Default.TextWallSpacing", "10")
    Q_CLASSINFO("Default.RoundTransparent", "True")
    Q_CLASSINFO("Default.RoundAmount", "10")
    Q_CLASSINFO("Default.FlatButton", "False")
    Q_CLASSINFO("Default.FlatComplete", "False")
    Q_CLASSINFO("Default.TabStop", "True")

public:
    explicit CButton(QObject* AOwner = nullptr);
    ~CButton() override;

    // Read-only information.
    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    const CButtonStateChange& OnStateChange() const { return FonStateChange; }
    void SetOnStateChange(const CButtonStateChange& value) { FonStateChange = value; }

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    TAlignment Allignment() const { return FAlign; }
    void SetAllignment(TAlignment value);
    bool Default() const { return FDefault; }
    void SetDefault(bool value) { FDefault = value; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    bool BSegoeMetro() const { return FSegoeMetro; }
    void SetBSegoeMetro(bool value);
    QString BSegoeIcon() const { return FSegoeIcon; }
    void SetBSegoeIcon(const QString& value);
    CPosition BImageLayout() const { return FImageLayout; }
    void SetBImageLayout(CPosition value);
    TColor BmpTransparentColor() const { return FMBTColor; }
    void SetBmpTransparentColor(TColor value);
    TPictureObject* BPicture() const { return FBitmap; }
    // Copies the picture, then invalidates (a later repaint).
    void SetBPicture(TPictureObject* value);
    void SetBPicture(const Picture& value);
    CButtonIcon ButtonIcon() const { return FCIcon; }
    void SetButtonIcon(CButtonIcon value);
    bool BmpCustomTrColor() const { return FCustTColor; }
    void SetBmpCustomTrColor(bool value);
    bool ShowCaption() const { return FEnableCaption; }
    void SetShowCaption(bool value);
    CAccentColor UseAccentColor() const { return FAccent; }
    void SetUseAccentColor(CAccentColor value);
    CButtonGradientSet* GradientOptions() const { return FGradientSet; }
    void SetGradientOptions(CButtonGradientSet* value);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle value) { FControlStyle = value; }

    // The button's own caption font (not the control's inherited font).
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    TFontObject* FontObject() const { return FFontObject; }
    // The button's own font is always written (it never follows the parent).
    Q_INVOKABLE bool IsFontStored() const { return true; }
    void SetFont(TFontObject* value);
    void SetFont(const TFont& value);
    TFont& SubTextFont() { return FSubTextFont; }
    const TFont& SubTextFont() const { return FSubTextFont; }
    TFontObject* SubTextFontObject() const { return FSubTextFontObject; }
    void SetSubTextFont(TFontObject* value);
    void SetSubTextFont(const TFont& value);
    CButtonFontAutoSize* FontAutoSize() const { return FFontAutoSize; }
    // Copies only; no repaint.
    void SetFontAutoSize(CButtonFontAutoSize* value);

    QString Text() const { return FText; }
    void SetText(const QString& value);
    QString SubText() const { return FSubText; }
    void SetSubText(const QString& value);
    bool SubTextEnabled() const { return FEnableSubText; }
    void SetSubTextEnabled(bool value);
    int TextWallSpacing() const { return FTxtWSpace; }
    void SetTextWallSpacing(int value);
    bool AutoExtendImage() const { return FAutoExtendImage; }
    void SetAutoExtendImage(bool value);
    bool RoundTransparent() const { return FTransparent; }
    void SetRoundTransparent(bool value);
    int RoundAmount() const { return FRoundAmount; }
    void SetRoundAmount(int value);
    CButtonState State() const { return FState; }
    // StartFade, remember the previous state, take the new one, Paint (also
    // when the state does not change).
    void SetState(CButtonState value);
    CButtonState PreviousState() const { return FPreviousState; }
    bool FlatButton() const { return FFlatBT; }
    void SetFlatButton(bool value);
    bool FlatComplete() const { return FFlatComplete; }
    // True also switches the underline off.
    void SetFlatComplete(bool value);

    CButtonColors* Colors() const { return FColors; }
    void SetColors(CButtonColors* value) { FColors->Assign(value); }
    CButtonPresets* Preset() const { return FPreset; }
    // Copies the group into Preset and applies that preset at once.
    void SetPreset(CButtonPresets* value);
    CButtonUnderLine* UnderLine() const { return FUnderLine; }
    void SetUnderLine(CButtonUnderLine* value) { FUnderLine->Assign(value); }
    CButtonColors* TextColors() const { return FTextColors; }
    void SetTextColors(CButtonColors* value) { FTextColors->Assign(value); }
    CButtonPen* Pen() const { return FPen; }
    void SetPen(CButtonPen* value) { FPen->Assign(value); }
    CButtonAnimations* Animations() const { return FAnimations; }
    void SetAnimations(CButtonAnimations* value) { FAnimations->Assign(value); }

    // The platform's writer, then Paint.
    void SetEnabled(bool value) override;
    // The platform's invalidation, then the global sync, Paint and the accent.
    void Invalidate() override;
    void SetFocus() override;

    // Derived settings (run before every paint).
    void ApplyAccentColor();
    // The global preset sync; true when it copied the global values.
    bool ApplyGlobalPreset();

    // The state as one paint draws it, copied into `option` (derived
    // settings as they stand: a paint refreshes them first).
    void InitPaintOption(TButtonPaintOption* option) const;

    // The colours of one fade step from FromState to ToState.
    TColor GetBackColor(CButtonState FromState, CButtonState ToState, int Step, bool Flat,
                        bool Gradient) const;
    TColor GetTextColor(CButtonState FromState, CButtonState ToState, int Step) const;
    // The colour resolved to RGB with the mean of its channels in all three.
    static TColor GrayscaleColor(TColor color);
    // The glyph string drawn for a built-in icon (empty for cicNone).
    QString GlyphOf(CButtonIcon icon) const;

    // Fade: StartFade switches the timer on when the fade can run;
    // FadeAnimTick advances one step and repaints, or stops the timer.
    void StartFade();
    void FadeAnimTick();
    TTimer* FadeTimer() const { return FadeAnim; }
    // The fade step counter (TimeProg), 0 .. Animations()->FadeSteps().
    int FadeStep() const { return FFade.TimeProg; }
    void SetFadeStep(int step) { FFade.TimeProg = step; }
    // The press animation (Release false on a press, true on the release).
    void AnimatePress(bool Release);
    // Accumulated shrink of the drawn image (engine cbneAtDraw).
    int ShrinkX() const { return FPress.ShX; }
    int ShrinkY() const { return FPress.ShY; }

    void Click() override;
    bool DialogKey(quint16 Key, TShiftState Shift) override;

    // Milliseconds the press animation waits before each step; tests replace
    // it to observe the steps without sleeping.
    std::function<void(int ms)> PressStepWait;

protected:
    void PaintControl() override;
    bool DrawsAtDeviceScale() const override { return true; }
    // The keyboard focus, drawn over the button while it came by a key.
    void DrawFocusRing(const TButtonPaintOption& option, morvane::Canvas& c) const;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyPress(QChar& Key) override;
    void DoEnter() override;
    void DoExit() override;

private:
    // Store, then Paint: the rule of most writers.
    template <typename T> void StoreAndPaint(T& field, const T& value) {
        field = value;
        Paint();
    }
    void ApplyPreset();
    void ApplyPresetColors(TColor color);
    void ApplyPresetKind(CButtonPreset kind);
    void RaiseStateChange();
    // The global sync, the accent colours, the preset and the colour around
    // the face, as every paint recomputes them.
    void RefreshDerivedSettings();
    TButtonFadeColors FadeColors() const;
    bool Destroying() const;

    QString FAuthor;
    QString FSite;
    QString FVersion;
    CButtonStateChange FonStateChange;
    CButtonPresets* FPreset = nullptr;
    CButtonColors* FColors = nullptr;
    bool FIsDestroy = false;
    CButtonPen* FPen = nullptr;
    TPictureObject* FBitmap = nullptr;
    TColor FMBTColor = 0;
    CButtonColors* FTextColors = nullptr;
    CButtonAnimations* FAnimations = nullptr;
    bool FTransparent = false;
    bool FCustTColor = false;
    bool FFlatBT = false;
    bool FFlatComplete = false;
    bool FEnableCaption = false;
    bool FCancel = false;
    bool FAutoExtendImage = false;
    bool FDefault = false;
    CButtonGradientSet* FGradientSet = nullptr;
    CButtonFontAutoSize* FFontAutoSize = nullptr;
    CButtonUnderLine* FUnderLine = nullptr;
    CButtonIcon FCIcon = cicNone;
    TModalResult FModalResult = mrNone;
    int FRoundAmount = 0;
    QString FText;
    QString FSubText;
    bool FEnableSubText = false;
    CButtonState FState = mbsLeave;
    CButtonState FPreviousState = mbsLeave;
    TFont FFont;
    TFont FSubTextFont;
    TFontObject* FFontObject = nullptr;
    TFontObject* FSubTextFontObject = nullptr;
    TAlignment FAlign = taCenter;
    TControlStyle FControlStyle;
    CPosition FImageLayout = cpLeft;
    int FTxtWSpace = 0;
    QString FSegoeIcon;
    bool FSegoeMetro = false;
    CAccentColor FAccent = CAccentColor::None;
    TTimer* FadeAnim = nullptr;
    TButtonFade FFade;
    TButtonPress FPress;
};

// Makes CButton known to the form reader under its class name. Runs once
// when the library is loaded; calling it again is harmless.
void RegisterButtonClass();

} // namespace morvane
