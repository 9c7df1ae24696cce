// X cursor files read back through libXcursor: every size and step with its
// pixels, hot spot and delay.
#include "core/XcursorFile.h"

#include "tests/core/CoreFixtures.h"
#include "tests/support/PeWriter.h"

#include <gtest/gtest.h>
#include <memory>

// Last: Xlib defines macros (None, Bool …) other headers use as names.
// clang-format off
#include <X11/Xcursor/Xcursor.h>
// clang-format on

namespace morvane::core {
namespace {

using testing::Bytes;
using testing::CursorEntry;
using testing::EntryFor;
using testing::MakeDib;
using testing::SolidDib;

// unique_ptr runs its deleter only on a non-null pointer, so a load that failed and gave null
// never reaches XcursorImagesDestroy. The destroy call frees the set together with its images, so
// a test must not use an image after its LoadedImages is gone.
struct ImagesDeleter {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
};
using LoadedImages = std::unique_ptr<XcursorImages, ImagesDeleter>;

std::filesystem::path WriteFile(const testing::TemporaryFolder& folder, const Bytes& bytes) {
    const auto path = folder / "cursor";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // path goes back to a caller that lets libXcursor open the file. The file name is fixed, so a
    // second call with the same folder would overwrite the first file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A frame of two sizes: 32 × 32 with its hot spot at (h, h), 16 × 16 at half that.
Bytes Frame(std::uint32_t argb, std::uint16_t h) {
    // The half is an integer division: h = 4 gives 2 and h = 10 gives 5. The larger size is listed
    // first on purpose of contrast with the loaded file, where the 16-pixel images come first.
    return testing::BuildCur(
        {{EntryFor(MakeDib(SolidDib(32, 32, 32, argb))), h, h},
         {EntryFor(MakeDib(SolidDib(16, 16, 32, argb))), static_cast<std::uint16_t>(h / 2),
          static_cast<std::uint16_t>(h / 2)}});
}

TEST(XcursorFile, AnimationLoadsThroughLibXcursor) {
    // Two frames make three steps because the sequence plays frame 0 again at the end. The rates
    // belong to steps, not frames, and count sixtieths of a second: 3, 6 and 9 become 50, 100 and
    // 150 ms.
    testing::AniSpec spec;
    spec.frames = {Frame(0xFFFF0000, 4), Frame(0x80008000, 10)};
    spec.sequence = {0, 1, 0};
    spec.rates = {3, 6, 9};
    const Bytes ani = testing::BuildAni(spec);
    const pe::CursorResources cursors = pe::CursorResources::FromBytes(ani);
    const XcursorResult result = CursorToXcursor(cursors, 0, 1u << 20);
    ASSERT_TRUE(result.problem.empty()) << result.problem;
    EXPECT_TRUE(result.notes.empty());
    testing::TemporaryFolder folder;
    const auto path = WriteFile(folder, result.bytes);

    const LoadedImages all(XcursorFilenameLoadAllImages(path.c_str()));
    ASSERT_TRUE(all);
    // Three steps in each of two sizes.
    ASSERT_EQ(all->nimage, 6);
    const std::uint32_t delays[] = {50, 100, 150};
    const std::uint32_t frames[] = {0, 1, 0};
    for (int i = 0; i < all->nimage; ++i) {
        const ::XcursorImage& image = *all->images[i];
        // The images are grouped by size, smallest first, and keep step order within a size: index
        // 4 is step 1 at 32 pixels.
        const int size = i < 3 ? 16 : 32;
        const int step = i % 3;
        SCOPED_TRACE(i);
        EXPECT_EQ(image.size, static_cast<XcursorDim>(size));
        EXPECT_EQ(image.width, static_cast<XcursorDim>(size));
        EXPECT_EQ(image.delay, delays[step]);
        // Multiplying before dividing keeps the integers exact: frame 1 at 16 pixels gives 10 * 16
        // / 32 = 5, which is the value Frame stored.
        const int hot = (frames[step] == 0 ? 4 : 10) * size / 32;
        EXPECT_EQ(image.xhot, static_cast<XcursorDim>(hot));
        EXPECT_EQ(image.yhot, static_cast<XcursorDim>(hot));
        // Premultiplied: half-transparent green keeps half its green.
        const XcursorPixel expected = frames[step] == 0 ? 0xFFFF0000u : 0x80004000u;
        // The green frame has alpha 0x80 and green 0x80, and 128 * 128 / 255 rounds to 64, hence
        // 0x40. The assertion ends the test at the first wrong pixel instead of reporting up to
        // 1024 of them.
        for (int p = 0; p < size * size; ++p)
            ASSERT_EQ(image.pixels[p], expected) << p;
    }
    // Asked for a size, libXcursor plays that size's steps.
    const LoadedImages small(XcursorFilenameLoadImages(path.c_str(), 16));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->nimage, 3);
}

TEST(XcursorFile, MonochromeCursorWithInvertedPixels) {
    const Bytes cur = testing::BuildCur(
        {{EntryFor(testing::InvertingMonochromeDib(8)), 9, 2}}); // x outside: clamped
    const pe::CursorResources cursors = pe::CursorResources::FromBytes(cur);
    const XcursorResult result = CursorToXcursor(cursors, 0, 1u << 20);
    ASSERT_TRUE(result.problem.empty()) << result.problem;
    testing::TemporaryFolder folder;
    // The path returned by WriteFile lives until the end of this full expression, so c_str() stays
    // valid during the load.
    const LoadedImages all(XcursorFilenameLoadAllImages(WriteFile(folder, result.bytes).c_str()));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->nimage, 1);
    const ::XcursorImage& image = *all->images[0];
    // The cursor is 8 pixels wide, so column 9 is pulled back to the last one, 7. The row, 2, is
    // inside and stays.
    EXPECT_EQ(image.xhot, 7u);
    EXPECT_EQ(image.yhot, 2u);
    // A cursor with a single step has nothing to wait for.
    EXPECT_EQ(image.delay, 0u);
    EXPECT_EQ(image.pixels[0], 0xFF000000u);         // black
    EXPECT_EQ(image.pixels[5], 0xFFFFFFFFu);         // white
    // Pixels are stored row by row, so 4 * 8 + 1 is column 1 of row 4. An ARGB pixel cannot invert
    // what lies below it, so the inverted pixel in column 6 has to become a fixed colour.
    EXPECT_EQ(image.pixels[4 * 8 + 1], 0u);          // transparent
    EXPECT_EQ(image.pixels[4 * 8 + 6], 0xFF000000u); // inverted: as over white
}

TEST(XcursorFile, BoundsAndBrokenCursors) {
    const Bytes cur =
        testing::BuildCur({{EntryFor(MakeDib(SolidDib(32, 32, 32, 0xFF000000))), 0, 0}});
    const pe::CursorResources cursors = pe::CursorResources::FromBytes(cur);
    // The pixels alone take 32 * 32 * 4 = 4096 bytes, so a limit of 1000 must be refused whatever
    // the headers add.
    EXPECT_NE(CursorToXcursor(cursors, 0, 1000).problem.find("larger than 1000 bytes"),
              std::string::npos);
    // There is one cursor, at index 0; index 1 is reported through the problem text, not by an
    // exception.
    EXPECT_FALSE(CursorToXcursor(cursors, 1, 1u << 20).problem.empty());
    // Four bytes are too few for an animation header. Parsing still returns an object, and the
    // conversion then names the chunk at fault.
    const Bytes broken = testing::RiffFile("ACON", testing::RiffChunk("anih", Bytes(4, 0)));
    EXPECT_NE(
        CursorToXcursor(pe::CursorResources::FromBytes(broken), 0, 1u << 20).problem.find("anih"),
        std::string::npos);
    // 1000 / 60 is 16.67, so a single jiffy shows that the result is not simply truncated; 60
    // jiffies come out exact.
    EXPECT_EQ(JiffiesToMilliseconds(1), 17u);
    EXPECT_EQ(JiffiesToMilliseconds(60), 1000u);
}

} // namespace
} // namespace morvane::core
