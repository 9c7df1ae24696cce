// The framework's standard panel: a container with optional raised or
// lowered bevels and a centred caption.
#pragma once

#include "platform/controls/Controls.h"

namespace morvane {

// Keeps the panel's look in plain fields, which the painting and the children's area are both
// computed from. The Q_CLASSINFO defaults repeat the field initialisers, and for Color the
// constructor's choice, so a changed default has to be changed in both places.
class TPanel : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(morvane::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(morvane::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(morvane::TBevelKind BevelKind READ BevelKind WRITE SetBevelKind)
    Q_PROPERTY(morvane::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ParentBackground READ ParentBackground WRITE SetParentBackground)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption)
    Q_PROPERTY(morvane::TVerticalAlignment VerticalAlignment READ VerticalAlignment WRITE
                   SetVerticalAlignment)
    Q_CLASSINFO("Default.Alignment", "taCenter")
    Q_CLASSINFO("Default.BevelInner", "bvNone")
    Q_CLASSINFO("Default.BevelKind", "bkNone")
    Q_CLASSINFO("Default.BevelOuter", "bvRaised")
    Q_CLASSINFO("Default.BevelWidth", "1")
    Q_CLASSINFO("Default.BorderWidth", "0")
    Q_CLASSINFO("Default.Color", "clBtnFace")
    Q_CLASSINFO("Default.ParentColor", "False")
    Q_CLASSINFO("Default.ParentBackground", "True")
    Q_CLASSINFO("Default.ShowCaption", "True")
    Q_CLASSINFO("Default.VerticalAlignment", "taVerticalCenter")
public:
    // 185 x 41, raised outer bevel, colour clBtnFace, caption shown.
    explicit TPanel(QObject* AOwner = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    // Moves only the caption, so it repaints without realigning the children.
    void SetAlignment(TAlignment value);
    TBevelCut BevelInner() const { return FBevelInner; }
    // Going to or from bvNone changes the children's inset by BevelWidth, hence a realign as well
    // as a repaint.
    void SetBevelInner(TBevelCut value);
    // The edge kind of the window frame; stored, drawn as no edge.
    TBevelKind BevelKind() const { return FBevelKind; }
    // Needs no repaint or realign, since neither painting nor the inset reads this value.
    void SetBevelKind(TBevelKind value) { FBevelKind = value; }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    // Values below 1 are stored as 1. The one width serves both bevels, so with both shown a step
    // of 1 moves the children by 2 on each side.
    void SetBevelWidth(int value);
    int BorderWidth() const { return FBorderWidth; }
    // Negative values are stored as 0, so the border can't push the children's area outwards.
    void SetBorderWidth(int value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    // With ParentBackground the panel does not fill its background: what lies
    // behind it (the parent's background) shows instead of Color.
    bool ParentBackground() const { return FParentBackground; }
    // Also refreshes the frame format, because TransparentFrame answers from this field.
    void SetParentBackground(bool value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value);
    TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment value);

protected:
    // An empty caption or ShowCaption off ends the painting after the bevels and fill.
    void PaintControl() override;
    bool TransparentFrame() const override { return FParentBackground; }
    // The widget's rect less the border and one BevelWidth for each bevel that is not bvNone; by
    // default that is 1 pixel per side.
    QRect AdjustClientRect() const override;

private:
    // For changes that move the inner edges: repaints and realigns the children.
    void Changed();

    TAlignment FAlignment = taCenter;
    TVerticalAlignment FVerticalAlignment = taVerticalCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    TBevelKind FBevelKind = bkNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    QString FCaption;
    bool FParentBackground = true;
    bool FShowCaption = true;
};

} // namespace morvane
