// Every stored entry format decoded against known pixels.
#include "pe/IconImage.h"
#include "tests/pe/TestIcons.h"

#include <functional>
#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::DibSpec;
using testing::MakeDib;
using testing::MakePng;
using testing::PeKind;

using PixelFn = std::function<std::uint32_t(int, int)>;

// Expected pixels and mask are functions of the coordinates, not stored images, so one case can be
// checked at whatever size make is asked for. make and expected have to describe the same picture:
// a changed pattern must change on both sides.
struct FormatCase {
    std::string name;
    std::function<Bytes(int w, int h)> make;
    PixelFn expected; // 0xAARRGGBB of the decoded pixel
    // 1 where the decoded pixel must be transparent, 0 where it must be opaque.
    std::function<int(int, int)> mask;
    int bitDepth;
};

// Cells 3 pixels wide and 2 high, the first one opaque: in row 0, x = 0..2 gives false and x =
// 3..5 true. As 3 does not divide 8, the cell edges fall at different bits from one mask byte to
// the next.
bool Checker(int x, int y) {
    return (x / 3 + y / 2) % 2 == 1;
}

// Palette of distinct colours: entry i = 0x00RRGGBB with R = i, G = 255 - i, B = 7 * i.
std::uint32_t PaletteColour(std::uint32_t i) {
    // Blue needs the mask because 7 * i leaves the byte from i = 37 on (259 becomes 3). Red and
    // green fit as they are for the 256 entries an 8-bit palette can have.
    return (i << 16) | ((255 - i) << 8) | ((7 * i) & 0xFF);
}

// Fills the whole palette of 1 << bits colours, so each index the pattern yields has an entry. The
// index formula is repeated in PalettedPixels and the two must stay the same.
Bytes Paletted(int bits, int w, int h) {
    DibSpec spec;
    spec.width = w;
    spec.height = h;
    spec.bitCount = bits;
    for (std::uint32_t i = 0; i < (1u << bits); ++i)
        spec.palette.push_back(PaletteColour(i));
    spec.pixel = [bits](int x, int y) {
        return static_cast<std::uint32_t>(x * 5 + y * 3) % (1u << bits);
    };
    spec.transparent = Checker;
    return MakeDib(spec);
}

// The colour behind the index that Paletted stores. At 4 bits, pixel (3, 2) has index (15 + 6) %
// 16 = 5, which is 0x05FA23.
PixelFn PalettedPixels(int bits) {
    return [bits](int x, int y) {
        return PaletteColour(static_cast<std::uint32_t>(x * 5 + y * 3) % (1u << bits));
    };
}

// 5-bit channels widened as x << 3 | x >> 2.
std::uint32_t Widen5(std::uint32_t v) {
    // Repeating the top bits at the bottom makes the range reach both ends: 0 stays 0 and 31
    // becomes 248 | 7 = 255, where the shift alone would stop at 248.
    return (v << 3) | (v >> 2);
}
// The same for the 6-bit green of 5-6-5 words: 63 becomes 252 | 3 = 255.
std::uint32_t Widen6(std::uint32_t v) {
    return (v << 2) | (v >> 4);
}

// A raw 16-bit word, read as 5-5-5 by one case and as 5-6-5 by another. Bit 15 gets set too, at
// (16, 0) for one (0x8410), so the 5-5-5 case also shows that this unused bit does not reach the
// red channel.
std::uint32_t Word16(int x, int y) {
    return static_cast<std::uint32_t>(x * 2113 + y * 977) & 0xFFFF;
}

// pixel returns the word as stored in the bitmap, not a colour, so a format with its own channel
// order has to do its packing there. The mask is Checker whatever the format, which is why the DIB
// cases can share one mask function.
Bytes Dib(int bits, int w, int h, PixelFn pixel,
          std::optional<std::array<std::uint32_t, 3>> fields = {}, std::uint32_t headerSize = 40) {
    DibSpec spec;
    spec.width = w;
    spec.height = h;
    spec.bitCount = bits;
    spec.pixel = std::move(pixel);
    spec.transparent = Checker;
    spec.bitfields = fields;
    spec.headerSize = headerSize;
    return MakeDib(spec);
}

// The sum is computed in int before the mask is applied. Coordinates up to 1632 fit, which covers
// the 1024 × 1024 image below; a much larger one would overflow.
std::uint32_t Rgb24(int x, int y) {
    return static_cast<std::uint32_t>(x * 0x030507 + y * 0x110D0B) & 0xFFFFFF;
}
// Pixel (1, 0) is 0x08030507: alpha 7 % 255 + 1 = 8 over colour 0x030507. Pixels under the mask
// are compared in full as well, so their colour and alpha must survive decoding.
std::uint32_t Argb32(int x, int y) {
    // Alpha 1..255: never 0, so only the mask can make these pixels transparent.
    return ((static_cast<std::uint32_t>(x * 7 + y) % 255 + 1) << 24) | Rgb24(x, y);
}

