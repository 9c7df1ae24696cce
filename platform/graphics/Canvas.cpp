/*
 * Draws lines, shapes, text and image copies on a QImage by GDI-like rules, with right and bottom
 * edges exclusive and line ends left out. Callers give canvas pixels; Scaled turns them into image
 * pixels, so one canvas pixel becomes a block of scale_ by scale_. Drawing methods raise Changing
 * before and Changed after their work, even when nothing is painted. Most pixels are written
 * directly to the rows, through helpers that clip columns but rely on the caller for rows; wide,
 * dashed or very long lines and text go through QPainter. The pen position is kept in canvas
 * pixels and moved by MoveTo, LineTo and TextOut.
 */
#include "platform/graphics/Canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace morvane {
namespace {

// True for the formats whose rows can be read and written as QRgb words, which the faster paths
// depend on.
bool Is32Bit(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

QRgb OpaqueRgb(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // TColor keeps red in its lowest byte and QRgb keeps blue there, so the parts are taken out
    // and put together again: $000000FF becomes 0xFFFF0000. qRgb sets alpha to 255, so drawn
    // pixels are opaque.
    return qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QColor OpaqueColor(TColor color) {
    return QColor::fromRgb(OpaqueRgb(color));
}

// Writes one pixel; the caller has checked the bounds.
void PutPixel(QImage& image, int x, int y, QRgb rgb) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = rgb;
        break;
    case QImage::Format_BGR888: {
        // Three bytes a pixel in the order B, G, R, so pixel 5 starts at byte 15.
        uchar* p = image.scanLine(y) + static_cast<std::ptrdiff_t>(x) * 3;
        p[0] = static_cast<uchar>(qBlue(rgb));
        p[1] = static_cast<uchar>(qGreen(rgb));
        p[2] = static_cast<uchar>(qRed(rgb));
        break;
    }
    default:
        image.setPixel(x, y, rgb);
        break;
    }
}

// Fills columns from..to-1 of row y, clipped to the image.
void FillRun(QImage& image, int y, int from, int to, QRgb rgb) {
    // Only the columns are clipped. The row must already lie inside the image, and a run that is
    // empty or reversed after clipping paints nothing.
    from = std::max(from, 0);
    to = std::min(to, image.width());
    if (from >= to)
        return;
    if (Is32Bit(image)) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + from, row + to, rgb);
        return;
    }
    for (int x = from; x < to; ++x)
        PutPixel(image, x, y, rgb);
}

// Source index (0..sourceLength-1) sampled for destination index j of a
// transfer of sourceLength pixels onto destLength pixels: the pixel whose
// span holds the centre of destination pixel j.
int NearestIndex(long long j, long long destLength, long long sourceLength, bool mirrored) {
    // The centre of pixel j is (2j + 1) / 2, and doubling both sides keeps the sum in whole
    // numbers. Stretching 2 pixels onto 4 gives 0, 0, 1, 1, or 1, 1, 0, 0 when mirrored; shrinking
    // 4 onto 2 gives 1, 3. For j below destLength the result stays below sourceLength.
    const auto k = static_cast<int>(((2 * j + 1) * sourceLength) / (2 * destLength));
    return mirrored ? static_cast<int>(sourceLength) - 1 - k : k;
}

// Destination coordinate -> source coordinate (or -1 outside the source
// image) for one axis of a CopyRect, limited to the destination image.
struct AxisMap {
    int first = 0; // first destination coordinate inside the destination image
    int last = 0;  // one past the last
    bool identity = false;
    int offset = 0; // source = destination + offset when identity
    // Filled only when the map is not an identity; entry d - first belongs to destination d.
    std::vector<int> source;

