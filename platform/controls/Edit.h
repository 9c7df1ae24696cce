// A one-line text box in the flat look of the component pack: a white field
// with rounded corners and a thin border that takes the focus colour, with a
// 2-pixel underline, while the box has the keyboard focus. A grey hint shows
// while it is empty; Esc clears the text (and is passed on when it is empty
// already, or always where EscapeClears is off, as in a dialog that Esc
// leaves). OnChange runs after every change of Text, typed or set.
#pragma once

#include "platform/controls/Controls.h"

class QLineEdit;

namespace morvane {

class TEdit : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString TextHint READ TextHint WRITE SetTextHint)
    Q_PROPERTY(int BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int FocusColor READ FocusColor WRITE SetFocusColor)
    Q_PROPERTY(morvane::TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_CLASSINFO("ColorProperties", "Color,BorderColor,FocusColor")
    Q_CLASSINFO("Default.TabStop", "True")
    Q_CLASSINFO("Default.BorderColor", "13421772")
    Q_CLASSINFO("Default.FocusColor", "14120960")
public:
    // 121 x 31, white, grey border, the accent blue while focused.
    explicit TEdit(QObject* AOwner = nullptr);

    QString Text() const;
    void SetText(const QString& value);
    QString TextHint() const;
    void SetTextHint(const QString& value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor value);
    bool EscapeClears() const { return FEscapeClears; }
    void SetEscapeClears(bool value) { FEscapeClears = value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& e) { FOnChange = e; }

    // Hides the control's: a focus policy given to the box reaches the typing
    // line too (its focus proxy), which must stay clickable either way.
    void SetTabStop(bool value);

    // Whether the typing field inside has the keyboard focus.
    bool Editing() const;
    // The typing field (for tests and key routing).
    QLineEdit* Editor() const { return FEditor; }

protected:
    void PaintControl() override;
    void Resized() override;
    void FontChanged() override;
    void EnabledChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceEditor();

    QLineEdit* FEditor;
    TColor FBorderColor;
    TColor FFocusColor;
    bool FEscapeClears = true;
    TNotifyEvent FOnChange;
};

} // namespace morvane