// A PNG entry brings no separate mask, so the Checker cells are made transparent by alpha 0 and
// the decoded mask has to come from that. Their colour is kept and expected back: (3, 0) is
// 0x00090F15, not 0.
std::uint32_t PngPixels(int x, int y) {
    return Checker(x, y) ? 0x00FFFFFFu & Rgb24(x, y) : Argb32(x, y);
}

Bytes Png(int w, int h, bool compressed, bool interlaced) {
    testing::PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.argb = PngPixels;
    spec.compressed = compressed;
    spec.interlaced = interlaced;
    return MakePng(spec);
}

std::vector<FormatCase> Cases() {
    const auto checkerMask = [](int x, int y) { return Checker(x, y) ? 1 : 0; };
    return {
        {"Palette1", [](int w, int h) { return Paletted(1, w, h); }, PalettedPixels(1), checkerMask,
         1},
        {"Palette4", [](int w, int h) { return Paletted(4, w, h); }, PalettedPixels(4), checkerMask,
         4},
        {"Palette8", [](int w, int h) { return Paletted(8, w, h); }, PalettedPixels(8), checkerMask,
         8},
        {"Rgb555", [](int w, int h) { return Dib(16, w, h, Word16); },
         [](int x, int y) {
             // At (1, 0) the word is 0x0841: red 2, green 2 and blue 1, widened to 0x101008.
             const std::uint32_t v = Word16(x, y);
             return (Widen5((v >> 10) & 31) << 16) | (Widen5((v >> 5) & 31) << 8) | Widen5(v & 31);
         },
         checkerMask, 16},
        {"Bitfields565",
         [](int w, int h) {
             // Masks go in the order red, green, blue.
             return Dib(16, w, h, Word16, std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F});
         },
         [](int x, int y) {
             // The same word 0x0841 read as 5-6-5 has red 1, green 2 and blue 1, widened to
             // 0x080808, so a decoder that ignored the masks would fail.
             const std::uint32_t v = Word16(x, y);
             return (Widen5((v >> 11) & 31) << 16) | (Widen6((v >> 5) & 63) << 8) | Widen5(v & 31);
         },
         checkerMask, 16},
        {"Rgb24", [](int w, int h) { return Dib(24, w, h, Rgb24); }, Rgb24, checkerMask, 24},
        {"Argb32", [](int w, int h) { return Dib(32, w, h, Argb32); }, Argb32, checkerMask, 32},
        {"Argb32Bitfields",
         [](int w, int h) {
             // The three masks leave the top byte unnamed, yet the expected pixels still carry it
             // as alpha.
             return Dib(32, w, h, Argb32,
                        std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF});
         },
         Argb32, checkerMask, 32},
        {"Bitfields32Swapped", // red and blue masks swapped: 0xAABBGGRR words
         [](int w, int h) {
             return Dib(
                 32, w, h,
                 [](int x, int y) {
                     const std::uint32_t c = Argb32(x, y);
                     // Swaps red and blue and leaves alpha and green in place: 0x08030507 is
                     // stored as 0x08070503. Reading it through the swapped masks must give Argb32
                     // back.
                     return (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16);
                 },
                 std::array<std::uint32_t, 3>{0x0000FF, 0x00FF00, 0xFF0000});
         },
         Argb32, checkerMask, 32},
        {"Argb32V5Header", [](int w, int h) { return Dib(32, w, h, Argb32, {}, 124); }, Argb32,
         checkerMask, 32},
        {"Png", [](int w, int h) { return Png(w, h, false, false); }, PngPixels, checkerMask, 32},
        {"PngCompressed", [](int w, int h) { return Png(w, h, true, false); }, PngPixels,
         checkerMask, 32},
        {"PngInterlaced", [](int w, int h) { return Png(w, h, true, true); }, PngPixels,
         checkerMask, 32},
    };
}

class EntryFormat : public ::testing::TestWithParam<FormatCase> {};

void ExpectPixels(const DecodedIcon& icon, const FormatCase& c, int w, int h) {
    // A wrong size leaves the helper here, before the loops could index pixels the icon does not
    // have. ASSERT ends this function only, not the test that called it.
    ASSERT_EQ(icon.width, w);
    ASSERT_EQ(icon.height, h);
    EXPECT_EQ(icon.bitDepth, c.bitDepth);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t expected = c.expected(x, y);
            if (c.bitDepth < 32)
                expected &= 0xFFFFFF; // alpha 0, as in a colour bitmap of that depth
            if (Argb(icon, x, y) != expected || Mask(icon, x, y) != c.mask(x, y)) {
                // Just the first three bad pixels are printed; the total is reported by the check
                // after the loops.
                if (++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                  << Argb(icon, x, y) << " mask " << Mask(icon, x, y)
                                  << ", expected " << expected;
            }
        }
    EXPECT_EQ(wrong, 0);
}

