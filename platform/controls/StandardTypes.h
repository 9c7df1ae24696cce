// Enumerations of the standard controls (labels, splitters, the tile list).
// Like ControlTypes.h they live in their own Q_NAMESPACE so the form reader
// knows their member names.
#pragma once

#include "platform/base/Geometry.h"
#include "platform/graphics/Canvas.h"

#include <QObject>
#include <functional>

namespace morvane::standardtypes {
Q_NAMESPACE

// Vertical placement of a label's text.
enum TTextLayout { tlTop, tlCenter, tlBottom };
Q_ENUM_NS(TTextLayout)

// Where a label that is too narrow for its text leaves some out:
// epPathEllipsis in the middle (a path keeps its start and its file name),
// epEndEllipsis and epWordEllipsis at the end.
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
Q_ENUM_NS(TEllipsisPosition)

// How a splitter shows a drag: rsUpdate resizes the neighbours live; the
// others draw no line on this system and resize when the drag ends.
enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
Q_ENUM_NS(TResizeStyle)

// How the tile list lays out its items: one column, or rows of as many tiles
// as fit, stacked top to bottom.
enum TControlListColumnLayout { cltSingle, cltMultiTopToBottom };
Q_ENUM_NS(TControlListColumnLayout)

// What a tile is when it is drawn.
enum TOwnerDrawStateFlag { odSelected = 0x1, odFocused = 0x2, odHotLight = 0x4, odDisabled = 0x8 };
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_FLAG_NS(TOwnerDrawState)

} // namespace morvane::standardtypes

Q_DECLARE_OPERATORS_FOR_FLAGS(morvane::standardtypes::TOwnerDrawState)

namespace morvane {

using standardtypes::TTextLayout;
using enum standardtypes::TTextLayout;
using standardtypes::TEllipsisPosition;
using enum standardtypes::TEllipsisPosition;
using standardtypes::TResizeStyle;
using enum standardtypes::TResizeStyle;
using standardtypes::TControlListColumnLayout;
using enum standardtypes::TControlListColumnLayout;
using standardtypes::TOwnerDrawState;
using standardtypes::TOwnerDrawStateFlag;
using enum standardtypes::TOwnerDrawStateFlag;

// The tile list's draw event: the item's index, the canvas and rectangle of
// its tile and its state.
using TControlListDrawItemEvent = std::function<void(
    int AIndex, morvane::Canvas* ACanvas, morvane::TRect ARect, morvane::TOwnerDrawState AState)>;

} // namespace morvane
