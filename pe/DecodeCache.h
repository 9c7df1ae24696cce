// Icons decoded from one file, kept so that what many groups share (one
// directory, one entry image) is chosen once and decoded at most twice per
// size. A picture is kept only when it is asked for a second time: nearly
// every group has images of its own, and holding each file's pictures until
// it closes grew the heap by a page fault every few icons. Bounded in memory:
// past the limits, the oldest go first.
#pragma once

#include "pe/IconReader.h"
#include "pe/ImageSource.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace morvane::pe {

class DecodeCache {
public:
    // An entry image decoded and scaled to width × height.
    struct Key {
        Extent image;
        int width = 0;
        int height = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // The entry a group directory gives for one purpose (which choice, which size).
    struct ChoiceKey {
        Extent directory;
        int purpose = 0;
        int size = 0;
        friend bool operator==(const ChoiceKey&, const ChoiceKey&) = default;
    };

    // std::nullopt when nothing is known of `key`; otherwise the icon, or
    // nullptr when it could not be decoded.
    std::optional<std::shared_ptr<const DecodedIcon>> find(const Key& key) const;
    // `icon` nullptr: the entry could not be decoded at that size (always
    // kept). A picture is kept from the second time its key is stored.
    void store(const Key& key, std::shared_ptr<const DecodedIcon> icon);

    // std::nullopt when nothing is known; otherwise the decode the choice led
    // to, or std::nullopt inside when no entry could be decoded.
    std::optional<std::optional<Key>> findChoice(const ChoiceKey& key) const;
    void storeChoice(const ChoiceKey& key, std::optional<Key> chosen);

private:
    struct Hash {
        std::size_t operator()(const Key& k) const;
        std::size_t operator()(const ChoiceKey& k) const;
    };

    std::unordered_map<Key, std::shared_ptr<const DecodedIcon>, Hash> icons_;
    std::deque<Key> order_; // oldest first
    std::uint64_t bytes_ = 0;
    std::unordered_set<Key, Hash> storedOnce_; // pictures not kept yet
    std::unordered_map<ChoiceKey, std::optional<Key>, Hash> choices_;
};

} // namespace morvane::pe
