#include "pack/Zorq.Visual.Progress.Painter.h"

#include "pack/Zorq.Utilities.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

namespace morvane {

namespace {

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

// The fill's end on a surface `width` pixels wide: past Max it is cut at the
// edge.
int FillEnd(const TProgressPaintOption& option, int width) {
    return static_cast<int>(std::clamp<std::int64_t>(option.FilledWidth(), 0, width));
}

// Whether two options draw the same bar but for the value, on a work surface
// that maps one to one onto the output surface and holds nothing but the
// background and the fill.
bool OnlyTheFillDiffers(const TProgressPaintOption& a, const TProgressPaintOption& b) {
    const auto plain = [](const TProgressPaintOption& o) {
        return !o.DrawsBand() && !o.TextEnabled && o.WorkWidth == o.Width &&
               o.WorkHeight == o.Height;
    };
    return plain(a) && plain(b) && a.Width == b.Width && a.Height == b.Height &&
           a.Foreground == b.Foreground && a.Background == b.Background &&
           a.BorderColor == b.BorderColor && a.BorderRadius == b.BorderRadius;
}

} // namespace

const TProgressPainter::Outlines& TProgressPainter::OutlinesFor(int width, int height, int radius) {
    if (outlines_.width == width && outlines_.height == height && outlines_.radius == radius)
        return outlines_;
    outlines_ = Outlines{width, height, radius, {}};
    if (width <= 0 || height <= 0)
        return outlines_;
    // Growing corner outlines paint everything outside the rounded outline
    // (and column 0 and row 0 with it). Past the surface's size a corner
    // ellipse is cut to it, so larger radii repeat the same shape. Drawn once
    // onto a blank surface, they are kept as the rectangles they cover.
    QImage scratch(width, height, QImage::Format_ARGB32);
    scratch.fill(Qt::transparent);
    Canvas c(&scratch);
    c.Brush().Style = bsClear;
    c.Pen().Style = psSolid;
    c.Pen().Color = clWhite;
    const int count = std::min(radius, std::max(width, height) + 2);
    for (int i = 1; i <= count; ++i)
        c.RoundRect(0, 0, width + 1, height + 1, i, i);
    const QImage& image = scratch;
    // Consecutive rows with the same runs make one rectangle per run.
    std::vector<std::pair<int, int>> runs;
    std::vector<std::pair<int, int>> previous;
    int firstRow = 0;
    const auto flush = [&](int endRow) {
        for (const auto& [from, to] : previous)
            outlines_.rects.push_back(Rect(from, firstRow, to, endRow));
    };
    for (int y = 0; y < height; ++y) {
        runs.clear();
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < width && row[x] != 0)
                ++x;
            runs.emplace_back(from, x);
        }
        if (y == 0 || runs != previous) {
            flush(y);
            previous = runs;
            firstRow = y;
        }
    }
    flush(height);
    return outlines_;
}

void TProgressPainter::PaintOutlines(const TProgressPaintOption& option, int fromColumn,
                                     int toColumn) {
    // The corners are traced in the output surface's own pixels, so at a
    // scale above 1 they are as fine as the screen.
    Canvas out(&output_.Image());
    out.Brush().Style = bsSolid;
    out.Brush().Color = option.BorderColor;
    fromColumn *= scale_;
    toColumn *= scale_;
    for (const TRect& r :
         OutlinesFor(option.Width * scale_, option.Height * scale_, option.BorderRadius * scale_)
             .rects) {
        const TRect part =
            Rect(std::max(r.Left, fromColumn), r.Top, std::min(r.Right, toColumn), r.Bottom);
        if (part.Left < part.Right)
            out.FillRect(part);
    }
}