TEST_P(EntryFormat, ExtractedFromPe32AndPe32Plus) {
    const FormatCase& c = GetParam();
    for (PeKind kind : {PeKind::Pe32, PeKind::Pe32Plus}) {
        std::vector<testing::Resource> resources;
        std::uint16_t nextId = 1;
        // The entry is stored at 32 × 32, the size the extracted icon is expected to have, so its
        // pixels can be compared one for one without scaling.
        testing::AddIconGroup(resources, 1, {testing::EntryFor(c.make(32, 32))}, nextId);
        const auto icon = ExtractIcon(testing::BuildPe(kind, resources).bytes, 0);
        ASSERT_TRUE(icon);
        ExpectPixels(*icon, c, 32, 32);
    }
}

// Odd widths exercise row padding (rows are stored in whole 32-bit words).
TEST_P(EntryFormat, OddSizesAtTheirOwnSize) {
    const FormatCase& c = GetParam();
    // At 24 bits a row of 13 pixels takes 39 bytes and is padded to 40. At 1 bit, 33 pixels need
    // one bit more than a word and so take two.
    for (auto [w, h] : {std::pair{13, 7}, std::pair{1, 1}, std::pair{33, 5}}) {
        const auto icon = DecodeIconEntry(c.make(w, h));
        ASSERT_TRUE(icon) << w << "x" << h;
        ExpectPixels(*icon, c, w, h);
    }
}

// The case name becomes the end of the test name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllFormats, EntryFormat, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Adam7 streams of every size class, at 8 and 16 bits a sample: the same
// pixels as a plain encoding of the image, whole and scaled. libpng writes a
// whole image row for each row of a pass, so large ones once overran the
// pass rows' buffer.
TEST(EntryInterlace, InterlacedPngEqualsThePlainEncoding) {
    for (const int depth : {8, 16}) {
        // The small sizes leave some passes empty: the second pass starts at column 4, so images 1
        // or 3 pixels wide have nothing in it. 9 × 9 goes one pixel past the 8 × 8 pattern in both
        // directions.
        for (const auto& [w, h] :
             {std::pair{1, 1}, std::pair{3, 5}, std::pair{9, 9}, std::pair{33, 17},
              std::pair{256, 256}, std::pair{300, 260}, std::pair{1024, 1024}}) {
            SCOPED_TRACE(::testing::Message() << w << "x" << h << ", " << depth << " bits");
            testing::PngSpec spec;
            spec.width = w;
            spec.height = h;
            spec.bitDepth = depth;
            spec.argb = PngPixels;
            const Bytes plainPng = MakePng(spec);
            // The plain image is encoded before this switch, so interlacing is the sole difference
            // between the two specs.
            spec.interlaced = true;
            const Bytes interlacedPng = MakePng(spec);
            const auto plain = DecodeIconEntry(plainPng);
            const auto interlaced = DecodeIconEntry(interlacedPng);
            ASSERT_TRUE(plain);
            ASSERT_TRUE(interlaced);
            EXPECT_TRUE(interlaced->bgra == plain->bgra);
            EXPECT_TRUE(interlaced->mask == plain->mask);
            // Two encodings could agree and both be wrong; the far corner is therefore also
            // compared with the source pixel. It holds at 16 bits a sample too, where samples must
            // come down to the same 8-bit values.
            EXPECT_EQ(Argb(*interlaced, w - 1, h - 1), PngPixels(w - 1, h - 1));

            // Never larger than the image: 33 × 17 is scaled to 17 × 17, 1024 × 1024 to 256 × 256.
            const int side = std::min({w, h, 256});
            const auto scaled = DecodePngImageScaled(ByteView(interlacedPng), side, side);
            const auto scaledPlain = DecodePngImageScaled(ByteView(plainPng), side, side);
            ASSERT_TRUE(scaled);
            ASSERT_TRUE(scaledPlain);
            EXPECT_TRUE(scaled->bgra == scaledPlain->bgra);
        }
    }
}

TEST(EntryAlpha, ThirtyTwoBitsWithoutAlphaKeepsItsMask) {
    // Rgb24 leaves the top byte 0 in every pixel. Taken as alpha, that would make the whole icon
    // transparent; instead the stored mask decides and the zero bytes are returned unchanged.
    const auto icon = DecodeIconEntry(Dib(32, 8, 8, Rgb24));
    ASSERT_TRUE(icon);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(Argb(*icon, x, y), Rgb24(x, y));
            EXPECT_EQ(Mask(*icon, x, y), Checker(x, y) ? 1 : 0);
        }
}

