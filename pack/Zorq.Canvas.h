// Drawing routines on a canvas that the custom controls share: fitting a
// font to a box, copying a rounded-rectangle area between canvases, and a
// horizontal two-colour gradient.
#pragma once

#include "pack/Zorq.Utilities.h"
#include "platform/base/Geometry.h"
#include "platform/graphics/Canvas.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

namespace morvane {

// The largest font size (points) at which text fits maxWidth x maxHeight,
// searching from 11 upwards, then downwards; never below 1. Leaves the
// canvas's font at that size. An empty text returns 0 and leaves the font.
int GetMaxFontSize(Canvas& canvas, const QString& text, int maxWidth, int maxHeight);

// Copies the rounded area `source` of sourceCanvas onto destRect of
// destCanvas, scaled, as horizontal two-pixel strips traced around the corner
// arcs (angular resolution 1/n degree, 2 * (90n + 1) + 1 transfers, see
// ForEachRoundRectTransfer). The strips reach one pixel beyond the area; inset
// moves both rectangles' sides inward first. Destination pixels outside the
// rounded shape keep their colour. Between two different canvases a transfer
// that repeats the one before it is not carried out again: it would write the
// same pixels.
void CopyRoundRect(Canvas& sourceCanvas, const TRoundRect& source, Canvas& destCanvas,
                   const TRect& destRect, int inset);

// The block transfers of CopyRoundRect in order, as (source rectangle,
// destination rectangle): the upper strips, the lower strips, the middle band.
// None for an empty area.
void ForEachRoundRectTransfer(const TRoundRect& source, const TRect& destRect, int inset,
                              const std::function<void(const TRect& from, const TRect& to)>& visit);

// The angular resolution CopyRoundRect uses for an area of that size.
int CopyRoundRectResolution(int size);

// The transfers of one CopyRoundRect, worked out once for a source area,
// destination rectangle and inset, then replayed for every copy of that shape
// from one image onto another: the same pixels as CopyRoundRect. Where every
// strip lands on the pixels it comes from (an area and a destination of one
// size), the strips are merged into the rows of the shape: a few rectangles
// instead of hundreds of strips. Everything here is in the images' own
// pixels, whatever the canvases' scales: a plan made for the image's size
// traces its corners at the screen's resolution.
class TRoundRectCopyPlan {
public:
    TRoundRectCopyPlan(const TRoundRect& source, const TRect& destRect, int inset);

    bool IsFor(const TRoundRect& source, const TRect& destRect, int inset) const;
    // The canvases must draw on two different images.
    void Copy(const Canvas& sourceCanvas, Canvas& destCanvas) const;
    // The same, for the pixels inside `within` only when every strip lands
    // on the pixels it comes from (otherwise the whole copy): a shape whose
    // other pixels the destination still holds from an earlier copy.
    void Copy(const Canvas& sourceCanvas, Canvas& destCanvas, const TRect& within) const;
    std::size_t TransferCount() const { return transfers_.size(); }

private:
    struct Transfer {
        TRect from;
        TRect to;
    };
    TRoundRect source_;
    TRect dest_;
    int inset_;
    bool identity_ = false; // every transfer copies pixels onto themselves
    std::vector<Transfer> transfers_;
};

// One vertical pen line per column from fromColor at the left edge towards
// toColor (the last column is one step short of it). The pen keeps its width
// and style; its colour ends as the last column's.
void DrawHorizontalGradient(Canvas& canvas, const TRect& rect, TColor fromColor, TColor toColor);

} // namespace morvane
