// The button's preset tables: what each preset kind sets of a button's shape
// (rounding, pen, underline, animations) and which font it takes.
#pragma once

#include "pack/Zorq.Visual.Button.Types.h"
#include "platform/graphics/Font.h"

#include <optional>

namespace morvane {

// The settings one preset kind writes; an empty optional leaves the value.
struct ButtonPresetShape {
    std::optional<bool> SubTextEnabled;
    std::optional<bool> ParentColor;
    std::optional<CButtonAnimateEngine> Engine;
    std::optional<bool> FormSyncedColor;
    std::optional<bool> AlternativeColors;
    std::optional<int> RoundAmount;
    std::optional<int> PenWidth;
    std::optional<bool> FlatButton;
    std::optional<bool> UnderLineEnable;
    std::optional<bool> UnderLineRound;
    std::optional<int> UnderLineThicknes;
    std::optional<bool> PressAnimation;
    std::optional<int> PAShrinkAmount;
    std::optional<int> PADelay;
    std::optional<bool> RoundTransparent;
    std::optional<bool> FadeAnimation;
    std::optional<int> FASpeed;
};

struct ButtonPresetFont {
    int Size;
    TFontStyles Style;
    const char* Name;
};

// The shape preset `kind` writes; std::nullopt for the kinds that write none
// (custom, global colour).
std::optional<ButtonPresetShape> ButtonPresetShapeOf(CButtonPreset kind);

// The font preset `kind` takes; std::nullopt for the kinds that keep the font.
std::optional<ButtonPresetFont> ButtonPresetFontOf(CButtonPreset kind);

// Sets each of the font's name, size and style that differs from the preset's.
void SetFontIfDifferent(TFont& font, const ButtonPresetFont& preset);

} // namespace morvane
