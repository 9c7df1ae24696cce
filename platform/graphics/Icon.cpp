#include "platform/graphics/Icon.h"

#include "platform/base/Errors.h"
#include "platform/base/FileBytes.h"

#include <algorithm>

namespace morvane {

namespace {

void PutU16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

bool IsConsistent(const pe::DecodedIcon& d) {
    if (d.width <= 0 || d.height <= 0 || d.width > 1024 || d.height > 1024) {
        return false;
    }
    const auto pixels = static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height);
    return d.bgra.size() == pixels * 4 && d.mask.size() == pixels;
}

} // namespace

Icon::Icon(pe::DecodedIcon decoded) {
    SetHandle(std::move(decoded));
}

void Icon::SetHandle(pe::DecodedIcon decoded) {
    if (IsConsistent(decoded)) {
        decoded_ = std::move(decoded);
    } else {
        decoded_ = {};
    }
}

std::unique_ptr<Graphic> Icon::Clone() const {
    return std::make_unique<Icon>(*this);
}

bool Icon::ColorHasAlpha() const {
    for (std::size_t i = 3; i < decoded_.bgra.size(); i += 4) {
        if (decoded_.bgra[i] != 0) {
            return true;
        }
    }
    return false;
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
            const std::uint8_t* p = decoded_.bgra.data() + 4 * i;
            const int a = alpha ? p[3] : decoded_.mask[i] ? 0 : 255;
            row[x] = qRgba(p[2], p[1], p[0], a);
        }
    }
    return image;
}

std::vector<std::uint8_t> Icon::SaveToBytes() const {
    if (!HandleAllocated()) {
        throw EMorvaneError("Invalid icon: it holds no image");
    }
    const auto w = static_cast<std::uint32_t>(decoded_.width);
    const auto h = static_cast<std::uint32_t>(decoded_.height);
    const std::uint32_t maskStride = (w + 31) / 32 * 4;
    const std::uint32_t colourBytes = w * h * 4;
    const std::uint32_t maskBytes = maskStride * h;
    const std::uint32_t imageBytes = 40 + colourBytes + maskBytes;

    std::vector<std::uint8_t> out;
    out.reserve(22 + imageBytes);
    // ICONDIR and its one entry.
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    out.push_back(static_cast<std::uint8_t>(w >= 256 ? 0 : w));
    out.push_back(static_cast<std::uint8_t>(h >= 256 ? 0 : h));
    out.push_back(0); // colour count: none below 8 bits
    out.push_back(0);
    PutU16(out, 1);  // planes
    PutU16(out, 32); // bits per pixel
    PutU32(out, imageBytes);
    PutU32(out, 22);
    // BITMAPINFOHEADER: the height counts the colour and the mask rows.
    PutU32(out, 40);
    PutU32(out, w);
    PutU32(out, h * 2);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0); // BI_RGB
    PutU32(out, colourBytes + maskBytes);
    for (int i = 0; i < 4; ++i) {
        PutU32(out, 0);
    }
    // Rows bottom-up, as a DIB stores them. A colour bitmap without alpha
    // gets the mask as its alpha: Windows draws a 32-bit image whose alpha is
    // all 0 through its mask, but other readers take that alpha as it is and
    // would show nothing.
    const bool alpha = ColorHasAlpha();
    for (std::uint32_t row = h; row-- > 0;) {
        const std::size_t first = static_cast<std::size_t>(row) * w;
        const std::uint8_t* p = decoded_.bgra.data() + first * 4;
        const std::size_t at = out.size();
        out.insert(out.end(), p, p + w * 4);
        if (!alpha) {
            for (std::uint32_t x = 0; x < w; ++x) {
                out[at + 4 * x + 3] = decoded_.mask[first + x] ? 0 : 255;
            }
        }
    }
    for (std::uint32_t row = h; row-- > 0;) {
        std::vector<std::uint8_t> bits(maskStride, 0);
        const std::uint8_t* m = decoded_.mask.data() + static_cast<std::size_t>(row) * w;
        for (std::uint32_t x = 0; x < w; ++x) {
            if (m[x]) {
                bits[x / 8] = static_cast<std::uint8_t>(bits[x / 8] | (0x80u >> (x % 8)));
            }
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

void Icon::SaveToFile(const QString& fileName) const {
    WriteFileBytes(fileName, SaveToBytes());
}

} // namespace morvane
