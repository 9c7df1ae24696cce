// The picture pane of a save-picture dialog: the picture in the file the
// dialog's cursor is on, scaled down to fit and centred, or nothing. Every
// file is untrusted: only a regular file of modest size is read, and opening
// never waits (a FIFO is skipped, not read).
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace morvane {

// The picture in a file (PNG, ICO, BMP, ... as Qt reads them); a null image
// when the path is not a readable regular file, is larger than
// kMaxPreviewFileBytes, declares a picture larger than kMaxPreviewSide on a
// side, or cannot be decoded.
inline constexpr qint64 kMaxPreviewFileBytes = 32 * 1024 * 1024;
inline constexpr int kMaxPreviewSide = 4096;
QImage ReadPreviewPicture(const QString& path);

class TPicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit TPicturePreview(QWidget* parent = nullptr);

    // Shows the picture of that file (nothing for an empty name, a folder or
    // a file that holds no readable picture).
    void SetFileName(const QString& path);
    QString FileName() const { return FFileName; }
    // The picture shown, at its own size; null when none.
    const QImage& Picture() const { return FPicture; }
    // Where Picture is drawn inside the pane.
    QRect PictureRect() const;

    QSize sizeHint() const override;

    // Hovering shows another file for a while: what is shown without it.
    void SetCurrentFileName(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A watched file list the mouse leaves: the current file again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FFileName;
    QString FCurrentFileName;
    QImage FPicture;
};

} // namespace morvane
