// A TColor as Qt draws it: system colours resolved, opaque.
#pragma once

#include "platform/base/Colors.h"

#include <QColor>

namespace morvane {

inline QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

} // namespace morvane
