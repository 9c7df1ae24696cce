// A check box: the box drawn by the desktop style and a caption beside it,
// right of the box by default or left of it with taLeftJustify, optionally
// word-wrapped. A click or the space bar toggles it; every change of Checked
// outside loading raises OnClick. A word-wrapped caption that needs more
// lines than the box is high makes the box taller (never shorter), so a
// stand-in font wider than the designed one cuts no text off.
#pragma once

#include "platform/controls/Controls.h"

namespace morvane {

class TCheckBox : public TControl {
    Q_OBJECT
    Q_PROPERTY(morvane::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("Default.Alignment", "taRightJustify")
    Q_CLASSINFO("Default.Checked", "False")
    Q_CLASSINFO("Default.TabStop", "True")
    Q_CLASSINFO("Default.WordWrap", "False")
public:
    // 97 x 17, unchecked, a tab stop.
    explicit TCheckBox(QObject* AOwner = nullptr);

    // taRightJustify: caption right of the box; taLeftJustify: left of it.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    // Where the box and the caption are drawn.
    QRect BoxRect() const;
    QRect CaptionRect() const;

    // A click toggles the box (which raises OnClick).
    void Click() override;

    void Loaded() override;

protected:
    void KeyPress(QChar& Key) override;
    void DoEnter() override; // the focus frame comes and goes
    void DoExit() override;
    void FontChanged() override;
    void Resized() override;
    void paintEvent(QPaintEvent* event) override;

private:
    int CaptionFlags() const;
    void FitCaptionHeight();

    TAlignment FAlignment = taRightJustify;
    QString FCaption;
    bool FChecked = false;
    bool FWordWrap = false;
};

} // namespace morvane
