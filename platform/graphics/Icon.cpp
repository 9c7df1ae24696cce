/*
 * Wraps a decoded icon as a graphic that can be drawn and saved. SetHandle keeps only what
 * pe::IsWholeIcon accepts, and ToImage relies on that when it computes pixel offsets from width
 * and height. Without a handle, drawing gives a null image while saving throws.
 */
#include "platform/graphics/Icon.h"

#include "platform/base/Errors.h"
#include "platform/base/FileBytes.h"

#include <algorithm>

namespace morvane {

Icon::Icon(pe::DecodedIcon decoded) {
    SetHandle(std::move(decoded));
}

void Icon::SetHandle(pe::DecodedIcon decoded) {
    if (pe::IsWholeIcon(decoded)) {
        decoded_ = std::move(decoded);
    } else {
        decoded_ = {};
    }
}

std::unique_ptr<Graphic> Icon::Clone() const {
    return std::make_unique<Icon>(*this);
}

bool Icon::ColorHasAlpha() const {
    return pe::HasColorAlpha(decoded_);
}

QImage Icon::ToImage() const {
    if (!HandleAllocated()) {
        return {};
    }
    QImage image(decoded_.width, decoded_.height, QImage::Format_ARGB32);
    const bool alpha = ColorHasAlpha();
    for (int y = 0; y < decoded_.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < decoded_.width; ++x) {
            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(decoded_.width) +
                           static_cast<std::size_t>(x);
            // Four bytes per pixel and no row padding: at width 16, pixel (2, 1) has i = 18 and
            // starts at byte 72.
            const std::uint8_t* p = decoded_.bgra.data() + 4 * i;
            row[x] = qRgba(p[2], p[1], p[0], pe::DrawnAlpha(decoded_, alpha, i));
        }
    }
    return image;
}

std::vector<std::uint8_t> Icon::SaveToBytes() const {
    if (!HandleAllocated()) {
        throw EMorvaneError("Invalid icon: it holds no image");
    }
    return pe::EncodeIcoFile(decoded_);
}

void Icon::SaveToFile(const QString& fileName) const {
    WriteFileBytes(fileName, SaveToBytes());
}

} // namespace morvane
