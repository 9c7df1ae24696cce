// CPanel: the framework panel without bevels that can take its background
// colour from the desktop accent and keep following it.
#pragma once

#include "pack/Zorq.Components.h"
#include "platform/controls/Panel.h"

namespace morvane {

class CPanel : public TPanel {
    Q_OBJECT
    Q_PROPERTY(morvane::CAccentColor UseAccentColor READ UseAccentColor WRITE SetUseAccentColor)
public:
    // A panel with no bevel kind, no outer bevel and UseAccentColor None.
    explicit CPanel(QObject* AOwner = nullptr);

    CAccentColor UseAccentColor() const { return FAccent; }
    // Stores the kind; any kind but None clears ParentColor; then Invalidate,
    // which applies the accent at once. Back to None keeps the colour.
    void SetUseAccentColor(CAccentColor Value);

    // The inherited invalidation, then the accent colour (a changed colour
    // invalidates once more; the second pass finds it unchanged).
    void Invalidate() override;

private:
    void ApplyAccentColor();

    CAccentColor FAccent = CAccentColor::None;
};

} // namespace morvane
