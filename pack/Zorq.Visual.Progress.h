// CProgress: the component pack's horizontal progress bar. It holds Position
// inside Min..Max, draws itself off-screen (fill, a travelling highlight band,
// an optional text overlay, rounded corners that let the parent show through)
// and repaints synchronously whenever a writer changes something, so a value
// assigned inside a long loop on the UI thread is on screen at once.
//
// Five option groups hold the settings: TextOverlay, ProgressbarOptions,
// Colors, AnimateProgress (the band) and Animations (the stepped value
// animation). A preset other than cprNone pins some of their values again at
// every paint; so does an accent colour other than None for Colors.Foreground.
#pragma once

#include "pack/Zorq.Components.h"
#include "pack/Zorq.Visual.Progress.Animation.h"
#include "pack/Zorq.Visual.Progress.Option.h"
#include "pack/Zorq.Visual.Progress.Painter.h"
#include "pack/Zorq.Visual.Progress.Types.h"
#include "platform/base/Colors.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Timer.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace morvane {

class CProgress;

// Raised after the value has been stored, before the repaint.
using CProgressChange = std::function<void(QObject* Sender, int Position, int Max)>;

// Colours of the bar. Writing stores only; the next paint shows it.
class CProgressColors : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(int Foreground READ Foreground WRITE SetForeground)
    Q_PROPERTY(int Background READ Background WRITE SetBackground)
    Q_PROPERTY(bool FormSyncedColor READ FormSyncedColor WRITE SetFormSyncedColor)
    Q_CLASSINFO("ColorProperties", "Foreground,Background")
    Q_CLASSINFO("Default.Foreground", "54528")
    Q_CLASSINFO("Default.Background", "clWhite")
    Q_CLASSINFO("Default.FormSyncedColor", "True")
public:
    using TMPersistent::TMPersistent;

    TColor Foreground() const { return FForeground; }
    void SetForeground(TColor value) { FForeground = value; }
    TColor Background() const { return FBackground; }
    void SetBackground(TColor value) { FBackground = value; }
    // At every paint BorderColor is taken from the form or the visual style.
    bool FormSyncedColor() const { return FSyncBgColor; }
    void SetFormSyncedColor(bool value) { FSyncBgColor = value; }

    // The colour of the filled part a new bar starts with.
    static constexpr TColor kDefaultForeground = RGB(0, 213, 0);

private:
    TColor FForeground = kDefaultForeground;
    TColor FBackground = clWhite;
    bool FSyncBgColor = true;
};

// The text drawn over the bar. Every writer repaints the owner at once.
class CProgressText : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(QString CaptionText READ CaptionText WRITE SetCaptionText)
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(int TextWidthLimit READ TextWidthLimit WRITE SetTextWidthLimit)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool FitToText READ FitToText WRITE SetFitToText)
    Q_PROPERTY(bool IncludePercent READ IncludePercent WRITE SetIncludePercent)
    Q_CLASSINFO("ColorProperties", "FontColor")
    Q_CLASSINFO("Default.CaptionText", "Loading")
    Q_CLASSINFO("Default.FontColor", "clBlack")
    Q_CLASSINFO("Default.FontSize", "8")
    Q_CLASSINFO("Default.TextWidthLimit", "-2")
    Q_CLASSINFO("Default.FontName", "Tahoma")
    Q_CLASSINFO("Default.Enabled", "False")
    Q_CLASSINFO("Default.FitToText", "False")
    Q_CLASSINFO("Default.IncludePercent", "True")
public:
    using TMPersistent::TMPersistent;

    // Width limit meaning the control's own width.
    static constexpr int kLimitControlWidth = -2;

    QString CaptionText() const { return SText; }
    void SetCaptionText(const QString& value);
    TColor FontColor() const { return FTextCol; }
    void SetFontColor(TColor value);
    int FontSize() const { return FTextSz; }
    void SetFontSize(int value);
    // Caption width limit in pixels: -2 the control's width; 0, -1 and values
    // below -2 no limit.
    int TextWidthLimit() const { return FWidLimit; }
    void SetTextWidthLimit(int value);
    QString FontName() const { return FTextNm; }
    void SetFontName(const QString& value);
    bool Enabled() const { return FSEnable; }
    void SetEnabled(bool value);
    // Resize the control to the text at every paint.
    bool FitToText() const { return FFitToTx; }
    void SetFitToText(bool value);
    // Append " <Position - Min>%".
    bool IncludePercent() const { return FIncludePerc; }
    void SetIncludePercent(bool value);

