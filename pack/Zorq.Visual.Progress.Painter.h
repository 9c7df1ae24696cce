// Drawing a progress bar from its paint option: the work surface (background,
// fill, band, overlay text), the output surface of the control's size with
// the border colour in its corners, and the copy onto the control.
//
// The painter keeps both surfaces, the shape of the corner outlines and the
// plan of the rounded copy from one paint to the next. When only the value
// has changed on a bar without band or text (a catalogue load moving the
// bar), it redraws just the columns between the old and the new end of the
// fill. Paint() still copies the whole bar onto its target, PaintChanges()
// only those columns.
#pragma once

#include "pack/Zorq.Canvas.h"
#include "pack/Zorq.Visual.Progress.Option.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <exception>
#include <optional>
#include <vector>

namespace morvane {

class TProgressPainter {
public:
    // Draws the bar onto `target` at (0, 0): with TrueTransparency only its
    // rounded shape, so the corners outside keep what `target` held. An error
    // while drawing on the work surface still lets the bar reach `target`,
    // then goes on to the caller.
    void Paint(const TProgressPaintOption& option, Canvas& target);
    // When only the value changed since the last paint (see above), onto a
    // target that still holds that paint: redraws and copies just the
    // columns between the old and the new end of the fill, and returns them
    // (empty when the end did not move). Otherwise std::nullopt, drawing
    // nothing: the whole bar must be painted.
    std::optional<TRect> PaintChanges(const TProgressPaintOption& option, Canvas& target);

    // Whether the last paint redrew only the columns its value changed.
    bool LastPaintWasPartial() const { return partial_; }

private:
    // The corner outlines of an output surface as rectangles to fill.
    struct Outlines {
        int width = -1;
        int height = -1;
        int radius = 0;
        std::vector<TRect> rects;
    };

    // Only the columns the value moved (`changed_`); false, drawing nothing,
    // when more than that changed.
    bool UpdateFill(const TProgressPaintOption& option);
    // Both surfaces anew; hands back a failure of the work surface's drawing.
    std::exception_ptr DrawAll(const TProgressPaintOption& option);
    void PaintOutlines(const TProgressPaintOption& option, int fromColumn, int toColumn);
    const Outlines& OutlinesFor(int width, int height, int radius);
    // The output surface's pixels inside `within` onto the target.
    void CopyToTarget(const TProgressPaintOption& option, Canvas& target, const TRect& within);

    Bitmap work_{0, 0, pf32bit};
    Bitmap output_{0, 0, pf32bit};
    // What the two surfaces show; empty when they show nothing reusable.
    std::optional<TProgressPaintOption> drawn_;
    Outlines outlines_;
    std::optional<TRoundRectCopyPlan> plan_;
    bool partial_ = false;
    // Image pixels per bar pixel of both surfaces (the target's scale).
    int scale_ = 1;
    TRect changed_{}; // the columns the last UpdateFill() redrew
};

} // namespace morvane
