#include "platform/controls/Controls.h"
#include "platform/controls/ErrorReport.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

// Whether every pixel of `image` inside `area` is opaque (premultiplied ARGB).
bool IsOpaque(const QImage& image, const QRect& area) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        return !image.hasAlphaChannel();
    }
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qAlpha(row[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(QObject* AOwner)
    : TControl(AOwner), FFrame(1, 1, QImage::Format_RGB32), FCanvas(&FFrame) {
    FFrame.fill(Qt::white);
    UpdateFrameFormat();
}

TCustomControl::~TCustomControl() {
    FCanvas.SetTarget(nullptr);
}

void TCustomControl::UpdateFrameFormat() {
    setAttribute(Qt::WA_OpaquePaintEvent, !TransparentFrame());
    FFrameValid = false;
}

void TCustomControl::Paint() {
    if (FPainting) {
        return;
    }
    DrawFrame();
    // Only what the paint changed is sent to the screen: a progress bar's
    // step is a few columns, not the whole bar.
    if (!isVisible() || FInPaintEvent || FChangedPart.isEmpty()) {
        return;
    }
    // Where a transparent frame's changed pixels are all opaque, nothing of
    // the parent shows through them: Qt need not paint it beneath first.
    const int scale = FrameScale();
    const QRect changedPixels(FChangedPart.topLeft() * scale, FChangedPart.size() * scale);
    const bool coversParent = TransparentFrame() && !testAttribute(Qt::WA_OpaquePaintEvent) &&
                              IsOpaque(FFrame, changedPixels);
    if (coversParent) {
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }
    const auto restore = qScopeGuard([&] {
        if (coversParent) {
            setAttribute(Qt::WA_OpaquePaintEvent, false);
        }
    });
    repaint(FChangedPart);
}

namespace {

// No screen shows more of a control than this, while a form description may
// give it any size: the frame holds at most what could be shown.
constexpr int kMaxFrameSide = 16384;
constexpr qint64 kMaxFramePixels = qint64{1} << 24;

QSize FrameSize(int width, int height) {
    QSize size(std::clamp(width, 1, kMaxFrameSide), std::clamp(height, 1, kMaxFrameSide));
    if (qint64{size.width()} * size.height() > kMaxFramePixels) {
        size.setHeight(static_cast<int>(kMaxFramePixels / size.width()));
    }
    return size;
}

} // namespace

int TCustomControl::FrameScale() const {
    if (!DrawsAtDeviceScale()) {
        return 1;
    }
    // Whole ratios only: the drawing's pixels then land on whole pixels.
    const qreal ratio = devicePixelRatioF();
    const long whole = std::lround(ratio);
    return whole >= 2 && std::abs(ratio - static_cast<qreal>(whole)) < 0.01 && whole <= 4
               ? static_cast<int>(whole)
               : 1;
}

void TCustomControl::DrawFrame() {
    const int scale = FrameScale();
    const QSize wanted = FrameSize(width() * scale, height() * scale);
    const QImage::Format format =
        TransparentFrame() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (FFrameValid && FFrame.size() == wanted && FFrame.format() == format) {
        FPainting = true;
        std::optional<QRect> changed;
        try {
            changed = PaintChanges();
        } catch (...) {
            FPainting = false;
            FFrameValid = false; // drawn in part, perhaps: the next paint draws it all
            throw;
        }
        FPainting = false;
        if (changed) {
            ++FPaintCount;
            FChangedPart =
                changed->intersected(QRect(0, 0, wanted.width() / scale, wanted.height() / scale));
            return;
        }
    }
    FChangedPart = QRect(0, 0, wanted.width() / scale, wanted.height() / scale);
    if (FFrame.size() != wanted || FFrame.format() != format) {
        FFrame = QImage(wanted, format);
        const TColor rgb = ColorToRGB(Color());
        FFrame.fill(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    }
    // The frame keeps a ratio of 1: the canvas draws in its pixels, and a
    // painter on an image of another ratio would scale what it draws again.
    FCanvas.SetScale(scale);
    if (TransparentFrame()) {
        FFrame.fill(Qt::transparent);
    }
    FPainting = true;
    ++FPaintCount;
    try {
        PaintControl();
    } catch (...) {
        FPainting = false;
        FFrameValid = true;
        throw;
    }
    FPainting = false;
    FFrameValid = true;
}

void TCustomControl::PaintControl() {
    FCanvas.Brush().Color = Color();
    FCanvas.Brush().Style = bsSolid;
    FCanvas.FillRect(TRect{0, 0, FFrame.width(), FFrame.height()});
}

void TCustomControl::Invalidate() {
    FFrameValid = false;
    update();
}

void TCustomControl::Resized() {
    FFrameValid = false;
    TControl::Resized();
}

void TCustomControl::paintEvent(QPaintEvent* event) {
    FInPaintEvent = true;
    try {
        const int scale = FrameScale();
        if (!FFrameValid || FFrame.width() < width() * scale ||
            FFrame.height() < height() * scale) {
            DrawFrame();
        }
    } catch (...) {
        FInPaintEvent = false;
        throw;
    }
    FInPaintEvent = false;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const int scale = FrameScale();
    if (scale == 1) {
        painter.drawImage(0, 0, FFrame);
    } else {
        // Pixel for pixel onto a screen of that ratio.
        painter.drawImage(QRectF(0, 0, static_cast<qreal>(FFrame.width()) / scale,
                                 static_cast<qreal>(FFrame.height()) / scale),
                          FFrame, QRectF(FFrame.rect()));
    }
}

// ---------------------------------------------------------------------------
// TCustomTransparentControl

TCustomTransparentControl::TCustomTransparentControl(QObject* AOwner) : TCustomControl(AOwner) {
    UpdateFrameFormat();
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void TCustomTransparentControl::SetInterceptMouse(bool value) {
    FInterceptMouse = value;
    setAttribute(Qt::WA_TransparentForMouseEvents, !value);
}

} // namespace morvane
