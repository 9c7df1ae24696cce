/*
 * Reads a picture file within size limits and shows it in a pane of fixed width. The file is read
 * whole into memory, decoded there and kept in FPicture, so painting never goes back to the file.
 * SetCurrentFileName records the file to return to, while SetFileName changes only what is shown;
 * the event filter restores the recorded one.
 */
#include "platform/controls/PicturePreview.h"

#include "pe/ImageSource.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace morvane {

namespace {

constexpr int kPaneSide = 160;
constexpr int kPaneMargin = 8;

// The whole file, or nothing: only regular files, opened without waiting for
// a writer, never more than the cap.
QByteArray ReadSmallRegularFile(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    if (local.isEmpty()) {
        return {};
    }
    const auto bytes =
        pe::ReadRegularFile(local.toStdString(), static_cast<std::uint64_t>(kMaxPreviewFileBytes));
    if (!bytes) {
        return {};
    }
    // This constructor copies the data, so the result outlives bytes.
    return QByteArray(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<qsizetype>(bytes->size()));
}

} // namespace

QImage ReadPreviewPicture(const QString& path) {
    QByteArray bytes = ReadSmallRegularFile(path);
    if (bytes.isEmpty()) {
        return {};
    }
    // QBuffer works on bytes itself and does not copy it, so bytes must live as long as the
    // reader.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The declared size is checked before any pixel is allocated.
    const QSize declared = reader.size();
    // A format that can't tell its size beforehand gives an invalid size of -1 x -1, which passes
    // here; that is why the decoded picture is measured again below. A side of 4096 passes, 4097
    // does not.
    if (declared.width() > kMaxPreviewSide || declared.height() > kMaxPreviewSide) {
        return {};
    }
    QImage picture;
    if (!reader.read(&picture) || picture.width() > kMaxPreviewSide ||
        picture.height() > kMaxPreviewSide) {
        return {};
    }
    return picture;
}

TPicturePreview::TPicturePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picturePreview"));
    setMinimumSize(kPaneSide, kPaneSide);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TPicturePreview::SetFileName(const QString& path) {
    FFileName = path;
    // A file without a readable picture gives a null image, which clears the previous picture.
    FPicture = ReadPreviewPicture(path);
    update();
}

void TPicturePreview::SetCurrentFileName(const QString& path) {
    FCurrentFileName = path;
    SetFileName(path);
}

bool TPicturePreview::eventFilter(QObject* watched, QEvent* event) {
    // The names are compared so that leaving the list without having hovered elsewhere does not
    // read the file again.
    if (event->type() == QEvent::Leave && FFileName != FCurrentFileName) {
        SetFileName(FCurrentFileName);
    }
    return QWidget::eventFilter(watched, event);
}

QRect TPicturePreview::PictureRect() const {
    if (FPicture.isNull()) {
        return {};
    }
    const QRect area = rect().adjusted(kPaneMargin, kPaneMargin, -kPaneMargin, -kPaneMargin);
    QSize size = FPicture.size();
    // Scaled down to fit, never up: a 16 px icon stays 16 px.
    if (size.width() > area.width() || size.height() > area.height()) {
        // In a 176 x 176 pane the area is 160 x 160, so a 320 x 200 picture becomes 160 x 100 and
        // is drawn at (8, 38).
        size.scale(area.size(), Qt::KeepAspectRatio);
    }
    return {area.left() + (area.width() - size.width()) / 2,
            area.top() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

QSize TPicturePreview::sizeHint() const {
    return {kPaneSide + 2 * kPaneMargin, kPaneSide + 2 * kPaneMargin};
}

void TPicturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    // A one pixel pen draws the right and bottom lines just outside the given rect, hence one
    // pixel less.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!FPicture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(PictureRect(), FPicture);
    }
}

} // namespace morvane
