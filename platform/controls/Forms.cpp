/*
 * Sets up a form as a hidden top-level window that paints its own background, and finds the form
 * around a given widget.
 */
#include "platform/controls/Forms.h"

#include <QPaintEvent>
#include <QPainter>

namespace morvane {

TForm::TForm(QObject* AOwner) : TControl(AOwner), FConstraints(new TSizeConstraints(this)) {
    setWindowFlag(Qt::Window, true);
    resize(640, 480);
    // A form is invisible until shown; QWidget starts hidden too.
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetParentFont(false);
    // Qt no longer clears the background first, so paintEvent must fill the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TForm::SetVisible(bool value) {
    TControl::SetVisible(value);
    QWidget::setVisible(value);
}

void TForm::Close() {
    SetVisible(false);
}

void TForm::ColorChanged() {
    TControl::ColorChanged();
    update();
}

void TForm::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const TColor rgb = ColorToRGB(Color());
    painter.fillRect(event->rect(), QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
}

TForm* GetParentForm(QWidget* control) {
    TForm* form = nullptr;
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (auto* f = qobject_cast<TForm*>(w)) {
            // The walk goes on after a match, so with a form nested in another the outermost one
            // is returned.
            form = f;
        }
    }
    return form;
}

} // namespace morvane
