// What the views say about one icon beside its picture: its resource id or
// name, the entries its group stores, their bytes, and which stored images
// are the same as another icon's (for finding identical icons). Read once per
// icon while a catalogue is built, so sorting, filtering and folding never go
// back to the file.
#pragma once

#include "pe/IconReader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace morvane::core {

class ExactBytesPool;

struct IconFacts {
    // The group's resource id or name; empty when it has none (an ICO file)
    // or it cannot be read.
    std::optional<pe::ResourceName> name;
    // The stored entries in stored order; empty when the group cannot be read.
    std::vector<pe::IconEntryInfo> entries;
    // Per entry, the number the catalogue's pool gave its stored bytes: equal
    // numbers are equal bytes. Empty when read without a pool or when the
    // file's bound on reading was spent.
    std::vector<std::uint32_t> entryIds;
    // The stored images' bytes together, as the group directory gives them.
    std::uint64_t groupBytes = 0;
    // A cursor's facts (cursors are shown on request): its hot spot in its
    // picture of the standard size and its frames; an icon has none.
    bool cursor = false;
    pe::HotSpot hotSpot;
    int frames = 0;
};

// Reads the facts of one file's icons. Each stored image is read and
// numbered once however many groups name it, and what numbering may read of
// one file is bounded by its size: past that, entries keep no numbers and
// their icons fold with nothing. One reader serves one thread.
class IconFactsReader {
public:
    // With `pool`, stored images are numbered there; without, no image is
    // read. `budget`: the bytes numbering may read (BudgetFor the file's size).
    IconFactsReader(const pe::IconResources& file, ExactBytesPool* pool);
    IconFactsReader(const pe::IconResources& file, ExactBytesPool* pool, std::uint64_t budget);
    IconFacts Read(std::uint16_t index);

    // What one file may read for numbering: 16 times its size, at least 64 MiB.
    static std::uint64_t BudgetFor(std::uint64_t fileSize);

private:
    const pe::IconResources& file_;
    ExactBytesPool* pool_;
    std::uint64_t left_;
    // Numbers of the images read so far, by where they lie.
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint32_t> numbered_;
};

// The distinct entry widths, ascending.
std::vector<int> StoredWidths(const IconFacts& facts);
// The deepest colour depth stored; 0 without entries.
int DeepestDepth(const IconFacts& facts);
bool HasPngEntry(const IconFacts& facts);
bool HasBmpEntry(const IconFacts& facts);

} // namespace morvane::core
