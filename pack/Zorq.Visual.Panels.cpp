/*
 * Reapplies the accent colour on each Invalidate, so a changed accent is picked up with the next
 * invalidation; with None the panel's colour is left alone.
 */
#include "pack/Zorq.Visual.Panels.h"

namespace morvane {

CPanel::CPanel(QObject* AOwner) : TPanel(AOwner) {
    SetBevelKind(bkNone);
    SetBevelOuter(bvNone);
    FAccent = CAccentColor::None;
}

void CPanel::SetUseAccentColor(CAccentColor Value) {
    FAccent = Value;
    if (Value != CAccentColor::None) {
        SetParentColor(false);
    }
    Invalidate();
}

void CPanel::Invalidate() {
    TPanel::Invalidate();
    ApplyAccentColor();
}

void CPanel::ApplyAccentColor() {
    if (FAccent == CAccentColor::None) {
        return;
    }
    SetColor(GetAccentColor(FAccent));
}

} // namespace morvane
