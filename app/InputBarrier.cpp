#include "app/InputBarrier.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace morvane {

namespace {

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

bool InputBarrier::eventFilter(QObject* watched, QEvent* event) {
    if (!FRaised || !IsUserInput(event->type())) {
        return false;
    }
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr) {
        // Input reaches widgets through their QWindow first.
        const QObject* handle = FWindow ? FWindow->windowHandle() : nullptr;
        return handle != nullptr && watched == handle;
    }
    return FWindow != nullptr && widget->window() == FWindow;
}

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
    FRaised = false;
    qApp->removeEventFilter(this);
}

} // namespace morvane
