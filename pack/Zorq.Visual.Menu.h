// Pop-up menus in the pack's look: a flat face in the window's colour, the
// item under the mouse filled with the accent colour in white text, and the
// font of the control the menu belongs to.
#pragma once

#include "pack/Zorq.Components.h"

class QDialog;
class QMenu;

namespace morvane {

class TControl;

// Styles `menu` after `control` (its font) and the accent of that kind.
void StyleMenu(QMenu* menu, const TControl& control,
               CAccentColor accent = CAccentColor::AccentAdjust);

// The same look for the window's small dialogs: white fields with a thin
// border, rounded buttons, the accent colour on the field in focus and on
// the default button.
void StyleDialog(QDialog* dialog, const TControl& control,
                 CAccentColor accent = CAccentColor::AccentAdjust);

} // namespace morvane
