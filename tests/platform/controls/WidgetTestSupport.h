// Helpers of the standard-control tests: a shown host form, pixels of a
// widget as the screen would show them, and mouse events with exact buttons.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/controls/Panel.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

namespace morvane::test {

// A form of the given client size with one borderless panel of a known
// colour filling it; controls under test go on the panel.
struct Host {
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    TPanel* panel = nullptr;

    explicit Host(int width = 400, int height = 300, TColor color = RGB(235, 235, 235)) {
        form->SetClientWidth(width);
        form->SetClientHeight(height);
        panel = new TPanel(form.get());
        panel->SetBevelOuter(bvNone);
        panel->SetParentBackground(false);
        panel->SetColor(color);
        panel->SetParent(form.get());
        panel->SetAlign(alClient);
        form->Show();
    }
};

// What the widget and its children look like on screen.
inline QImage Pixels(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ from `background` inside `area`.
inline int InkIn(const QImage& image, const QRect& area, QRgb background) {
    int ink = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                ++ink;
            }
        }
    }
    return ink;
}

// The bounding box of the pixels that differ from `background`.
inline QRect InkBounds(const QImage& image, QRgb background) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void Press(QWidget* w, QPoint p) {
    SendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
inline void DragTo(QWidget* w, QPoint p) {
    SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
inline void Release(QWidget* w, QPoint p) {
    SendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}
inline void ClickAt(QWidget* w, QPoint p) {
    Press(w, p);
    Release(w, p);
}

} // namespace morvane::test
