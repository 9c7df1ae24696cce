// The top-level window: a TControl shown as a window, owner of the
// components read from its form description.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/SizeConstraints.h"

namespace morvane {

class TForm : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult STORED false)
    Q_PROPERTY(morvane::TSizeConstraints* Constraints READ Constraints WRITE SetConstraints)
    Q_CLASSINFO("Default.Color", "clBtnFace")
    Q_CLASSINFO("Default.ParentColor", "False")
    Q_CLASSINFO("Default.ParentFont", "False")
    Q_CLASSINFO("Default.Visible", "False")
public:
    explicit TForm(QObject* AOwner = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& value) { setWindowTitle(value); }
    // The client area is the whole widget (Width/Height give the same).
    void SetClientWidth(int value) { SetWidth(value); }
    void SetClientHeight(int value) { SetHeight(value); }
    // The smallest size the window can be given (its client area).
    TSizeConstraints* Constraints() const { return FConstraints; }
    void SetConstraints(TSizeConstraints* value) { FConstraints->Assign(value); }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    // Shows or hides the window.
    void SetVisible(bool value) override;
    // Closes the window (hides it; the owner frees it).
    void Close();

    // The component this form owns with that name, cast to T (nullptr when
    // missing or of another class).
    template <typename T> T* Find(const QString& name) const {
        return qobject_cast<T*>(FindComponent(name));
    }

protected:
    void ColorChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    TSizeConstraints* FConstraints;
    TModalResult FModalResult = mrNone;
};

// The form that shows the control (itself when it is one), or nullptr.
TForm* GetParentForm(QWidget* control);

} // namespace morvane
