// Drives the reader's read of an ICO file held in memory over arbitrary
// bytes, then uses the group the way the catalogue does (entry list, the
// icon, the best entry at two sizes) and writes it out as an ICO file again. A group must keep to
// the limits, hold only non-empty images, and read back unchanged from its own encoding.
#include "fuzz/WholeIcon.h"
#include "pe/IconGroupDirectory.h"
#include "pe/IconReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace morvane;

void Check(const std::optional<pe::DecodedIcon>& icon) {
    morvane::fuzz::TrapUnlessWhole(icon);
}

bool SameEntry(const pe::RawIconEntry& a, const pe::RawIconEntry& b) {
    return a.width == b.width && a.height == b.height && a.colorCount == b.colorCount &&
           a.reserved == b.reserved && a.planes == b.planes && a.bitCount == b.bitCount &&
           a.image == b.image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto group = pe::ReadIcoGroup(bytes);
    if (!group)
        return 0;
    if (group->entries.empty() || group->entries.size() > pe::kMaxGroupEntries)
        __builtin_trap();
    std::uint64_t total = 0;
    for (const pe::RawIconEntry& entry : group->entries) {
        if (entry.image.empty() || entry.image.size() > size)
            __builtin_trap();
        total += entry.image.size();
    }
    if (total > pe::kMaxGroupBytes)
        __builtin_trap();

    if (pe::ListIconEntries(*group).size() != group->entries.size())
        __builtin_trap();
    const auto icon = pe::DecodeIconGroup(*group);
    Check(icon);
    if (icon && (icon->width != pe::kLargeIconSize || icon->height != pe::kLargeIconSize))
        __builtin_trap();
    for (const int pictureSize : {16, 256}) {
        const auto picture = pe::DecodeBestEntry(*group, pictureSize, false);
        Check(picture);
        if (picture && picture->width > pictureSize)
            __builtin_trap();
    }

    // What the app saves for this group must open as the same group.
    const auto again = pe::ReadIcoGroup(pe::EncodeIcoFile(*group));
    if (!again || again->entries.size() != group->entries.size())
        __builtin_trap();
    for (std::size_t i = 0; i < group->entries.size(); ++i) {
        if (!SameEntry(group->entries[i], again->entries[i]))
            __builtin_trap();
    }
    return 0;
}
