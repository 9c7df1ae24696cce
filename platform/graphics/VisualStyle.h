// The active visual style. This system has one, "Windows", whose colours are
// the standard system colour table.
#pragma once

#include "platform/base/Colors.h"

#include <QString>

namespace morvane {

class VisualStyle {
public:
    QString Name() const { return QStringLiteral("Windows"); }
    // The colour a system colour has under this style; other colours unchanged.
    TColor GetSystemColor(TColor color) const { return ColorToRGB(color); }
};

class TStyleManager {
public:
    static const VisualStyle& ActiveStyle() {
        static const VisualStyle style;
        return style;
    }
};

} // namespace morvane
