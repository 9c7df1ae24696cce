// Area-averaging resampler. Weights are exact integers: a source pixel spans
// `target` units and a target pixel `source` units on the same axis, so the
// overlap of the two is a whole number and no rounding drifts across the image.
//
// A target pixel's sums are separable (each weight is a row weight times a
// column weight), so whole source rows are summed into one row of column
// sums first, then those are summed across. When a size divides the other
// (every halving, 256 to 32, ...) all weights on an axis are equal and the
// sums are plain box sums. Either way the sums and the one division per
// channel at the end are exactly those of a weighted sum per target pixel.
#include "pe/IconImage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace morvane::pe {

namespace {

// What is summed per source pixel: blue, green, red, alpha, then the same
// four times alpha (the colours weighted by it; alpha squared goes unused,
// but keeps the four lanes alike), and apart from those the mask bit. The
// groups of four are vectors of the compiler's (SSE2, NEON, or plain code).
using Lanes = std::uint32_t __attribute__((vector_size(16)));
using ShortLanes = std::uint16_t __attribute__((vector_size(8)));
using WideLanes = std::uint64_t __attribute__((vector_size(32)));
constexpr std::size_t kGroups = 2;

// Per source column of a target row: the weighted sums of its rows.
struct ColumnSums {
    std::vector<Lanes> lanes; // kGroups per column
    std::vector<std::uint32_t> masks;
};

// The source indices one target index covers, and by how much.
struct Taps {
    std::size_t first = 0;
    std::vector<std::uint32_t> weights; // of sources first, first + 1, ...
};

// For every target index, the source indices it covers and by how much; the
// weights of one target index sum to `sourceSize`.
std::vector<Taps> AxisTaps(int sourceSize, int targetSize) {
    const auto src = static_cast<std::uint64_t>(sourceSize);
    const auto dst = static_cast<std::uint64_t>(targetSize);
    std::vector<Taps> taps(static_cast<std::size_t>(targetSize));
    for (std::uint64_t d = 0; d < dst; ++d) {
        const std::uint64_t begin = d * src;
        const std::uint64_t end = begin + src;
        taps[d].first = static_cast<std::size_t>(begin / dst);
        for (std::uint64_t s = begin / dst; s * dst < end; ++s) {
            const std::uint64_t overlap = std::min(end, (s + 1) * dst) - std::max(begin, s * dst);
            taps[d].weights.push_back(static_cast<std::uint32_t>(overlap));
        }
    }
    return taps;
}

bool SameTaps(const Taps& a, const Taps& b) {
    return a.first == b.first && a.weights == b.weights;
}

std::uint8_t Divide(std::uint64_t numerator, std::uint64_t denominator) {
    return static_cast<std::uint8_t>(
        std::min<std::uint64_t>(255, (numerator + denominator / 2) / denominator));
}

// Adds weight × the sums of one source row (`sw` pixels and their mask
// bytes) to `sums`, or with kFirst stores them there; without kWeighted every
// weight is 1. A column sum stays below 65025 × the source height: 32 bits.
// The alpha products are left out when the image has no alpha (they would
// all be 0); colour × alpha fits 16 bits.
template <bool kFirst, bool kWeighted, bool kAlpha>
void AddRow(const std::uint8_t* px, const std::uint8_t* mask, std::size_t sw, std::uint32_t weight,
            ColumnSums& sums) {
    Lanes* out = sums.lanes.data();
    for (std::size_t x = 0; x < sw; ++x, px += kBgraBytes, out += kGroups) {
        const ShortLanes bytes{px[0], px[1], px[2], px[3]};
        Lanes colour = __builtin_convertvector(bytes, Lanes);
        if (kWeighted)
            colour *= weight;
        out[0] = kFirst ? colour : out[0] + colour;
        if (kAlpha) {
            Lanes weighted = __builtin_convertvector(bytes * px[3], Lanes);
            if (kWeighted)
                weighted *= weight;
            out[1] = kFirst ? weighted : out[1] + weighted;
        }
    }
    for (std::size_t x = 0; x < sw; ++x)
        sums.masks[x] = (kFirst ? 0 : sums.masks[x]) + (kWeighted ? weight : 1) * mask[x];
}

template <bool kFirst>
void AddRow(const DecodedIcon& icon, std::size_t y, std::uint32_t weight, bool weighted, bool alpha,
            ColumnSums& sums) {
    const auto sw = static_cast<std::size_t>(icon.width);
    const std::uint8_t* px = icon.bgra.data() + y * sw * kBgraBytes;
    const std::uint8_t* mask = icon.mask.data() + y * sw;
    if (weighted)
        alpha ? AddRow<kFirst, true, true>(px, mask, sw, weight, sums)
              : AddRow<kFirst, true, false>(px, mask, sw, weight, sums);
    else
        alpha ? AddRow<kFirst, false, true>(px, mask, sw, weight, sums)
              : AddRow<kFirst, false, false>(px, mask, sw, weight, sums);
}

// One target pixel from the sums over its area of `area` weight units.
void Resolve(const std::uint64_t (&colour)[4], const std::uint64_t (&weighted)[4],
             std::uint64_t masked, std::uint64_t area, bool hasAlpha, std::uint8_t* bgra,
             std::uint8_t* mask) {
    const std::uint64_t alpha = colour[3];
    for (std::size_t c = 0; c < 3; ++c)
        bgra[c] = hasAlpha && alpha > 0 ? Divide(weighted[c], alpha) : Divide(colour[c], area);
    bgra[3] = Divide(alpha, area);
    // A target pixel is transparent when more than half of its area was.
    *mask = masked * 2 > area ? 1 : 0;
}

// The sums of one target pixel across the columns `column` covers: in 32
// bits when they cannot exceed them (Sum = Lanes), in 64 otherwise.
template <typename Sum>
void SumColumns(const ColumnSums& sums, const Taps& column, bool box, std::uint64_t (&colour)[4],
                std::uint64_t (&weighted)[4], std::uint64_t& masked) {
    Sum c{}, w{};
    std::uint64_t m = 0;
    const Lanes* in = sums.lanes.data() + column.first * kGroups;
    for (std::size_t t = 0; t < column.weights.size(); ++t, in += kGroups) {
        const std::uint32_t weight = box ? 1 : column.weights[t];
        c += __builtin_convertvector(in[0], Sum) * weight;
        w += __builtin_convertvector(in[1], Sum) * weight;
        m += std::uint64_t{weight} * sums.masks[column.first + t];
    }
    for (std::size_t q = 0; q < 4; ++q) {
        colour[q] = c[q];
        weighted[q] = w[q];
    }
    masked = m;
}

// The sums of one target pixel over the source area it covers, in weight
// units: from one target row's column sums, across the columns `column`
// covers. Plain box sums (box) are brought to weight units by boxWeight.
void TargetSums(const ColumnSums& sums, const Taps& column, bool narrow, bool box,
                std::uint64_t boxWeight, std::uint64_t (&colour)[4], std::uint64_t (&weighted)[4],
                std::uint64_t& masked) {
    if (narrow)
        SumColumns<Lanes>(sums, column, box, colour, weighted, masked);
    else
        SumColumns<WideLanes>(sums, column, box, colour, weighted, masked);
    if (box) {
        for (std::size_t q = 0; q < 4; ++q) {
            colour[q] *= boxWeight;
            weighted[q] *= boxWeight;
        }
        masked *= boxWeight;
    }
}

} // namespace

