// A static text: caption in the control's font (Segoe icon code points are
// drawn with the icon stand-in), horizontal alignment, vertical layout, word
// wrap, and by default sized to its text.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/StandardTypes.h"

namespace morvane {

class TLabel : public TControl {
    Q_OBJECT
    Q_PROPERTY(morvane::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(
        morvane::TEllipsisPosition EllipsisPosition READ EllipsisPosition WRITE SetEllipsisPosition)
    Q_PROPERTY(morvane::TTextLayout Layout READ Layout WRITE SetLayout)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("Default.Alignment", "taLeftJustify")
    Q_CLASSINFO("Default.AutoSize", "True")
    Q_CLASSINFO("Default.Layout", "tlTop")
    Q_CLASSINFO("Default.EllipsisPosition", "epNone")
    Q_CLASSINFO("Default.Transparent", "True")
    Q_CLASSINFO("Default.WordWrap", "False")
public:
    // 65 x 17, auto-sized, transparent (what themed labels are).
    explicit TLabel(QObject* AOwner = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // Fits the label to its text: width and height, only the width when
    // docked left or right, only the height when docked top or bottom or
    // word-wrapped.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    // Where a caption too wide for a one-line label is shortened.
    TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
    void SetEllipsisPosition(TEllipsisPosition value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    // Whether the parent shows behind the text; otherwise Color fills it.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    // The text as drawn, shortened when it does not fit.
    QString VisibleText() const { return ShownText(); }
    // The rectangle the caption occupies inside the label.
    QRect TextRect() const;

    void Loaded() override;

    // The caption as drawn: shortened to the label's width as
    // EllipsisPosition says.
    QString ShownText() const;

protected:
    void FontChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    int TextFlags() const;
    QString DrawnText() const;
    void AdjustBounds();

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    QString FCaption;
    TTextLayout FLayout = tlTop;
    TEllipsisPosition FEllipsisPosition = epNone;
    bool FTransparent = true;
    bool FWordWrap = false;
};

} // namespace morvane
