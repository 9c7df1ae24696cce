// What the pack's keyboard-driven controls share: the focus ring, shown only
// when a key brought the focus.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/graphics/Canvas.h"

#include <Qt>

class QFocusEvent;

namespace morvane {

// Whether the focus came by a key (Tab, Shift+Tab, a shortcut): only then the ring shows.
bool FocusCameByKey(Qt::FocusReason reason);

// A control that shows the focus ring while a key brought it the focus; each
// change of focus repaints it.
class CKeyFocusControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // The ring is drawn: the control has the focus and a key brought it.
    bool ShowsFocusRing() const { return FFocusRing && hasFocus(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool FFocusRing = false;
};

// The pack buttons' ring round a `width` x `height` control: accent at the
// edge, a light line inside.
void DrawFocusRing(Canvas& canvas, int width, int height, int rounding);

} // namespace morvane
