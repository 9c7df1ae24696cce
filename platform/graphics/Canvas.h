// A drawing surface with the semantics of the Windows GDI over a QImage:
// FillRect and the shapes leave out the right and bottom edges, LineTo leaves
// out its end point, CopyRect stretches with nearest-neighbour sampling, and
// nothing is antialiased except text. Colours are TColor (system colours are
// resolved); every pixel the canvas writes is opaque.
//
// The canvas does not own its image: a bitmap (or a control's off-screen
// frame) owns the QImage and points its canvas at it. With no image, drawing
// does nothing and measuring text still works.
//
// A canvas may draw at a whole-number Scale: its coordinates, pen widths,
// corner sizes and fonts stay those of the drawing at 1, and each of its
// pixels covers Scale x Scale pixels of the image, so a drawing made for a
// screen of that pixel ratio is sharp. Text is laid out and drawn at the
// scaled font size; its extent is given back in canvas pixels. At Scale 1
// every result is the same as a canvas without one.
#pragma once

#include "platform/base/Colors.h"
#include "platform/base/Geometry.h"
#include "platform/graphics/Font.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace morvane {

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle { bsSolid, bsClear };

// Raster operation of CopyRect; source copy is the one this system uses.
inline constexpr int cmSrcCopy = 0x00CC0020;
// What Pixels returns outside the image.
inline constexpr TColor kInvalidColor = -1;

struct TPen {
    TColor Color = clBlack;
    int Width = 1; // 0 draws as 1
    TPenStyle Style = psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid; // bsClear: shapes are not filled, text has no background
};

class Canvas {
public:
    explicit Canvas(QImage* target = nullptr);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The image drawn on; not owned. nullptr detaches the canvas.
    void SetTarget(QImage* target) { target_ = target; }
    QImage* Target() const { return target_; }
    // Image pixels per canvas pixel, at least 1.
    int Scale() const { return scale_; }
    void SetScale(int scale) { scale_ = scale < 1 ? 1 : scale; }
    // A rectangle of the canvas in the image's pixels.
    TRect ImageRect(const TRect& r) const { return Scaled(r); }

    TPen& Pen() { return pen_; }
    const TPen& Pen() const { return pen_; }
    TBrush& Brush() { return brush_; }
    const TBrush& Brush() const { return brush_; }
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font) { font_.Assign(font); }
    int CopyMode() const { return copyMode_; }
    void SetCopyMode(int mode) { copyMode_ = mode; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint pos) { penPos_ = pos; }

    // Fills Left..Right-1 x Top..Bottom-1 with the brush; nothing for an
    // inverted rectangle or a clear brush.
    void FillRect(const TRect& rect);
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), end point left out; the pen
    // position becomes (x, y).
    void LineTo(int x, int y);
    // Outline along columns x1 and x2-1 and rows y1 and y2-1, pen centred on
    // it; the inside filled with the brush unless it is clear. With a clear pen
    // the filled area is one pixel smaller to the right and bottom.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // As Rectangle, with each corner rounded by an ellipse x3 wide and y3 high.
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    // The ellipse inscribed in the rectangle, same edge rules as Rectangle.
    void Ellipse(int x1, int y1, int x2, int y2);

    // Text with its top-left corner at (x, y) in the font's colour; with a
    // solid brush its extent is filled first. The pen position moves to the
    // text's right end.
    void TextOut(int x, int y, const QString& text);
    TSize TextExtent(const QString& text) const;
    int TextWidth(const QString& text) const { return TextExtent(text).cx; }
    int TextHeight(const QString& text) const { return TextExtent(text).cy; }

    // Copies source's srcRect onto destRect of this canvas, stretching with
    // nearest-neighbour sampling; rectangles with opposite orientation mirror.
    // Pixels whose source lies outside the source image are left alone.
    void CopyRect(const TRect& destRect, const Canvas& source, const TRect& srcRect);

    // As CopyRect, in the two images' own pixels whatever the canvases' scales.
    void CopyImageRect(const TRect& destRect, const Canvas& source, const TRect& srcRect);

    // The drawable area: the whole image (in canvas pixels).
    TRect ClipRect() const;
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

    // Direct access to the image for drawing that bypasses the canvas (the
    // opacity drawing); raises OnChanging first. Call Changed() afterwards.
    QImage* Handle();

    void Changing();
    void Changed();
    std::function<void(Canvas&)> OnChanging;
    std::function<void(Canvas&)> OnChange;

private:
    enum class Shape { Rectangle, RoundRect, Ellipse };
    void DrawShape(Shape shape, int x1, int y1, int x2, int y2, int x3, int y3);
    void ThinLine(TPoint from, TPoint to);
    void ScaledThinLine(TPoint from, TPoint to, unsigned int rgb);
    void WidePenLine(TPoint from, TPoint to);

    // A canvas coordinate as image pixels.
    int Scaled(int v) const;
    TRect Scaled(const TRect& r) const;
    // The font as drawn on the image.
    TFont DrawnFont() const;

    QImage* target_ = nullptr;
    int scale_ = 1;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    int copyMode_ = cmSrcCopy;
    TPoint penPos_;
};

// The canvas of an object that owns an image (a bitmap): created on first use,
// pointed at the owner's image. Copying the owner gives the copy a canvas of
// its own, so a copy never draws on the original's pixels.
class CanvasHolder {
public:
    CanvasHolder() = default;
    CanvasHolder(const CanvasHolder&) {}
    CanvasHolder& operator=(const CanvasHolder&) { return *this; }
    CanvasHolder(CanvasHolder&&) noexcept {}
    CanvasHolder& operator=(CanvasHolder&&) noexcept { return *this; }

    Canvas& Get(QImage* image) {
        if (!canvas_)
            canvas_ = std::make_unique<Canvas>(image);
        return *canvas_;
    }

private:
    std::unique_ptr<Canvas> canvas_;
};

} // namespace morvane
