/*
 * Finds an icon for a file name by way of its MIME type and the icon theme, and draws a plain
 * sheet of paper when the theme has nothing to give. Both routes end in IconFromImage, which
 * brings the picture to the exact size and splits it into colour bytes and a mask. Results are
 * remembered in a map that lives as long as the process and has no lock, so calls must not
 * overlap.
 */
#include "platform/host/ShellIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <map>
#include <utility>

namespace morvane {

namespace {

// The icon object's colour bitmap with straight alpha, and its mask where
// the image is fully transparent.
Icon IconFromImage(const QImage& source, int size) {
    QImage image = source;
    if (image.width() != size || image.height() != size) {
        // The shape is kept and the rest stays transparent: a 48x24 image for size 16 shrinks to
        // 16x8 and is drawn 4 rows down.
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage canvas(size, size, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.drawImage((size - image.width()) / 2, (size - image.height()) / 2, image);
        painter.end();
        image = canvas;
    }
    // The loop below reads rows as 32-bit QRgb with straight alpha; a theme pixmap may arrive
    // premultiplied or in another layout.
    image.convertTo(QImage::Format_ARGB32);
    pe::DecodedIcon decoded;
    decoded.width = size;
    decoded.height = size;
    decoded.bitDepth = 32;
    decoded.bgra.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    decoded.mask.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                           static_cast<std::size_t>(x);
            decoded.bgra[4 * i] = static_cast<std::uint8_t>(qBlue(row[x]));
            decoded.bgra[4 * i + 1] = static_cast<std::uint8_t>(qGreen(row[x]));
            decoded.bgra[4 * i + 2] = static_cast<std::uint8_t>(qRed(row[x]));
            decoded.bgra[4 * i + 3] = static_cast<std::uint8_t>(qAlpha(row[x]));
            // Only alpha 0 is masked out; a faint pixel of alpha 1 still counts as part of the
            // icon.
            decoded.mask[i] = qAlpha(row[x]) == 0 ? 1 : 0;
        }
    }
    return Icon(std::move(decoded));
}

// Sets the theme for the whole process, but only while none is named, so a desktop's own choice
// stays and later calls return at once.
void EnsureIconTheme() {
    if (!QIcon::themeName().isEmpty()) {
        return;
    }
    // No desktop named a theme: prefer Adwaita, as the common desktops do.
    bool adwaita = false;
    for (const QString& dir : QIcon::themeSearchPaths()) {
        if (QDir(dir + QStringLiteral("/Adwaita")).exists()) {
            adwaita = true;
            break;
        }
    }
    QIcon::setThemeName(adwaita ? QStringLiteral("Adwaita") : QStringLiteral("hicolor"));
}

// QPixmap and the icon theme need a QGuiApplication; a plain QCoreApplication, or none at all,
// gives false.
bool HaveGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QImage ThemeImage(const QMimeType& type, int size) {
    if (!HaveGuiApplication()) {
        return {};
    }
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    if (icon.isNull()) {
        return {};
    }
    // The ratio 1.0 makes size mean real pixels, on high-density screens too.
    return icon.pixmap(QSize(size, size), 1.0).toImage();
}

} // namespace

Icon GenericShellIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A sheet of paper with a folded corner.
    const int margin = size / 8;
    // For size 32 the margin is 4 and the fold 8, so the sheet spans x 5 to 27 and the corner is
    // cut from x 19.
    const int fold = size / 4;
    const int left = margin + 1;
    const int right = size - margin - 1;
    const int top = 0;
    const int bottom = size - 1;
    const QPolygon sheet({QPoint(left, top), QPoint(right - fold, top), QPoint(right, top + fold),
                          QPoint(right, bottom), QPoint(left, bottom)});
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    painter.drawPolygon(sheet);
    painter.setBrush(QColor(0xD8, 0xD8, 0xD8));
    painter.drawPolygon(QPolygon(
        {QPoint(right - fold, top), QPoint(right - fold, top + fold), QPoint(right, top + fold)}));
    painter.end();
    return IconFromImage(image, size);
}

Icon GetShellIcon(const QString& fileName, bool small) {
    const int size = small ? kSmallShellIconSize : kLargeShellIconSize;
    // The answer depends only on the type and the size: remember it, so a
    // load of thousands of executables asks the theme once.
    static std::map<std::pair<QString, int>, Icon> cache;
    static QMimeDatabase database;
    // MatchExtension goes by the name alone, so the file need not exist.
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const bool gui = HaveGuiApplication();
    if (gui) {
        // Has to run before the key is made, as it can change the theme name that is part of it.
        EnsureIconTheme();
    }
    // With the theme name in the key, a change of theme leads to fresh icons instead of the old
    // theme's.
    const auto key = std::make_pair(type.name() + u'|' + QIcon::themeName(), size);
    if (const auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    const QImage image = ThemeImage(type, size);
    Icon icon = image.isNull() ? GenericShellIcon(size) : IconFromImage(image, size);
    // Without a GUI the answer is the generic icon; stored, it could hide the theme's icon once an
    // application runs.
    if (gui) {
        cache.emplace(key, icon);
    }
    return icon;
}

} // namespace morvane
