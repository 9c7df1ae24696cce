// Pictures shared between the files of one catalogue: a hit only for the same
// bytes at the same size, the same pixels as a decode of one's own, and
// memory kept within its bound.
#include "pe/SharedPictures.h"

#include "tests/pe/TestIcons.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace morvane::pe::test {
namespace {

using testing::EntryFor;
using testing::MakePng;

// A 64 × 64 PNG whose pixels depend on `seed`, large enough to be shared.
Bytes BigPng(std::uint32_t seed) {
    testing::PngSpec spec;
    spec.width = spec.height = 64;
    // Coordinates stay below 64, so times 4 they reach 252 at most and fit their byte. Only the
    // low byte of the seed counts: 1 and 257 would give the same picture.
    spec.argb = [seed](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 |
               static_cast<std::uint32_t>(y * 4) << 8 | (seed & 0xFF);
    };
    return MakePng(spec); // stored deflate blocks: 16 KiB and more
}

// Every byte has the same value, so looking at bgra[0] is enough to tell which store a hit came
// from.
std::shared_ptr<const DecodedIcon> Picture(std::uint8_t value) {
    auto icon = std::make_shared<DecodedIcon>();
    icon->width = icon->height = 32;
    icon->bgra.assign(32 * 32 * 4, value);
    icon->mask.assign(32 * 32, 0);
    return icon;
}

TEST(SharedPictures, FindsOnlyTheSameBytesAtTheSameSize) {
    SharedPictures shared;
    const Bytes image = BigPng(1);
    ASSERT_GE(image.size(), SharedPictures::kMinImageBytes);
    shared.store(image, 32, 32, Picture(7));

    EXPECT_EQ(shared.find(image, 32, 32)->bgra[0], 7);
    EXPECT_EQ(shared.find(image, 16, 16), nullptr) << "another size";
    Bytes changed = image;
    // The length stays the same and the change sits in the middle, so a check of the size or of
    // the first and last bytes would miss it.
    changed[changed.size() / 2] ^= 1;
    EXPECT_EQ(shared.find(changed, 32, 32), nullptr) << "one byte differs";
    Bytes longer = image;
    longer.push_back(0);
    EXPECT_EQ(shared.find(longer, 32, 32), nullptr) << "one byte more";

    // One byte under the limit, and at 32 x 32 the picture is not large enough to make up for it.
    const Bytes small(SharedPictures::kMinImageBytes - 1, 0x42);
    shared.store(small, 32, 32, Picture(9));
    EXPECT_EQ(shared.find(small, 32, 32), nullptr) << "too small to be worth keeping";
    // A small image of a large picture (a 256 px PNG of a few kilobytes) is kept.
    shared.store(small, 64, 64, Picture(5));
    ASSERT_NE(shared.find(small, 64, 64), nullptr);
    EXPECT_EQ(shared.find(small, 64, 64)->bgra[0], 5);
    // 64 * 63 = 4032 pixels, against the 4096 that were enough just above.
    shared.store(small, 64, 63, Picture(6));
    EXPECT_EQ(shared.find(small, 64, 63), nullptr) << "one row short of worth keeping";
}

TEST(SharedPictures, StaysWithinItsBoundOldestFirst) {
    SharedPictures shared;
    // Three times this size is at most kMaxBytes, so the images alone would fit. The third store
    // overflows only because more is counted than image bytes, such as the 4096 + 1024 bytes of a
    // picture's pixels and mask.
    const Bytes big(SharedPictures::kMaxBytes / 3, 0x11);
    Bytes second = big;
    // A different first byte makes a different key of the same length.
    second[0] = 0x22;
    Bytes third = big;
    third[0] = 0x33;
    shared.store(big, 32, 32, Picture(1));
    shared.store(second, 32, 32, Picture(2));
    shared.store(third, 32, 32, Picture(3));
    EXPECT_EQ(shared.find(big, 32, 32), nullptr) << "the oldest made room";
    EXPECT_NE(shared.find(second, 32, 32), nullptr);
    EXPECT_NE(shared.find(third, 32, 32), nullptr);

    // An image that can never fit must be turned away before room is made for it, or it would
    // empty the store for nothing.
    const Bytes huge(SharedPictures::kMaxBytes + 1, 0x44);
    shared.store(huge, 32, 32, Picture(4));
    EXPECT_EQ(shared.find(huge, 32, 32), nullptr) << "larger than the whole bound";
    EXPECT_NE(shared.find(third, 32, 32), nullptr) << "and it pushed nothing out";
}

TEST(SharedPictures, FilesSharingAnIconGetTheSamePixelsAsTheirOwnDecode) {
    TempDir dir;
    std::vector<testing::Resource> resources;
    std::uint16_t nextId = 1;
    testing::AddIconGroup(resources, 1, {EntryFor(BigPng(5))}, nextId);
    testing::AddIconGroup(resources, 2, {EntryFor(BigPng(6))}, nextId);
    const Bytes pe = testing::BuildPe(testing::PeKind::Pe32Plus, resources).bytes;
    // Two paths with identical contents, so a hit in the second file has to come from the image
    // bytes and not from the file name.
    const auto first = dir.write("a.exe", pe);
    const auto second = dir.write("b.exe", pe);

    const auto shared = std::make_shared<SharedPictures>();
    // Opened without a shared store, this one gives the reference pixels.
    const auto own = IconResources::Open(first);
    const auto a = IconResources::Open(first, shared);
    const auto b = IconResources::Open(second, shared);
    for (std::uint16_t k = 0; k < 2; ++k) {
        const auto expected = own.ExtractIcon(k);
        ASSERT_TRUE(expected);
        // For each icon a is asked before b: the first call finds the store without that picture
        // and fills it, the second can be answered from it.
        for (const IconResources* file : {&a, &b}) {
            const auto got = file->ExtractIcon(k);
            ASSERT_TRUE(got);
            EXPECT_EQ(got->bgra, expected->bgra);
            EXPECT_EQ(got->mask, expected->mask);
        }
    }
    // What the second file was given came from the first file's decode.
    EXPECT_NE(shared->find(BigPng(5), 32, 32), nullptr);
    // BigPng builds the bytes anew, so the lookup goes by content and not by address. 32 x 32 is
    // the size ExtractIcon stored them at.
    EXPECT_NE(shared->find(BigPng(6), 32, 32), nullptr);
}

TEST(SharedPictures, ManyFilesAtOnceReadTheSameIcons) {
    TempDir dir;
    std::vector<testing::Resource> resources;
    std::uint16_t nextId = 1;
    for (std::uint16_t g = 1; g <= 4; ++g)
        testing::AddIconGroup(resources, g, {EntryFor(BigPng(g))}, nextId);
    const auto path = dir.write("a.exe", testing::BuildPe(testing::PeKind::Pe32, resources).bytes);
    const auto expected = IconResources::Open(path).ExtractIcon(3);
    ASSERT_TRUE(expected);

    // Starts empty, so the threads compete both to fill it and to read from it.
    const auto shared = std::make_shared<SharedPictures>();
    std::vector<std::thread> readers;
    // Atomic because all four threads may add to it.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int round = 0; round < 8; ++round) {
                // Each round opens the file anew, so the picture store is the only pe object the
                // threads have in common. Together they make 4 * 8 * 4 = 128 extractions.
                const auto file = IconResources::Open(path, shared);
                for (std::uint16_t k = 0; k < 4; ++k) {
                    const auto icon = file.ExtractIcon(k);
                    // Each icon has to be there, but pixels are compared only for index 3, the one
                    // decoded beforehand without sharing.
                    if (!icon || (k == 3 && icon->bgra != expected->bgra))
                        ++wrong;
                }
            }
        });
    }
    // The threads use locals of this test by reference, so they must all end before the result is
    // read and those locals go away.
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace morvane::pe::test
