/*
 * Turns a group directory into a list of entry references, and decides which entry of a group
 * serves a wanted size. Reading pairs each entry's stored fields with the extent the look-up gives
 * for its id and drops entries without data, so positions in the result can differ from those in
 * the directory. The two choosers see only probed headers, some of them empty, and answer with
 * positions in the list they were given. SizeForPicture then turns the header of a ranked entry
 * into the size to decode it at.
 */
#include "pe/IconGroupDirectory.h"

#include "pe/IconImage.h"
#include "pe/IconLayout.h"

#include <algorithm>

namespace morvane::pe {

std::optional<std::vector<GroupEntryRef>> IconIdTable::groupEntries(std::size_t index) const {
    const auto directory = groupDirectory(index);
    if (!directory)
        return std::nullopt;
    return ReadGroupDirectory(
        source(), *directory, [this](std::uint16_t id) { return iconData(id); }, kind_);
}

namespace {

// The entry of a cursor resource: its image is what follows the hot spot.
// std::nullopt when nothing follows the hot spot.
std::optional<GroupEntryRef> CursorEntry(const ImageSource& source, Extent resource,
                                         const RawIconEntry& fields) {
    // A resource of exactly 4 bytes is a hot spot with no image and is refused too. The check also
    // keeps the size subtraction below from wrapping.
    if (resource.size <= CursorHotSpotPrefix::kSize)
        return std::nullopt;
    const auto prefix = source.read(resource.offset, CursorHotSpotPrefix::kSize);
    if (!prefix)
        return std::nullopt;
    return GroupEntryRef{
        fields,
        {resource.offset + CursorHotSpotPrefix::kSize, resource.size - CursorHotSpotPrefix::kSize},
        HotSpot{*prefix->view().u16(CursorHotSpotPrefix::kXAt),
                *prefix->view().u16(CursorHotSpotPrefix::kYAt)}};
}

} // namespace

std::optional<std::vector<GroupEntryRef>> ReadGroupDirectory(const ImageSource& source,
                                                             Extent directory,
                                                             const IconLookup& lookup,
                                                             ResourceKind kind) {
    // Only the part of the data a directory of the most entries can use is read.
    constexpr std::uint64_t kMaxDirectoryBytes =
        IconDirHeader::kSize + std::uint64_t{kMaxGroupEntries} * GroupIconDirEntry::kSize;
    // At most 6 + 256 * 14 = 3590 bytes are read, whatever size the resource table gives.
    const auto bytes = source.read(directory.offset, std::min(directory.size, kMaxDirectoryBytes));
    if (!bytes)
        return std::nullopt;
    const ByteView view = bytes->view();
    const auto header = IconDirHeader::Read(view);
    if (!header || header->count > kMaxGroupEntries)
        return std::nullopt;
    // A directory cut short is refused whole, not read up to the cut: 3 entries need 6 + 42 = 48
    // bytes. The unchecked dereferences in the loop rely on this.
    const auto entries = view.sub(IconDirHeader::kSize, header->count * GroupIconDirEntry::kSize);
    if (!entries)
        return std::nullopt;
    std::vector<GroupEntryRef> result;
    for (std::uint64_t i = 0; i < header->count; ++i) {
        const std::uint64_t at = i * GroupIconDirEntry::kSize;
        // The id lies at the same offset in icon and cursor entries, so one look-up serves both
        // kinds.
        auto image = lookup(*entries->u16(at + GroupIconDirEntry::kIdAt));
        if (!image || image->size == 0)
            continue;
        if (kind == ResourceKind::kIcons) {
            result.push_back({GroupIconDirEntry::Read(*entries, at), *image, std::nullopt});
            continue;
        }
        if (auto cursor = CursorEntry(source, *image, GroupCursorDirEntry::Read(*entries, at)))
            result.push_back(std::move(*cursor));
    }
    return result;
}

std::optional<std::size_t> ChooseIconEntry(const std::vector<std::optional<EntryHeader>>& headers,
                                           int size) {
    const auto area = [](const EntryHeader& h) {
        return static_cast<std::int64_t>(h.width) * h.height;
    };
    // `better(a, b)`: candidate a beats the best so far b; ties keep the earlier entry.
    const auto pick = [&](auto eligible, auto better) {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < headers.size(); ++i) {
            if (!headers[i] || !eligible(*headers[i]))
                continue;
            if (!best || better(*headers[i], *headers[*best]))
                best = i;
        }
        return best;
    };
    const auto deeper = [](const EntryHeader& a, const EntryHeader& b) {
        return a.bitDepth > b.bitDepth;
    };
    // For size 32 and entries of 16, 48 and 256 this pass finds nothing, and the next takes 48.
    if (auto exact =
            pick([&](const EntryHeader& h) { return h.width == size && h.height == size; }, deeper))
        return exact;
    const auto larger = [&](const EntryHeader& h) { return h.width >= size && h.height >= size; };
    if (auto nearest = pick(larger, [&](const EntryHeader& a, const EntryHeader& b) {
            return area(a) < area(b) || (area(a) == area(b) && deeper(a, b));
        }))
        return nearest;
    // Reached only when no readable entry covers the size on both axes, so the result is empty
    // only if no header could be read.
    return pick([](const EntryHeader&) { return true; },
                [&](const EntryHeader& a, const EntryHeader& b) {
                    return area(a) > area(b) || (area(a) == area(b) && deeper(a, b));
                });
}

std::vector<std::size_t> RankForSize(const std::vector<std::optional<EntryHeader>>& headers,
                                     int size) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < headers.size(); ++i)
        if (headers[i])
            order.push_back(i);
    // Width alone decides the half an entry falls in: for size 32, widths 16, 48, 24, 32 are
    // ordered 32, 48, 24, 16.
    const auto wide = [&](std::size_t i) { return headers[i]->width >= size; };
    // Indices start in stored order, and the stable sort keeps that order for entries equal in
    // every field compared.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const EntryHeader& x = *headers[a];
        const EntryHeader& y = *headers[b];
        if (wide(a) != wide(b))
            return wide(a);
        if (x.width != y.width)
            return wide(a) ? x.width < y.width : x.width > y.width;
        if (x.height != y.height)
            return wide(a) ? x.height < y.height : x.height > y.height;
        return x.bitDepth > y.bitDepth;
    });
    return order;
}

std::pair<int, int> SizeForPicture(const EntryHeader& header, int size, bool allowEnlarge) {
    if (header.width == size || (header.width < size && !allowEnlarge))
        return {header.width, header.height};
    // Adding half the width rounds to nearest: 48 × 32 at size 32 gives (1024 + 24) / 48 = 21. The
    // width must not be 0 here.
    const std::int64_t height =
        (std::int64_t{header.height} * size + header.width / 2) / header.width;
    // A 1024 × 1 image at size 16 would round to height 0; the clamp makes it 1.
    return {size, static_cast<int>(std::clamp<std::int64_t>(height, 1, kMaxEntryDimension))};
}

} // namespace morvane::pe
