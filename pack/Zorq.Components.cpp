#include "pack/Zorq.Components.h"

#include "pack/Zorq.Utilities.h"
#include "platform/base/Properties.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace morvane {

// ---------------------------------------------------------------------------
// TMPersistent

TMPersistent::TMPersistent(QObject* AOwner) : TPersistent(AOwner), FOwner(AOwner) {}

void TMPersistent::Assign(TPersistent* Source) {
    auto* source = qobject_cast<TMPersistent*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    const std::vector<TPropInfo> list = GetPropList(source, tkProperties, true);
    for (const TPropInfo& prop : list) {
        const std::optional<TPropInfo> target = GetPropInfo(this, prop.Name);
        // A property the target cannot write has nothing to copy into.
        if (!target || !target->Writable()) {
            continue;
        }
        SetPropValue(this, *target, GetPropValue(source, prop, true));
    }
}

// ---------------------------------------------------------------------------
// Accent colour service

namespace {

constexpr TColor kFallbackAccent = 0x00D77800;
constexpr TColor kNoneAccent = 0x00D47800;
constexpr std::uint32_t kAlphaModulus = 0xFF000000u;
constexpr std::uint32_t kSystemColorBit = 0x80000000u;
constexpr std::uint32_t kColorBytes = 0x00FFFFFFu;
constexpr std::int64_t kCacheSeconds = 30;
const QString kDwmKey = QStringLiteral("Software\\Microsoft\\Windows\\DWM\\");
const QString kAccentValue = QStringLiteral("AccentColor");

std::function<TDateTime()>& ClockSlot() {
    static std::function<TDateTime()> clock;
    return clock;
}

std::shared_ptr<const RegistrySource>& SourceSlot() {
    static std::shared_ptr<const RegistrySource> source;
    return source;
}

TDateTime CurrentTime() {
    return ClockSlot() ? ClockSlot()() : Now();
}

// When the real clock must be read again. Reading it means local time, and
// so a stat of the time zone file, while a control asks for the accent a few
// times every paint: a progress bar's hundred repaints of a load made that a
// tenth of their cost. Normal passage of time cannot expire the cache before
// `next`; a clock that is set is noticed within kLookAgain.
struct WallClockLook {
    std::chrono::steady_clock::time_point next;
    TDateTime lastLoad = -1; // the load `next` was worked out from
};
constexpr std::chrono::milliseconds kLookAgain{100};

WallClockLook& NextLook() {
    static WallClockLook look;
    return look;
}

} // namespace

TDateTime Now() {
    const QDateTime now = QDateTime::currentDateTime();
    static const QDate epoch(1899, 12, 30);
    return static_cast<double>(epoch.daysTo(now.date())) +
           static_cast<double>(now.time().msecsSinceStartOfDay()) / 86400000.0;
}

std::int64_t DateTimeToMilliseconds(TDateTime value) {
    return static_cast<std::int64_t>(std::nearbyint(static_cast<long double>(value) * 86400000.0L));
}

TAccentColorState& AccentColorState() {
    static TAccentColorState state;
    return state;
}

void LoadAccentColor() {
    TAccentColorState& state = AccentColorState();
    state.AccentLastLoad = CurrentTime();
    state.AccentCurrent = kFallbackAccent;
    {
        TRegistry registry = SourceSlot() ? TRegistry(SourceSlot()) : TRegistry();
        // A value that is not a 32-bit integer cannot be read: it counts as
        // missing, so a stray value never stops a control from being built.
        if (registry.OpenKeyReadOnly(kDwmKey) && registry.ValueExists(kAccentValue) &&
            registry.GetDataType(kAccentValue) == TRegDataType::rdInteger) {
            const auto v = static_cast<std::uint32_t>(registry.ReadInteger(kAccentValue));
            // A remainder, not a mask: the alpha byte $FF goes, a smaller
            // top byte stays. One of $80 to $FE would stay too and make the
            // colour negative, a system colour: then the colour bytes count.
            const std::uint32_t accent = v % kAlphaModulus;
            state.AccentCurrent =
                static_cast<TColor>(accent >= kSystemColorBit ? accent & kColorBytes : accent);
        }
    }
    state.AccentAdjusted = state.AccentCurrent;
    const std::int32_t b = GetColorBrightness(state.AccentCurrent, 255);
    if (b < 110) {
        state.AccentAdjusted = ChangeColorLight(state.AccentCurrent, 110 - b);
    }
    if (b > 155) {
        state.AccentAdjusted = ChangeColorLight(state.AccentCurrent, 155 - b);
    }
}

void UpdateAccentColor() {
    const TDateTime lastLoad = AccentColorState().AccentLastLoad;
    const auto steadyNow = std::chrono::steady_clock::now();
    WallClockLook& look = NextLook();
    if (!ClockSlot() && look.lastLoad == lastLoad && steadyNow < look.next)
        return;
    const std::int64_t now = DateTimeToMilliseconds(CurrentTime());
    const std::int64_t elapsed = std::llabs(now - DateTimeToMilliseconds(lastLoad));
    if (elapsed / 1000 > kCacheSeconds) {
        LoadAccentColor();
        return;
    }
    const std::chrono::milliseconds fresh{(kCacheSeconds + 1) * 1000 - elapsed};
    look = {steadyNow + std::min(fresh, kLookAgain), lastLoad};
}

TColor GetAccentColor(CAccentColor Kind) {
    UpdateAccentColor();
    const TAccentColorState& state = AccentColorState();
    switch (Kind) {
    case CAccentColor::Accent:
        return state.AccentCurrent;
    case CAccentColor::AccentAdjust:
        return state.AccentAdjusted;
    case CAccentColor::AccentCustom:
        return state.AccentCustomColor;
    default:
        return kNoneAccent;
    }
}

void SetAccentClock(std::function<TDateTime()> clock) {
    ClockSlot() = std::move(clock);
}

void SetAccentRegistrySource(std::shared_ptr<const RegistrySource> source) {
    SourceSlot() = std::move(source);
}

void ResetAccentColorState() {
    AccentColorState() = TAccentColorState{};
}

} // namespace morvane
