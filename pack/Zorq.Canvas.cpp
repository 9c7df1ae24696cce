#include "pack/Zorq.Canvas.h"

#include "pack/Zorq.Round.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace morvane {
namespace {

// Growing stops here even when the box is never reached (an absurdly large
// box would otherwise keep the loop going for billions of steps).
constexpr int kLargestFontSize = 4096;

// Maps a rectangle of the source area onto the destination rectangle.
class AreaMapping {
public:
    AreaMapping(const TRect& area, const TRect& dest) : area_(area), dest_(dest) {}

    TRect Map(const TRect& s) const {
        return {MapX(s.Left), MapY(s.Top), MapX(s.Right), MapY(s.Bottom)};
    }

private:
    int MapX(int x) const {
        const double q = static_cast<double>(x - area_.Left) / area_.Width();
        return dest_.Left + Round(dest_.Width() * q);
    }
    int MapY(int y) const {
        const double q = static_cast<double>(y - area_.Top) / area_.Height();
        return dest_.Top + Round(dest_.Height() * q);
    }

    TRect area_;
    TRect dest_;
};

struct UnitPoint {
    double cos;
    double sin;
};

// cos and sin of i / n degrees for i from 90n to 270n. A bar repaints with the
// same resolution every time, so the last table is kept.
const std::vector<UnitPoint>& CircleSteps(int n) {
    thread_local int cachedResolution = 0;
    thread_local std::vector<UnitPoint> steps;
    if (cachedResolution != n) {
        steps.clear();
        for (int i = 90 * n; i <= 270 * n; ++i) {
            const double angle = static_cast<double>(i) / n * std::numbers::pi / 180.0;
            steps.push_back({std::cos(angle), std::sin(angle)});
        }
        cachedResolution = n;
    }
    return steps;
}

} // namespace

int GetMaxFontSize(Canvas& canvas, const QString& text, int maxWidth, int maxHeight) {
    if (text.isEmpty())
        return 0;
    TFont& font = canvas.Font();
    font.SetSize(10);
    TSize extent;
    do {
        font.SetSize(font.Size() + 1);
        extent = canvas.TextExtent(text);
    } while (extent.cx < maxWidth && extent.cy < maxHeight && font.Size() < kLargestFontSize);
    do {
        font.SetSize(font.Size() - 1);
        extent = canvas.TextExtent(text);
    } while ((extent.cx > maxWidth || extent.cy > maxHeight) && font.Size() != 1);
    return font.Size();
}

int CopyRoundRectResolution(int size) {
    return size <= 90 ? 1 : Round(size / 90.0) + 1;
}

