// Scaling to the requested size gives exactly the weighted area average: each
// target pixel the mean of the source area it covers, written out here the
// plain way (every source pixel of every target pixel, with its weight).
#include "pe/IconImage.h"
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::DibSpec;
using testing::MakeDib;

// A stream whose rows break off partway fails scaled as it fails whole,
// however far the scaler got.
TEST(PngScaling, ABrokenRowFailsTheScaledDecodeToo) {
    for (const int badRow : {0, 100, 255}) {
        testing::PngSpec spec;
        spec.width = 256;
        spec.height = 256;
        spec.badFilterRow = badRow;
        const Bytes image = testing::MakePng(spec);
        EXPECT_FALSE(DecodePngImage(ByteView(image))) << badRow;
        EXPECT_FALSE(DecodePngImageScaled(ByteView(image), 32, 32)) << badRow;
    }
}

std::uint8_t Divide(std::uint64_t n, std::uint64_t d) {
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (n + d / 2) / d));
}

// The reference: for target (x, y), the overlap of source pixel (sx, sy) is
// the overlap of their spans on each axis, in units where a source pixel is
// `target` long and a target pixel `source` long.
DecodedIcon AreaAverage(const DecodedIcon& in, int size) {
    const auto overlap = [](int d, int s, int src, int dst) -> std::uint64_t {
        const std::int64_t begin =
            std::max<std::int64_t>(std::int64_t{d} * src, std::int64_t{s} * dst);
        const std::int64_t end =
            std::min<std::int64_t>(std::int64_t{d + 1} * src, std::int64_t{s + 1} * dst);
        return end > begin ? static_cast<std::uint64_t>(end - begin) : 0;
    };
    bool hasAlpha = false;
    for (std::size_t i = 3; i < in.bgra.size(); i += 4)
        hasAlpha = hasAlpha || in.bgra[i] != 0;
    const std::uint64_t area = std::uint64_t(in.width) * std::uint64_t(in.height);
    DecodedIcon out;
    out.width = out.height = size;
    out.bgra.resize(std::size_t(size) * std::size_t(size) * 4);
    out.mask.resize(std::size_t(size) * std::size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint64_t colour[3] = {}, weighted[3] = {}, alpha = 0, masked = 0;
            // Only the sources whose span can meet the target's.
            const int y0 = y * in.height / size, y1 = ((y + 1) * in.height + size - 1) / size;
            const int x0 = x * in.width / size, x1 = ((x + 1) * in.width + size - 1) / size;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint64_t w =
                        overlap(y, sy, in.height, size) * overlap(x, sx, in.width, size);
                    if (w == 0)
                        continue;
                    const std::size_t at =
                        std::size_t(sy) * std::size_t(in.width) + std::size_t(sx);
                    const std::uint8_t* p = in.bgra.data() + at * 4;
                    for (int c = 0; c < 3; ++c) {
                        colour[c] += p[c] * w;
                        weighted[c] += std::uint64_t{p[c]} * p[3] * w;
                    }
                    alpha += p[3] * w;
                    masked += in.mask[at] * w;
                }
            std::uint8_t* t =
                out.bgra.data() + (std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4;
            for (int c = 0; c < 3; ++c)
                t[c] = hasAlpha && alpha > 0 ? Divide(weighted[c], alpha) : Divide(colour[c], area);
            t[3] = Divide(alpha, area);
            out.mask[std::size_t(y) * std::size_t(size) + std::size_t(x)] =
                masked * 2 > area ? 1 : 0;
        }
    return out;
}

// A scrambled picture: every channel, alpha and mask bit varies.
std::uint32_t Noise(int x, int y) {
    std::uint32_t v =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    v ^= v >> 13;
    return v * 2654435761u;
}

struct ScaleCase {
    int width;
    int height;
    int size;
};

class Scaling : public ::testing::TestWithParam<ScaleCase> {};

// The entry `image` (decoding to `stored`) alone in a group, taken at
// size × size: the area average of `stored`.
void ExpectScaledAsAreaAverage(const Bytes& image, const DecodedIcon& stored, int size) {
    IconGroup group;
    group.entries.push_back({0, 0, 0, 0, 1, 32, image});
    const auto scaled = DecodeIconGroup(group, size);
    ASSERT_TRUE(scaled);
    const DecodedIcon expected = AreaAverage(stored, size);
    EXPECT_EQ(scaled->bgra, expected.bgra);
    EXPECT_EQ(scaled->mask, expected.mask);
    EXPECT_EQ(scaled->bitDepth, stored.bitDepth);
}

TEST_P(Scaling, EqualsTheWeightedAreaAverage) {
    const ScaleCase c = GetParam();
    for (bool alpha : {true, false}) {
        DibSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.bitCount = 32;
        spec.pixel = [alpha](int x, int y) {
            const std::uint32_t v = Noise(x, y);
            return alpha ? v : v & 0xFFFFFF;
        };
        spec.transparent = [](int x, int y) { return (Noise(y, x) & 3) == 0; };
        SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
        const Bytes image = MakeDib(spec);
        const auto stored = DecodeIconEntry(image);
        ASSERT_TRUE(stored);
        ExpectScaledAsAreaAverage(image, *stored, c.size);
    }
}

// PNG entries are shrunk as their rows are read, without the whole image;
// the result must be the same average. Interlaced streams and sizes that grow
// go through the whole image instead, with the same result.
TEST_P(Scaling, PngEntriesEqualTheWeightedAreaAverage) {
    const ScaleCase c = GetParam();
    for (const bool alpha : {true, false}) {
        for (const bool interlaced : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (alpha ? "with" : "without") << " alpha, "
                                              << (interlaced ? "interlaced" : "plain"));
            testing::PngSpec spec;
            spec.width = c.width;
            spec.height = c.height;
            spec.interlaced = interlaced;
            spec.compressed = true;
            spec.argb = [alpha](int x, int y) {
                const std::uint32_t v = Noise(x, y);
                // Whole transparent patches, so the mask varies too.
                return alpha ? ((v & 0x7000000) == 0 ? v & 0xFFFFFF : v) : v & 0xFFFFFF;
            };
            const Bytes image = testing::MakePng(spec);
            const auto stored = DecodePngImage(ByteView(image));
            ASSERT_TRUE(stored);
            ExpectScaledAsAreaAverage(image, *stored, c.size);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Scaling,
    ::testing::Values(ScaleCase{256, 256, 32}, ScaleCase{64, 64, 32}, ScaleCase{128, 128, 64},
                      ScaleCase{96, 96, 32}, ScaleCase{48, 48, 32}, ScaleCase{40, 40, 32},
                      ScaleCase{33, 33, 32}, ScaleCase{31, 31, 32}, ScaleCase{16, 16, 32},
                      ScaleCase{20, 20, 48}, ScaleCase{1, 1, 32}, ScaleCase{48, 24, 32},
                      ScaleCase{7, 13, 5}, ScaleCase{300, 200, 64}, ScaleCase{24, 24, 24},
                      // Enlarging, where neighbouring target pixels cover the
                      // same source pixels: whole multiples and not.
                      ScaleCase{16, 16, 256}, ScaleCase{20, 20, 256}, ScaleCase{24, 24, 256},
                      ScaleCase{32, 32, 256}, ScaleCase{48, 48, 256}, ScaleCase{1, 1, 256},
                      ScaleCase{13, 13, 17}, ScaleCase{3, 3, 7}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "To" +
               std::to_string(info.param.size);
    });

} // namespace
} // namespace morvane::pe::test
