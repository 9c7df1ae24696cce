// Area-averaging resampler. Weights are exact integers: a source pixel spans
// `target` units and a target pixel `source` units on the same axis, so the
// overlap of the two is a whole number and no rounding drifts across the image.
#include "pe/IconImage.h"

#include <algorithm>

namespace morvane::pe {

namespace {

struct Tap {
    std::size_t source = 0;
    std::uint64_t weight = 0;
};

// For every target index, the source indices it covers and by how much; the
// weights of one target index sum to `sourceSize`.
std::vector<std::vector<Tap>> Taps(int sourceSize, int targetSize) {
    const auto src = static_cast<std::uint64_t>(sourceSize);
    const auto dst = static_cast<std::uint64_t>(targetSize);
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(targetSize));
    for (std::uint64_t d = 0; d < dst; ++d) {
        const std::uint64_t begin = d * src;
        const std::uint64_t end = begin + src;
        for (std::uint64_t s = begin / dst; s * dst < end; ++s) {
            const std::uint64_t overlap = std::min(end, (s + 1) * dst) - std::max(begin, s * dst);
            if (overlap > 0)
                taps[d].push_back({static_cast<std::size_t>(s), overlap});
        }
    }
    return taps;
}

std::uint8_t Divide(std::uint64_t numerator, std::uint64_t denominator) {
    return static_cast<std::uint8_t>(
        std::min<std::uint64_t>(255, (numerator + denominator / 2) / denominator));
}

} // namespace

DecodedIcon ScaleIcon(const DecodedIcon& icon, int width, int height) {
    DecodedIcon out;
    out.width = width;
    out.height = height;
    out.bitDepth = icon.bitDepth;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    out.bgra.assign(w * h * 4, 0);
    out.mask.assign(w * h, 0);
    if (icon.width <= 0 || icon.height <= 0)
        return out;

    const auto sw = static_cast<std::size_t>(icon.width);
    bool hasAlpha = false;
    for (std::size_t i = 3; i < icon.bgra.size(); i += 4)
        hasAlpha = hasAlpha || icon.bgra[i] != 0;

    const auto columns = Taps(icon.width, width);
    const auto rows = Taps(icon.height, height);
    const std::uint64_t area =
        static_cast<std::uint64_t>(icon.width) * static_cast<std::uint64_t>(icon.height);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            std::uint64_t colour[3] = {0, 0, 0};
            std::uint64_t weightedColour[3] = {0, 0, 0};
            std::uint64_t alpha = 0;
            std::uint64_t masked = 0;
            for (const Tap& row : rows[y]) {
                for (const Tap& column : columns[x]) {
                    const std::uint64_t weight = row.weight * column.weight;
                    const std::size_t at = row.source * sw + column.source;
                    const std::uint8_t* px = icon.bgra.data() + at * 4;
                    for (int c = 0; c < 3; ++c) {
                        colour[c] += px[c] * weight;
                        weightedColour[c] += std::uint64_t{px[c]} * px[3] * weight;
                    }
                    alpha += px[3] * weight;
                    masked += icon.mask[at] * weight;
                }
            }
            std::uint8_t* target = out.bgra.data() + (y * w + x) * 4;
            for (int c = 0; c < 3; ++c)
                target[c] = hasAlpha && alpha > 0 ? Divide(weightedColour[c], alpha)
                                                  : Divide(colour[c], area);
            target[3] = Divide(alpha, area);
            // A target pixel is transparent when more than half of its area was.
            out.mask[y * w + x] = masked * 2 > area ? 1 : 0;
        }
    }
    return out;
}

} // namespace morvane::pe
