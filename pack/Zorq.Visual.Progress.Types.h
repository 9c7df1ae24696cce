// Enumerations of the progress bar. They live in their own Qt namespace so
// that form descriptions can name their members; the using declarations
// bring them into morvane.
#pragma once

#include <QObject>

namespace morvane::progresstypes {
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

} // namespace morvane::progresstypes

namespace morvane {

using progresstypes::CProgressPreset;
using enum progresstypes::CProgressPreset;
using progresstypes::CProgressAnimTypes;
using enum progresstypes::CProgressAnimTypes;

} // namespace morvane
