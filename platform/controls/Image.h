// An image control: shows a picture it holds its own copy of. Center places
// the picture in the middle; Stretch scales it to the control (keeping the
// aspect ratio with Proportional); Proportional alone scales down only a
// picture that does not fit.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/graphics/Graphic.h"

#include <QImage>

class QPainter;

namespace morvane {

class TImage : public TControl {
    Q_OBJECT
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool Proportional READ Proportional WRITE SetProportional)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_CLASSINFO("Default.Center", "False")
    Q_CLASSINFO("Default.Proportional", "False")
    Q_CLASSINFO("Default.Stretch", "False")
    Q_CLASSINFO("Default.Transparent", "False")
public:
    // 105 x 105, empty.
    explicit TImage(QObject* AOwner = nullptr);

    // The picture shown. Assigning to it (Picture().Assign, SetGraphic)
    // copies the graphic and redraws the control.
    morvane::Picture& Picture() { return FPicture; }
    const morvane::Picture& Picture() const { return FPicture; }

    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    // Stored for form descriptions; pictures with alpha always show the
    // background through their transparent pixels.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }

    // Enlarged pictures are filtered smoothly instead of keeping their pixels
    // sharp: for a picture drawn from a large source, not a view of its
    // pixels. Off unless set.
    bool SmoothEnlarge() const { return FSmoothEnlarge; }
    void SetSmoothEnlarge(bool value);
    // Picture pixels per control pixel: at 2 a 64 px picture takes 32 pixels
    // of the control, each of a display's device pixels showing one of its
    // own. 1 unless set.
    qreal PicturePixelRatio() const { return FPicturePixelRatio; }
    void SetPicturePixelRatio(qreal value);
    // The picture's size in control pixels.
    QSize PictureSize() const;

    // Where a picture of that size is drawn in a client area of that size.
    static QRect DestRect(QSize picture, QSize client, bool center, bool proportional,
                          bool stretch);
    // The same for this control's picture and size.
    QRect DestRect() const;

    // The picture's pixels as they are drawn (see Graphic::ToImage); null when empty.
    const QImage& DisplayPixels() const { return Pixels(); }
    // Whether a picture drawn into `dest` is filtered smoothly.
    bool SmoothInto(const QRect& dest) const;

    // Draws the picture as the control shows it into `bounds` of `painter`
    // (the tile list uses this to draw its item template).
    void PaintTo(QPainter& painter, const QRect& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PictureChanged();
    const QImage& Pixels() const;

    morvane::Picture FPicture;
    mutable QImage FPixels;
    mutable bool FPixelsValid = false;
    bool FCenter = false;
    bool FProportional = false;
    bool FStretch = false;
    bool FTransparent = false;
    bool FSmoothEnlarge = false;
    qreal FPicturePixelRatio = 1;
};

// Saves the picture's graphic to a file in its own format (a PNG image as
// PNG, an icon as ICO) whatever the name's extension; an empty picture
// writes nothing. Throws EMorvaneError when the file cannot be written or
// the graphic has no file format.
void SavePictureToFile(const morvane::Picture& picture, const QString& fileName);

} // namespace morvane