    // Either pair of coordinates may run backwards. The lengths are taken in 64 bits because the
    // distance between two ints can exceed an int.
    AxisMap(int destA, int destB, int srcA, int srcB, int destLimit, int srcLimit) {
        const long long destLength = std::llabs(static_cast<long long>(destB) - destA);
        const long long srcLength = std::llabs(static_cast<long long>(srcB) - srcA);
        const int destMin = std::min(destA, destB);
        const int srcMin = std::min(srcA, srcB);
        // Reversing both sides cancels out; the copy is mirrored only if exactly one of them is
        // reversed.
        const bool mirrored = (destB < destA) != (srcB < srcA);
        first = static_cast<int>(std::max<long long>(destMin, 0));
        last = static_cast<int>(std::min<long long>(destMin + destLength, destLimit));
        if (last <= first || srcLength == 0) {
            // Makes Empty() true, so that the caller never asks for a source.
            last = first;
            return;
        }
        if (destLength == srcLength && !mirrored) {
            identity = true;
            offset = srcMin - destMin;
            // Keep only destinations whose source lies inside the source image.
            first = std::max(first, -offset);
            // Copying source -3..7 to destination 10..20 gives offset -13, so first becomes 13,
            // the destination that reads source 0. The limits may cross here, which also counts as
            // empty.
            last = std::min(last, srcLimit - offset);
            return;
        }
        source.resize(static_cast<std::size_t>(last - first));
        for (int d = first; d < last; ++d) {
            // Counts from the unclipped start of the destination, so a rectangle partly outside
            // the image keeps its scale and position.
            const long long s =
                srcMin +
                static_cast<long long>(NearestIndex(d - destMin, destLength, srcLength, mirrored));
            source[static_cast<std::size_t>(d - first)] =
                (s >= 0 && s < srcLimit) ? static_cast<int>(s) : -1;
        }
    }

    bool Empty() const { return last <= first; }
    int Source(int d) const {
        return identity ? d + offset : source[static_cast<std::size_t>(d - first)];
    }
};

// Bresenham from `from`, stopping one pixel short of `to`.
template <typename Plot> void ForEachLinePixel(TPoint from, TPoint to, Plot plot) {
    const int dx = std::abs(to.X - from.X);
    const int dy = -std::abs(to.Y - from.Y);
    const int sx = from.X < to.X ? 1 : -1;
    const int sy = from.Y < to.Y ? 1 : -1;
    int err = dx + dy;
    int px = from.X;
    int py = from.Y;
    while (!(px == to.X && py == to.Y)) {
        plot(px, py);
        // Both tests use the error from before this step, so x and y can advance together. From
        // (0,0) to (3,1) the error starts at 2 and the plotted pixels are (0,0), (1,0) and (2,1).
        // Equal end points plot nothing.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px += sx;
        }
        if (e2 <= dx) {
            err += dx;
            py += sy;
        }
    }
}

