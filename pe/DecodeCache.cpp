/*
 * Remembers decoded pictures, failed decodes and directory choices in hash maps, each bounded by a
 * count, with pictures also bounded by bytes. A lookup miss leaves the caller to do the work and
 * store the result. Pictures and failures share one eviction queue, while choices are dropped all
 * at once.
 */
#include "pe/DecodeCache.h"

#include <functional>

namespace morvane::pe {

namespace {

// Room for thousands of small icons or a few dozen previews; a file that
// asks for more decodes some twice rather than holding more.
constexpr std::uint64_t kMaxBytes = 16u << 20;
// Failures and tiny icons cost bookkeeping rather than pixels.
constexpr std::size_t kMaxIcons = 1 << 16;
// Choices are cheap to make again: past this many they are all forgotten.
constexpr std::size_t kMaxChoices = 1 << 16;

std::uint64_t BytesOf(const std::shared_ptr<const DecodedIcon>& icon) {
    return icon ? icon->bgra.size() + icon->mask.size() : 0;
}

std::size_t Mix(std::size_t seed, std::uint64_t value) {
    return seed ^
           (std::hash<std::uint64_t>{}(value) + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

} // namespace

std::size_t DecodeCache::Hash::operator()(const Key& k) const {
    std::size_t h = Mix(0, k.image.offset);
    h = Mix(h, k.image.size);
    // Going through 32 bits unsigned keeps a negative height from spilling into the width's half;
    // 32 × 16 packs as 0x0000002000000010.
    return Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.width)) << 32) |
                      static_cast<std::uint32_t>(k.height));
}

std::size_t DecodeCache::Hash::operator()(const ChoiceKey& k) const {
    std::size_t h = Mix(0, k.directory.offset);
    h = Mix(h, k.directory.size);
    return Mix(h, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.purpose)) << 32) |
                      static_cast<std::uint32_t>(k.size));
}

std::optional<std::shared_ptr<const DecodedIcon>> DecodeCache::find(const Key& key) const {
    const auto found = icons_.find(key);
    if (found == icons_.end())
        return std::nullopt;
    return found->second;
}

void DecodeCache::store(const Key& key, std::shared_ptr<const DecodedIcon> icon) {
    const std::uint64_t bytes = BytesOf(icon);
    // A picture over the limit would empty the cache and still not fit; refusing known keys keeps
    // each key in order_ once.
    if (bytes > kMaxBytes || icons_.count(key) != 0)
        return;
    // The first store only records the key. It stays recorded after eviction, so that picture is
    // kept again on its next store, unless the set was cleared meanwhile.
    if (icon && storedOnce_.insert(key).second) {
        if (storedOnce_.size() >= kMaxIcons)
            storedOnce_.clear();
        return;
    }
    // Failures count 0 bytes, so only the icon count bounds them.
    while (!order_.empty() && (bytes_ + bytes > kMaxBytes || icons_.size() >= kMaxIcons)) {
        const auto oldest = icons_.find(order_.front());
        bytes_ -= BytesOf(oldest->second);
        icons_.erase(oldest);
        order_.pop_front();
    }
    icons_.emplace(key, std::move(icon));
    order_.push_back(key);
    bytes_ += bytes;
}

std::optional<std::optional<DecodeCache::Key>> DecodeCache::findChoice(const ChoiceKey& key) const {
    const auto found = choices_.find(key);
    if (found == choices_.end())
        return std::nullopt;
    return found->second;
}

void DecodeCache::storeChoice(const ChoiceKey& key, std::optional<Key> chosen) {
    if (choices_.size() >= kMaxChoices)
        choices_.clear();
    // A key already present keeps its earlier choice.
    choices_.emplace(key, chosen);
}

} // namespace morvane::pe
