// The header's two-state button between the tile view and the details view:
// two halves, the chosen one filled in the accent colour. Its glyphs are
// drawn as shapes at the screen's pixel ratio, so they stay sharp at any scale.
#pragma once

#include "platform/controls/Controls.h"

#include <functional>

namespace morvane {

class TViewSwitch : public TControl {
    Q_OBJECT
public:
    explicit TViewSwitch(QObject* AOwner = nullptr);

    bool DetailsChosen() const { return FDetails; }
    // Draws the choice; says nothing to OnChoose.
    void SetDetailsChosen(bool details);
    // Runs when a click chooses the other half.
    void SetOnChoose(std::function<void(bool details)> e) { FOnChoose = std::move(e); }
    // Where each half is drawn.
    QRect TilesHalf() const;
    QRect DetailsHalf() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool FDetails = false;
    std::function<void(bool)> FOnChoose;
};

} // namespace morvane
