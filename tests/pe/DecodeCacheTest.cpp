// A file's decode cache keeps a picture once it is asked for a second time
// (groups sharing an entry image), never one asked for once, and a failure
// at once.
#include "pe/DecodeCache.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

std::shared_ptr<const DecodedIcon> Picture() {
    auto icon = std::make_shared<DecodedIcon>();
    icon->width = icon->height = 32;
    icon->bgra.assign(32 * 32 * 4, 0x7F);
    icon->mask.assign(32 * 32, 0);
    return icon;
}

TEST(DecodeCache, KeepsAPictureFromItsSecondStoreAndAFailureAtOnce) {
    DecodeCache cache;
    const DecodeCache::Key shared{{4096, 2216}, 32, 32};
    const DecodeCache::Key otherSize{{4096, 2216}, 16, 16};
    const DecodeCache::Key broken{{8192, 40}, 32, 32};

    cache.store(shared, Picture());
    EXPECT_EQ(cache.find(shared), std::nullopt);
    const auto picture = Picture();
    cache.store(shared, picture);
    ASSERT_TRUE(cache.find(shared).has_value());
    EXPECT_EQ(*cache.find(shared), picture);
    EXPECT_EQ(cache.find(otherSize), std::nullopt);

    cache.store(broken, nullptr);
    ASSERT_TRUE(cache.find(broken).has_value());
    EXPECT_EQ(*cache.find(broken), nullptr);
}

} // namespace
} // namespace morvane::pe::test
