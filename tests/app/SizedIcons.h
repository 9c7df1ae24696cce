// A library whose icon groups hold several sizes, for the preview, the size
// row and the exports: "sizes.dll" in the fake system directory.
#pragma once

#include "WindowFixture.h"
#include "app/catalogue/SourceFile.h"
#include "pack/Zorq.Visual.SizeRow.h"

#include <QTest>

namespace morvane::test {

// Group k is tile k.
enum SizedGroup : int {
    kFullGroup,      // 16, 32 and 48 px DIBs and a 256 px PNG
    kDibGroup,       // 16, 32 and 48 px DIBs
    kStandardOnly,   // one 32 px DIB
    kBrokenPngGroup, // 32 and 48 px DIBs and a 256 px PNG that does not decode
};

// Entry colours by size (0xAARRGGBB).
inline constexpr std::uint32_t k16Colour = kRed;
inline constexpr std::uint32_t k32Colour = kGreen;
inline constexpr std::uint32_t k48Colour = kBlue;

// The 256 px PNG: a gradient, its top-left corner fading to transparent.
inline std::uint32_t LargePixel(int x, int y) {
    const auto alpha = static_cast<std::uint32_t>(x < 16 && y < 16 ? x * 16 : 0xFF);
    return (alpha << 24) | (static_cast<std::uint32_t>(x) << 16) |
           (static_cast<std::uint32_t>(y) << 8) | 0x80u;
}

inline testing::Bytes SizedLibrary() {
    using namespace testing;
    const auto dib = [](int size, std::uint32_t colour) {
        return EntryFor(MakeDib(SolidDib(size, size, 32, colour)));
    };
    PngSpec large;
    large.width = 256;
    large.height = 256;
    large.argb = LargePixel;
    large.compressed = true;
    PngSpec broken = large;
    broken.badFilterRow = 40;
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(
        resources, 1,
        {dib(16, k16Colour), dib(32, k32Colour), dib(48, k48Colour), EntryFor(MakePng(large))},
        nextId);
    AddIconGroup(resources, 2, {dib(16, k16Colour), dib(32, k32Colour), dib(48, k48Colour)},
                 nextId);
    AddIconGroup(resources, 3, {dib(32, k32Colour)}, nextId);
    AddIconGroup(resources, 4, {dib(32, k32Colour), dib(48, k48Colour), EntryFor(MakePng(broken))},
                 nextId);
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

// The window over sizes.dll, loaded and shown.
class SizedWindow : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("sizes.dll")), SizedLibrary()));
        LoadWindow();
        ASSERT_EQ(IconItems.size(), 4u);
    }

    QString LibraryPath() const { return SystemFile(QStringLiteral("sizes.dll")); }

    // The entry image of the group as the reader decodes it at its own size.
    static QImage DecodedEntry(const pe::IconGroup& group, std::size_t entry) {
        const auto icon = pe::DecodeIconEntry(group.entries.at(entry).image);
        if (!icon) {
            return {};
        }
        QImage image(icon->width, icon->height, QImage::Format_ARGB32);
        for (int y = 0; y < icon->height; ++y) {
            for (int x = 0; x < icon->width; ++x) {
                const std::size_t i =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(icon->width) +
                     static_cast<std::size_t>(x)) *
                    4;
                image.setPixel(
                    x, y,
                    qRgba(icon->bgra[i + 2], icon->bgra[i + 1], icon->bgra[i], icon->bgra[i + 3]));
            }
        }
        return image;
    }

    QTemporaryDir out;
};

} // namespace morvane::test