TEST(EntryAlpha, ThirtyTwoBitsWithoutStoredMaskTakesItFromAlpha) {
    DibSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.pixel = [](int x, int y) { return x < 4 ? 0u : 0xFF000000u | Rgb24(x, y); };
    spec.withMask = false;
    const auto icon = DecodeIconEntry(MakeDib(spec));
    ASSERT_TRUE(icon);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Mask(*icon, x, y), x < 4 ? 1 : 0) << x << "," << y;

    spec.pixel = Rgb24; // no alpha at all and no mask: opaque
    const auto opaque = DecodeIconEntry(MakeDib(spec));
    ASSERT_TRUE(opaque);
    // Alpha 0 throughout counts as no alpha, unlike the first image, where the opaque right half
    // gives the zeros on the left their meaning.
    EXPECT_EQ(std::count(opaque->mask.begin(), opaque->mask.end(), 1), 0);
}

TEST(EntryPalette, IndexPastThePaletteIsBlack) {
    DibSpec spec;
    spec.width = 4;
    spec.height = 1;
    spec.bitCount = 4;
    // Two colours where 4 bits can address sixteen: pixels 2 and 3 of the row hold indices with no
    // entry.
    spec.palette = {0x112233, 0x445566};
    spec.pixel = [](int x, int) { return static_cast<std::uint32_t>(x); };
    const auto icon = DecodeIconEntry(MakeDib(spec));
    ASSERT_TRUE(icon);
    EXPECT_EQ(Argb(*icon, 0, 0), 0x112233u);
    EXPECT_EQ(Argb(*icon, 1, 0), 0x445566u);
    EXPECT_EQ(Argb(*icon, 2, 0), 0u);
    EXPECT_EQ(Argb(*icon, 3, 0), 0u);
}

TEST(EntryPalette, ColoursUsedSetsWhereThePixelsStart) {
    // 8 bits with a 3-colour palette: the rows start right after those 3 entries.
    DibSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.bitCount = 8;
    // A decoder that assumed 256 entries would look for the rows 253 * 4 = 1012 bytes too far on.
    spec.palette = {0x0000FF, 0x00FF00, 0xFF0000};
    spec.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 3); };
    const auto icon = DecodeIconEntry(MakeDib(spec));
    ASSERT_TRUE(icon);
    EXPECT_EQ(Argb(*icon, 0, 0), 0x0000FFu);
    EXPECT_EQ(Argb(*icon, 1, 0), 0x00FF00u);
    EXPECT_EQ(Argb(*icon, 2, 0), 0xFF0000u);
    // The two rows begin with different indices, 0 and 1, so rows decoded in reverse order would
    // fail.
    EXPECT_EQ(Argb(*icon, 0, 1), 0x00FF00u);
}

TEST(EntryHeader, HeightFieldCountsColourAndMaskRows) {
    // A header that does not double the height: it still covers colour and mask
    // rows together, so the image is half as tall.
    DibSpec spec = testing::SolidDib(8, 8, 24, 0x102030);
    // The usual value for this image is 16. With 8, there are 4 colour rows and 4 mask rows.
    spec.heightField = 8;
    const auto icon = DecodeIconEntry(MakeDib(spec));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 8);
    EXPECT_EQ(icon->height, 4);
}

TEST(EntryHeader, UnsupportedFormatsAreNotDecoded) {
    // Each case patches a header field of an otherwise readable bitmap, so that field alone can be
    // the reason for the refusal. Offsets are those of BITMAPINFOHEADER: 0 header size, 14 bits
    // per pixel, 16 compression.
    DibSpec rle = testing::SolidDib(8, 8, 8, 0x102030);
    Bytes bytes = MakeDib(rle);
    testing::PutU32(bytes, 16, 1); // BI_RLE8
    EXPECT_FALSE(DecodeIconEntry(bytes));
    bytes = MakeDib(testing::SolidDib(8, 8, 24, 0));
    testing::PutU32(bytes, 16, 3); // bit fields are for 16 and 32 bits only
    EXPECT_FALSE(DecodeIconEntry(bytes));
    bytes = MakeDib(testing::SolidDib(8, 8, 24, 0));
    testing::PutU16(bytes, 14, 2); // 2 bits per pixel
    EXPECT_FALSE(DecodeIconEntry(bytes));
    // Puts the valid depth back, which leaves the header size as the one wrong field.
    testing::PutU16(bytes, 14, 24);
    testing::PutU32(bytes, 0, 12); // an OS/2 core header
    EXPECT_FALSE(DecodeIconEntry(bytes));
}

} // namespace
} // namespace morvane::pe::test