Qt::PenStyle QtPenStyle(TPenStyle style) {
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// A rectangle (right and bottom exclusive) with corners rounded by an ellipse
// cornerWidth x cornerHeight pixels, as one horizontal span per row. A pixel
// belongs to it when its centre lies inside the ideal outline; the spans are
// symmetric left to right and top to bottom.
class RoundedShape {
public:
    RoundedShape(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
        : left_(left), top_(top), right_(right), bottom_(bottom) {
        // A shape without area keeps zero radii, and Contains refuses its rows.
        if (right <= left || bottom <= top)
            return;
        halfWidthLimit_ = (static_cast<long long>(right) - left) / 2;
        const long long height = static_cast<long long>(bottom) - top;
        // The corner ellipse can be no larger than the rectangle; at exactly its size the shape is
        // a full ellipse. The fields hold half of each axis.
        a_ = static_cast<double>(
                 std::min<long long>(cornerWidth, right - static_cast<long long>(left))) /
             2.0;
        b_ = static_cast<double>(std::min<long long>(cornerHeight, height)) / 2.0;
    }

    bool Contains(int y) const { return y >= top_ && y < bottom_ && right_ > left_; }
    // The span [first, last) of row y; only for rows it contains.
    std::pair<int, int> Span(int y) const {
        const long long fromTop = static_cast<long long>(y) - top_;
        const long long fromBottom = static_cast<long long>(bottom_) - 1 - y;
        // Rows at the same distance from the top and bottom edges get the same inset, which makes
        // the two halves mirror each other.
        const int inset = Inset(std::min(fromTop, fromBottom));
        return {left_ + inset, right_ - inset};
    }

    void Paint(QImage& image, QRgb rgb) const {
        // Only rows are limited here; FillRun limits the columns.
        const int first = std::max(top_, 0);
        const int last = std::min(bottom_, image.height());
        for (int y = first; y < last; ++y) {
            const auto [from, to] = Span(y);
            FillRun(image, y, from, to, rgb);
        }
    }

    // Paints the pixels of this shape that `hole` does not contain.
    void PaintOutside(QImage& image, QRgb rgb, const RoundedShape& hole) const {
        const int first = std::max(top_, 0);
        const int last = std::min(bottom_, image.height());
        for (int y = first; y < last; ++y) {
            const auto [from, to] = Span(y);
            // Contains must come before Span, which is meaningful only for rows of the hole.
            if (!hole.Contains(y)) {
                FillRun(image, y, from, to, rgb);
                continue;
            }
            const auto [holeFrom, holeTo] = hole.Span(y);
            // Rounded corners can close the hole's span completely in a row, and then the row
            // belongs wholly to the outer shape.
            if (holeTo <= holeFrom) {
                FillRun(image, y, from, to, rgb);
                continue;
            }
            // What remains are the runs left and right of the hole: a span 0..10 around a hole
            // 1..9 leaves 0..1 and 9..10. The limits make a run empty where the hole reaches past
            // this shape.
            FillRun(image, y, from, std::min(holeFrom, to), rgb);
            FillRun(image, y, std::max(holeTo, from), to, rgb);
        }
    }

private:
    // Columns left out at each end of the row r rows from the nearest of the
    // top and bottom edges: where the corner ellipse passes that row's centre.
    int Inset(long long r) const {
        // Height of the row's centre above the corner ellipse's middle, as a fraction of b_. Zero
        // or less means the row is past the curve and runs the full width; with b_ = 0 the
        // division gives minus infinity and the corner stays square.
        const double t = (b_ - (static_cast<double>(r) + 0.5)) / b_;
        if (!(t > 0) || !(a_ > 0))
            return 0;
        const double halfWidth = a_ * std::sqrt(std::max(0.0, 1.0 - t * t));
        // For a 10 x 10 ellipse a_ and b_ are 5. Row 0 has t = 0.9 and a half width of about 2.18,
        // so the inset is ceil(5 - 2.18 - 0.5) = 3 and the span holds 4 pixels. Row 1 gives 1 and
        // row 3 gives 0.
        const auto inset = static_cast<long long>(std::ceil(a_ - halfWidth - 0.5));
        return static_cast<int>(std::clamp<long long>(inset, 0, halfWidthLimit_));
    }

    int left_, top_, right_, bottom_;
    double a_ = 0;
    double b_ = 0;
    // Half the width of the rectangle, rounded down. Insets stop there so that a span's ends never
    // cross.
    long long halfWidthLimit_ = 0;
};

} // namespace

// A null target is accepted: the drawing methods then paint nothing but still raise their events.
Canvas::Canvas(QImage* target) : target_(target) {}

int Canvas::Scaled(int v) const {
    if (scale_ == 1)
        return v;
    // Multiplies in 64 bits and holds the result at the int limits, so a huge coordinate stays far
    // outside the image instead of wrapping round into it.
    const long long scaled = static_cast<long long>(v) * scale_;
    return static_cast<int>(std::clamp<long long>(scaled, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

TRect Canvas::Scaled(const TRect& r) const {
    // Each edge is scaled by itself, so neighbours still meet: at scale 2, columns 3..5 become
    // 6..10 and the rectangle starting at 5 begins at 10.
    return Rect(Scaled(r.Left), Scaled(r.Top), Scaled(r.Right), Scaled(r.Bottom));
}

TFont Canvas::DrawnFont() const {
    // Works on a copy, so font_ keeps the height in canvas pixels that callers set.
    TFont font(font_);
    if (scale_ != 1)
        font.SetHeight(Scaled(font_.Height()));
    return font;
}

void Canvas::Changing() {
    if (OnChanging)
        OnChanging(*this);
}

void Canvas::Changed() {
    if (OnChange)
        OnChange(*this);
}

QImage* Canvas::Handle() {
    // The caller may write to the image it gets, so OnChanging comes first. The coordinates of
    // that image are image pixels, not canvas pixels.
    Changing();
    return target_;
}

TRect Canvas::ClipRect() const {
    if (target_ == nullptr)
        return {};
    // Rounds up, so a canvas pixel that is only partly on the image counts: 5 image pixels at
    // scale 2 make 3 canvas pixels.
    return Rect(0, 0, (target_->width() + scale_ - 1) / scale_,
                (target_->height() + scale_ - 1) / scale_);
}

void Canvas::FillRect(const TRect& logical) {
    Changing();
    const TRect rect = Scaled(logical);
    if (target_ != nullptr && !target_->isNull() && brush_.Style != bsClear) {
        // Edges are not swapped here: a rectangle with right before left, or bottom before top,
        // paints nothing.
        const int left = std::max(rect.Left, 0);
        const int top = std::max(rect.Top, 0);
        const int right = std::min(rect.Right, target_->width());
        const int bottom = std::min(rect.Bottom, target_->height());
        const QRgb rgb = OpaqueRgb(brush_.Color);
        if (left < right && top < bottom && Is32Bit(*target_)) {
            // One row filled and copied to the others: a copy moves wide
            // words where the fill stores one pixel at a time (a whole
            // control's background is five times faster this way).
            FillRun(*target_, top, left, right, rgb);
            // FillRun has already detached the image from shared copies, so the scanLine calls in
            // the loop don't move the pixels and this pointer stays valid.
            const QRgb* first = reinterpret_cast<const QRgb*>(target_->scanLine(top)) + left;
            const auto bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
            for (int y = top + 1; y < bottom; ++y)
                std::memcpy(reinterpret_cast<QRgb*>(target_->scanLine(y)) + left, first, bytes);
        } else {
            for (int y = top; y < bottom; ++y)
                FillRun(*target_, y, left, right, rgb);
        }
    }
    Changed();
}

void Canvas::MoveTo(int x, int y) {
    penPos_ = {x, y};
}

void Canvas::LineTo(int x, int y) {
    Changing();
    const TPoint from = penPos_;
    const TPoint to{x, y};
    // The pen moves even when nothing is drawn, with a clear pen or without a target. As thin
    // lines leave out their end pixel, the next LineTo paints it as its start.
    penPos_ = to;
    if (target_ != nullptr && !target_->isNull() && pen_.Style != psClear) {
        if (pen_.Width > 1 || pen_.Style != psSolid) {
            WidePenLine(from, to);
        } else {
            ThinLine(from, to);
        }
    }
    Changed();
}

void Canvas::ThinLine(TPoint from, TPoint to) {
    const QRgb rgb = OpaqueRgb(pen_.Color);
    if (scale_ != 1) {
        ScaledThinLine(from, to, rgb);
        return;
    }
    const int w = target_->width();
    const int h = target_->height();
    if (from.Y == to.Y || from.X == to.X) {
        // Axis-aligned: clip and fill the run, end point left out.
        const bool horizontal = from.Y == to.Y;
        const int fixed = horizontal ? from.Y : from.X;
        if (fixed < 0 || fixed >= (horizontal ? h : w))
            return;
        const int a = horizontal ? from.X : from.Y;
        const int b = horizontal ? to.X : to.Y;
        // Covered: a..b-1 going forwards, b+1..a going backwards.
        const long long lo = a <= b ? a : static_cast<long long>(b) + 1;
        const long long hi = a <= b ? static_cast<long long>(b) - 1 : a;
        // Going from 5 to 2 gives lo 3 and hi 5: the start is painted, the end is not. Equal
        // points give hi below lo and paint nothing. The 64-bit limits allow the step of one at
        // the ends of the int range.
        const int first = static_cast<int>(std::max<long long>(lo, 0));
        const int last = static_cast<int>(std::min<long long>(hi, (horizontal ? w : h) - 1));
        if (horizontal) {
            // FillRun takes an exclusive end, hence the added one.
            FillRun(*target_, fixed, first, last + 1, rgb);
        } else {
            for (int i = first; i <= last; ++i)
                PutPixel(*target_, fixed, i, rgb);
        }
        return;
    }
    // Points up to 65536 pixels outside the image are still stepped through, which keeps the
    // doubled error of the line walk well within an int.
    constexpr int kReach = 1 << 16;
    const auto far = [&](TPoint p) {
        return p.X < -kReach || p.Y < -kReach || p.X > w + kReach || p.Y > h + kReach;
    };
    if (far(from) || far(to)) {
        // Too long to step through pixel by pixel; let Qt clip it.
        WidePenLine(from, to);
        return;
    }
    ForEachLinePixel(from, to, [&](int px, int py) {
        // The walk also passes over pixels outside the image, and PutPixel checks no bounds.
        if (px >= 0 && px < w && py >= 0 && py < h)
            PutPixel(*target_, px, py, rgb);
    });
}

void Canvas::ScaledThinLine(TPoint from, TPoint to, QRgb rgb) {
    // The line is stepped in canvas pixels, so an enlarged line has the same staircase as at scale
    // 1.
    const TRect clip = ClipRect();
    constexpr int kReach = 1 << 16;
    const auto far = [&](TPoint p) {
        return p.X < -kReach || p.Y < -kReach || p.X > clip.Right + kReach ||
               p.Y > clip.Bottom + kReach;
    };
    if (far(from) || far(to)) {
        WidePenLine(from, to);
        return;
    }
    // Each canvas pixel of the line, end point left out, as a block.
    const auto plot = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= clip.Right || py >= clip.Bottom)
            return;
        // At scale 2 canvas pixel (3, 1) covers columns 6 and 7 of rows 2 and 3. Rows are cut at
        // the image's lower edge here because FillRun clips columns only.
        const int bottom = std::min(Scaled(py + 1), target_->height());
        for (int y = Scaled(py); y < bottom; ++y)
            FillRun(*target_, y, Scaled(px), Scaled(px + 1), rgb);
    };
    ForEachLinePixel(from, to, plot);
}

void Canvas::WidePenLine(TPoint from, TPoint to) {
    // The painter is closed when this method returns, so it has finished with the image before
    // LineTo raises Changed.
    QPainter painter(target_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(OpaqueColor(pen_.Color));
    if (scale_ == 1) {
        // Width 0 is Qt's cosmetic pen, one pixel wide. It serves dashed lines of width 1 and thin
        // lines too long to step through.
        pen.setWidth(std::max(pen_.Width, 1) > 1 ? pen_.Width : 0);
    } else {
        pen.setWidth(Scaled(std::max(pen_.Width, 1)));
    }
    pen.setStyle(QtPenStyle(pen_.Style));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The middle of the canvas pixels on the image.
    const int centre = scale_ / 2;
    // At scale 3 canvas pixel 2 covers image columns 6 to 8, and the line runs through 6 + 1 = 7.
    painter.drawLine(QPoint(Scaled(from.X) + centre, Scaled(from.Y) + centre),
                     QPoint(Scaled(to.X) + centre, Scaled(to.Y) + centre));
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    DrawShape(Shape::Rectangle, x1, y1, x2, y2, 0, 0);
}

void Canvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    // The last two values are the full width and height of the corner ellipse, not its radii.
    DrawShape(Shape::RoundRect, x1, y1, x2, y2, x3, y3);
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    DrawShape(Shape::Ellipse, x1, y1, x2, y2, 0, 0);
}

void Canvas::DrawShape(Shape shape, int x1, int y1, int x2, int y2, int x3, int y3) {
    Changing();
    // The corners may come in either order. The swap has to precede the ellipse case below, which
    // takes its corner size from the differences.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const bool hasPen = pen_.Style != psClear;
    const bool hasBrush = brush_.Style != bsClear;
    if (target_ != nullptr && !target_->isNull() && (hasPen || hasBrush)) {
        int cornerWidth = 0;
        int cornerHeight = 0;
        if (shape == Shape::RoundRect) {
            cornerWidth = std::max(x3, 0);
            cornerHeight = std::max(y3, 0);
        } else if (shape == Shape::Ellipse) {
            // An ellipse is a rounded rectangle whose corners take up all of it.
            cornerWidth = x2 - x1;
            cornerHeight = y2 - y1;
        }
        const QRgb brushRgb = OpaqueRgb(brush_.Color);
        // Worked out in canvas pixels, then laid on the image at its scale.
        const auto S = [this](int v) { return Scaled(v); };
        if (!hasPen) {
            // Without a pen the figure is one pixel smaller to the right and bottom.
            const RoundedShape fill(S(x1), S(y1), S(x2 - 1), S(y2 - 1), S(cornerWidth),
                                    S(cornerHeight));
            fill.Paint(*target_, brushRgb);
        } else {
            // The pen is centred on the outline: `before` pixels outside it,
            // `after` inside.
            const int width = std::max(pen_.Width, 1);
            // Width 1 gives 0 and 0, width 3 gives 1 and 1, and width 4 gives 1 and 2: the odd
            // pixel of an even width goes inside.
            const int before = (width - 1) / 2;
            const int after = width - 1 - before;
            // Corner sizes grow or shrink along with the edges, by twice the distance since they
            // span both sides. A size of 0 stays 0, so a plain rectangle keeps square corners
            // under a wide pen.
            const auto grow = [](int size, int by) {
                return size > 0 ? std::max(size + 2 * by, 0) : 0;
            };
            // A rectangle 0..10 with pen width 1 has outer 0..10 and inner 1..9, a ring one pixel
            // wide. With width 3 they are -1..11 and 2..8.
            const RoundedShape outer(S(x1 - before), S(y1 - before), S(x2 + before), S(y2 + before),
                                     S(grow(cornerWidth, before)), S(grow(cornerHeight, before)));
            const RoundedShape inner(S(x1 + after + 1), S(y1 + after + 1), S(x2 - after - 1),
                                     S(y2 - after - 1), S(grow(cornerWidth, -(after + 1))),
                                     S(grow(cornerHeight, -(after + 1))));
            // The brush fills the inner shape and the pen the rest of the outer one, so no pixel
            // is painted twice. If the pen leaves no room inside, inner contains no rows and the
            // pen covers everything.
            if (hasBrush)
                inner.Paint(*target_, brushRgb);
            outer.PaintOutside(*target_, OpaqueRgb(pen_.Color), inner);
        }
    }
    Changed();
}

TSize Canvas::TextExtent(const QString& text) const {
    // Measures with the enlarged font that TextOut draws with and converts the result back, so
    // both agree on the width.
    const QFont font = DrawnFont().ToQFont();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(font_.MapText(text));
    const int height = metrics.height();
    if (scale_ == 1)
        return {width, height};
    // Rounds to the nearest canvas pixel: 31 image pixels at scale 2 give (31 + 1) / 2 = 16.
    return {(width + scale_ / 2) / scale_, (height + scale_ / 2) / scale_};
}

void Canvas::TextOut(int logicalX, int logicalY, const QString& text) {
    Changing();
    const QFont font = DrawnFont().ToQFont();
    const QFontMetrics metrics(font);
    const QString drawn = font_.MapText(text);
    const int width = metrics.horizontalAdvance(drawn);
    const int x = Scaled(logicalX);
    const int y = Scaled(logicalY);
    if (target_ != nullptr && !target_->isNull() && !drawn.isEmpty()) {
        // With any brush but a clear one the text gets a filled background, as wide as its advance
        // and as high as the font. It must be painted before the glyphs.
        if (brush_.Style != bsClear) {
            const QRgb rgb = OpaqueRgb(brush_.Color);
            const int bottom = std::min(y + metrics.height(), target_->height());
            for (int py = std::max(y, 0); py < bottom; ++py)
                FillRun(*target_, py, x, x + width, rgb);
        }
        QPainter painter(target_);
        painter.setFont(font);
        painter.setPen(OpaqueColor(font_.Color()));
        // The given y is the top of the text, while drawText expects the baseline, which lies one
        // ascent lower.
        painter.drawText(QPoint(x, y + metrics.ascent()), drawn);
    }
    // The pen ends up at the right end of the text on the same top line, so a following TextOut or
    // LineTo can continue there. This happens even if nothing was drawn.
    penPos_ = {logicalX + (width + scale_ / 2) / scale_, logicalY};
    Changed();
}

void Canvas::CopyRect(const TRect& destRect, const Canvas& source, const TRect& srcRect) {
    // Each rectangle is scaled by its own canvas, as the two may have different scales; from here
    // on the coordinates are image pixels.
    CopyImageRect(Scaled(destRect), source, source.Scaled(srcRect));
}

void Canvas::CopyImageRect(const TRect& destRect, const Canvas& source, const TRect& srcRect) {
    Changing();
    if (target_ != nullptr && !target_->isNull() && source.target_ != nullptr &&
        !source.target_->isNull()) {
        // A shallow copy: when both canvases share pixels, writing below
        // detaches the destination, so the source is read as it was.
        QImage src = *source.target_;
        // Afterwards both images have the same number of bytes per pixel. Two 32-bit images are
        // left as they are, so their words are copied without any alpha arithmetic.
        if (src.format() != target_->format() && !(Is32Bit(src) && Is32Bit(*target_)))
            src = src.convertToFormat(target_->format());
        const AxisMap columns(destRect.Left, destRect.Right, srcRect.Left, srcRect.Right,
                              target_->width(), src.width());
        const AxisMap rows(destRect.Top, destRect.Bottom, srcRect.Top, srcRect.Bottom,
                           target_->height(), src.height());
        if (!columns.Empty() && !rows.Empty()) {
            const bool fast32 = Is32Bit(*target_);
            // Format_RGB32 expects 0xFF in its fourth byte, but a source with alpha may hold
            // something else there, so such copies set it pixel by pixel.
            const bool forceOpaque =
                target_->format() == QImage::Format_RGB32 && src.format() != QImage::Format_RGB32;
            const bool byteAligned = target_->depth() % 8 == 0;
            const auto bytes = static_cast<std::ptrdiff_t>(target_->depth() / 8);
            for (int dy = rows.first; dy < rows.last; ++dy) {
                const int sy = rows.Source(dy);
                // A row without a source leaves the destination as it was; columns are treated the
                // same way below.
                if (sy < 0)
                    continue;
                const uchar* srcRow = src.constScanLine(sy);
                uchar* destRow = target_->scanLine(dy);
                // Only the columns need to match for the block copy; rows may still be stretched
                // or mirrored, since each has its own source row. An identity map is already
                // limited to the source, so no column needs a check.
                if (byteAligned && columns.identity && !forceOpaque) {
                    // Same width, same orientation: one block per row.
                    std::memcpy(destRow + columns.first * bytes,
                                srcRow + (columns.first + columns.offset) * bytes,
                                static_cast<std::size_t>((columns.last - columns.first) * bytes));
                } else if (fast32) {
                    const QRgb* s = reinterpret_cast<const QRgb*>(srcRow);
                    QRgb* d = reinterpret_cast<QRgb*>(destRow);
                    const QRgb alpha = forceOpaque ? 0xFF000000u : 0u;
                    for (int dx = columns.first; dx < columns.last; ++dx) {
                        const int sx = columns.Source(dx);
                        if (sx >= 0)
                            d[dx] = s[sx] | alpha;
                    }
                } else if (byteAligned) {
                    for (int dx = columns.first; dx < columns.last; ++dx) {
                        const int sx = columns.Source(dx);
                        if (sx < 0)
                            continue;
                        const uchar* from = srcRow + sx * bytes;
                        uchar* to = destRow + dx * bytes;
                        for (std::ptrdiff_t b = 0; b < bytes; ++b)
                            to[b] = from[b];
                    }
                } else {
                    for (int dx = columns.first; dx < columns.last; ++dx) {
                        // Pixels smaller than a byte can't be copied by address, so their index is
                        // read and written through Qt.
                        const int sx = columns.Source(dx);
                        if (sx >= 0)
                            target_->setPixel(dx, dy, static_cast<uint>(src.pixelIndex(sx, sy)));
                    }
                }
            }
        }
    }
    Changed();
}

TColor Canvas::Pixels(int logicalX, int logicalY) const {
    // Reads the top-left image pixel of the canvas pixel's block and leaves out its alpha.
    const int x = Scaled(logicalX);
    const int y = Scaled(logicalY);
    if (target_ == nullptr || x < 0 || y < 0 || x >= target_->width() || y >= target_->height())
        return kInvalidColor;
    const QRgb rgb = Is32Bit(*target_) ? reinterpret_cast<const QRgb*>(target_->constScanLine(y))[x]
                                       : target_->pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void Canvas::SetPixels(int x, int y, TColor color) {
    Changing();
    // Rows and columns are limited to the image by the loops, because PutPixel checks no bounds; a
    // block cut by the right or lower edge is painted in part.
    if (target_ != nullptr && x >= 0 && y >= 0) {
        // The canvas pixel's block of image pixels.
        for (int py = Scaled(y); py < std::min(Scaled(y + 1), target_->height()); ++py) {
            for (int px = Scaled(x); px < std::min(Scaled(x + 1), target_->width()); ++px)
                PutPixel(*target_, px, py, OpaqueRgb(color));
        }
    }
    Changed();
}

} // namespace morvane
