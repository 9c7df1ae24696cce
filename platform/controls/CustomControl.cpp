#include "platform/controls/Controls.h"
#include "platform/controls/ErrorReport.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>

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
    const bool coversParent = TransparentFrame() && !testAttribute(Qt::WA_OpaquePaintEvent) &&
                              IsOpaque(FFrame, FChangedPart);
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

void TCustomControl::DrawFrame() {
    const QSize wanted = FrameSize(width(), height());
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
            FChangedPart = changed->intersected(FFrame.rect());
            return;
        }
    }
    FChangedPart = QRect(QPoint(0, 0), wanted);
    if (FFrame.size() != wanted || FFrame.format() != format) {
        FFrame = QImage(wanted, format);
        const TColor rgb = ColorToRGB(Color());
        FFrame.fill(QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)));
    }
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
        if (!FFrameValid || FFrame.width() < width() || FFrame.height() < height()) {
            DrawFrame();
        }
    } catch (...) {
        FInPaintEvent = false;
        throw;
    }
    FInPaintEvent = false;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, FFrame);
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