private:
    void RepaintOwner();

    QString SText = QStringLiteral("Loading");
    bool FSEnable = false;
    bool FIncludePerc = true;
    bool FFitToTx = false;
    TColor FTextCol = clBlack;
    int FTextSz = 8;
    int FWidLimit = kLimitControlWidth;
    QString FTextNm = QStringLiteral("Tahoma");
};

// Corner rounding and the colour painted into the corners. Plain fields.
class CProgressOptions : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(int BorderRadius READ BorderRadius WRITE SetBorderRadius)
    Q_PROPERTY(int BorderColor READ BorderColor WRITE SetBorderColor)
    Q_CLASSINFO("ColorProperties", "BorderColor")
    Q_CLASSINFO("Default.BorderRadius", "16")
    Q_CLASSINFO("Default.BorderColor", "clWhite")
public:
    using TMPersistent::TMPersistent;

    int BorderRadius() const { return FRoundInt; }
    void SetBorderRadius(int value) { FRoundInt = value; }
    TColor BorderColor() const { return FBordColor; }
    void SetBorderColor(TColor value) { FBordColor = value; }

private:
    int FRoundInt = 16;
    TColor FBordColor = clWhite;
};

// The stepped animation of the value. Plain fields.
class CProgressAnimation : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Animations READ Animations WRITE SetAnimations)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(int Step READ Step WRITE SetStep)
    Q_CLASSINFO("Default.Animations", "True")
    Q_CLASSINFO("Default.Interval", "1")
    Q_CLASSINFO("Default.Step", "1")
public:
    using TMPersistent::TMPersistent;

    // Milliseconds between steps.
    int Interval() const { return FInterval; }
    void SetInterval(int value) { FInterval = value; }
    // Amount Position moves per step; with 0 or less the value goes straight
    // to the target on the first step.
    int Step() const { return FStep; }
    void SetStep(int value) { FStep = value; }
    // Position changes animate.
    bool Animations() const { return FAnimations; }
    void SetAnimations(bool value) { FAnimations = value; }

private:
    int FInterval = 1;
    int FStep = 1;
    bool FAnimations = true;
};

// The highlight band and the work-surface resolution. Enable and
// TimerAnimateSpeed drive the owner's repaint tick; the rest are plain fields.
class CProgressAnimate : public TMPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Enable READ Enable WRITE SetEnable)
    Q_PROPERTY(int FadeSizing READ FadeSizing WRITE SetFadeSizing)
    Q_PROPERTY(int TimerAnimateSpeed READ TimerAnimateSpeed WRITE SetTimerAnimateSpeed)
    Q_PROPERTY(bool CustomRezolution READ CustomRezolution WRITE SetCustomRezolution)
    Q_PROPERTY(int CustomRezX READ CustomRezX WRITE SetCustomRezX)
    Q_PROPERTY(int CustomRezY READ CustomRezY WRITE SetCustomRezY)
    Q_PROPERTY(int AnimateIncSpeed READ AnimateIncSpeed WRITE SetAnimateIncSpeed)
    Q_PROPERTY(morvane::CProgressAnimTypes AnimationSelector READ AnimationSelector WRITE
                   SetAnimationSelector)
    Q_CLASSINFO("Default.Enable", "True")
    Q_CLASSINFO("Default.FadeSizing", "100")
    Q_CLASSINFO("Default.TimerAnimateSpeed", "1")
    Q_CLASSINFO("Default.CustomRezolution", "False")
    Q_CLASSINFO("Default.CustomRezX", "0")
    Q_CLASSINFO("Default.CustomRezY", "0")
    Q_CLASSINFO("Default.AnimateIncSpeed", "2")
    Q_CLASSINFO("Default.AnimationSelector", "atyFade")
