// Pop-up menus in the pack's look: a flat face in the window's colour, the
// item under the mouse filled with the accent colour in white text, and the
// font of the control the menu belongs to.
#pragma once

#include "pack/Zorq.Components.h"

class QMenu;

namespace morvane {

class TControl;

// Styles `menu` after `control` (its font) and the accent of that kind.
void StyleMenu(QMenu* menu, const TControl& control,
               CAccentColor accent = CAccentColor::AccentAdjust);

} // namespace morvane
