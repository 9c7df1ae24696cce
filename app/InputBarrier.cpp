/*
 * Swallows a window's user input while a load runs, by an event filter on the whole application
 * that a Scope puts up. The filter lets through what is not user input and the passage control's
 * mouse buttons, turns a plain Esc into a callback and drops the rest meant for the window.
 * Leaving the scope pumps the queued events while the filter still stands, and only then takes it
 * down.
 */
#include "app/InputBarrier.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace morvane {

namespace {

// Paint, timer and close events are not listed and go on as usual. The two shortcut kinds are,
// because Qt matches shortcuts before a widget sees the key press.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

InputBarrier::InputBarrier(QWidget* window) : QObject(window), FWindow(window) {}

InputBarrier::~InputBarrier() {
    if (FRaised) {
        qApp->removeEventFilter(this);
    }
}

void InputBarrier::SetPassage(QWidget* control, std::function<void()> onEscape) {
    FPassage = control;
    FOnEscape = std::move(onEscape);
}

// A click is filtered twice, at the QWindow and again at the widget, and must pass both times to
// reach the control.
bool InputBarrier::PassesThrough(const QObject* watched, QEvent* event) const {
    if (FPassage == nullptr || !FPassage->isVisible()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return false;
    }
    if (watched == FPassage) {
        return true;
    }
    // At the window's level: only a press or release over the control.
    if (FWindow != nullptr && watched == FWindow->windowHandle()) {
        // For an event at the QWindow the scene position is relative to the window, as childAt
        // expects.
        const QPoint at = static_cast<QMouseEvent*>(event)->scenePosition().toPoint();
        return FWindow->childAt(at) == FPassage;
    }
    return false;
}

bool InputBarrier::eventFilter(QObject* watched, QEvent* event) {
    if (!FRaised || !IsUserInput(event->type())) {
        return false;
    }
    if (PassesThrough(watched, event)) {
        return false;
    }
    bool forWindow = false;
    // Widgets in another top-level window, such as a dialog, keep their input.
    if (const auto* widget = qobject_cast<const QWidget*>(watched); widget != nullptr) {
        forWindow = FWindow != nullptr && widget->window() == FWindow;
    } else {
        // Input reaches widgets through their QWindow first.
        const QObject* handle = FWindow ? FWindow->windowHandle() : nullptr;
        forWindow = handle != nullptr && watched == handle;
    }
    // Dropped where it first arrives, so Esc stops the load once per press.
    if (forWindow && FOnEscape && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        FOnEscape();
    }
    return forWindow;
}

// The filter sits on the application because one on the window alone would not see events sent to
// its child widgets.
InputBarrier::Scope::Scope(InputBarrier& barrier) : FBarrier(barrier) {
    if (!FBarrier.FRaised) {
        FBarrier.FRaised = true;
        qApp->installEventFilter(&FBarrier);
    }
}

InputBarrier::Scope::~Scope() {
    FBarrier.Lower();
}

void InputBarrier::Lower() {
    if (!FRaised) {
        return;
    }
    // What queued up during the load arrives now, and is dropped. Twice: the
    // window system's events become Qt events on the first pass.
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Cleared only after the passes above; any earlier, eventFilter would let the queued clicks
    // through.
    FRaised = false;
    qApp->removeEventFilter(this);
}

} // namespace morvane