public:
    using TMPersistent::TMPersistent;

    // Draw the band; the writer also starts or stops the repaint tick and
    // repaints the owner.
    bool Enable() const { return FAllowProgressAnimate; }
    void SetEnable(bool value);
    // Stores the flag alone: the repaint tick keeps its state (a preset pins
    // the value this way).
    void StoreEnable(bool value) { FAllowProgressAnimate = value; }
    // Half-width of the band in pixels.
    int FadeSizing() const { return fadesize; }
    void SetFadeSizing(int value) { fadesize = value; }
    // Interval of the repaint tick in milliseconds; the writer retimes it.
    int TimerAnimateSpeed() const { return timerspeed; }
    void SetTimerAnimateSpeed(int value);
    // Stores the interval alone: the repaint tick keeps its own.
    void StoreTimerAnimateSpeed(int value) { timerspeed = value; }
    bool CustomRezolution() const { return FCustomRez; }
    void SetCustomRezolution(bool value) { FCustomRez = value; }
    int CustomRezX() const { return FCustomX; }
    void SetCustomRezX(int value) { FCustomX = value; }
    int CustomRezY() const { return FCustomY; }
    void SetCustomRezY(int value) { FCustomY = value; }
    // Pixels the band moves per paint.
    int AnimateIncSpeed() const { return aincspeed; }
    void SetAnimateIncSpeed(int value) { aincspeed = value; }
    CProgressAnimTypes AnimationSelector() const { return FSelectAnimation; }
    void SetAnimationSelector(CProgressAnimTypes value) { FSelectAnimation = value; }

private:
    int fadesize = 100;
    int timerspeed = 1;
    int FCustomX = 0;
    int FCustomY = 0;
    int aincspeed = 2;
    CProgressAnimTypes FSelectAnimation = atyFade;
    bool FAllowProgressAnimate = true;
    bool FCustomRez = false;
};

class CProgress : public TCustomTransparentControl {
    Q_OBJECT
    Q_PROPERTY(bool TrueTransparency READ TrueTransparency WRITE SetTrueTransparency)
    Q_PROPERTY(morvane::CAccentColor AccentColor READ AccentColor WRITE SetAccentColor)
    Q_PROPERTY(morvane::CProgressPreset Presets READ Presets WRITE SetPresets)
    Q_PROPERTY(morvane::CProgressText* TextOverlay READ TextOverlay WRITE SetTextOverlay)
    Q_PROPERTY(bool EnableAnimateInIDE READ EnableAnimateInIDE WRITE SetEnableAnimateInIDE)
    Q_PROPERTY(morvane::CProgressOptions* ProgressbarOptions READ ProgressbarOptions WRITE
                   SetProgressbarOptions)
    Q_PROPERTY(morvane::CProgressColors* Colors READ Colors WRITE SetColors)
    Q_PROPERTY(
        morvane::CProgressAnimate* AnimateProgress READ AnimateProgress WRITE SetAnimateProgress)
    Q_PROPERTY(morvane::CProgressAnimation* Animations READ Animations WRITE SetAnimations)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(QString Author READ Author)
    Q_PROPERTY(QString Site READ Site)
    Q_PROPERTY(QString Version READ Version)
    Q_PROPERTY(morvane::CProgressChange OnChange READ OnChange WRITE SetOnChange)
    Q_CLASSINFO("Default.TrueTransparency", "True")
    Q_CLASSINFO("Default.AccentColor", "AccentAdjust")
    Q_CLASSINFO("Default.Presets", "cprNone")
    Q_CLASSINFO("Default.EnableAnimateInIDE", "False")
    Q_CLASSINFO("Default.Position", "0")
    Q_CLASSINFO("Default.Max", "100")
    Q_CLASSINFO("Default.Min", "0")

public:
    explicit CProgress(QObject* AOwner = nullptr);
    ~CProgress() override;

    bool TrueTransparency() const { return FTrueTransparency; }
    // True invalidates; False causes no repaint.
    void SetTrueTransparency(bool value);
    CAccentColor AccentColor() const { return FAccent; }
    // Applies the accent colour unless None (which keeps the last one), then
    // repaints.
    void SetAccentColor(CAccentColor value);
    CProgressPreset Presets() const { return FPreset; }
    // Stores the preset and writes its values into the option fields; no
    // writer runs, nothing is repainted.
    void SetPresets(CProgressPreset value);
    bool EnableAnimateInIDE() const { return AnimateInIDE; }
    void SetEnableAnimateInIDE(bool value) { AnimateInIDE = value; }

