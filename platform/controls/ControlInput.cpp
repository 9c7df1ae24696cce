/*
 * Translates Qt's mouse, key and focus events into the control's own virtual methods, whose base
 * versions raise the matching handlers. Exceptions from those handlers are caught in event() and
 * shown as a message. Enter and Escape are offered to the parent form before the control sees
 * them. Since a handler may free the control, the release and key press paths hold a QPointer to
 * it and stop once it is null.
 */
#include "platform/controls/Controls.h"
#include "platform/controls/ErrorReport.h"
#include "platform/controls/Forms.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace morvane {

namespace {
// Returns false and leaves out untouched for other buttons; the callers then pass the event on to
// QWidget.
bool MouseButtonFromQt(Qt::MouseButton qt, TMouseButton& out) {
    switch (qt) {
    case Qt::LeftButton:
        out = mbLeft;
        return true;
    case Qt::RightButton:
        out = mbRight;
        return true;
    case Qt::MiddleButton:
        out = mbMiddle;
        return true;
    default:
        return false;
    }
}

// Calls the handler only if one is set, since calling an empty std::function would throw.
template <typename Event, typename... Args> void Raise(const Event& e, Args&&... args) {
    if (e) {
        e(std::forward<Args>(args)...);
    }
}
} // namespace

// Input -------------------------------------------------------------------------

// A handler's error is reported here, in the control's own frame: it never
// unwinds through Qt's event delivery.
bool TControl::event(QEvent* event) {
    QString message;
    try {
        return QWidget::event(event);
    } catch (...) {
        // Only the text is taken inside the catch block, so the exception is finished before a box
        // opens and runs its own event loop.
        message = CurrentExceptionMessage();
    }
    if (event->type() == QEvent::Paint) {
        // Not from inside a paint: the box would run a nested event loop
        // while the window is being drawn.
        QMetaObject::invokeMethod(
            qApp, [message] { ShowErrorMessage(message); }, Qt::QueuedConnection);
    } else {
        ShowErrorMessage(message);
    }
    // The failed event counts as handled, so Qt does not offer it to the parent widget as well.
    return true;
}

// Asks the children depth first and stops at the first one that takes the key. The base control
// takes none itself, so an override is what makes a control react.
bool TControl::DialogKey(quint16 Key, TShiftState Shift) {
    for (TControl* child : Controls()) {
        if (child->DialogKey(Key, Shift)) {
            return true;
        }
    }
    return false;
}

// An override returning true keeps Enter or Escape for the control itself, and keyPressEvent then
// skips the form.
bool TControl::WantsKey(quint16) const {
    return false;
}

void TControl::Click() {
    Raise(FOnClick, this);
}
void TControl::DblClick() {
    Raise(FOnDblClick, this);
}
void TControl::MouseEnter() {
    Raise(FOnMouseEnter, this);
}
void TControl::MouseLeave() {
    Raise(FOnMouseLeave, this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    Raise(FOnMouseDown, this, Button, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    Raise(FOnMouseUp, this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    Raise(FOnMouseMove, this, Shift, X, Y);
}
void TControl::KeyDown(quint16& Key, TShiftState Shift) {
    if (FOnKeyDown) {
        FOnKeyDown(this, Key, Shift);
    }
}
void TControl::KeyUp(quint16& Key, TShiftState Shift) {
    if (FOnKeyUp) {
        FOnKeyUp(this, Key, Shift);
    }
}
void TControl::KeyPress(QChar& Key) {
    if (FOnKeyPress) {
        FOnKeyPress(this, Key);
    }
}
void TControl::DoEnter() {
    Raise(FOnEnter, this);
}
void TControl::DoExit() {
    Raise(FOnExit, this);
}

void TControl::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    MouseEnter();
}

void TControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    MouseLeave();
}

void TControl::mousePressEvent(QMouseEvent* event) {
    TMouseButton button{};
    if (!MouseButtonFromQt(event->button(), button)) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (button == mbLeft) {
        // Remembered so that only a release whose press began on this control can count as a
        // click.
        FLeftPressed = true;
    }
    const QPoint p = event->position().toPoint();
    MouseDown(button, ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TControl::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button{};
    if (!MouseButtonFromQt(event->button(), button)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const QPoint p = event->position().toPoint();
    // The control may be freed by a handler below; stop touching it then.
    QPointer<TControl> self(this);
    // Click comes before MouseUp, and only if the left button went down here and is let go inside
    // the control. Dragging out before releasing gives MouseUp alone.
    if (button == mbLeft && FLeftPressed) {
        FLeftPressed = false;
        if (rect().contains(p)) {
            Click();
            if (!self) {
                return;
            }
        }
    }
    MouseUp(button, ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TControl::mouseDoubleClickEvent(QMouseEvent* event) {
    TMouseButton button{};
    if (!MouseButtonFromQt(event->button(), button)) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    const QPoint p = event->position().toPoint();
    // FLeftPressed is not set here, so the release that follows a double click raises MouseUp
    // without another Click. The whole sequence is MouseDown, Click, MouseUp, DblClick, MouseDown
    // with ssDouble, MouseUp.
    if (button == mbLeft) {
        DblClick();
    }
    MouseDown(button, ShiftStateFromQt(event->modifiers(), event->buttons()) | ssDouble, p.x(),
              p.y());
}

// Qt sends moves without a held button only to widgets with mouse tracking on.
void TControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseMove(ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

// A key passes up to three stages: the form for Enter and Escape, then KeyDown, then KeyPress for
// the characters of its text. A key the form declines goes on to KeyDown like any other.
void TControl::keyPressEvent(QKeyEvent* event) {
    quint16 key = VirtualKeyFromQt(event->key());
    const TShiftState shift = ShiftStateFromQt(event->modifiers());
    QPointer<TControl> self(this);
    if ((key == VK_RETURN || key == VK_ESCAPE) && !WantsKey(key)) {
        if (TForm* form = GetParentForm(this); form != nullptr && form->DialogKey(key, shift)) {
            event->accept();
            return;
        }
        if (!self) {
            return;
        }
    }
    // Key 0 means there is no virtual key for it; KeyDown is skipped, but its text still reaches
    // KeyPress.
    if (key != 0) {
        KeyDown(key, shift);
        if (!self) {
            return;
        }
        // KeyDown gets the key by reference, and a handler that sets it to 0 swallows it, so no
        // characters follow.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QString text = event->text();
    // Tests the key as KeyDown left it, and gives Enter as a carriage return whatever text Qt
    // supplied.
    if (key == VK_RETURN) {
        text = QStringLiteral("\r");
    }
    for (QChar ch : text) {
        KeyPress(ch);
        if (!self) {
            return;
        }
    }
    event->accept();
}

void TControl::keyReleaseEvent(QKeyEvent* event) {
    quint16 key = VirtualKeyFromQt(event->key());
    if (key != 0) {
        KeyUp(key, ShiftStateFromQt(event->modifiers()));
    }
    event->accept();
}

// The base class runs first, so DoEnter, which may run a handler, comes after Qt's own focus
// handling. focusOutEvent keeps the same order.
void TControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    DoEnter();
}

void TControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    DoExit();
}

} // namespace morvane
