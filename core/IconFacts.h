// What the views say about one icon beside its picture: its resource id or
// name, the entries its group stores, their bytes, and which stored images
// are the same as another icon's (for finding identical icons). Read once per
// icon while a catalogue is built, so sorting, filtering and folding never go
// back to the file.
#pragma once

#include "pe/IconReader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace morvane::core {

class StoredEntryPool;

struct IconFacts {
    // The group's resource id or name; empty when it has none (an ICO file)
    // or it cannot be read.
    std::optional<pe::ResourceName> name;
    // The stored entries in stored order; empty when the group cannot be read.
    std::vector<pe::IconEntryInfo> entries;
    // Per entry, the number the catalogue's pool gave its stored bytes: equal
    // numbers are equal bytes. Empty when read without a pool.
    std::vector<std::uint32_t> entryIds;
    // The stored images' bytes together.
    std::uint64_t groupBytes = 0;
};

// Facts of group `index` of `file` (its stored images read once); with
// `pool`, they are numbered there as well.
IconFacts ReadIconFacts(const pe::IconResources& file, std::uint16_t index, StoredEntryPool* pool);

// The distinct entry widths, ascending.
std::vector<int> StoredWidths(const IconFacts& facts);
// The deepest colour depth stored; 0 without entries.
int DeepestDepth(const IconFacts& facts);
bool HasPngEntry(const IconFacts& facts);
bool HasBmpEntry(const IconFacts& facts);

} // namespace morvane::core
