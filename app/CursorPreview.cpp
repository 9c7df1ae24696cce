/*
 * Builds the enlarged picture of a cursor with lines through its hot spot. CursorWithCrosshair
 * opens the file, decodes the first frame and passes it through ShowInvertedPixels; MarkHotSpot
 * then scales the result and draws over it. Nothing is kept between calls.
 */
#include "app/CursorPreview.h"

#include "app/catalogue/SourceFile.h"
#include "pe/CursorReader.h"

#include <algorithm>

namespace morvane {

namespace {

// The crosshair's colour, B, G, R, A: a red every cursor's black and white
// stand out from.
constexpr std::uint8_t kMark[4] = {0x20, 0x20, 0xE0, 0xFF};
// No preview is larger.
constexpr int kMaxSide = 1024;

} // namespace

pe::DecodedIcon MarkHotSpot(const pe::DecodedIcon& icon, pe::HotSpot hot, int factor) {
    pe::DecodedIcon out;
    // The picture comes back unscaled and unmarked when it is not whole, the factor is below 1 or
    // a side would exceed kMaxSide: 32 pixels times 32 is 1024 and still allowed, times 33 is 1056
    // and not.
    if (!pe::IsWholeIcon(icon) || factor < 1 || icon.width * factor > kMaxSide ||
        icon.height * factor > kMaxSide)
        return icon;
    out.width = icon.width * factor;
    out.height = icon.height * factor;
    out.bitDepth = 32;
    const auto w = static_cast<std::size_t>(out.width);
    out.bgra.resize(w * static_cast<std::size_t>(out.height) * 4);
    out.mask.resize(w * static_cast<std::size_t>(out.height));
    const bool colorAlpha = pe::HasColorAlpha(icon);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Whole-number division turns each source pixel into a block of factor by factor: at
            // 4, columns 8 to 11 read source column 2.
            const std::size_t from =
                static_cast<std::size_t>(y / factor) * static_cast<std::size_t>(icon.width) +
                static_cast<std::size_t>(x / factor);
            const std::size_t to = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            for (int c = 0; c < 3; ++c)
                out.bgra[to * 4 + static_cast<std::size_t>(c)] =
                    icon.bgra[from * 4 + static_cast<std::size_t>(c)];
            out.bgra[to * 4 + 3] = pe::DrawnAlpha(icon, colorAlpha, from);
            out.mask[to] = out.bgra[to * 4 + 3] == 0 ? 1 : 0;
        }
    }
    // The middle of the hot spot's block: pixel 5 at factor 4 covers 20 to 23, and the line runs
    // at 22.
    const int cx = hot.x * factor + factor / 2;
    const int cy = hot.y * factor + factor / 2;
    const auto mark = [&](int x, int y) {
        const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
        std::copy(kMark, kMark + 4, out.bgra.begin() + static_cast<std::ptrdiff_t>(at * 4));
        // Otherwise the line would stay masked out where it crosses transparent pixels.
        out.mask[at] = 0;
    };
    for (int x = 0; x < out.width; ++x)
        mark(x, cy);
    for (int y = 0; y < out.height; ++y)
        mark(cx, y);
    return out;
}

std::optional<pe::DecodedIcon> CursorWithCrosshair(const QByteArray& localPath, std::uint16_t index,
                                                   int factor) {
    const pe::CursorResources cursors = pe::CursorResources::Open(FileSystemPath(localPath));
    auto image = cursors.DecodeFrame(index, 0, pe::kLargeIconSize, false);
    if (!image)
        return std::nullopt;
    return MarkHotSpot(pe::ShowInvertedPixels(std::move(image->icon)), image->hotSpot, factor);
}

} // namespace morvane
