/*
 * Lists the stored images of an icon group from their headers and picks the one that best fits a
 * size. DecodeBestEntry ranks the entries by what ListIconEntries reports, then decodes them in
 * that order until one succeeds, so usually a single image is decoded. The result is scaled only
 * if its size and the caller's wish require it.
 */
#include "tools/IconEntries.h"

#include "pe/IconImage.h"

#include <algorithm>
#include <numeric>

namespace morvane::tools {

namespace {

int Extent(const IconEntryInfo& e) {
    return std::max(e.width, e.height);
}

// The picture's size for an entry of `width` × `height`: its larger side
// brought to `size`, the other in proportion (icons are square in practice).
std::pair<int, int> TargetSize(int width, int height, int size) {
    if (width == height) {
        return {size, size};
    }
    // The division needs a larger side above zero; DecodeBestEntry drops pictures without positive
    // sides first.
    const long long larger = std::max(width, height);
    const auto scaled = [&](int side) {
        // The product is formed in long long so that it cannot overflow int. The lower bound of 1
        // keeps thin pictures alive: 100 × 2 brought to 32 gives 2 * 32 / 100 = 0, which becomes
        // 1.
        return std::max(1, static_cast<int>(side * static_cast<long long>(size) / larger));
    };
    return {scaled(width), scaled(height)};
}

} // namespace

std::vector<std::optional<IconEntryInfo>> ListIconEntries(const pe::IconGroup& group) {
    std::vector<std::optional<IconEntryInfo>> list;
    list.reserve(group.entries.size());
    for (const pe::RawIconEntry& entry : group.entries) {
        const auto header = pe::ProbeIconImage(pe::ByteView(entry.image));
        if (header) {
            list.push_back(
                IconEntryInfo{header->width, header->height, header->bitDepth, header->isPng});
        } else {
            // The empty place keeps positions in the list equal to those in group.entries, on
            // which DecodeBestEntry relies.
            list.push_back(std::nullopt);
        }
    }
    return list;
}

std::optional<pe::DecodedIcon> DecodeBestEntry(const pe::IconGroup& group, int size,
                                               bool allowEnlarge) {
    const std::vector<std::optional<IconEntryInfo>> infos = ListIconEntries(group);
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        if (infos[i]) {
            order.push_back(i);
        }
    }
    // Entries at least `size` first, smallest first; then the smaller ones,
    // largest first. Deepest colour first within one size; stable otherwise.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const IconEntryInfo& x = *infos[a];
        const IconEntryInfo& y = *infos[b];
        const bool xFits = Extent(x) >= size;
        const bool yFits = Extent(y) >= size;
        if (xFits != yFits) {
            return xFits;
        }
        if (Extent(x) != Extent(y)) {
            // For size 32, stored sizes 16, 24, 48 and 256 are tried as 48, 256, 24, 16.
            return xFits ? Extent(x) < Extent(y) : Extent(x) > Extent(y);
        }
        return x.bitDepth > y.bitDepth;
    });
    for (std::size_t i : order) {
        std::optional<pe::DecodedIcon> icon =
            pe::DecodeIconEntry(std::span<const std::uint8_t>(group.entries[i].image));
        if (!icon || icon->width <= 0 || icon->height <= 0) {
            continue;
        }
        // The decoded picture's own size decides from here on, not the header's that ranked it.
        const int extent = std::max(icon->width, icon->height);
        if (extent == size || (extent < size && !allowEnlarge)) {
            return icon;
        }
        const auto [width, height] = TargetSize(icon->width, icon->height, size);
        return pe::ScaleIcon(*icon, width, height);
    }
    return std::nullopt;
}

} // namespace morvane::tools
