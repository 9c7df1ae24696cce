/*
 * Checks that Icon takes over a decoded image and writes it as an .ico file. Pattern builds an
 * image whose colours follow from the coordinates, SaveToBytes encodes it, and ReadIco decodes the
 * result with Qt's own reader, so writer and reader are independent. Some bytes are also checked
 * at fixed offsets, where the file's layout matters and not just the picture.
 */
#include "platform/graphics/Icon.h"

#include "platform/base/Errors.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace morvane {
namespace {

// Builds rows from the top down, four bytes to a pixel in the order blue, green, red, alpha, with
// one mask byte per pixel where 1 means transparent.
pe::DecodedIcon Pattern(int size, bool withAlpha) {
    pe::DecodedIcon d;
    d.width = size;
    d.height = size;
    d.bitDepth = withAlpha ? 32 : 24;
    d.bgra.resize(static_cast<std::size_t>(size * size * 4));
    d.mask.resize(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const auto i = static_cast<std::size_t>(y * size + x);
            d.bgra[4 * i] = static_cast<std::uint8_t>(x * 7);
            d.bgra[4 * i + 1] = static_cast<std::uint8_t>(y * 5);
            d.bgra[4 * i + 2] = static_cast<std::uint8_t>(x + y);
            // At size 32 the alpha runs from 0 to 248, so column 0 alone is fully transparent.
            // Without alpha the byte stays 0 everywhere, and the mask hides columns 0..3 and rows
            // 0..1 instead.
            d.bgra[4 * i + 3] = withAlpha ? static_cast<std::uint8_t>((x * 8) % 256) : 0;
            // As icon editors store it: the mask is set where alpha is 0.
            d.mask[i] = withAlpha ? (d.bgra[4 * i + 3] == 0) : (x < 4 || y < 2) ? 1 : 0;
        }
    }
    return d;
}

QImage ReadIco(const std::vector<std::uint8_t>& bytes) {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ico");
    // A failed read gives a null image, which converts to a null image, so callers check the size
    // before they look at pixels.
    QImage image = reader.read();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Reads a little-endian value. The bytes are widened before shifting, so a high top byte cannot
// run into a sign bit.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(Icon, OwnsADecodedImageOfConsistentSize) {
    Icon icon(Pattern(32, true));
    EXPECT_TRUE(icon.HandleAllocated());
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.BitDepth(), 32);
    EXPECT_TRUE(icon.ColorHasAlpha());
    EXPECT_FALSE(Icon(Pattern(32, false)).ColorHasAlpha());

    pe::DecodedIcon broken = Pattern(32, true);
    // One mask byte is now missing from the 1024 expected. The icon refuses the image and stays
    // empty instead of throwing.
    broken.mask.pop_back();
    EXPECT_FALSE(Icon(std::move(broken)).HandleAllocated());
}

TEST(Icon, IcoFileIsOne32BitImageWithItsMask) {
    const Icon icon(Pattern(32, true));
    const std::vector<std::uint8_t> bytes = icon.SaveToBytes();
    // A 6 byte directory and one 16 byte entry make 22, and the bitmap header adds 40, so colour
    // starts at offset 62. The mask takes 32 bits, 4 bytes, for each of 32 rows.
    ASSERT_EQ(bytes.size(), 22u + 40u + 32 * 32 * 4 + 32 * 4);
    EXPECT_EQ(bytes[4], 1);             // one image
    EXPECT_EQ(bytes[6], 32);            // width
    EXPECT_EQ(bytes[12], 32);           // bits per pixel
    EXPECT_EQ(U32(bytes, 22 + 8), 64u); // DIB height counts both masks
    // The first stored colour row is the bottom row.
    EXPECT_EQ(bytes[62 + 1], 31 * 5);
    // The mask rows: bit 7 of each row's first byte is pixel x = 0 (alpha 0).
    EXPECT_EQ(bytes[bytes.size() - 4], 0x80);

    const QImage read = ReadIco(bytes);
    ASSERT_EQ(read.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The pattern is stored blue first, so red is x + y and blue is x * 7.
            const QRgb expected = qRgba(x + y, y * 5, (x * 7) & 0xFF, (x * 8) % 256);
            // Premultiplying turns a fully transparent pixel to 0 on both sides, so its leftover
            // colour cannot fail the test.
            ASSERT_EQ(qPremultiply(read.pixel(x, y)), qPremultiply(expected)) << x << "," << y;
        }
    }
}

TEST(Icon, IcoOfAnIconWithoutAlphaReadsBackWithItsMask) {
    const Icon icon(Pattern(32, false));
    const QImage read = ReadIco(icon.SaveToBytes());
    ASSERT_EQ(read.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(read.pixel(0, 10)), 0);
    EXPECT_EQ(qAlpha(read.pixel(10, 1)), 0);
    // At (10, 10) the pattern gives red 10 + 10, green 10 * 5 and blue 10 * 7, outside the mask
    // and therefore opaque.
    EXPECT_EQ(read.pixel(10, 10), qRgba(20, 50, 70, 255));
    EXPECT_EQ(icon.ToImage().pixel(10, 10), read.pixel(10, 10));
    // The bytes keep the colour; only the alpha comes from the mask.
    const auto bytes = icon.SaveToBytes();
    // Rows are stored bottom up, so this is row 31. Pixel 10 is outside the mask; pixel 2 is
    // inside it, with alpha 0 but its blue of 2 * 7 = 14 kept.
    const std::size_t bottomRow = 62;
    EXPECT_EQ(bytes[bottomRow + 4 * 10 + 3], 255);
    EXPECT_EQ(bytes[bottomRow + 4 * 2 + 3], 0);
    EXPECT_EQ(bytes[bottomRow + 4 * 2], 14);
}

TEST(Icon, SavingAnIconWithoutImageIsAnError) {
    EXPECT_THROW(Icon().SaveToBytes(), EMorvaneError);
}

} // namespace
} // namespace morvane
