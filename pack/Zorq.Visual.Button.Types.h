// Enumerations of the custom button and its unit-wide preset sync settings.
// The enumerations live in their own Qt namespace so that form descriptions
// can name their members; the using declarations bring them into morvane.
#pragma once

#include "platform/base/Colors.h"

#include <QObject>

namespace morvane::buttontypes {
Q_NAMESPACE

// Where the icon or picture sits relative to the caption.
enum CPosition { cpLeft, cpRight, cpTop, cpBottom };
Q_ENUM_NS(CPosition)

enum CButtonState { mbsLeave, mbsEnter, mbsDown };
Q_ENUM_NS(CButtonState)

// How the press animation shrinks the button: the control itself, or only
// the drawn image.
enum CButtonAnimateEngine { cbneComponent, cbneAtDraw };
Q_ENUM_NS(CButtonAnimateEngine)

enum CButtonIcon {
    cicNone,
    cicSegoeFluent,
    cicYes,
    cicNo,
    cicTrueYes,
    cicNoAllow,
    cicQuestion,
    cicWarning,
    cicStart,
    cicNext,
    cicBack,
    cicUp,
    cicDown,
    cicArrow,
    cicEnter,
    cicRetry,
    cicDownload,
    cicUpload,
    cicSearch,
    cicSearchL
};
Q_ENUM_NS(CButtonIcon)

enum CButtonPreset {
    cbprCustom,
    cbprFluent,
    cbprFluentFlat,
    cbprFluentRound,
    cbprMetro,
    cbprMetroLink,
    cbprMetroSimple,
    cbprMetroFade,
    cbprFluentGray,
    cbprClassic,
    cbprNewClassic,
    cbprGlobalApplyColor,
    cbprWin32,
    cbprAeroLink,
    cbprLink
};
Q_ENUM_NS(CButtonPreset)

} // namespace morvane::buttontypes

namespace morvane {

using buttontypes::CButtonAnimateEngine;
using enum buttontypes::CButtonAnimateEngine;
using buttontypes::CButtonIcon;
using enum buttontypes::CButtonIcon;
using buttontypes::CButtonPreset;
using enum buttontypes::CButtonPreset;
using buttontypes::CButtonState;
using enum buttontypes::CButtonState;
using buttontypes::CPosition;
using enum buttontypes::CPosition;

// Process-wide preset sync shared by every button. When GlobalPresetSync is
// on, each button (unless it ignores the sync) takes GlobalPresetKind and
// GlobalPresetColor into its Preset before every paint.
inline bool GlobalPresetSync = false;
inline CButtonPreset GlobalPresetKind = cbprFluent;
inline TColor GlobalPresetColor = 0xFF0000;

} // namespace morvane
