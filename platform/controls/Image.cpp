/*
 * Works out where and how a picture is drawn, and draws it. The setters store a value and ask for
 * a repaint; paintEvent then goes through PaintTo, which takes the geometry from DestRect and the
 * image from the cache behind Pixels. A change of the picture itself arrives through its OnChange
 * hook, which drops that cache.
 */
#include "platform/controls/Image.h"

#include "platform/base/Errors.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/PngImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace morvane {

TImage::TImage(QObject* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 105, 105);
    FPicture.OnChange = [this] { PictureChanged(); };
}

void TImage::SetCenter(bool value) {
    if (FCenter != value) {
        FCenter = value;
        update();
    }
}

void TImage::SetProportional(bool value) {
    if (FProportional != value) {
        FProportional = value;
        update();
    }
}

void TImage::SetStretch(bool value) {
    if (FStretch != value) {
        FStretch = value;
        update();
    }
}

void TImage::SetSmoothEnlarge(bool value) {
    if (FSmoothEnlarge != value) {
        FSmoothEnlarge = value;
        update();
    }
}

void TImage::SetPicturePixelRatio(qreal value) {
    // Zero, negative and NaN ratios become 1, so PictureSize never divides by zero.
    value = value > 0 ? value : 1;
    if (FPicturePixelRatio != value) {
        FPicturePixelRatio = value;
        update();
    }
}

QSize TImage::PictureSize() const {
    const auto logical = [this](int pixels) {
        // Rounds up so that a partial control pixel still gets room: 65 picture pixels at ratio 2
        // take 33.
        return static_cast<int>(std::ceil(pixels / FPicturePixelRatio));
    };
    return QSize(logical(FPicture.Width()), logical(FPicture.Height()));
}

void TImage::PictureChanged() {
    FPixelsValid = false;
    update();
}

const QImage& TImage::Pixels() const {
    // A flag, not a null test, marks the cache as filled, so an empty picture is remembered as
    // well.
    if (!FPixelsValid) {
        const Graphic* graphic = FPicture.GetGraphic();
        // Drawn premultiplied: converted once here (or by whoever made the
        // graphic), not at every paint.
        FPixels = graphic != nullptr ? graphic->DrawnImage() : QImage();
        FPixelsValid = true;
    }
    return FPixels;
}

QRect TImage::DestRect(QSize picture, QSize client, bool center, bool proportional, bool stretch) {
    int w = picture.width();
    int h = picture.height();
    const int cw = client.width();
    const int ch = client.height();
    if (stretch || (proportional && (w > cw || h > ch))) {
        if (proportional && w > 0 && h > 0) {
            // Fit the longer side first, then the other if it still overflows.
            const double aspect = static_cast<double>(w) / h;
            // For a 200 x 100 picture in a 100 x 40 area the aspect is 2: the width becomes 100
            // and the height 50, which overflows, so the height is set to 40 and the width to 80.
            if (w > h) {
                w = cw;
                h = static_cast<int>(std::trunc(cw / aspect));
                if (h > ch) {
                    h = ch;
                    w = static_cast<int>(std::trunc(ch * aspect));
                }
            } else {
                h = ch;
                w = static_cast<int>(std::trunc(ch * aspect));
                if (w > cw) {
                    w = cw;
                    h = static_cast<int>(std::trunc(cw / aspect));
                }
            }
        } else {
            // Reached without Proportional, or when a side is zero and no aspect ratio can be
            // formed.
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    if (center) {
        // The offset is negative for a picture larger than the area, which crops both sides
        // evenly: 200 wide in 100 starts at -50.
        r.translate((cw - w) / 2, (ch - h) / 2);
    }
    return r;
}

QRect TImage::DestRect() const {
    return DestRect(PictureSize(), size(), FCenter, FProportional, FStretch);
}

bool TImage::SmoothInto(const QRect& dest) const {
    // Enlarged pictures keep their pixels sharp (an icon's pixels are the
    // point of a preview) unless asked otherwise; reduced ones are filtered
    // so they do not alias.
    const QImage& pixels = Pixels();
    // Compares in picture pixels, so a 64-pixel picture at ratio 2 in a 32-wide rectangle counts
    // as enlarged, not reduced. One reduced side is enough to turn filtering on.
    const bool enlarged = dest.width() * FPicturePixelRatio >= pixels.width() &&
                          dest.height() * FPicturePixelRatio >= pixels.height();
    return !enlarged || FSmoothEnlarge;
}

void TImage::PaintTo(QPainter& painter, const QRect& bounds) const {
    const QImage& pixels = Pixels();
    if (pixels.isNull()) {
        return;
    }
    const QRect dest = DestRect(PictureSize(), bounds.size(), FCenter, FProportional, FStretch)
                           .translated(bounds.topLeft());
    if (dest.isEmpty()) {
        return;
    }
    if (dest.size() == pixels.size()) {
        painter.drawImage(dest.topLeft(), pixels);
        return;
    }
    // The painter may be the caller's, so the changed render hint must not outlast this call.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, SmoothInto(dest));
    painter.drawImage(dest, pixels);
    painter.restore();
}

void TImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    PaintTo(painter, rect());
}

void SavePictureToFile(const morvane::Picture& picture, const QString& fileName) {
    const Graphic* graphic = picture.GetGraphic();
    if (graphic == nullptr) {
        return;
    }
    // The graphic's class picks the writer; a further kind of graphic needs its own branch here or
    // it ends in the exception.
    if (const auto* png = dynamic_cast<const PngImage*>(graphic)) {
        png->SaveToFile(fileName);
    } else if (const auto* icon = dynamic_cast<const Icon*>(graphic)) {
        icon->SaveToFile(fileName);
    } else {
        throw EMorvaneError(
            QStringLiteral("Cannot save a picture of this kind to %1").arg(fileName));
    }
}

} // namespace morvane
