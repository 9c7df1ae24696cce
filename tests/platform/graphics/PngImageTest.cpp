/*
 * Checks reading, changing and writing PNG pictures with PngImage. Tests describe a picture in a
 * PngSpec, EncodePng writes it with libpng, and Load reads it back for a comparison of header,
 * colour rows, alpha and transparency. Files store red first while the rows in memory hold blue
 * first, so expected bytes are swapped. Damaged input is made by cutting or altering such encoded
 * bytes, and it must end in an EMorvaneError. Saved files go to a temporary directory and are read
 * back from there.
 */
#include "platform/graphics/PngImage.h"

#include "platform/base/Errors.h"
#include "platform/graphics/Bitmap.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <png.h>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

namespace morvane {
namespace {

// The defaults describe an 8-bit RGB picture of 2 by 2. The caller must supply rows for the whole
// height, since EncodePng finds the length of a row by dividing.
struct PngSpec {
    int width = 2;
    int height = 2;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    std::vector<std::uint8_t> rows; // packed as the file stores them
    std::vector<png_color> palette;
    // One alpha value per palette entry. It may be shorter than the palette, and the entries past
    // its end are then opaque.
    std::vector<std::uint8_t> trnsAlpha;
    // For grey and RGB pictures: trnsValue is the one colour that counts as transparent. EncodePng
    // looks at it when trnsAlpha is empty.
    bool trnsColor = false;
    png_color_16 trnsValue{};
    // Written as they stand after the header, palette and transparency.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> extraChunks;
    std::size_t idatSize = 0; // bytes per image data chunk; 0: libpng's default
};

// libpng calls this for each piece of output and passes along the vector that png_set_write_fn was
// given.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Writes exactly the chunks asked for, so the reader sees every colour type
// and bit depth as another program would store them.
std::vector<std::uint8_t> EncodePng(const PngSpec& spec) {
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // When libpng meets an error it jumps back here and setjmp returns a nonzero value. Both
    // pointers were set before this call and are not assigned again, so they are still valid for
    // the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test image";
        return {};
    }
    png_set_write_fn(png, &bytes, AppendBytes, nullptr);
    if (spec.idatSize > 0) {
        png_set_compression_buffer_size(png, spec.idatSize);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
                 static_cast<png_uint_32>(spec.height), spec.bitDepth, spec.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    if (!spec.trnsAlpha.empty()) {
        png_set_tRNS(png, info, spec.trnsAlpha.data(), static_cast<int>(spec.trnsAlpha.size()),
                     nullptr);
    } else if (spec.trnsColor) {
        png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&spec.trnsValue));
    }
    // Writes header, palette and transparency, so they must all be set by now. The extra chunks
    // follow and come before the image data, which starts with the first row.
    png_write_info(png, info);
    for (const auto& [name, data] : spec.extraChunks) {
        png_write_chunk(png, reinterpret_cast<png_const_bytep>(name.c_str()), data.data(),
                        data.size());
    }
    // Works for packed rows too: five 4-bit pixels need 2.5 bytes, stored as 3, so 9 bytes over 3
    // rows give 3.
    const std::size_t rowBytes = spec.rows.size() / static_cast<std::size_t>(spec.height);
    for (int y = 0; y < spec.height; ++y) {
        png_write_row(png, spec.rows.data() + rowBytes * static_cast<std::size_t>(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

PngImage Load(const std::vector<std::uint8_t>& bytes) {
    PngImage image;
    image.LoadFromMemory(bytes);
    return image;
}

TEST(PngImage, TruecolourRowsHoldBlueGreenRed) {
    PngSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.rows = {10, 20, 30, 40, 50, 60};
    const PngImage image = Load(EncodePng(spec));
    EXPECT_EQ(image.Header().ColorType, COLOR_RGB);
    EXPECT_EQ(image.Header().BitDepth, 8);
    EXPECT_EQ(image.TransparencyMode(), ptmNone);
    // Without alpha in the file there is no alpha plane, and the row pointer is null instead of
    // leading to opaque values.
    EXPECT_EQ(image.AlphaScanline(0), nullptr);
    // The file's 10, 20, 30 stands in memory as 30, 20, 10. Pixel puts the order right again, so
    // it takes red, green, blue as the file had them.
    const std::uint8_t* row = image.Scanline(0);
    EXPECT_EQ(std::vector<std::uint8_t>(row, row + 6),
              (std::vector<std::uint8_t>{30, 20, 10, 60, 50, 40}));
    EXPECT_EQ(image.Pixel(1, 0), RGB(40, 50, 60));
}

TEST(PngImage, RgbaKeepsItsAlphaPlane) {
    PngSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.colorType = PNG_COLOR_TYPE_RGBA;
    spec.rows = {1, 2, 3, 0, 4, 5, 6, 128};
    const PngImage image = Load(EncodePng(spec));
    EXPECT_EQ(image.Header().ColorType, COLOR_RGBALPHA);
    EXPECT_EQ(image.TransparencyMode(), ptmPartial);
    // Alpha is split off into a plane with one byte per pixel. The colour row keeps three bytes
    // per pixel, so index 3 is where the second pixel starts.
    ASSERT_NE(image.AlphaScanline(0), nullptr);
    EXPECT_EQ(image.AlphaScanline(0)[0], 0);
    EXPECT_EQ(image.AlphaScanline(0)[1], 128);
    EXPECT_EQ(image.Scanline(0)[3], 6); // blue of the second pixel
}

TEST(PngImage, SixteenBitSamplesKeepTheirHighByteAndReportTheirDepth) {
    PngSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.bitDepth = 16;
    // Samples are stored high byte first: 0x1234, 0xABCD and 0xFF00 become 0x12, 0xAB and 0xFF.
    // The pixels in memory have 8 bits, but the header goes on reporting the file's 16.
    spec.rows = {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00};
    const PngImage image = Load(EncodePng(spec));
    EXPECT_EQ(image.Header().BitDepth, 16);
    EXPECT_EQ(image.Pixel(0, 0), RGB(0x12, 0xAB, 0xFF));
}

TEST(PngImage, LowDepthGreyIsScaledAndPaletteIndicesUnpacked) {
    PngSpec grey;
    grey.width = 4;
    grey.height = 1;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.bitDepth = 2;
    // Four pixels of two bits: 0, 1, 2 and 3. The largest must become 255, so the values are
    // multiplied by 85.
    grey.rows = {0b00011011};
    const PngImage g = Load(EncodePng(grey));
    EXPECT_EQ(g.Header().BitDepth, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(g.Scanline(0), g.Scanline(0) + 4),
              (std::vector<std::uint8_t>{0, 85, 170, 255}));

    PngSpec pal;
    pal.width = 3;
    pal.height = 1;
    pal.colorType = PNG_COLOR_TYPE_PALETTE;
    pal.bitDepth = 4;
    pal.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Two 4-bit indices to a byte, the left pixel in the high half: 2, 1, then 0 and an unused
    // half. Indices are unpacked but not scaled, as they pick palette entries; index 2 is the blue
    // one.
    pal.rows = {0x21, 0x00};
    const PngImage p = Load(EncodePng(pal));
    EXPECT_EQ(std::vector<std::uint8_t>(p.Scanline(0), p.Scanline(0) + 3),
              (std::vector<std::uint8_t>{2, 1, 0}));
    EXPECT_EQ(p.Pixel(0, 0), clBlue);
}

// Bytes of a text chunk: keyword, a zero, then the rest.
std::vector<std::uint8_t> Keyword(const char* keyword, std::vector<std::uint8_t> rest) {
    // The length leaves out the string's own terminator, so the separating zero is added by hand.
    std::vector<std::uint8_t> bytes(keyword, keyword + std::strlen(keyword));
    bytes.push_back(0);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// `size` zero bytes deflated: a few kilobytes that inflate to a lot.
std::vector<std::uint8_t> Deflated(std::size_t size) {
    const std::vector<std::uint8_t> zeros(size, 0);
    // The largest size the result can need. compress2 replaces it with the size really used, and
    // the buffer is then cut to that.
    uLongf length = compressBound(static_cast<uLong>(size));
    std::vector<std::uint8_t> out(length);
    EXPECT_EQ(compress2(out.data(), &length, zeros.data(), static_cast<uLong>(size), 9), Z_OK);
    out.resize(length);
    return out;
}

// Text, compressed text, an ICC profile and chunks the reader does not know
// are all skipped: a picture carrying any amount of them reads as the same
// picture without them, palette and transparency table included.
TEST(PngImage, TextProfileAndUnknownChunksAreSkipped) {
    PngSpec spec;
    spec.width = 3;
    spec.height = 1;
    spec.colorType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    spec.trnsAlpha = {255, 0, 128};
    spec.rows = {2, 1, 0};
    // Loaded before the extra chunks are added, to serve as the reference.
    const PngImage plain = Load(EncodePng(spec));

    // The zero is the compression method byte, which follows the keyword's own zero in zTXt and
    // iCCP chunks alike.
    std::vector<std::uint8_t> compressedBomb = {0};
    const std::vector<std::uint8_t> bomb = Deflated(std::size_t{16} << 20);
    compressedBomb.insert(compressedBomb.end(), bomb.begin(), bomb.end());
    std::vector<std::uint8_t> profile = {0};
    const std::vector<std::uint8_t> profileBomb = Deflated(std::size_t{8} << 20);
    profile.insert(profile.end(), profileBomb.begin(), profileBomb.end());
    // Large chunks of the different kinds: 3 MiB of plain text, text that inflates to 16 MiB, a
    // profile that inflates to 8 MiB, and 2 MiB in a chunk of an unknown type. A lower case first
    // letter marks a type that readers may skip.
    spec.extraChunks = {
        {"tEXt", Keyword("Comment", std::vector<std::uint8_t>(std::size_t{3} << 20, 'x'))},
        {"zTXt", Keyword("Comment", compressedBomb)},
        {"iTXt", Keyword("XML:com.adobe.xmp", {0, 0, 0, 0, 'x', 'm', 'p'})},
        {"iCCP", Keyword("Photoshop ICC profile", profile)},
        {"prVt", std::vector<std::uint8_t>(std::size_t{2} << 20, 7)},
    };
    // Now many chunks instead of large ones: 6000 small ones, half text and half unknown, so a
    // limit on the number of chunks kept must not fail the load either.
    for (int i = 0; i < 3000; ++i) {
        spec.extraChunks.push_back({"tEXt", Keyword("Note", {'a', 'b'})});
        spec.extraChunks.push_back({"abCd", {1, 2, 3}});
    }
    const PngImage loaded = Load(EncodePng(spec));
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Palette(), plain.Palette());
    EXPECT_EQ(loaded.TransparencyTable(), (std::vector<std::uint8_t>{255, 0, 128}));
    EXPECT_EQ(std::vector<std::uint8_t>(loaded.Scanline(0), loaded.Scanline(0) + 3),
              (std::vector<std::uint8_t>{2, 1, 0}));
    EXPECT_EQ(loaded.TransparencyMode(), ptmPartial);
}

// The limit on what one chunk may allocate leaves the image data alone: a
// large picture stored in one image data chunk reads whole.
TEST(PngImage, ImageDataInOneLargeChunkReads) {
    PngSpec spec;
    spec.width = 1024;
    spec.height = 1024;
    spec.rows.resize(std::size_t{1024} * 1024 * 3);
    // Noise hardly compresses, so the image data stays near its 3 MiB, and the fixed seed makes it
    // the same on each run. The multiplication wraps at 32 bits, which is well defined for
    // unsigned values.
    std::uint32_t seed = 12345;
    for (std::uint8_t& b : spec.rows) {
        seed = seed * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of such a generator repeat after a short cycle.
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    // 8 MiB is more than the compressed data needs, so libpng writes it as one chunk.
    spec.idatSize = std::size_t{8} << 20;
    const PngImage image = Load(EncodePng(spec));
    ASSERT_EQ(image.Height(), 1024);
    const std::uint8_t* last = image.Scanline(1023);
    // Start of the last row, 1023 rows of 1024 pixels in. Comparing its first and last pixels
    // shows that the data was read to the end; blue and red trade places between file and memory.
    const std::uint8_t* stored = spec.rows.data() + std::size_t{1023} * 1024 * 3;
    EXPECT_EQ(last[0], stored[2]);
    EXPECT_EQ(last[3 * 1023 + 2], stored[3 * 1023]);
}

struct TransparencyCase {
    // Also becomes the end of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* name;
    int colorType;
    std::vector<std::uint8_t> trnsAlpha;
    bool trnsColor;
    TPngTransparencyMode expected;
};

// googletest finds this by argument type, so it must stay in the same namespace as the struct.
// Otherwise a failure would print the raw bytes of the case.
void PrintTo(const TransparencyCase& c, std::ostream* out) {
    *out << c.name;
}

class PngTransparency : public testing::TestWithParam<TransparencyCase> {};

// An alpha channel always means partial transparency, and a single transparent colour means bit
// transparency. For a palette the table decides: {255, 0, 255} has one clear entry among opaque
// ones and gives bit, while {0, 128} has an in-between value and gives partial. A table of opaque
// entries alone still counts as partial.
TEST_P(PngTransparency, ModeFollowsColourTypeAndTable) {
    const TransparencyCase& c = GetParam();
    PngSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.colorType = c.colorType;
    const int channels = c.colorType == PNG_COLOR_TYPE_RGB    ? 3
                         : c.colorType == PNG_COLOR_TYPE_RGBA ? 4
                         : c.colorType == PNG_COLOR_TYPE_GA   ? 2
                                                              : 1;
    // One pixel at 8 bits needs a byte per channel. All zero, it is index 0 for a palette picture.
    spec.rows.assign(static_cast<std::size_t>(channels), 0);
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        spec.palette = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    }
    spec.trnsAlpha = c.trnsAlpha;
    spec.trnsColor = c.trnsColor;
    EXPECT_EQ(Load(EncodePng(spec)).TransparencyMode(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PngTransparency,
    testing::Values(
        TransparencyCase{"rgb", PNG_COLOR_TYPE_RGB, {}, false, ptmNone},
        TransparencyCase{"rgbWithColour", PNG_COLOR_TYPE_RGB, {}, true, ptmBit},
        TransparencyCase{"grey", PNG_COLOR_TYPE_GRAY, {}, false, ptmNone},
        TransparencyCase{"greyWithColour", PNG_COLOR_TYPE_GRAY, {}, true, ptmBit},
        TransparencyCase{"greyAlpha", PNG_COLOR_TYPE_GA, {}, false, ptmPartial},
        TransparencyCase{"rgba", PNG_COLOR_TYPE_RGBA, {}, false, ptmPartial},
        TransparencyCase{"palette", PNG_COLOR_TYPE_PALETTE, {}, false, ptmNone},
        TransparencyCase{"paletteOneClear", PNG_COLOR_TYPE_PALETTE, {255, 0, 255}, false, ptmBit},
        TransparencyCase{"paletteTwoBelow", PNG_COLOR_TYPE_PALETTE, {0, 128}, false, ptmPartial},
        TransparencyCase{
            "paletteAllOpaque", PNG_COLOR_TYPE_PALETTE, {255, 255}, false, ptmPartial}),
    [](const testing::TestParamInfo<TransparencyCase>& info) {
        return std::string(info.param.name);
    });

TEST(PngImage, CreateAlphaGivesTruecolourAnOpaqueAlphaPlane) {
    PngImage image(COLOR_RGB, 8, 3, 2);
    // A mark in the colour data, to show further down that adding the alpha plane leaves the
    // colours alone.
    image.Scanline(1)[0] = 7;
    // The new plane must start at 255; zeros would make the picture vanish.
    image.CreateAlpha();
    EXPECT_EQ(image.Header().ColorType, COLOR_RGBALPHA);
    for (int y = 0; y < 2; ++y) {
        ASSERT_NE(image.AlphaScanline(y), nullptr);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(image.AlphaScanline(y)[x], 255);
        }
    }
    EXPECT_EQ(image.Scanline(1)[0], 7);
}

TEST(PngImage, CopyIsCompleteAndIndependent) {
    PngImage a(COLOR_RGBALPHA, 8, 2, 2);
    a.Scanline(0)[0] = 9;
    a.AlphaScanline(1)[1] = 77;
    PngImage b;
    b.Assign(a);
    // Changes the source after the copy was taken. If the two shared their pixels, b would show 1
    // instead of 9.
    a.Scanline(0)[0] = 1;
    EXPECT_EQ(b.Header().ColorType, COLOR_RGBALPHA);
    EXPECT_EQ(b.Scanline(0)[0], 9);
    EXPECT_EQ(b.AlphaScanline(1)[1], 77);
}

// The kept drawn pixels are what would be worked out anew, and any change
// to the image drops them: a kept copy never shows stale pixels.
TEST(PngImage, KeptDrawnPixelsFollowEveryChange) {
    // The qualified call goes past any override in PngImage to the base class, which gives the
    // pixels to compare the kept ones with.
    const auto fresh = [](const PngImage& image) { return image.Graphic::DrawnImage(); };
    struct Change {
        const char* name;
        std::function<void(PngImage&)> apply;
    };
    // The ways a picture changes here: writing through either row pointer, starting over blank,
    // and taking on another image. The last two change the size as well.
    const Change changes[] = {
        {"sample", [](PngImage& i) { i.Scanline(1)[2] = 200; }},
        {"alpha", [](PngImage& i) { i.AlphaScanline(0)[1] = 3; }},
        {"blank", [](PngImage& i) { i.CreateBlank(COLOR_RGB, 8, 2, 2); }},
        {"assigned", [](PngImage& i) { i.Assign(PngImage(COLOR_RGBALPHA, 8, 1, 1)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        PngImage image(COLOR_RGBALPHA, 8, 3, 2);
        image.Scanline(0)[0] = 90;
        image.AlphaScanline(1)[2] = 128;
        // Must come before the change, otherwise there would be no kept pixels that could go
        // stale.
        image.KeepDrawnImage();
        EXPECT_EQ(image.DrawnImage(), fresh(image));
        EXPECT_EQ(image.DrawnImage().format(), QImage::Format_ARGB32_Premultiplied);
        // Taken while pixels are kept. The change below is made to the original, so the copy must
        // go on showing the old picture.
        const PngImage copy = image;
        change.apply(image);
        EXPECT_EQ(image.DrawnImage(), fresh(image));
        EXPECT_EQ(copy.DrawnImage(), fresh(copy));
    }
}

struct BrokenCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

class PngBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(PngBroken, RaisesAClearErrorAndKeepsTheImage) {
    // A width of 1 differs from the 64, 8 and 100000 pixels the damaged files claim, so it shows
    // that a failed load leaves the earlier picture in place.
    PngImage image(COLOR_RGB, 8, 1, 1);
    EXPECT_THROW(image.LoadFromMemory(GetParam().bytes), EMorvaneError);
    EXPECT_EQ(image.Width(), 1);
}

std::vector<std::uint8_t> Truncated() {
    PngSpec spec;
    spec.width = 64;
    spec.height = 64;
    spec.rows.assign(64 * 64 * 3, 0x5A);
    auto bytes = EncodePng(spec);
    // Cuts off the end of the file, closing chunk included, while signature and header stay
    // intact.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::vector<std::uint8_t> CorruptedData() {
    PngSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.rows.assign(8 * 8 * 3, 0x11);
    auto bytes = EncodePng(spec);
    // The signature takes 8 bytes, the header chunk 25 and the next length field 4, which puts
    // this byte at the end of the chunk's type. The CRC covers the type as well as the data.
    bytes[40] ^= 0xFF; // inside IDAT: the CRC no longer matches
    return bytes;
}

std::vector<std::uint8_t> HugeHeader() {
    // A valid signature and IHDR claiming 100000 × 100000 pixels.
    std::vector<std::uint8_t> b = {0x89, 'P', 'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0,    0,
                                   0,    13,  'I',  'H',  'D',  'R',  0,    1,    0x86, 0xA0,
                                   0,    1,   0x86, 0xA0, 8,    2,    0,    0,    0};
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12.
    // It has to be right, so that the load fails over the size and not over a bad checksum.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17));
    // PNG stores numbers with the high byte first.
    for (int shift = 24; shift >= 0; shift -= 8) {
        b.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PngBroken,
    testing::Values(BrokenCase{"empty", {}},
                    BrokenCase{"notPng", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}},
                    BrokenCase{"signatureOnly", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
                    BrokenCase{"truncated", Truncated()}, BrokenCase{"corrupted", CorruptedData()},
                    BrokenCase{"huge", HugeHeader()}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(PngImage, EveryDamagedByteGivesAnImageOrAClearError) {
    PngSpec spec;
    spec.width = 5;
    spec.height = 3;
    spec.colorType = PNG_COLOR_TYPE_PALETTE;
    spec.bitDepth = 4;
    spec.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    spec.trnsAlpha = {0, 128};
    // Five pixels of 4 bits fill two and a half bytes, so a row takes 3 bytes and the last half
    // byte is padding.
    spec.rows = {0x01, 0x20, 0x10, 0x12, 0x01, 0x00, 0x22, 0x11, 0x00};
    const std::vector<std::uint8_t> good = EncodePng(spec);
    // Puts three values in turn at each position: all bits clear, all bits set, and the lowest bit
    // flipped. One may equal the byte already there, so a load that succeeds is as good a result
    // as an error.
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (std::uint8_t value :
             {std::uint8_t{0x00}, std::uint8_t{0xFF}, static_cast<std::uint8_t>(good[at] ^ 0x01)}) {
            std::vector<std::uint8_t> bad = good;
            bad[at] = value;
            PngImage image;
            // An exception of another type is not caught here and fails the test, as does a crash.
            try {
                image.LoadFromMemory(bad);
                // Whatever was read is consistent with its header.
                for (int y = 0; y < image.Height(); ++y) {
                    ASSERT_NE(image.Scanline(y), nullptr);
                }
                EXPECT_LE(image.Width(), PngImage::kMaxDimension);
            } catch (const EMorvaneError&) {
            }
        }
    }
}

TEST(PngImage, LoadFromFileNamesAMissingFile) {
    PngImage image;
    try {
        image.LoadFromFile("/nonexistent/dir/icon.png");
        FAIL() << "no error";
    } catch (const EMorvaneError& e) {
        // The user sees this message, so it must say which file was meant.
        EXPECT_TRUE(e.Message().contains("/nonexistent/dir/icon.png"));
    }
}

TEST(PngImage, SaveWritesAPngQtReadsBackPixelForPixel) {
    QTemporaryDir dir;
    PngImage image(COLOR_RGBALPHA, 8, 3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            std::uint8_t* p = image.Scanline(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(10 * x);
            p[1] = static_cast<std::uint8_t>(20 * y);
            p[2] = 200;
            // Alpha runs from 0 to 40 * (2 + 3) = 200, different in each pixel, so swapped rows or
            // columns would show.
            image.AlphaScanline(y)[x] = static_cast<std::uint8_t>(40 * (x + 3 * y));
        }
    }
    const QString path = dir.filePath("out.png");
    image.SaveToFile(path);

    QImage read(path);
    ASSERT_FALSE(read.isNull());
    // A format without premultiplied colour, so that pixel (0, 0) with alpha 0 still shows the
    // colour that was written.
    read.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(read.pixel(x, y), qRgba(200, 20 * y, 10 * x, 40 * (x + 3 * y)))
                << x << "," << y;
        }
    }
    // Reads the file with PngImage as well, to show that its own loader agrees with the writer
    // about the alpha channel.
    PngImage back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Header().ColorType, COLOR_RGBALPHA);
    EXPECT_EQ(back.AlphaScanline(1)[2], 200);
}

TEST(PngImage, SaveKeepsAnAllOpaqueAlphaChannel) {
    QTemporaryDir dir;
    PngImage image(COLOR_RGB, 8, 2, 2);
    // All alpha values are now 255. The writer must not drop the channel for that, or the picture
    // would come back as another colour type.
    image.CreateAlpha();
    const QString path = dir.filePath("opaque.png");
    image.SaveToFile(path);
    PngImage back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Header().ColorType, COLOR_RGBALPHA);
}

TEST(PngImage, SavingAgainReplacesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("twice.png");
    PngImage first(COLOR_RGB, 8, 4, 4);
    first.SaveToFile(path);
    // Smaller than the first picture, so anything left over from the first file would show. Index
    // 2 is the red of the first pixel.
    PngImage second(COLOR_RGB, 8, 2, 1);
    second.Scanline(0)[2] = 99;
    second.SaveToFile(path);
    PngImage back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Width(), 2);
    EXPECT_EQ(back.Pixel(0, 0), RGB(99, 0, 0));
    // Hidden files are listed too, so a helper file left behind by saving would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"twice.png"});
}

TEST(PngImage, SaveToAnUnwritablePlaceNamesTheFile) {
    PngImage image(COLOR_RGB, 8, 1, 1);
    try {
        // The directory does not exist, so the file cannot be created, and the error must carry
        // the path.
        image.SaveToFile("/nonexistent/dir/out.png");
        FAIL() << "no error";
    } catch (const EMorvaneError& e) {
        EXPECT_TRUE(e.Message().contains("/nonexistent/dir/out.png"));
    }
}

} // namespace
} // namespace morvane