    CProgressText* TextOverlay() const { return FProgressText.get(); }
    CProgressOptions* ProgressbarOptions() const { return FProgOptions.get(); }
    CProgressColors* Colors() const { return FColors.get(); }
    CProgressAnimate* AnimateProgress() const { return FProgAnim.get(); }
    CProgressAnimation* Animations() const { return FAnimation.get(); }
    // Class-typed properties copy the values of another group into the owned one.
    void SetTextOverlay(CProgressText* value);
    void SetProgressbarOptions(CProgressOptions* value);
    void SetColors(CProgressColors* value);
    void SetAnimateProgress(CProgressAnimate* value);
    void SetAnimations(CProgressAnimation* value);

    int Position() const { return FPosition; }
    // In range: animates towards the value (Animations.Animations) or takes it
    // with OnChange, then repaints; out of range: ignored. While loading from a
    // form description the value is taken as it is, also out of range.
    void SetPosition(int value);
    int Max() const { return FMax; }
    // Clamps Position down to the new maximum; no OnChange.
    void SetMax(int value);
    int Min() const { return FMin; }
    // Clamps Position up to the new minimum; no OnChange.
    void SetMin(int value);
    // jump: takes pos at once, unchecked, with OnChange; otherwise SetPosition.
    Q_INVOKABLE void SetValue(int pos, bool jump);

    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    const CProgressChange& OnChange() const { return FOnChange; }
    void SetOnChange(const CProgressChange& value) { FOnChange = value; }

    // Invalidates, then applies the accent colour.
    void Invalidate() override;

    // Timer handlers (public so that tests can drive them tick by tick).
    void AnimationTimerTick(QObject* Sender);
    // Repaints when the control is visible, the application is active and the
    // parent is visible (or EnableAnimateInIDE is set).
    void DrawAnimTick(QObject* Sender);
    TTimer* AnimationTimer() const { return FAnimationTimer.get(); }
    TTimer* DrawAnimTimer() const { return FDrawAnim.get(); }
    // Target of the running value animation.
    int AnimateTo() const { return FValueAnimation.AnimateTo; }
    // Centre of the band in work-surface pixels (currentp); it moves on every
    // paint that draws a band.
    int BandPosition() const { return FBand.currentp; }
    void SetBandPosition(int value) { FBand.currentp = value; }

    // The bar as one paint draws it, copied into `option` (derived settings as
    // they stand: a paint refreshes them first).
    void InitPaintOption(TProgressPaintOption* option);

    // The caption shortened, character by character from its end, until
    // caption + percent suffix fits the width limit less 10 pixels (measured
    // on the control's own canvas); "..." is appended when it lost any.
    QString FitCaptionText(const QString& caption);
    // The overlay text as a paint draws it: the caption (fitted when a width
    // limit applies) followed by the percent suffix.
    QString OverlayText();

protected:
    // The whole bar: accent, border colour, preset, work surface, fill, band,
    // overlay, corners and the (rounded) copy onto the control's canvas.
    void PaintControl() override;
    bool DrawsAtDeviceScale() const override { return true; }
    // When only the value moved (a catalogue load), just the columns between
    // the old and the new end of the fill.
    std::optional<QRect> PaintChanges() override;

private:
    // What every paint starts from: accent, border colour and preset applied.
    TProgressPaintOption PreparePaint();
    void ApplyAccentColor();
    void SyncBorderColor();
    // " <Position - Min>%" when IncludePercent is set, else empty.
    QString PercentSuffix() const;

    QString FAuthor;
    QString FSite;
    QString FVersion;
    std::unique_ptr<CProgressText> FProgressText;
    std::unique_ptr<CProgressColors> FColors;
    CProgressChange FOnChange;
    std::unique_ptr<CProgressAnimation> FAnimation;
    std::unique_ptr<CProgressAnimate> FProgAnim;
    std::unique_ptr<CProgressOptions> FProgOptions;
    CProgressPreset FPreset = cprNone;
    bool AnimateInIDE = false;
    int FMax = 0;
    int FMin = 0;
    int FPosition = 0;
    std::unique_ptr<TTimer> FAnimationTimer;
    std::unique_ptr<TTimer> FDrawAnim;
    CAccentColor FAccent{};
    bool FTrueTransparency = false;
    TProgressBand FBand;
    TProgressValueAnimation FValueAnimation;
    TProgressPainter FPainter;
};

// Makes CProgress known to the form reader by its class name, and its
// OnChange event bindable to a form's method.
void RegisterProgressClass();

} // namespace morvane
