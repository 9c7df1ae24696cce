/*
 * Parses the header and directory of an ICO image in memory and copies each entry's picture bytes
 * into a group. It works in two passes over the directory: the first adds up the sizes, the second
 * copies, so an oversized total is refused before any picture is allocated.
 */
#include "app/catalogue/IcoFileGroup.h"

namespace morvane {

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

// Reads little-endian without a bounds check; the caller must have made sure that at + 1 lies
// inside the span.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

} // namespace

std::optional<pe::IconGroup> ReadIcoGroup(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize || U16(bytes, 0) != 0 || U16(bytes, 2) != 1) {
        return std::nullopt;
    }
    const std::size_t count = U16(bytes, 4);
    // Once this passes, the whole directory can be read without further checks. Three entries need
    // 6 + 3 × 16 = 54 bytes.
    if (count == 0 || count > kMaxIcoEntries || kHeaderSize + count * kEntrySize > bytes.size()) {
        return std::nullopt;
    }
    // 64-bit sums: an offset near 4 GiB plus a size must not wrap.
    const auto inside = [&](std::size_t at) {
        const std::uint64_t size = U32(bytes, at + 8);
        return size > 0 && U32(bytes, at + 12) + size <= bytes.size();
    };
    // Entries may overlap: the total is checked before anything is copied.
    std::uint64_t total = 0;
    // For example, 256 entries that all point at the same 1 MiB would copy 256 MiB, well over the
    // 32 MiB limit.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        total += inside(at) ? U32(bytes, at + 8) : 0;
    }
    if (total > kMaxIcoGroupBytes) {
        return std::nullopt;
    }
    pe::IconGroup group;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        // A dropped entry leaves no gap, so positions in the group can differ from those in the
        // file's directory.
        if (!inside(at)) {
            continue;
        }
        const std::uint64_t size = U32(bytes, at + 8);
        const std::uint64_t offset = U32(bytes, at + 12);
        pe::RawIconEntry entry;
        // Kept as the raw byte: a width of 256 is stored as 0 in an ICO file and stays 0 here.
        entry.width = bytes[at];
        entry.height = bytes[at + 1];
        entry.colorCount = bytes[at + 2];
        entry.reserved = bytes[at + 3];
        entry.planes = U16(bytes, at + 4);
        entry.bitCount = U16(bytes, at + 6);
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        entry.image.assign(first, first + static_cast<std::ptrdiff_t>(size));
        group.entries.push_back(std::move(entry));
    }
    if (group.entries.empty()) {
        return std::nullopt;
    }
    return group;
}

} // namespace morvane