void ForEachRoundRectTransfer(
    const TRoundRect& source, const TRect& destRect, int inset,
    const std::function<void(const TRect& from, const TRect& to)>& visit) {
    TRoundRect r = source;
    TRect d = destRect;
    if (inset != 0) {
        for (TRect* rect : {&r.Rect, &d}) {
            rect->Left += inset;
            rect->Top += inset;
            rect->Right -= inset;
            rect->Bottom -= inset;
        }
    }
    if (r.GetRoundness() > r.Height())
        r.SetRoundness(r.Height());
    const int size = std::max({0, r.Height(), r.Width(), d.Width(), d.Height()});
    if (size == 0 || r.Width() == 0 || r.Height() == 0)
        return;

    const int n = CopyRoundRectResolution(size);
    const int rx = r.RoundX();
    const int ry = r.RoundY();
    const int hx = rx / 2;
    const int hy = ry / 2;
    const AreaMapping mapping(r.Rect, d);
    const std::vector<UnitPoint>& circle = CircleSteps(n);
    const auto arc = [&](int i) {
        const UnitPoint& p = circle[static_cast<std::size_t>(i - 90 * n)];
        return TPoint{Round(rx / 2.0 * p.cos), Round(ry / 2.0 * p.sin)};
    };

    TPoint p1, q1, p2, q2;
    // Upper strips: from the top edge's middle (90 degrees) round the corner
    // arcs to the widest row (180 degrees).
    for (int i = 90 * n; i <= 180 * n; ++i) {
        const TPoint uw = arc(i);
        const TRect s{r.Rect.Left + hx + uw.X - 1, r.Rect.Top + hy - uw.Y - 1,
                      r.Rect.Right - hx - uw.X + 1, r.Rect.Top + hy - uw.Y + 1};
        const TRect t = mapping.Map(s);
        visit(s, t);
        if (i == 180 * n) {
            p1 = s.TopLeft();
            q1 = t.TopLeft();
        }
    }
    // Lower strips: from the widest row down to the bottom edge's middle.
    for (int i = 180 * n; i <= 270 * n; ++i) {
        const TPoint uw = arc(i);
        const TRect s{r.Rect.Left + hx + uw.X - 1, r.Rect.Bottom - hy - uw.Y - 1,
                      r.Rect.Right - hx - uw.X + 1,
                      std::min(r.Rect.Bottom - hy - uw.Y + 1, r.Bottom() + 1)};
        const TRect t = mapping.Map(s);
        visit(s, t);
        if (i == 180 * n) {
            p2 = s.BottomRight();
            q2 = t.BottomRight();
        }
    }
    // The band between the two widest rows.
    visit(Rect(p1.X, p1.Y, p2.X, p2.Y), Rect(q1.X, q1.Y, q2.X, q2.Y));
}

void CopyRoundRect(Canvas& sourceCanvas, const TRoundRect& source, Canvas& destCanvas,
                   const TRect& destRect, int inset) {
    // Neighbouring angles mostly give the same strip. Copying it again onto
    // another image changes no pixel (the source cannot have changed), so
    // only the first of a run of equal transfers is carried out; within one
    // image every transfer is, since an earlier one may have changed its source.
    const bool sameImage = sourceCanvas.Target() == destCanvas.Target();
    bool havePrevious = false;
    TRect previousFrom, previousTo;
    ForEachRoundRectTransfer(source, destRect, inset, [&](const TRect& from, const TRect& to) {
        if (!sameImage && havePrevious && from == previousFrom && to == previousTo)
            return;
        destCanvas.CopyRect(to, sourceCanvas, from);
        havePrevious = true;
        previousFrom = from;
        previousTo = to;
    });
}

namespace {

bool SameRoundRect(const TRoundRect& a, const TRoundRect& b) {
    return a.Rect == b.Rect && a.RoundTL == b.RoundTL && a.RoundTR == b.RoundTR &&
           a.RoundBR == b.RoundBR && a.RoundBL == b.RoundBL;
}

// Rows of pixels covered by a set of rectangles, merged back into as few
// rectangles as rows of equal runs allow.
class RowCover {
public:
    RowCover(int top, int bottom) : top_(top), rows_(static_cast<std::size_t>(bottom - top)) {}

    void Add(const TRect& r) {
        for (int y = r.Top; y < r.Bottom; ++y)
            rows_[static_cast<std::size_t>(y - top_)].push_back({r.Left, r.Right});
    }

    std::vector<TRect> Rectangles() {
        for (auto& runs : rows_)
            Merge(runs);
        std::vector<TRect> out;
        std::size_t first = 0;
        for (std::size_t y = 1; y <= rows_.size(); ++y) {
            if (y < rows_.size() && rows_[y] == rows_[first])
                continue;
            for (const auto& [left, right] : rows_[first])
                out.push_back(
                    Rect(left, top_ + static_cast<int>(first), right, top_ + static_cast<int>(y)));
            first = y;
        }
        return out;
    }

private:
    static void Merge(std::vector<std::pair<int, int>>& runs) {
        std::sort(runs.begin(), runs.end());
        std::vector<std::pair<int, int>> merged;
        for (const auto& run : runs) {
            if (!merged.empty() && run.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, run.second);
            else
                merged.push_back(run);
        }
        runs = std::move(merged);
    }

