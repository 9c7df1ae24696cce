/*
 * Keeps track of whether a key brought the focus to a control, and draws the two-line ring.
 * Focus-in stores what FocusCameByKey says of the reason, focus-out clears it, and both repaint.
 * DrawFocusRing reads none of that state; the caller decides when it runs.
 */
#include "pack/Zorq.Visual.FocusRing.h"

#include "pack/Zorq.Components.h"

#include <QFocusEvent>
#include <algorithm>

namespace morvane {

bool FocusCameByKey(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

void CKeyFocusControl::focusInEvent(QFocusEvent* event) {
    // As on the desktop, the ring shows where the keyboard moved the focus.
    FFocusRing = FocusCameByKey(event->reason());
    TCustomControl::focusInEvent(event);
    Invalidate();
}

void CKeyFocusControl::focusOutEvent(QFocusEvent* event) {
    FFocusRing = false;
    TCustomControl::focusOutEvent(event);
    Invalidate();
}

void DrawFocusRing(Canvas& canvas, int width, int height, int rounding) {
    canvas.Brush().Style = bsClear;
    canvas.Pen().Style = psSolid;
    canvas.Pen().Width = 2;
    canvas.Pen().Color = GetAccentColor(CAccentColor::Accent);
    canvas.RoundRect(0, 0, width, height, rounding, rounding);
    canvas.Pen().Width = 1;
    canvas.Pen().Color = clWindow;
    // Two pixels further in, the corner shrinks by 4 (8 becomes 4), never below 0.
    const int inner = std::max(rounding - 4, 0);
    canvas.RoundRect(2, 2, width - 2, height - 2, inner, inner);
}

} // namespace morvane
