/*
 * Translates Qt's key codes and its modifier and button flags into virtual-key numbers and a
 * TShiftState. Letters, digits and function keys are shifted as whole ranges; the remaining keys
 * go through a table.
 */
#include "platform/controls/Controls.h"

namespace morvane {

// ---------------------------------------------------------------------------
// Keys and shift state

quint16 VirtualKeyFromQt(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        // Key_C lies two past Key_A and gives 'C'. The result is the upper-case code whether or
        // not Shift is down.
        return static_cast<quint16>('A' + (qtKey - Qt::Key_A));
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<quint16>('0' + (qtKey - Qt::Key_0));
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // Both ranges run without gaps, so F5 becomes 0x70 + 4 = 0x74.
        return static_cast<quint16>(0x70 + (qtKey - Qt::Key_F1));
    }
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; both give the same key, and only the shift state tells them
    // apart.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        // Zero means the key has no mapping here.
        return 0;
    }
}

// Keyboard and mouse flags add up in one set: Ctrl with the left button gives ssCtrl and ssLeft.
// Flags not tested below, such as Meta, are dropped.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        s |= ssShift;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        s |= ssAlt;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        s |= ssCtrl;
    }
    if (buttons.testFlag(Qt::LeftButton)) {
        s |= ssLeft;
    }
    if (buttons.testFlag(Qt::RightButton)) {
        s |= ssRight;
    }
    if (buttons.testFlag(Qt::MiddleButton)) {
        s |= ssMiddle;
    }
    return s;
}

} // namespace morvane