    int top_;
    std::vector<std::vector<std::pair<int, int>>> rows_;
};

// Rows the merged form may span; beyond it the plan keeps the strips.
constexpr long long kMaxMergedRows = 1 << 16;

} // namespace

TRoundRectCopyPlan::TRoundRectCopyPlan(const TRoundRect& source, const TRect& destRect, int inset)
    : source_(source), dest_(destRect), inset_(inset) {
    bool identity = true;
    long long top = 0;
    long long bottom = 0;
    ForEachRoundRectTransfer(source, destRect, inset, [&](const TRect& from, const TRect& to) {
        // A repeat of the transfer before writes the same pixels again.
        if (!transfers_.empty() && transfers_.back().from == from && transfers_.back().to == to)
            return;
        transfers_.push_back({from, to});
        identity = identity && from == to;
        const long long low = std::min(from.Top, from.Bottom);
        const long long high = std::max(from.Top, from.Bottom);
        top = transfers_.size() == 1 ? low : std::min(top, low);
        bottom = transfers_.size() == 1 ? high : std::max(bottom, high);
    });
    if (!identity || transfers_.empty() || bottom - top > kMaxMergedRows)
        return;
    // Each strip copies its own pixels, so the order does not matter and
    // their union can be copied instead. A copy covers the normalised
    // rectangle; an empty side copies nothing.
    RowCover cover(static_cast<int>(top), static_cast<int>(bottom));
    for (const Transfer& t : transfers_) {
        const TRect r =
            Rect(std::min(t.from.Left, t.from.Right), std::min(t.from.Top, t.from.Bottom),
                 std::max(t.from.Left, t.from.Right), std::max(t.from.Top, t.from.Bottom));
        if (r.Left < r.Right && r.Top < r.Bottom)
            cover.Add(r);
    }
    transfers_.clear();
    for (const TRect& r : cover.Rectangles())
        transfers_.push_back({r, r});
    identity_ = true;
}

bool TRoundRectCopyPlan::IsFor(const TRoundRect& source, const TRect& destRect, int inset) const {
    return SameRoundRect(source, source_) && destRect == dest_ && inset == inset_;
}

void TRoundRectCopyPlan::Copy(const Canvas& sourceCanvas, Canvas& destCanvas) const {
    for (const Transfer& t : transfers_)
        destCanvas.CopyImageRect(t.to, sourceCanvas, t.from);
}

void TRoundRectCopyPlan::Copy(const Canvas& sourceCanvas, Canvas& destCanvas,
                              const TRect& within) const {
    if (!identity_) {
        Copy(sourceCanvas, destCanvas);
        return;
    }
    for (const Transfer& t : transfers_) {
        const TRect part = Intersection(t.to, within);
        if (!part.IsEmpty())
            destCanvas.CopyImageRect(part, sourceCanvas, part);
    }
}

void DrawHorizontalGradient(Canvas& canvas, const TRect& rect, TColor fromColor, TColor toColor) {
    const TColor from = ColorToRGB(fromColor);
    const TColor to = ColorToRGB(toColor);
    const int width = rect.Right - rect.Left;
    if (width <= 0)
        return;
    const auto step = [width](int a, int b) { return static_cast<double>(b - a) / width; };
    const double stepR = step(GetRValue(from), GetRValue(to));
    const double stepG = step(GetGValue(from), GetGValue(to));
    const double stepB = step(GetBValue(from), GetBValue(to));
    for (int k = 0; k < width; ++k) {
        const auto channel = [k](int start, double stepSize) {
            return start + static_cast<int>(std::ceil(k * stepSize));
        };
        canvas.Pen().Color = RGB(channel(GetRValue(from), stepR), channel(GetGValue(from), stepG),
                                 channel(GetBValue(from), stepB));
        canvas.MoveTo(rect.Left + k, rect.Top);
        canvas.LineTo(rect.Left + k, rect.Bottom);
    }
}

} // namespace morvane