DecodedIcon ScaleIcon(const DecodedIcon& icon, int width, int height) {
    DecodedIcon out;
    out.width = width;
    out.height = height;
    out.bitDepth = icon.bitDepth;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    out.bgra.resize(w * h * kBgraBytes);
    out.mask.resize(w * h);
    if (icon.width <= 0 || icon.height <= 0) {
        std::fill(out.bgra.begin(), out.bgra.end(), std::uint8_t{0});
        std::fill(out.mask.begin(), out.mask.end(), std::uint8_t{0});
        return out;
    }

    const auto sw = static_cast<std::size_t>(icon.width);
    const auto sh = static_cast<std::size_t>(icon.height);
    bool hasAlpha = false;
    for (std::size_t i = 3; i < icon.bgra.size() && !hasAlpha; i += kBgraBytes)
        hasAlpha = icon.bgra[i] != 0;
    const std::uint64_t area = std::uint64_t{sw} * sh;

    const std::vector<Taps> rows = AxisTaps(icon.height, height);
    const std::vector<Taps> columns = AxisTaps(icon.width, width);
    // A divisor on both axes: every tap weighs the target size, so plain sums
    // times one common factor give the weighted sums.
    const bool box = sw % w == 0 && sh % h == 0;
    const std::uint64_t boxWeight = std::uint64_t{w} * h;
    // Every sum is at most 65025 × the source area (in weight units).
    const bool narrow = area * 65025 <= 0xFFFFFFFFu;

    // Enlarging, neighbouring target pixels often cover the same source
    // pixels by the same amounts: such a pixel (or row) is the one before it.
    std::vector<bool> columnRepeats(w, false);
    for (std::size_t x = 1; x < w; ++x)
        columnRepeats[x] = SameTaps(columns[x], columns[x - 1]);

    // Without alpha the weighted lanes are never written, and never read.
    ColumnSums sums{std::vector<Lanes>(sw * kGroups), std::vector<std::uint32_t>(sw)};
    for (std::size_t y = 0; y < h; ++y) {
        std::uint8_t* bgra = out.bgra.data() + y * w * kBgraBytes;
        std::uint8_t* mask = out.mask.data() + y * w;
        if (y > 0 && SameTaps(rows[y], rows[y - 1])) {
            std::copy_n(bgra - w * kBgraBytes, w * kBgraBytes, bgra);
            std::copy_n(mask - w, w, mask);
            continue;
        }
        const Taps& row = rows[y];
        AddRow<true>(icon, row.first, row.weights[0], !box, hasAlpha, sums);
        for (std::size_t t = 1; t < row.weights.size(); ++t)
            AddRow<false>(icon, row.first + t, row.weights[t], !box, hasAlpha, sums);
        for (std::size_t x = 0; x < w; ++x, bgra += kBgraBytes, ++mask) {
            if (columnRepeats[x]) {
                std::copy_n(bgra - kBgraBytes, kBgraBytes, bgra);
                *mask = *(mask - 1);
                continue;
            }
            std::uint64_t colour[4];
            std::uint64_t weighted[4];
            std::uint64_t masked = 0;
            TargetSums(sums, columns[x], narrow, box, boxWeight, colour, weighted, masked);
            Resolve(colour, weighted, masked, area, hasAlpha, bgra, mask);
        }
    }
    return out;
}

