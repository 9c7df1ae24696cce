#include "pack/Zorq.Visual.Progress.h"

#include "pack/Zorq.Canvas.h"
#include "pack/Zorq.Utilities.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/EventTypes.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/VisualStyle.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace morvane {

namespace {

constexpr TColor kDefaultForeground = RGB(0, 213, 0);
constexpr TColor kPresetBlue = RGB(16, 82, 190);
constexpr TColor kPresetDarkGrey = RGB(63, 63, 63);

// The option values a preset pins, in the order they are written.
struct PresetValues {
    int AnimateIncSpeed;
    bool SetsPosition; // Position := 100 (the field)
    bool Animations;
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

constexpr int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

bool QtApplicationActive() {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

const bool kProgressClassRegistered = (RegisterProgressClass(), true);

} // namespace

std::function<bool()> CProgress::ApplicationActive = QtApplicationActive;

std::int64_t ProgressSpan(int min, int max) {
    const std::int64_t span = static_cast<std::int64_t>(max) - min;
    return span == 0 ? 1 : span;
}

std::int64_t ProgressFilledWidth(int width, int position, int min, int max) {
    // |width * (position - min)| < 2^31 * 2^32: no overflow in 64 bits.
    return static_cast<std::int64_t>(width) * (static_cast<std::int64_t>(position) - min) /
           ProgressSpan(min, max);
}

std::int64_t ProgressBandLimit(int width, int position, int min, int max) {
    const double limit =
        std::trunc(static_cast<double>(width) / static_cast<double>(ProgressSpan(min, max)) *
                   static_cast<double>(static_cast<std::int64_t>(position) - min));
    constexpr double kBound = 4.0e18;
    return static_cast<std::int64_t>(std::clamp(limit, -kBound, kBound));
}

// --- option group writers ---------------------------------------------------

void CProgressText::RepaintOwner() {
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
    FAllowProgressAnimate = value;
    if (auto* owner = qobject_cast<CProgress*>(Owner())) {
        owner->FDrawAnim->SetEnabled(value);
        owner->Paint();
    }
}

void CProgressAnimate::SetTimerAnimateSpeed(int value) {
    timerspeed = value;
    if (auto* owner = qobject_cast<CProgress*>(Owner()))
        owner->FDrawAnim->SetInterval(value);
}

// --- the control ------------------------------------------------------------

CProgress::CProgress(QObject* AOwner) : TCustomTransparentControl(AOwner) {
    FAuthor = QStringLiteral("Morvane developers");
    FSite = QStringLiteral("https://morvane.example");
    FVersion = QStringLiteral("1.4");

    SetInterceptMouse(true);
    FTrueTransparency = true;

    FAnimation = std::make_unique<CProgressAnimation>(this);
    FAnimation->FAnimations = true;
    FAnimation->FInterval = 1;
    FAnimation->FStep = 1;

    FColors = std::make_unique<CProgressColors>(this);
    FColors->FForeground = kDefaultForeground;
    FColors->FBackground = clWhite;
    FColors->FSyncBgColor = true;

    FProgressText = std::make_unique<CProgressText>(this);
    FProgressText->FTextCol = clBlack;
    FProgressText->FTextSz = 8;
    FProgressText->FWidLimit = CProgressText::kLimitControlWidth;
    FProgressText->FFitToTx = false;
    FProgressText->FTextNm = QStringLiteral("Tahoma");
    FProgressText->SText = QStringLiteral("Loading");
    FProgressText->FSEnable = false;
    FProgressText->FIncludePerc = true;

    FAnimationTimer = std::make_unique<TTimer>();
    FAnimationTimer->SetInterval(FAnimation->FInterval);
    FAnimationTimer->SetOnTimer([this](QObject* sender) { AnimationTimerTick(sender); });
    FAnimationTimer->SetEnabled(false);

    FDrawAnim = std::make_unique<TTimer>();
    FDrawAnim->SetInterval(1);
    FDrawAnim->SetOnTimer([this](QObject* sender) { DrawAnimTick(sender); });
    FDrawAnim->SetEnabled(true);

    FProgAnim = std::make_unique<CProgressAnimate>(this);
    FProgAnim->FSelectAnimation = atyFade;
    FProgAnim->FAllowProgressAnimate = true;
    FProgAnim->timerspeed = 1;
    FProgAnim->fadesize = 100;
    FProgAnim->currentp = 0;
    FProgAnim->aincspeed = 2;

    FProgOptions = std::make_unique<CProgressOptions>(this);
    FProgOptions->FRoundInt = 16;
    FProgOptions->FBordColor = clWhite;

    FPreset = cprNone;
    FAccent = CAccentColor::AccentAdjust;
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
    if (FAccent != CAccentColor::None)
        FColors->FForeground = GetAccentColor(FAccent);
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

void CProgress::SetPresets(CProgressPreset value) {
    FPreset = value;
    if (value == cprNone || value < cprNone || value > cprWindows)
        return;
    const PresetValues& row = kPresetTable[value];
    FProgAnim->aincspeed = row.AnimateIncSpeed;
    if (row.SetsPosition)
        FPosition = 100;
    FAnimation->FAnimations = row.Animations;
    if (!row.KeepsForeground)
        FColors->FForeground = row.Foreground;
    FColors->FBackground = row.Background;
    FProgAnim->fadesize = row.FadeSizing;
    FProgAnim->FSelectAnimation = row.AnimationSelector;
    FProgAnim->FCustomRez = false;
    FProgAnim->FCustomY = 0;
    FProgAnim->FCustomX = 0;
    // Stored values only: the repaint tick keeps its state and interval.
    FProgAnim->timerspeed = row.TimerAnimateSpeed;
    FProgAnim->FAllowProgressAnimate = true;
    FProgOptions->FRoundInt = row.BorderRadius;
}

void CProgress::SetPosition(int value) {
    if (value == FPosition)
        return;
    if (FMin <= value && value <= FMax) {
        if (FAnimation->FAnimations) {
            FAnimationTimer->SetTag(value < FPosition ? 0 : 1);
            FAnimation->FAnimateTo = value;
            FAnimationTimer->SetInterval(FAnimation->FInterval);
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

void CProgress::AnimationTimerTick(QObject* /*Sender*/) {
    const int target = FAnimation->FAnimateTo;
    const std::int64_t step = FAnimation->FStep;
    if (FAnimationTimer->Tag() == 0) {
        if (target < FPosition) {
            FPosition = ClampToInt(FPosition - step);
        } else {
            FPosition = target;
            FAnimationTimer->SetEnabled(false);
        }
    } else if (FAnimationTimer->Tag() == 1) {
        if (target > FPosition) {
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
    if (!ApplicationActive || !ApplicationActive())
        return;
    const QWidget* parent = parentWidget();
    if (parent == nullptr)
        return;
    if (parent->isVisible() || AnimateInIDE)
        Paint();
}

// --- painting -----------------------------------------------------------------

QString CProgress::PercentSuffix() const {
    if (!FProgressText->FIncludePerc)
        return {};
    return QStringLiteral(" ") +
           QString::number(static_cast<std::int64_t>(FPosition) - static_cast<std::int64_t>(FMin)) +
           QStringLiteral("%");
}

QString CProgress::FitCaptionText(const QString& caption) {
    const QString suffix = PercentSuffix();
    const std::int64_t limit = FProgressText->FWidLimit == CProgressText::kLimitControlWidth
                                   ? Width()
                                   : FProgressText->FWidLimit;
    QString text = caption;
    const qsizetype length = caption.length();
    morvane::Canvas& measure = *Canvas();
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
    const bool limited =
        overlay.FWidLimit > 0 || overlay.FWidLimit == CProgressText::kLimitControlWidth;
    return (limited ? FitCaptionText(overlay.SText) : overlay.SText) + PercentSuffix();
}

void CProgress::SyncBorderColor() {
    if (!FColors->FSyncBgColor)
        return;
    const VisualStyle& style = TStyleManager::ActiveStyle();
    if (StringInArray(style.Name(), FormColorStyles)) {
        if (const TForm* form = GetParentForm(this))
            FProgOptions->FBordColor = form->Color();
    } else {
        FProgOptions->FBordColor = style.GetSystemColor(clBtnFace);
    }
}

void CProgress::PaintControl() {
    ApplyAccentColor();
    SyncBorderColor();
    SetPresets(FPreset);

    const bool custom = FProgAnim->FCustomRez;
    const int workWidth = custom ? FProgAnim->FCustomX : Width();
    const int workHeight = custom ? FProgAnim->FCustomY : Height();
    // 32-bit surfaces like the control's frame: copies between them are
    // plain pixel transfers, with no format conversion per copied strip.
    Bitmap work(workWidth, workHeight, pf32bit);
    std::exception_ptr failure;
    try {
        DrawWorkSurface(work.Canvas(), work.Width(), work.Height());
    } catch (...) {
        // The bar still reaches the screen; the error goes on afterwards.
        failure = std::current_exception();
    }
    ComposeOutput(work.Canvas(), work.Width(), work.Height());
    if (failure)
        std::rethrow_exception(failure);
}

void CProgress::DrawWorkSurface(morvane::Canvas& work, int workWidth, int workHeight) {
    const TRect whole = Rect(0, 0, workWidth, workHeight);
    work.Brush().Style = bsSolid;
    work.Brush().Color = FColors->FBackground;
    work.FillRect(whole);

    const std::int64_t filled = ProgressFilledWidth(workWidth, FPosition, FMin, FMax);
    try {
        work.Brush().Color = FColors->FForeground;
        // Past Max the fill is cut at the surface edge.
        work.FillRect(Rect(0, 0, static_cast<int>(std::clamp<std::int64_t>(filled, 0, workWidth)),
                           workHeight));
    } catch (const std::exception&) {
        // A failed fill leaves the background; the rest of the bar still draws.
    }

    if (FProgAnim->FAllowProgressAnimate)
        DrawBand(work, workWidth, workHeight, ProgressBandLimit(workWidth, FPosition, FMin, FMax));

    if (FProgressText->FSEnable)
        DrawOverlay(work);
}

void CProgress::DrawBand(morvane::Canvas& work, int workWidth, int workHeight,
                         std::int64_t bandLimit) {
    CProgressAnimate& band = *FProgAnim;
    const std::int64_t centre = band.currentp;
    const std::int64_t half = band.fadesize;
    const std::int64_t speed = band.aincspeed;
    switch (band.FSelectAnimation) {
    case atyFade: {
        // A half-width of 0 would divide 0 by 0: no band is drawn, but it still moves.
        if (half > 0) {
            const double f = static_cast<double>(half);
            // Only columns on the surface and left of the limit can show a line,
            // so the loops visit just those (the rest would draw nothing).
            const std::int64_t firstVisible = 0;
            const std::int64_t lastVisible = std::min<std::int64_t>(workWidth, bandLimit - 1);
            const auto column = [&](std::int64_t x, double amount) {
                work.Pen().Color = ChangeColorLight(FColors->FForeground,
                                                    static_cast<std::int32_t>(std::trunc(amount)));
                work.MoveTo(static_cast<int>(x), 0);
                if (x + 1 <= bandLimit)
                    work.LineTo(static_cast<int>(x), workHeight);
            };
            // Right half: lightest on the centre column, fading to the end.
            for (std::int64_t x = std::max(centre, firstVisible);
                 x <= std::min(centre + half, lastVisible); ++x)
                column(x, f - (static_cast<double>(x - centre) / f) * f);
            // Left half, walked from the centre outwards.
            for (std::int64_t x = std::min(centre, lastVisible);
                 x >= std::max(centre - half, firstVisible); --x)
                column(x, f - (static_cast<double>(x - centre) / f) * -f);
        }
        band.currentp = ClampToInt(centre + speed);
        if (static_cast<std::int64_t>(band.currentp) - half > bandLimit)
            band.currentp = ClampToInt(-half);
        break;
    }
    case atySolid:
        work.Brush().Style = bsSolid;
        work.Brush().Color = FColors->FBackground;
        work.FillRect(Rect(0, 0, workWidth, workHeight));
        work.Brush().Color = FColors->FForeground;
        work.FillRect(Rect(ClampToInt(centre - half), 0, ClampToInt(centre + half), workHeight));
        band.currentp = ClampToInt(centre + speed);
        if (workWidth < static_cast<std::int64_t>(band.currentp) - half)
            band.currentp = ClampToInt(-half);
        break;
    case atyNone:
        break;
    }
}

void CProgress::DrawOverlay(morvane::Canvas& work) {
    const CProgressText& overlay = *FProgressText;
    const QString text = OverlayText();
    if (overlay.FFitToTx) {
        const int oldWidth = Width();
        SetWidth(Canvas()->TextWidth(text) + 25);
        // The frame being drawn keeps its size; the control is drawn again at
        // its new width once this paint is done.
        if (Width() != oldWidth)
            QMetaObject::invokeMethod(
                this, [this] { Paint(); }, Qt::QueuedConnection);
    }

    work.Pen().Style = psClear;
    work.Brush().Style = bsClear;
    work.Font().SetName(overlay.FTextNm);
    work.Font().SetColor(overlay.FTextCol);
    work.Font().SetSize(overlay.FTextSz);
    const int textWidth = work.TextWidth(text);
    const int textHeight = work.TextHeight(text);
    work.TextOut(Width() / 2 - textWidth / 2, Height() / 2 - textHeight / 2, text);
}

void CProgress::ComposeOutput(morvane::Canvas& work, int workWidth, int workHeight) {
    const int width = Width();
    const int height = Height();
    Bitmap output(width, height, pf32bit);
    // A new surface is opaque black, whatever the copy below leaves uncovered.
    output.Image().fill(Qt::black);
    morvane::Canvas& out = output.Canvas();
    out.CopyRect(Rect(0, 0, width, height), work, Rect(0, 0, workWidth, workHeight));

    // Growing corner outlines paint everything outside the rounded outline in
    // the border colour (and column 0 and row 0 with it). Past the surface's
    // size a corner ellipse is cut to it, so larger radii repeat the same shape.
    out.Brush().Style = bsClear;
    out.Pen().Style = psSolid;
    out.Pen().Color = FProgOptions->FBordColor;
    const int radius = FProgOptions->FRoundInt;
    const int outlines = std::min(radius, std::max(width, height) + 2);
    for (int i = 1; i <= outlines; ++i)
        out.RoundRect(0, 0, width + 1, height + 1, i, i);

    const TRect client = Rect(0, 0, width, height);
    if (FTrueTransparency) {
        // Inset 1 takes back the pixel by which the copied strips overreach, so
        // the corners outside the arcs keep the parent's pixels.
        const TRoundRect shape = MakeRoundRect(client, radius, radius);
        CopyRoundRect(out, shape, *Canvas(), client, 1);
    } else {
        Canvas()->CopyRect(client, out, client);
    }
}

void RegisterProgressClass() {
    RegisterComponentClass<CProgress>();
    RegisterEventType<QObject*, int, int>();
}

} // namespace morvane
