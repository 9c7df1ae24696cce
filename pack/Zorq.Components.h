// The component pack's foundation: the base of every option group
// (TMPersistent) and the accent colour service.
#pragma once

#include "platform/base/Colors.h"
#include "platform/base/Persistent.h"
#include "platform/host/Registry.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

namespace morvane {

// The base of the controls' option groups. Owner is the control that created
// the group (never changed, never freed by the group; the group is a QObject
// child of it, so it goes with its owner). Assign copies every published
// property both classes have, matched by name, through the target's writers.
class TMPersistent : public TPersistent {
    Q_OBJECT
public:
    explicit TMPersistent(QObject* AOwner);

    QObject* Owner() const { return FOwner; }

    // From another TMPersistent (any class): the source's published
    // properties, events excluded, sorted by name; each one the target also
    // publishes is read as a variant (enumerations and sets by name) and
    // written through the target's writer. Otherwise the inherited assign
    // error ("Cannot assign a nil to a ...").
    void Assign(TPersistent* Source) override;

private:
    QObject* FOwner;
};

namespace accentcolor {
Q_NAMESPACE
// Which accent colour a control follows (one byte, ordinals 0..3).
enum class CAccentColor : std::uint8_t { None, Accent, AccentAdjust, AccentCustom };
Q_ENUM_NS(CAccentColor)
} // namespace accentcolor

using accentcolor::CAccentColor;

// Days since 30 December 1899, local time (the framework's date-time).
using TDateTime = double;
// The current local time as a TDateTime.
TDateTime Now();
// Whole milliseconds of a date-time (rounded half to even).
std::int64_t DateTimeToMilliseconds(TDateTime value);

// The colour for a kind: Accent the current accent, AccentAdjust the accent
// moved into the brightness band 110..155, AccentCustom $00C57517, None (and
// any other ordinal) $00D47800. Reloads first when the cache is stale.
TColor GetAccentColor(CAccentColor Kind);
// Reloads when more than 30 whole seconds lie between now and the last load
// (either direction).
void UpdateAccentColor();
// Reads HKCU\Software\Microsoft\Windows\DWM\AccentColor and recomputes the
// current and adjusted accents. A missing value, or one that is not a dword,
// gives the fall-back accent $00D77800.
void LoadAccentColor();

// The service's program-wide state.
struct TAccentColorState {
    TColor AccentCurrent = 0;
    TColor AccentAdjusted = 0;
    TColor AccentCustomColor = 0x00C57517;
    TDateTime AccentLastLoad = 0;
};
TAccentColorState& AccentColorState();

// For tests: the clock (nullptr: Now) and the registry the service reads
// (nullptr: the default source), and a reset to the initial state.
void SetAccentClock(std::function<TDateTime()> clock);
void SetAccentRegistrySource(std::shared_ptr<const RegistrySource> source);
void ResetAccentColorState();

} // namespace morvane