struct ShrinkingScaler::State {
    std::size_t sourceWidth = 0;
    std::size_t sourceHeight = 0;
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<Taps> rows;
    std::vector<Taps> columns;
    std::uint64_t area = 0;
    bool narrow = false;
    // The sums of target rows d and d + 1, at d % 2. Always weighted and with
    // the alpha products: whether the image has alpha is known only at the end.
    std::array<ColumnSums, 2> sums;
    std::size_t sourceRowsAdded = 0;
    std::size_t rowsResolved = 0; // target rows done, top first
    bool hasAlpha = false;
    // Each target pixel both ways, as if the image had alpha and as if not;
    // Finish keeps the one that holds.
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> alphaWeighted;
    std::vector<std::uint8_t> mask;

    void Resolve(std::size_t y) {
        const ColumnSums& row = sums[y % 2];
        const std::size_t at = y * width;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint64_t colour[4];
            std::uint64_t weighted[4];
            std::uint64_t masked = 0;
            TargetSums(row, columns[x], narrow, false, 1, colour, weighted, masked);
            std::uint8_t unusedMask = 0;
            morvane::pe::Resolve(colour, weighted, masked, area, false,
                                 plain.data() + (at + x) * kBgraBytes, mask.data() + at + x);
            morvane::pe::Resolve(colour, weighted, masked, area, true,
                                 alphaWeighted.data() + (at + x) * kBgraBytes, &unusedMask);
        }
    }
};

ShrinkingScaler::ShrinkingScaler(int sourceWidth, int sourceHeight, int width, int height)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.sourceWidth = static_cast<std::size_t>(sourceWidth);
    s.sourceHeight = static_cast<std::size_t>(sourceHeight);
    s.width = static_cast<std::size_t>(width);
    s.height = static_cast<std::size_t>(height);
    s.rows = AxisTaps(sourceHeight, height);
    s.columns = AxisTaps(sourceWidth, width);
    s.area = std::uint64_t{s.sourceWidth} * s.sourceHeight;
    s.narrow = s.area * 65025 <= 0xFFFFFFFFu;
    for (ColumnSums& row : s.sums)
        row = ColumnSums{std::vector<Lanes>(s.sourceWidth * kGroups),
                         std::vector<std::uint32_t>(s.sourceWidth)};
    s.plain.resize(s.width * s.height * kBgraBytes);
    s.alphaWeighted.resize(s.width * s.height * kBgraBytes);
    s.mask.resize(s.width * s.height);
}

