// Drawing images with per-pixel alpha and an overall opacity onto a canvas,
// scaled into a rectangle with bilinear filtering, and turning a PNG image
// with partial transparency into a 32-bit bitmap.
#pragma once

#include "platform/base/Geometry.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/PngImage.h"

#include <QImage>
#include <cstdint>

namespace morvane {

// Draws the whole bitmap scaled into rect on the canvas's image (taken through
// Handle(), which raises OnChanging), then raises the canvas's OnChange, also
// when nothing was drawn. opacity: 255 opaque, 0 invisible; it multiplies the
// image's own alpha. highQuality picks the smoother scaling.
void DrawBitmapOpacity(Canvas& canvas, const TRect& rect, const Bitmap& bitmap,
                       std::uint8_t opacity, bool highQuality);

// A Bitmap goes straight to DrawBitmapOpacity; any other graphic is converted
// by GraphicToBitmap into a temporary bitmap first (on every call).
void DrawGraphicOpacity(Canvas& canvas, const TRect& rect, const Graphic& graphic,
                        std::uint8_t opacity, bool highQuality);

// The core of both: draws onto `target` (nothing when it is null or the
// bitmap empty). A 32-bit bitmap's pixels are read as premultiplied BGRA
// whatever its alpha format says; a 24-bit bitmap is opaque. The bitmap's
// pixels are viewed in place, not copied.
void DrawImageGDIPlus(QImage* target, const TRect& rect, const Bitmap& bitmap, std::uint8_t opacity,
                      bool highQuality);

// A PNG image becomes a premultiplied 32-bit bitmap (PngToBitmap32); any other
// graphic is assigned to the bitmap.
void GraphicToBitmap(Bitmap& bitmap, const Graphic& graphic);

// Fills the bitmap from the PNG image. An image with alpha per pixel (an
// alpha channel or a palette transparency table, of any bit depth) is copied
// pixel by pixel into a 32-bit bitmap, the colour bytes multiplied by
// alpha / 255 when premultiply is set; any other image is assigned. A null or
// empty image leaves a 0 x 0 bitmap.
void PngToBitmap32(Bitmap& bitmap, const PngImage* png, bool premultiply);

} // namespace morvane
