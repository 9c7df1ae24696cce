/*
 * Answers questions about an icon group's entry widths from its entry list alone. One function
 * builds the sorted list of sizes to offer, another picks the width to draw from, and the last
 * tests for an exact width. They share no state and leave the list unchanged.
 */
#include "app/catalogue/GroupSizes.h"

#include <algorithm>
#include <map>

namespace morvane {

std::vector<GroupSize> GroupSizes(const std::vector<pe::IconEntryInfo>& entries) {
    std::map<int, std::vector<int>> bySize;
    // Indexing creates the standard size with no depths, so it appears even if no entry has it.
    bySize[pe::kLargeIconSize];
    for (const pe::IconEntryInfo& entry : entries) {
        std::vector<int>& depths = bySize[entry.width];
        if (std::find(depths.begin(), depths.end(), entry.bitDepth) == depths.end()) {
            depths.push_back(entry.bitDepth);
        }
    }
    std::vector<GroupSize> sizes;
    sizes.reserve(bySize.size());
    for (auto& [size, depths] : bySize) {
        std::sort(depths.begin(), depths.end(), std::greater<>());
        sizes.push_back(GroupSize{size, std::move(depths)});
    }
    return sizes;
}

// With widths 16, 32 and 48, asking for 40 gives 48. Asking for 300 is clamped to 256, which none
// reaches, so the largest, 48, is returned.
int PictureSourceSize(const std::vector<pe::IconEntryInfo>& entries, int pixels) {
    const int wanted = std::clamp(pixels, 1, kLargestEntrySize);
    int atLeast = 0;
    int largest = 0;
    for (const pe::IconEntryInfo& entry : entries) {
        largest = std::max(largest, entry.width);
        if (entry.width >= wanted && (atLeast == 0 || entry.width < atLeast)) {
            atLeast = entry.width;
        }
    }
    return atLeast != 0 ? atLeast : largest;
}

bool HasEntryOfSize(const std::vector<pe::IconEntryInfo>& entries, int size) {
    return std::any_of(entries.begin(), entries.end(),
                       [size](const pe::IconEntryInfo& entry) { return entry.width == size; });
}

} // namespace morvane