ShrinkingScaler::~ShrinkingScaler() = default;

void ShrinkingScaler::AddRow(const std::uint8_t* bgra, const std::uint8_t* mask) {
    State& s = *state_;
    if (s.sourceRowsAdded >= s.sourceHeight)
        return;
    const std::size_t y = s.sourceRowsAdded++;
    for (std::size_t x = 0; x < s.sourceWidth && !s.hasAlpha; ++x)
        s.hasAlpha = bgra[x * kBgraBytes + 3] != 0;
    // Shrinking, a source row falls in the lowest target row not yet done
    // and perhaps the one below it, never further.
    for (std::size_t d = s.rowsResolved; d < s.height && d <= s.rowsResolved + 1; ++d) {
        const Taps& row = s.rows[d];
        if (y < row.first || y - row.first >= row.weights.size())
            continue;
        const std::uint32_t weight = row.weights[y - row.first];
        if (y == row.first)
            pe::AddRow<true, true, true>(bgra, mask, s.sourceWidth, weight, s.sums[d % 2]);
        else
            pe::AddRow<false, true, true>(bgra, mask, s.sourceWidth, weight, s.sums[d % 2]);
    }
    while (s.rowsResolved < s.height &&
           s.rows[s.rowsResolved].first + s.rows[s.rowsResolved].weights.size() == y + 1)
        s.Resolve(s.rowsResolved++);
}

std::optional<DecodedIcon> ShrinkingScaler::Finish(int bitDepth) {
    State& s = *state_;
    if (s.rowsResolved < s.height)
        return std::nullopt;
    DecodedIcon out;
    out.width = static_cast<int>(s.width);
    out.height = static_cast<int>(s.height);
    out.bitDepth = bitDepth;
    out.bgra = std::move(s.hasAlpha ? s.alphaWeighted : s.plain);
    out.mask = std::move(s.mask);
    return out;
}

std::uint64_t ShrinkingScaler::allocatedBytes() const {
    const State& s = *state_;
    return 2 * (s.sourceWidth * (kGroups * sizeof(Lanes) + sizeof(std::uint32_t))) +
           s.width * s.height * (2 * kBgraBytes + 1) +
           (s.rows.size() + s.columns.size()) * sizeof(Taps);
}

DecodedIcon SquareIcon(DecodedIcon icon, int size) {
    if (icon.width == icon.height || icon.width <= 0 || icon.height <= 0 || size <= 0)
        return icon;
    const int longer = std::max(icon.width, icon.height);
    const int side = std::min(size, longer);
    if (longer > side) {
        // The longer side becomes `side`; the shorter keeps the proportion.
        const auto fit = [&](int length) {
            return std::max(1,
                            static_cast<int>((std::int64_t{length} * side + longer / 2) / longer));
        };
        icon = ScaleIcon(icon, fit(icon.width), fit(icon.height));
    }
    DecodedIcon square;
    square.width = square.height = side;
    square.bitDepth = icon.bitDepth;
    const auto sideBytes = static_cast<std::size_t>(side);
    square.bgra.assign(sideBytes * sideBytes * kBgraBytes, 0);
    square.mask.assign(sideBytes * sideBytes, 1); // margins are transparent
    const auto left = static_cast<std::size_t>((side - icon.width) / 2);
    const auto top = static_cast<std::size_t>((side - icon.height) / 2);
    const auto width = static_cast<std::size_t>(icon.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(icon.height); ++y) {
        std::copy_n(icon.bgra.begin() + static_cast<std::ptrdiff_t>(y * width * kBgraBytes),
                    width * kBgraBytes,
                    square.bgra.begin() +
                        static_cast<std::ptrdiff_t>(((top + y) * sideBytes + left) * kBgraBytes));
        std::copy_n(icon.mask.begin() + static_cast<std::ptrdiff_t>(y * width), width,
                    square.mask.begin() +
                        static_cast<std::ptrdiff_t>((top + y) * sideBytes + left));
    }
    return square;
}

} // namespace morvane::pe
