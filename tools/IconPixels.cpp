/*
 * Converts decoded icons into RGBA pixels, PNG bytes or ICO bytes, and makes a blank icon as a
 * substitute. IconPng builds on IconRgba, while IconIco hands the icon to the reader's encoder.
 * IconRgba and IconIco check that the icon is whole first and give an empty result otherwise.
 */
#include "tools/IconPixels.h"

#include "tools/PngWriter.h"

#include <algorithm>

namespace morvane::tools {

namespace {

std::size_t PixelCount(const pe::DecodedIcon& icon) {
    // Both sides are widened before multiplying, so the product is not computed in int.
    return static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
}

} // namespace

std::vector<std::uint8_t> IconRgba(const pe::DecodedIcon& icon) {
    // The loops below index the buffers by width and height without further checks, so this test
    // must come first.
    if (!pe::IsWholeIcon(icon)) {
        return {};
    }
    const bool alpha = pe::HasColorAlpha(icon);
    const std::size_t n = PixelCount(icon);
    std::vector<std::uint8_t> rgba(n * 4);
    // One loop per case (each DrawnAlpha's), so each runs without a branch.
    const std::uint8_t* p = icon.bgra.data();
    std::uint8_t* q = rgba.data();
    if (alpha) {
        for (std::size_t i = 0; i < n; ++i, p += 4, q += 4) {
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            q[3] = p[3];
        }
    } else {
        const std::uint8_t* mask = icon.mask.data();
        for (std::size_t i = 0; i < n; ++i, p += 4, q += 4) {
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            // A nonzero mask value means transparent.
            q[3] = mask[i] ? 0 : 255;
        }
    }
    return rgba;
}

std::vector<std::uint8_t> IconPng(const pe::DecodedIcon& icon) {
    return EncodeRgbaPng(icon.width, icon.height, IconRgba(icon));
}

std::vector<std::uint8_t> IconIco(const pe::DecodedIcon& icon) {
    return pe::IsWholeIcon(icon) ? pe::EncodeIcoFile(icon) : std::vector<std::uint8_t>{};
}

pe::DecodedIcon TransparentIcon(int size) {
    pe::DecodedIcon icon;
    icon.width = size;
    icon.height = size;
    icon.bitDepth = 32;
    icon.bgra.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    // With zero alpha and a mask of 1 throughout, IconRgba gives alpha 0 whichever of its loops
    // runs.
    icon.mask.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 1);
    return icon;
}

} // namespace morvane::tools
