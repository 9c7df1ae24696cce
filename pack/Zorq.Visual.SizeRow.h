// CSizeRow: a row of short choices drawn in the pack's style, such as the
// sizes of an icon group ("16 24 32 48 256"). Each choice is a rounded chip
// of its text; the chosen one is filled with the accent colour, the one
// under the mouse with a light tint of it, and a dimmed one has grey text.
// Resting the mouse on a chip shows its hint; clicking one chooses it and
// raises OnChoose, as do Left/Right/Home/End while the row has the focus
// (a tab stop; focused by a key it shows the pack's accent ring). Changes are drawn with the
// window's next paint: the row changes with every choice of an icon, and that choice must stay
// quick.
#pragma once

#include "pack/Zorq.Components.h"
#include "pack/Zorq.Visual.FocusRing.h"
#include "platform/controls/Controls.h"

#include <QString>
#include <functional>
#include <vector>

namespace morvane {

struct CSizeRowItem {
    QString Text;
    QString Hint;
    bool Dimmed = false;
};

class CSizeRow : public CKeyFocusControl {
    Q_OBJECT
    Q_PROPERTY(morvane::CAccentColor UseAccentColor READ UseAccentColor WRITE SetUseAccentColor)
    Q_CLASSINFO("Default.UseAccentColor", "AccentAdjust")
public:
    // 200 x 26, no choices, following the adjusted accent.
    explicit CSizeRow(QObject* AOwner = nullptr);

    CAccentColor UseAccentColor() const { return FAccent; }
    void SetUseAccentColor(CAccentColor value);

    // Replaces the choices; none is chosen afterwards.
    void SetItems(std::vector<CSizeRowItem> items);
    const std::vector<CSizeRowItem>& Items() const { return FItems; }
    // The chosen choice, -1 for none; other values are limited to the choices.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);

    // Where choice i is drawn, in client coordinates; the choice at a point, or -1.
    QRect ItemRect(int index) const;
    int ItemAtPos(QPoint pos) const;
    int HotIndex() const { return FHotIndex; }

    // Raised after a click chose a choice (also the one already chosen).
    std::function<void(CSizeRow* Sender, int Index)> OnChoose;

protected:
    void PaintControl() override;
    bool DrawsAtDeviceScale() const override { return true; }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;
    bool event(QEvent* event) override;
    void KeyDown(quint16& Key, TShiftState Shift) override;

private:
    void Layout();
    TColor AccentColor() const;

    CAccentColor FAccent = CAccentColor::AccentAdjust;
    std::vector<CSizeRowItem> FItems;
    std::vector<QRect> FRects;
    int FItemIndex = -1;
    int FHotIndex = -1;
};

} // namespace morvane