bool TProgressPainter::UpdateFill(const TProgressPaintOption& option) {
    if (!drawn_ || !OnlyTheFillDiffers(*drawn_, option))
        return false;
    const int before = FillEnd(*drawn_, option.Width);
    const int after = FillEnd(option, option.Width);
    changed_ = Rect(0, 0, 0, 0);
    if (before != after) {
        const TRect changed =
            Rect(std::min(before, after), 0, std::max(before, after), option.Height);
        changed_ = changed;
        Canvas& work = work_.Canvas();
        work.Brush().Style = bsSolid;
        work.Brush().Color = after > before ? option.Foreground : option.Background;
        work.FillRect(changed);
        output_.Canvas().CopyRect(changed, work, changed);
        PaintOutlines(option, changed.Left, changed.Right);
    }
    drawn_ = option;
    return true;
}

std::exception_ptr TProgressPainter::DrawAll(const TProgressPaintOption& option) {
    // A failure while drawing on the work surface still lets the output
    // surface be composed; it is handed back to go on afterwards.
    std::exception_ptr failure;
    try {
        DrawWorkSurface(option, work_.Canvas(), option.WorkWidth, option.WorkHeight);
    } catch (...) {
        failure = std::current_exception();
    }
    // Opaque black, whatever the copy below leaves uncovered.
    output_.Image().fill(Qt::black);
    output_.Canvas().CopyRect(Rect(0, 0, option.Width, option.Height), work_.Canvas(),
                              Rect(0, 0, option.WorkWidth, option.WorkHeight));
    PaintOutlines(option, 0, option.Width);
    if (!failure)
        drawn_ = option;
    return failure;
}

void TProgressPainter::CopyToTarget(const TProgressPaintOption& option, Canvas& target,
                                    const TRect& within) {
    const TRect client = Rect(0, 0, option.Width, option.Height);
    if (!option.TrueTransparency) {
        const TRect part = Intersection(client, within);
        if (!part.IsEmpty())
            target.CopyRect(part, output_.Canvas(), part);
        return;
    }
    // Inset 1 takes back the pixel by which the copied strips overreach, so
    // the corners outside the arcs keep what the target held. The plan is in
    // the surfaces' own pixels: at a scale above 1 its corners are the screen's.
    const TRect pixels = target.ImageRect(client);
    const TRoundRect shape =
        MakeRoundRect(pixels, option.BorderRadius * scale_, option.BorderRadius * scale_);
    if (!plan_ || !plan_->IsFor(shape, pixels, 1))
        plan_.emplace(shape, pixels, 1);
    if (within == client)
        plan_->Copy(output_.Canvas(), target);
    else
        plan_->Copy(output_.Canvas(), target, target.ImageRect(within));
}

std::optional<TRect> TProgressPainter::PaintChanges(const TProgressPaintOption& option,
                                                    Canvas& target) {
    // The target's corners hold what the last copy left: another kind of
    // copy must cover them too.
    if (!drawn_ || drawn_->TrueTransparency != option.TrueTransparency ||
        target.Scale() != scale_ || !UpdateFill(option))
        return std::nullopt;
    partial_ = true;
    CopyToTarget(option, target, changed_);
    return changed_;
}

void TProgressPainter::Paint(const TProgressPaintOption& option, Canvas& target) {
    const TRect client = Rect(0, 0, option.Width, option.Height);
    partial_ = target.Scale() == scale_ && UpdateFill(option);
    if (partial_) {
        CopyToTarget(option, target, client);
        return;
    }
    drawn_.reset();
    // 32-bit surfaces like the control's frame: copies between them are
    // plain pixel transfers, with no format conversion per copied strip.
    // Both at the target's scale.
    scale_ = target.Scale();
    work_.SetSize(option.WorkWidth * scale_, option.WorkHeight * scale_);
    output_.SetSize(option.Width * scale_, option.Height * scale_);
    work_.Canvas().SetScale(scale_);
    output_.Canvas().SetScale(scale_);
    const std::exception_ptr failure = DrawAll(option);
    // The bar reaches the target also when drawing failed.
    CopyToTarget(option, target, client);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace morvane
