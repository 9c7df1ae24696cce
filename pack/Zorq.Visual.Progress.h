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
#include "platform/base/Colors.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Timer.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace morvane {

namespace progresstypes {
Q_NAMESPACE

enum CProgressPreset {
    cprNone,
    cprStandard,
    cprError,
    cprBlue,
    cprMarble,
    cprModern,
    cprBeacon,
    cprWindows
};
Q_ENUM_NS(CProgressPreset)

// Style of the highlight band.
enum CProgressAnimTypes { atyNone, atyFade, atySolid };
Q_ENUM_NS(CProgressAnimTypes)

} // namespace progresstypes

using progresstypes::CProgressPreset;
using enum progresstypes::CProgressPreset;
using progresstypes::CProgressAnimTypes;
using enum progresstypes::CProgressAnimTypes;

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

private:
    friend class CProgress;
    TColor FForeground = 0;
    TColor FBackground = 0;
    bool FSyncBgColor = false;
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
    friend class CProgress;
    void RepaintOwner();

    QString SText;
    bool FSEnable = false;
    bool FIncludePerc = false;
    bool FFitToTx = false;
    TColor FTextCol = 0;
    int FTextSz = 0;
    int FWidLimit = 0;
    QString FTextNm;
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
    friend class CProgress;
    int FRoundInt = 0;
    TColor FBordColor = 0;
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
    // Amount Position moves per step.
    int Step() const { return FStep; }
    void SetStep(int value) { FStep = value; }
    // Target of the running animation.
    int AnimateTo() const { return FAnimateTo; }
    // Position changes animate.
    bool Animations() const { return FAnimations; }
    void SetAnimations(bool value) { FAnimations = value; }

private:
    friend class CProgress;
    int FInterval = 0;
    int FStep = 0;
    int FAnimateTo = 0;
    bool FAnimations = false;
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

    // Current centre of the band in work-surface pixels; advances on every
    // paint that draws a band.
    int currentp = 0;

    // Draw the band; the writer also starts or stops the repaint tick and
    // repaints the owner.
    bool Enable() const { return FAllowProgressAnimate; }
    void SetEnable(bool value);
    // Half-width of the band in pixels.
    int FadeSizing() const { return fadesize; }
    void SetFadeSizing(int value) { fadesize = value; }
    // Interval of the repaint tick in milliseconds; the writer retimes it.
    int TimerAnimateSpeed() const { return timerspeed; }
    void SetTimerAnimateSpeed(int value);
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
    friend class CProgress;
    int fadesize = 0;
    int timerspeed = 0;
    int FCustomX = 0;
    int FCustomY = 0;
    int aincspeed = 0;
    CProgressAnimTypes FSelectAnimation = atyNone;
    bool FAllowProgressAnimate = false;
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

    // The caption shortened, character by character from its end, until
    // caption + percent suffix fits the width limit less 10 pixels (measured
    // on the control's own canvas); "..." is appended when it lost any.
    QString FitCaptionText(const QString& caption);
    // The overlay text as a paint draws it: the caption (fitted when a width
    // limit applies) followed by the percent suffix.
    QString OverlayText();

    // Whether the application counts as active for the band's repaint tick.
    // Tests may replace it.
    static std::function<bool()> ApplicationActive;

protected:
    // The whole bar: accent, border colour, preset, work surface, fill, band,
    // overlay, corners and the (rounded) copy onto the control's canvas.
    void PaintControl() override;

private:
    friend class CProgressText;
    friend class CProgressAnimate;

    void ApplyAccentColor();
    void SyncBorderColor();
    // " <Position - Min>%" when IncludePercent is set, else empty.
    QString PercentSuffix() const;
    void DrawWorkSurface(morvane::Canvas& work, int workWidth, int workHeight);
    void DrawBand(morvane::Canvas& work, int workWidth, int workHeight, std::int64_t bandLimit);
    void DrawOverlay(morvane::Canvas& work);
    void ComposeOutput(morvane::Canvas& work, int workWidth, int workHeight);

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
};

// Span of the range as the bar divides by: Max - Min, or 1 when they are equal.
std::int64_t ProgressSpan(int min, int max);
// Width of the filled part on a surface `width` pixels wide:
// (width * (position - min)) div span, truncated toward zero.
std::int64_t ProgressFilledWidth(int width, int position, int min, int max);
// Right limit of the band: Trunc((width / span) * (position - min)).
std::int64_t ProgressBandLimit(int width, int position, int min, int max);

// Makes CProgress known to the form reader by its class name, and its
// OnChange event bindable to a form's method.
void RegisterProgressClass();

} // namespace morvane
