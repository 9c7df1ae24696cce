#include "pack/Zorq.Visual.Progress.Painter.h"

#include "pack/Zorq.Canvas.h"
#include "pack/Zorq.Utilities.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace morvane {

namespace {

constexpr int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

void DrawBand(const TProgressPaintOption& option, Canvas& work, int workWidth, int workHeight) {
    const std::int64_t centre = option.BandCentre;
    const std::int64_t half = option.BandHalfWidth;
    switch (option.BandStyle) {
    case atyFade: {
        // A half-width of 0 would divide 0 by 0: no band is drawn.
        if (half <= 0)
            break;
        const std::int64_t bandLimit = option.BandLimit();
        const double f = static_cast<double>(half);
        // Only columns on the surface and left of the limit can show a line,
        // so the loops visit just those (the rest would draw nothing).
        const std::int64_t firstVisible = 0;
        const std::int64_t lastVisible = std::min<std::int64_t>(workWidth, bandLimit - 1);
        const auto column = [&](std::int64_t x, double amount) {
            work.Pen().Color =
                ChangeColorLight(option.Foreground, static_cast<std::int32_t>(std::trunc(amount)));
            work.MoveTo(static_cast<int>(x), 0);
            if (x + 1 <= bandLimit)
                work.LineTo(static_cast<int>(x), workHeight);
        };
        // Right half: lightest on the centre column, fading to the end.
        for (std::int64_t x = std::max(centre, firstVisible);
             x <= std::min(centre + half, lastVisible); ++x)
            column(x, f - (static_cast<double>(x - centre) / f) * f);
        // Left half, walked from the centre outwards.
        for (std::int64_t x = std::min(centre, lastVisible);
             x >= std::max(centre - half, firstVisible); --x)
            column(x, f - (static_cast<double>(x - centre) / f) * -f);
        break;
    }
    case atySolid:
        work.Brush().Style = bsSolid;
        work.Brush().Color = option.Background;
        work.FillRect(Rect(0, 0, workWidth, workHeight));
        work.Brush().Color = option.Foreground;
        work.FillRect(Rect(ClampToInt(centre - half), 0, ClampToInt(centre + half), workHeight));
        break;
    case atyNone:
        break;
    }
}

void DrawOverlay(const TProgressPaintOption& option, Canvas& work) {
    work.Pen().Style = psClear;
    work.Brush().Style = bsClear;
    work.Font().SetName(option.FontName);
    work.Font().SetColor(option.FontColor);
    work.Font().SetSize(option.FontSize);
    const int textWidth = work.TextWidth(option.Text);
    const int textHeight = work.TextHeight(option.Text);
    // Centred on the control, whatever the work surface's size.
    work.TextOut(option.Width / 2 - textWidth / 2, option.Height / 2 - textHeight / 2, option.Text);
}

void DrawWorkSurface(const TProgressPaintOption& option, Canvas& work, int workWidth,
                     int workHeight) {
    work.Brush().Style = bsSolid;
    work.Brush().Color = option.Background;
    work.FillRect(Rect(0, 0, workWidth, workHeight));

    try {
        work.Brush().Color = option.Foreground;
        // Past Max the fill is cut at the surface edge.
        work.FillRect(Rect(
            0, 0, static_cast<int>(std::clamp<std::int64_t>(option.FilledWidth(), 0, workWidth)),
            workHeight));
    } catch (const std::exception&) {
        // A failed fill leaves the background; the rest of the bar still draws.
    }

    if (option.BandEnabled)
        DrawBand(option, work, workWidth, workHeight);
    if (option.TextEnabled)
        DrawOverlay(option, work);
}

void ComposeOutput(const TProgressPaintOption& option, Canvas& work, int workWidth, int workHeight,
                   Canvas& target) {
    const int width = option.Width;
    const int height = option.Height;
    Bitmap output(width, height, pf32bit);
    // A new surface is opaque black, whatever the copy below leaves uncovered.
    output.Image().fill(Qt::black);
    Canvas& out = output.Canvas();
    out.CopyRect(Rect(0, 0, width, height), work, Rect(0, 0, workWidth, workHeight));

    // Growing corner outlines paint everything outside the rounded outline in
    // the border colour (and column 0 and row 0 with it). Past the surface's
    // size a corner ellipse is cut to it, so larger radii repeat the same shape.
    out.Brush().Style = bsClear;
    out.Pen().Style = psSolid;
    out.Pen().Color = option.BorderColor;
    const int radius = option.BorderRadius;
    const int outlines = std::min(radius, std::max(width, height) + 2);
    for (int i = 1; i <= outlines; ++i)
        out.RoundRect(0, 0, width + 1, height + 1, i, i);

    const TRect client = Rect(0, 0, width, height);
    if (option.TrueTransparency) {
        // Inset 1 takes back the pixel by which the copied strips overreach, so
        // the corners outside the arcs keep the parent's pixels.
        const TRoundRect shape = MakeRoundRect(client, radius, radius);
        CopyRoundRect(out, shape, target, client, 1);
    } else {
        target.CopyRect(client, out, client);
    }
}

} // namespace

void TProgressPainter::Paint(const TProgressPaintOption& option, Canvas& target) {
    // 32-bit surfaces like the control's frame: copies between them are
    // plain pixel transfers, with no format conversion per copied strip.
    Bitmap work(option.WorkWidth, option.WorkHeight, pf32bit);
    std::exception_ptr failure;
    try {
        DrawWorkSurface(option, work.Canvas(), work.Width(), work.Height());
    } catch (...) {
        // The bar still reaches the screen; the error goes on afterwards.
        failure = std::current_exception();
    }
    ComposeOutput(option, work.Canvas(), work.Width(), work.Height(), target);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace morvane
