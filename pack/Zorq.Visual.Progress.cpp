/*
 * Implements a progress bar control whose settings live in five owned option groups and whose
 * picture is drawn by a separate painter. Writers store a value and, where it shows at once, call
 * Paint on the control; a paint first refreshes the derived settings (accent, border colour,
 * preset), then copies everything into one option record for the painter. Two timers feed the same
 * path: one steps the value towards its target, the other repaints so that the highlight band
 * travels. Because presets are written again during a paint, SetPresets must only use setters that
 * neither repaint nor touch a timer.
 */
#include "pack/Zorq.Visual.Progress.h"

#include "pack/Zorq.ApplicationState.h"
#include "pack/Zorq.Utilities.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/EventTypes.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/VisualStyle.h"

#include <algorithm>
#include <limits>

namespace morvane {

namespace {

constexpr TColor kDefaultForeground = CProgressColors::kDefaultForeground;
constexpr TColor kPresetBlue = RGB(16, 82, 190);
constexpr TColor kPresetDarkGrey = RGB(63, 63, 63);

// The option values a preset pins, in the order they are written.
struct PresetValues {
    // The fields from here to BorderRadius are filled by position in kPresetTable, so reordering
    // them means reordering every row.
    int AnimateIncSpeed;
    bool SetsPosition; // Position := 100 (the field)
    bool Animations;
    // True leaves Colors.Foreground alone, so the accent colour or the last assigned colour stays
    // in effect; the row's Foreground value is then unused.
    bool KeepsForeground;
    TColor Foreground;
    TColor Background;
    int FadeSizing;
    CProgressAnimTypes AnimationSelector;
    int TimerAnimateSpeed;
    int BorderRadius;
};

// Indexed by CProgressPreset; cprNone's row is never applied.
constexpr PresetValues kPresetTable[] = {
    /* cprNone     */ {0, false, false, true, 0, 0, 0, atyNone, 0, 0},
    /* cprStandard */ {2, false, true, false, kDefaultForeground, clWhite, 100, atyFade, 1, 16},
    /* cprError    */ {2, false, true, false, clRed, clWhite, 100, atyFade, 1, 16},
    /* cprBlue     */ {2, false, true, false, kPresetBlue, clWhite, 100, atyFade, 1, 16},
    /* cprMarble   */ {5, false, true, false, kDefaultForeground, clWhite, 100, atySolid, 1, 16},
    /* cprModern   */ {2, false, true, false, kPresetBlue, kPresetDarkGrey, 100, atyFade, 1, 16},
    /* cprBeacon   */ {2, true, false, true, 0, clWhite, 200, atyFade, 10, 0},
    /* cprWindows  */ {2, false, true, false, kDefaultForeground, clWhite, 100, atyFade, 1, 1},
};

// The comma expression runs the registration while namespace-scope objects are initialised and
// yields true, which gives the call a variable to hang on.
const bool kProgressClassRegistered = (RegisterProgressClass(), true);

} // namespace

// --- option group writers ---------------------------------------------------

void CProgressText::RepaintOwner() {
    // The cast gives null for a group whose owner is not a CProgress; such a group just stores its
    // values.
    if (auto* owner = qobject_cast<CProgress*>(Owner()))
        owner->Paint();
}

void CProgressText::SetCaptionText(const QString& value) {
    SText = value;
    RepaintOwner();
}

void CProgressText::SetFontColor(TColor value) {
    FTextCol = value;
    RepaintOwner();
}

void CProgressText::SetFontSize(int value) {
    FTextSz = value;
    RepaintOwner();
}

void CProgressText::SetTextWidthLimit(int value) {
    FWidLimit = value;
    RepaintOwner();
}

void CProgressText::SetFontName(const QString& value) {
    FTextNm = value;
    RepaintOwner();
}

void CProgressText::SetEnabled(bool value) {
    FSEnable = value;
    RepaintOwner();
}

void CProgressText::SetFitToText(bool value) {
    FFitToTx = value;
    RepaintOwner();
}

void CProgressText::SetIncludePercent(bool value) {
    FIncludePerc = value;
    RepaintOwner();
}

void CProgressAnimate::SetEnable(bool value) {
    // The flag is stored before the repaint so that this very paint already shows the band
    // switched on or off. The owner's timer is used without a null check, which is why the
    // constructor creates FDrawAnim before this group.
    FAllowProgressAnimate = value;
    if (auto* owner = qobject_cast<CProgress*>(Owner())) {
        owner->DrawAnimTimer()->SetEnabled(value);
        owner->Paint();
    }
}

void CProgressAnimate::SetTimerAnimateSpeed(int value) {
    timerspeed = value;
    if (auto* owner = qobject_cast<CProgress*>(Owner()))
        owner->DrawAnimTimer()->SetInterval(value);
}

// --- the control ------------------------------------------------------------

CProgress::CProgress(QObject* AOwner) : TCustomTransparentControl(AOwner) {
    FAuthor = QStringLiteral("Morvane developers");
    FSite = QStringLiteral("https://morvane.example");
    FVersion = QStringLiteral("1.4");

    SetInterceptMouse(true);
    FTrueTransparency = true;

    // Each group starts with its own defaults.
    FAnimation = std::make_unique<CProgressAnimation>(this);
    FColors = std::make_unique<CProgressColors>(this);
    FProgressText = std::make_unique<CProgressText>(this);

    FAnimationTimer = std::make_unique<TTimer>();
    // Reads the interval from the group, so FAnimation has to exist by now. The timer stays off
    // until SetPosition starts an animation.
    FAnimationTimer->SetInterval(FAnimation->Interval());
    FAnimationTimer->SetOnTimer([this](QObject* sender) { AnimationTimerTick(sender); });
    FAnimationTimer->SetEnabled(false);

    FDrawAnim = std::make_unique<TTimer>();
    FDrawAnim->SetInterval(1);
    FDrawAnim->SetOnTimer([this](QObject* sender) { DrawAnimTick(sender); });
    FDrawAnim->SetEnabled(true);

    FProgAnim = std::make_unique<CProgressAnimate>(this);
    FProgOptions = std::make_unique<CProgressOptions>(this);

    FPreset = cprNone;
    FAccent = CAccentColor::AccentAdjust;
    // Writes into FColors and therefore has to follow its creation; the accent replaces the
    // group's default foreground.
    ApplyAccentColor();

    SetWidth(200);
    SetHeight(20);

    FPosition = 0;
    FMax = 100;
}

CProgress::~CProgress() {
    FAnimation.reset();
    FColors.reset();
    FProgAnim.reset();
    FProgressText.reset();
    FProgOptions.reset();
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer.reset();
    FDrawAnim->SetEnabled(false);
    FDrawAnim.reset();
}

void CProgress::SetTextOverlay(CProgressText* value) {
    // The getter hands out the owned group itself, so writing that pointer back must not copy the
    // object onto itself. The four setters below guard in the same way.
    if (value != FProgressText.get())
        FProgressText->Assign(value);
}

void CProgress::SetProgressbarOptions(CProgressOptions* value) {
    if (value != FProgOptions.get())
        FProgOptions->Assign(value);
}

void CProgress::SetColors(CProgressColors* value) {
    if (value != FColors.get())
        FColors->Assign(value);
}

void CProgress::SetAnimateProgress(CProgressAnimate* value) {
    if (value != FProgAnim.get())
        FProgAnim->Assign(value);
}

void CProgress::SetAnimations(CProgressAnimation* value) {
    if (value != FAnimation.get())
        FAnimation->Assign(value);
}

void CProgress::ApplyAccentColor() {
    // With None the foreground keeps whatever colour it had last; no earlier colour is restored.
    if (FAccent != CAccentColor::None)
        FColors->SetForeground(GetAccentColor(FAccent));
}

void CProgress::SetAccentColor(CAccentColor value) {
    FAccent = value;
    if (FAccent != CAccentColor::None)
        ApplyAccentColor();
    Paint();
}

void CProgress::SetTrueTransparency(bool value) {
    FTrueTransparency = value;
    if (value)
        Invalidate();
}

void CProgress::Invalidate() {
    TCustomTransparentControl::Invalidate();
    ApplyAccentColor();
}

// PreparePaint calls this with the stored preset, so a pinned option changed by hand lasts only
// until the next paint. With cprBlue, a foreground set to clRed is back at RGB(16, 82, 190) when
// the bar is next drawn.
void CProgress::SetPresets(CProgressPreset value) {
    FPreset = value;
    // The range test protects the table index below, since an enum property can carry a number
    // outside the enumerators. cprNone leaves the options as the previous preset wrote them.
    if (value == cprNone || value < cprNone || value > cprWindows)
        return;
    const PresetValues& row = kPresetTable[value];
    FProgAnim->SetAnimateIncSpeed(row.AnimateIncSpeed);
    // Written to the field because SetPosition could start an animation, raise OnChange and call
    // Paint in the middle of a paint.
    if (row.SetsPosition)
        FPosition = 100;
    FAnimation->SetAnimations(row.Animations);
    if (!row.KeepsForeground)
        FColors->SetForeground(row.Foreground);
    FColors->SetBackground(row.Background);
    FProgAnim->SetFadeSizing(row.FadeSizing);
    FProgAnim->SetAnimationSelector(row.AnimationSelector);
    FProgAnim->SetCustomRezolution(false);
    FProgAnim->SetCustomRezY(0);
    FProgAnim->SetCustomRezX(0);
    // Stored values only: the repaint tick keeps its state and interval.
    FProgAnim->StoreTimerAnimateSpeed(row.TimerAnimateSpeed);
    // SetEnable would call Paint, which applies the preset again and would end up back here.
    FProgAnim->StoreEnable(true);
    FProgOptions->SetBorderRadius(row.BorderRadius);
}

// Position does not move at once when animating: only the target is recorded, and
// AnimationTimerTick does the moving. With 10 stored and 40 requested, the tag becomes 1,
// AnimateTo becomes 40 and Position still reads 10 until the first tick.
void CProgress::SetPosition(int value) {
    if (value == FPosition)
        return;
    if (FMin <= value && value <= FMax) {
        if (FAnimation->Animations()) {
            // The tag carries the direction to the tick handler: 0 counts down, 1 counts up.
            FAnimationTimer->SetTag(value < FPosition ? 0 : 1);
            FValueAnimation.AnimateTo = value;
            // CProgressAnimation::SetInterval only stores its value, so a changed interval reaches
            // the timer here, at the start of the next animation.
            FAnimationTimer->SetInterval(FAnimation->Interval());
            FAnimationTimer->SetEnabled(true);
            Paint();
        } else {
            FPosition = value;
            if (FOnChange)
                FOnChange(this, value, FMax);
            Paint();
        }
    }
    // A stored value is taken as it stands, whatever happened above.
    if (ComponentState().testFlag(csReading))
        FPosition = value;
}

// Moves the value one step and stops the timer on the tick that finds nothing left to cover. From
// 0 to 10 with a step of 5 the ticks give 5, 10 and 10 again; the third one switches the timer
// off, and OnChange is raised on all three.
void CProgress::AnimationTimerTick(QObject* /*Sender*/) {
    const int target = FValueAnimation.AnimateTo;
    // Held in 64 bits so that adding to or subtracting from a Position near the int limits cannot
    // overflow before ClampToInt narrows the result.
    const std::int64_t step = FAnimation->Step();
    // A step of 0 or less would never get there: the value goes straight to
    // the target, as on the last tick of any animation.
    const bool moving = step > 0;
    if (FAnimationTimer->Tag() == 0) {
        if (moving && target < FPosition) {
            FPosition = ClampToInt(FPosition - step);
        } else {
            // Also reached on the first tick after loading, when SetPosition has already stored
            // the target as the position.
            FPosition = target;
            FAnimationTimer->SetEnabled(false);
        }
    } else if (FAnimationTimer->Tag() == 1) {
        if (moving && target > FPosition) {
            FPosition = ClampToInt(FPosition + step);
        } else {
            FPosition = target;
            FAnimationTimer->SetEnabled(false);
        }
    }
    if (FOnChange)
        FOnChange(this, FPosition, FMax);
    Paint();
}

void CProgress::SetValue(int pos, bool jump) {
    if (!jump) {
        SetPosition(pos);
        return;
    }
    // Bypasses the range check and the animation timer, so the new value is readable before
    // OnChange runs.
    FPosition = pos;
    if (FOnChange)
        FOnChange(this, pos, FMax);
    Paint();
}

void CProgress::SetMin(int value) {
    FMin = value;
    if (value > FPosition)
        FPosition = value;
    Paint();
}

void CProgress::SetMax(int value) {
    FMax = value;
    if (value < FPosition)
        FPosition = value;
    Paint();
}

void CProgress::DrawAnimTick(QObject* /*Sender*/) {
    if (!Visible())
        return;
    if (!IsApplicationActive())
        return;
    const QWidget* parent = parentWidget();
    if (parent == nullptr)
        return;
    // EnableAnimateInIDE replaces only the test of the parent's visibility; the control must still
    // be visible, have a parent widget and belong to an active application.
    if (parent->isVisible() || AnimateInIDE)
        Paint();
}

// --- painting -----------------------------------------------------------------

QString CProgress::PercentSuffix() const {
    if (!FProgressText->IncludePercent())
        return {};
    // Subtracted in 64 bits, since a negative Min can push the difference past int: 2000000000
    // less -2000000000 is 4000000000. Max plays no part: Position 30 with Min 10 gives " 20%".
    return QStringLiteral(" ") +
           QString::number(static_cast<std::int64_t>(FPosition) - static_cast<std::int64_t>(FMin)) +
           QStringLiteral("%");
}

// The suffix counts in the measurement but is not part of the result, so OverlayText appends it
// exactly once. The dots are added after measuring and are not counted against the limit.
QString CProgress::FitCaptionText(const QString& caption) {
    const QString suffix = PercentSuffix();
    const std::int64_t limit = FProgressText->TextWidthLimit() == CProgressText::kLimitControlWidth
                                   ? Width()
                                   : FProgressText->TextWidthLimit();
    QString text = caption;
    const qsizetype length = caption.length();
    morvane::Canvas& measure = *Canvas();
    // Each pass removes at most one character, so length + 1 passes are enough to empty the
    // caption; once the text fits, the remaining passes change nothing. With a limit of 100,
    // caption and suffix together must measure 90 pixels or less.
    for (qsizetype i = 0; i <= length; ++i) {
        if (measure.TextWidth(text + suffix) > limit - 10)
            text.chop(1);
    }
    if (text.length() < length)
        return text + QStringLiteral("...");
    return text;
}

QString CProgress::OverlayText() {
    const CProgressText& overlay = *FProgressText;
    const int widthLimit = overlay.TextWidthLimit();
    const bool limited = widthLimit > 0 || widthLimit == CProgressText::kLimitControlWidth;
    return (limited ? FitCaptionText(overlay.CaptionText()) : overlay.CaptionText()) +
           PercentSuffix();
}

// Overwrites a BorderColor set by hand at every paint while FormSyncedColor is on. Styles listed
// in FormColorStyles take the form's own colour, and a control without a parent form then keeps
// its present one; other styles supply their button face colour.
void CProgress::SyncBorderColor() {
    if (!FColors->FormSyncedColor())
        return;
    const VisualStyle& style = TStyleManager::ActiveStyle();
    if (StringInArray(style.Name(), FormColorStyles)) {
        if (const TForm* form = GetParentForm(this))
            FProgOptions->SetBorderColor(form->Color());
    } else {
        FProgOptions->SetBorderColor(style.GetSystemColor(clBtnFace));
    }
}

void CProgress::InitPaintOption(TProgressPaintOption* option) {
    const bool custom = FProgAnim->CustomRezolution();
    option->Width = Width();
    option->Height = Height();
    // A custom resolution may be zero or negative, so both work sizes are held at 0 or above.
    option->WorkWidth = std::max(custom ? FProgAnim->CustomRezX() : Width(), 0);
    option->WorkHeight = std::max(custom ? FProgAnim->CustomRezY() : Height(), 0);
    option->Position = FPosition;
    option->Min = FMin;
    option->Max = FMax;
    option->Foreground = FColors->Foreground();
    option->Background = FColors->Background();
    option->BorderColor = FProgOptions->BorderColor();
    option->BorderRadius = FProgOptions->BorderRadius();
    option->TrueTransparency = FTrueTransparency;
    option->BandEnabled = FProgAnim->Enable();
    option->BandStyle = FProgAnim->AnimationSelector();
    option->BandCentre = FBand.currentp;
    option->BandHalfWidth = FProgAnim->FadeSizing();
    option->BandSpeed = FProgAnim->AnimateIncSpeed();
    const CProgressText& overlay = *FProgressText;
    option->TextEnabled = overlay.Enabled();
    // The text is composed only for an enabled overlay, which spares the repeated measuring in
    // FitCaptionText on other paints.
    option->Text = option->TextEnabled ? OverlayText() : QString();
    option->FontName = overlay.FontName();
    option->FontColor = overlay.FontColor();
    option->FontSize = overlay.FontSize();
}

// The order decides which setting wins: the preset comes after the accent, so its foreground
// replaces the accent colour unless the row keeps the foreground. The option is filled last
// because a preset may change Position, colours and band values.
TProgressPaintOption CProgress::PreparePaint() {
    ApplyAccentColor();
    SyncBorderColor();
    SetPresets(FPreset);
    TProgressPaintOption option;
    InitPaintOption(&option);
    return option;
}

// An empty result means that nothing was settled here and a whole paint is needed.
std::optional<QRect> CProgress::PaintChanges() {
    TProgressPaintOption option = PreparePaint();
    // A bar sized to its text may change width: that is a whole paint.
    if (option.TextEnabled && FProgressText->FitToText())
        return std::nullopt;
    const std::optional<TRect> changed = FPainter.PaintChanges(option, *Canvas());
    if (!changed)
        return std::nullopt;
    // The band moves on only when the partial paint succeeded. Moving it before the empty returns
    // above would advance it twice once PaintControl follows.
    FBand.currentp = option.NextBandCentre();
    return QRect(changed->Left, changed->Top, changed->Width(), changed->Height());
}

void CProgress::PaintControl() {
    TProgressPaintOption option = PreparePaint();
    if (option.TextEnabled && FProgressText->FitToText()) {
        // Remembered so that another paint is queued only after a real change of width; queueing
        // one every time would keep the control repainting without end.
        const int oldWidth = Width();
        // The text gets 25 extra pixels, so one measuring 60 makes the bar 85 wide.
        SetWidth(Canvas()->TextWidth(option.Text) + 25);
        // The work surface keeps the size it was taken with, while the text
        // is centred and the bar copied at the new width at once; the control
        // is drawn again at its new width once this paint is done.
        if (Width() != oldWidth)
            QMetaObject::invokeMethod(
                this, [this] { Paint(); }, Qt::QueuedConnection);
        // The option was filled before the resize. Only the outer size is refreshed, read back
        // from the control in case it took another width than requested; WorkWidth and WorkHeight
        // keep their earlier values.
        option.Width = Width();
        option.Height = Height();
    }
    // Changes the field for the next paint only; the option passed to the painter holds its own
    // copy of the centre.
    FBand.currentp = option.NextBandCentre();
    FPainter.Paint(option, *Canvas());
}

void RegisterProgressClass() {
    RegisterComponentClass<CProgress>();
    // These argument types have to match the signature of CProgressChange: sender, position and
    // maximum.
    RegisterEventType<QObject*, int, int>();
}

} // namespace morvane
