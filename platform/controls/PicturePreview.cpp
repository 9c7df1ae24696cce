#include "platform/controls/PicturePreview.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

constexpr int kPaneSide = 160;
constexpr int kPaneMargin = 8;

// The whole file, or nothing: only regular files, opened without waiting for
// a writer (O_NONBLOCK), never more than the cap.
QByteArray ReadSmallRegularFile(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    if (local.isEmpty()) {
        return {};
    }
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        info.st_size > kMaxPreviewFileBytes) {
        return {};
    }
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break; // shrunk while read: what arrived is all there is
        }
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace

QImage ReadPreviewPicture(const QString& path) {
    QByteArray bytes = ReadSmallRegularFile(path);
    if (bytes.isEmpty()) {
        return {};
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The declared size is checked before any pixel is allocated.
    const QSize declared = reader.size();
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
    FPicture = ReadPreviewPicture(path);
    update();
}

void TPicturePreview::SetCurrentFileName(const QString& path) {
    FCurrentFileName = path;
    SetFileName(path);
}

bool TPicturePreview::eventFilter(QObject* watched, QEvent* event) {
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
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!FPicture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(PictureRect(), FPicture);
    }
}

} // namespace morvane
