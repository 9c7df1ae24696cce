// Enumerations and sets shared by the control classes. They live in their own
// namespace so that Qt's meta-object system knows their member names (the form
// reader and the property system read and write them by name); the using
// declarations below bring them into morvane.
#pragma once

#include <QObject>
#include <functional>

namespace morvane::controltypes {
Q_NAMESPACE

// Docking rule of a control inside its parent.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
Q_ENUM_NS(TAlign)

// Edges of the parent a control keeps its distance to when the parent resizes.
enum TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
Q_ENUM_NS(TBevelKind)

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
Q_ENUM_NS(TVerticalAlignment)

enum TMouseButton { mbLeft, mbRight, mbMiddle };
Q_ENUM_NS(TMouseButton)

enum TShiftStateFlag {
    ssShift = 0x1,
    ssAlt = 0x2,
    ssCtrl = 0x4,
    ssLeft = 0x8,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_FLAG_NS(TShiftState)

// Lifecycle flags of a component.
enum TComponentStateFlag {
    csLoading = 0x1,
    csReading = 0x2,
    csWriting = 0x4,
    csDestroying = 0x8,
    csDesigning = 0x10
};
Q_DECLARE_FLAGS(TComponentState, TComponentStateFlag)
Q_FLAG_NS(TComponentState)

// Behaviour flags of a control (published by some controls as a plain set).
enum TControlStyleFlag {
    csAcceptsControls = 0x1,
    csCaptureMouse = 0x2,
    csClickEvents = 0x4,
    csFramed = 0x8,
    csSetCaption = 0x10,
    csOpaque = 0x20,
    csDoubleClicks = 0x40,
    csFixedWidth = 0x80,
    csFixedHeight = 0x100,
    csNoStdEvents = 0x200,
    csParentBackground = 0x400
};
Q_DECLARE_FLAGS(TControlStyle, TControlStyleFlag)
Q_FLAG_NS(TControlStyle)

} // namespace morvane::controltypes

Q_DECLARE_OPERATORS_FOR_FLAGS(morvane::controltypes::TAnchors)
Q_DECLARE_OPERATORS_FOR_FLAGS(morvane::controltypes::TShiftState)
Q_DECLARE_OPERATORS_FOR_FLAGS(morvane::controltypes::TComponentState)
Q_DECLARE_OPERATORS_FOR_FLAGS(morvane::controltypes::TControlStyle)

namespace morvane {

using controltypes::TAlign;
using enum controltypes::TAlign;
using controltypes::TAnchorKind;
using controltypes::TAnchors;
using enum controltypes::TAnchorKind;
using controltypes::TBevelCut;
using enum controltypes::TBevelCut;
using controltypes::TBevelKind;
using enum controltypes::TBevelKind;
using controltypes::TAlignment;
using enum controltypes::TAlignment;
using controltypes::TVerticalAlignment;
using enum controltypes::TVerticalAlignment;
using controltypes::TMouseButton;
using enum controltypes::TMouseButton;
using controltypes::TShiftState;
using controltypes::TShiftStateFlag;
using enum controltypes::TShiftStateFlag;
using controltypes::TComponentState;
using controltypes::TComponentStateFlag;
using enum controltypes::TComponentStateFlag;
using controltypes::TControlStyle;
using controltypes::TControlStyleFlag;
using enum controltypes::TControlStyleFlag;

// Result of a modal dialog or of a button that closes one.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

// Event types. A published property of a std::function type is an event: the
// property system never copies it and the form reader binds it to a method of
// the form by name.
using TNotifyEvent = std::function<void(QObject* Sender)>;

} // namespace morvane
