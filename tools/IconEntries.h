// What the tool asks of an icon group beyond the reader's one-call answers:
// the list of its entries, and the entry that best fits a size, decoded.
#pragma once

#include "pe/IconReader.h"

#include <optional>
#include <vector>

namespace morvane::tools {

// One stored entry as its image header describes it.
struct IconEntryInfo {
    int width = 0;
    int height = 0;
    int bitDepth = 0; // 32 for PNG entries
    bool isPng = false;
};

// Each entry of the group in stored order; std::nullopt for one whose image
// is not a DIB or PNG the reader can decode.
std::vector<std::optional<IconEntryInfo>> ListIconEntries(const pe::IconGroup& group);

// The entry that best fits a size × size picture, decoded: the smallest
// entry at least that large, scaled down smoothly when larger; else the
// largest, enlarged to the size only when `allowEnlarge`. Among entries of
// one size the deepest colour wins. When the chosen entry cannot be decoded
// the next one in that order is taken. std::nullopt when none decodes.
std::optional<pe::DecodedIcon> DecodeBestEntry(const pe::IconGroup& group, int size,
                                               bool allowEnlarge);

} // namespace morvane::tools
