// The sizes an icon group offers, as a row of choices shows them, and which
// of its entries a picture of a given size is best drawn from. Entry lists
// come from the reader (pe::IconEntryInfo); nothing here reads a file.
#pragma once

#include "pe/IconReader.h"

#include <vector>

namespace morvane {

// The largest entry a picture is drawn from: an icon directory cannot name more.
inline constexpr int kLargestEntrySize = 256;

struct GroupSize {
    // Width in pixels.
    int size = 0;
    // The colour depths stored at that width, deepest first; empty for the
    // standard large size when the group stores no entry of it (the catalogue
    // then holds it scaled from another entry).
    std::vector<int> depths;

    bool Stored() const { return !depths.empty(); }
};

// The distinct entry widths in ascending order, each with its depths. The
// standard large size is always among them, so it can stay the one chosen.
std::vector<GroupSize> GroupSizes(const std::vector<pe::IconEntryInfo>& entries);

// The width of the entry a picture `pixels` wide is best drawn from: the
// smallest stored width of at least min(pixels, 256), else the largest one.
// 0 when the group has no entries.
int PictureSourceSize(const std::vector<pe::IconEntryInfo>& entries, int pixels);

// Whether the group stores an entry exactly `size` wide.
bool HasEntryOfSize(const std::vector<pe::IconEntryInfo>& entries, int size);

} // namespace morvane
