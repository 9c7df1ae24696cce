#include "tools/IconPixels.h"

#include "tools/PngWriter.h"

#include <algorithm>

namespace morvane::tools {

namespace {

std::size_t PixelCount(const pe::DecodedIcon& icon) {
    return static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
}

bool HasAlpha(const pe::DecodedIcon& icon) {
    for (std::size_t i = 3; i < icon.bgra.size(); i += 4) {
        if (icon.bgra[i] != 0) {
            return true;
        }
    }
    return false;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

} // namespace

bool IsWholeIcon(const pe::DecodedIcon& icon) {
    return icon.width > 0 && icon.height > 0 && icon.width <= 1024 && icon.height <= 1024 &&
           icon.bgra.size() == PixelCount(icon) * 4 && icon.mask.size() == PixelCount(icon);
}

std::vector<std::uint8_t> IconRgba(const pe::DecodedIcon& icon) {
    if (!IsWholeIcon(icon)) {
        return {};
    }
    const bool alpha = HasAlpha(icon);
    const std::size_t n = PixelCount(icon);
    std::vector<std::uint8_t> rgba(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = icon.bgra.data() + 4 * i;
        std::uint8_t* q = rgba.data() + 4 * i;
        q[0] = p[2];
        q[1] = p[1];
        q[2] = p[0];
        q[3] = alpha ? p[3] : icon.mask[i] ? 0 : 255;
    }
    return rgba;
}

std::vector<std::uint8_t> IconPng(const pe::DecodedIcon& icon) {
    return EncodeRgbaPng(icon.width, icon.height, IconRgba(icon));
}

std::vector<std::uint8_t> IconIco(const pe::DecodedIcon& icon) {
    if (!IsWholeIcon(icon)) {
        return {};
    }
    const auto w = static_cast<std::uint32_t>(icon.width);
    const auto h = static_cast<std::uint32_t>(icon.height);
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
    // Rows bottom-up, as a DIB stores them.
    const bool alpha = HasAlpha(icon);
    for (std::uint32_t row = h; row-- > 0;) {
        const std::size_t first = static_cast<std::size_t>(row) * w;
        const std::uint8_t* p = icon.bgra.data() + first * 4;
        const std::size_t at = out.size();
        out.insert(out.end(), p, p + std::size_t{w} * 4);
        if (!alpha) {
            for (std::uint32_t x = 0; x < w; ++x) {
                out[at + 4 * x + 3] = icon.mask[first + x] ? 0 : 255;
            }
        }
    }
    std::vector<std::uint8_t> bits(maskStride);
    for (std::uint32_t row = h; row-- > 0;) {
        std::fill(bits.begin(), bits.end(), std::uint8_t{0});
        const std::uint8_t* m = icon.mask.data() + static_cast<std::size_t>(row) * w;
        for (std::uint32_t x = 0; x < w; ++x) {
            if (m[x]) {
                bits[x / 8] = static_cast<std::uint8_t>(bits[x / 8] | (0x80u >> (x % 8)));
            }
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

pe::DecodedIcon TransparentIcon(int size) {
    pe::DecodedIcon icon;
    icon.width = size;
    icon.height = size;
    icon.bitDepth = 32;
    icon.bgra.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    icon.mask.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 1);
    return icon;
}

} // namespace morvane::tools
