/*
 * Maps a preset kind to two independent values, a bundle of optional shape settings and an
 * optional font, without touching a button or keeping state. CButton::ApplyPresetKind asks for
 * both and writes the settings that hold a value, so a field left empty here means the button
 * keeps what it has. Colours are not part of these tables; CButton sets them after shape and font.
 */
#include "pack/Zorq.Visual.Button.Presets.h"

#include <QString>

namespace morvane {

namespace {

// PAShrinkAmount and PADelay stay empty, so the button's own press settings survive a switch to a
// Fluent kind.
ButtonPresetShape FluentShape(int roundAmount, bool flat) {
    ButtonPresetShape s;
    s.SubTextEnabled = false;
    s.ParentColor = true;
    s.Engine = cbneAtDraw;
    s.FormSyncedColor = true;
    s.AlternativeColors = false;
    s.RoundAmount = roundAmount;
    s.PenWidth = 0;
    s.FlatButton = flat;
    s.UnderLineEnable = true;
    s.UnderLineRound = true;
    s.UnderLineThicknes = 6;
    s.PressAnimation = false;
    s.RoundTransparent = true;
    s.FadeAnimation = true;
    s.FASpeed = 10;
    return s;
}

// The square kinds share everything but the sub-text, the alternative pen
// colours, the pen width and the fade.
ButtonPresetShape SquareShape(bool subText, bool alternative, int penWidth, bool fade,
                              std::optional<int> fadeSpeed) {
    // ParentColor stays empty, which leaves the false that CButton::ApplyPreset writes just
    // before. The underline's rounding and thickness are kept too, ready for when it is enabled
    // again.
    ButtonPresetShape s;
    s.SubTextEnabled = subText;
    s.Engine = cbneAtDraw;
    s.FormSyncedColor = false;
    s.AlternativeColors = alternative;
    s.RoundAmount = 0;
    s.PenWidth = penWidth;
    s.FlatButton = false;
    s.UnderLineEnable = false;
    s.PressAnimation = false;
    s.RoundTransparent = false;
    s.FadeAnimation = fade;
    // With std::nullopt, as the Metro kinds pass, the button's fade speed is left alone.
    s.FASpeed = fadeSpeed;
    return s;
}

} // namespace

std::optional<ButtonPresetShape> ButtonPresetShapeOf(CButtonPreset kind) {
    switch (kind) {
    case cbprFluent:
        return FluentShape(10, false);
    case cbprFluentFlat:
        return FluentShape(10, true);
    case cbprFluentRound:
        return FluentShape(25, false);
    case cbprMetro:
        return SquareShape(false, false, 2, false, std::nullopt);
    case cbprMetroLink:
        return SquareShape(true, false, 2, false, std::nullopt);
    case cbprMetroSimple:
        return SquareShape(false, false, 0, false, std::nullopt);
    case cbprMetroFade:
        return SquareShape(false, false, 2, true, std::nullopt);
    // The one kind that turns the press animation on, so it also fixes the shrink amount and delay
    // the square shape leaves empty.
    case cbprFluentGray: {
        ButtonPresetShape s = SquareShape(false, true, 3, true, 10);
        s.Engine = cbneComponent;
        s.PressAnimation = true;
        s.PAShrinkAmount = 2;
        s.PADelay = 2;
        return s;
    }
    case cbprClassic:
    case cbprNewClassic:
        return SquareShape(false, false, 1, true, 10);
    case cbprWin32:
        return SquareShape(false, true, 1, true, 10);
    case cbprAeroLink:
        return SquareShape(true, true, 1, true, 10);
    case cbprLink:
        return SquareShape(true, true, 3, true, 10);
    case cbprCustom:
    case cbprGlobalApplyColor:
        break;
    }
    return std::nullopt;
}

std::optional<ButtonPresetFont> ButtonPresetFontOf(CButtonPreset kind) {
    switch (kind) {
    case cbprFluent:
    case cbprFluentFlat:
    case cbprFluentRound:
    case cbprMetro:
    case cbprMetroSimple:
    case cbprMetroFade:
        return ButtonPresetFont{12, {}, "Segoe UI Semibold"};
    case cbprMetroLink:
        return ButtonPresetFont{12, {fsBold}, "Segoe UI Semibold"};
    case cbprFluentGray:
        return ButtonPresetFont{10, {}, "Segoe UI"};
    case cbprClassic:
    case cbprNewClassic:
    case cbprWin32:
        return ButtonPresetFont{8, {}, "Tahoma"};
    // The two link kinds land here as well as custom and global colour: they have a shape but keep
    // the button's font.
    default:
        break;
    }
    return std::nullopt;
}

// Presets are reapplied at each paint, so comparing first leaves a matching font untouched. The
// font's colour is not compared or changed.
void SetFontIfDifferent(TFont& font, const ButtonPresetFont& preset) {
    const QString name = QString::fromLatin1(preset.Name);
    if (font.Name() != name) {
        font.SetName(name);
    }
    if (font.Size() != preset.Size) {
        font.SetSize(preset.Size);
    }
    if (font.Style() != preset.Style) {
        font.SetStyle(preset.Style);
    }
}

} // namespace morvane
