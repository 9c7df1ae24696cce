#include "pe/IconLayout.h"
#include "pe/IconReader.h"

#include <limits>

namespace morvane::pe {

namespace {
constexpr std::size_t kHeaderSize = IconDirHeader::kSize;
constexpr std::size_t kEntrySize = IconDirEntry::kSize;

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
} // namespace

std::vector<std::uint8_t> EncodeIcoFile(const IconGroup& group) {
    // The directory counts entries in 16 bits.
    const std::size_t count =
        std::min<std::size_t>(group.entries.size(), std::numeric_limits<std::uint16_t>::max());
    std::size_t total = kHeaderSize + count * kEntrySize;
    for (std::size_t i = 0; i < count; ++i)
        total += group.entries[i].image.size();
    std::vector<std::uint8_t> out(total, 0);
    PutU16(out, IconDirHeader::kTypeAt, IconDirHeader::kTypeIcon);
    PutU16(out, IconDirHeader::kCountAt, static_cast<std::uint32_t>(count));
    std::size_t offset = kHeaderSize + count * kEntrySize;
    for (std::size_t i = 0; i < count; ++i) {
        const RawIconEntry& e = group.entries[i];
        const std::size_t at = kHeaderSize + i * kEntrySize;
        out[at + IconDirEntry::kWidthAt] = e.width;
        out[at + IconDirEntry::kHeightAt] = e.height;
        out[at + IconDirEntry::kColorCountAt] = e.colorCount;
        out[at + IconDirEntry::kReservedAt] = e.reserved;
        PutU16(out, at + IconDirEntry::kPlanesAt, e.planes);
        PutU16(out, at + IconDirEntry::kBitCountAt, e.bitCount);
        PutU32(out, at + IconDirEntry::kBytesInResAt, e.image.size());
        PutU32(out, at + IconDirEntry::kImageOffsetAt, offset);
        std::copy(e.image.begin(), e.image.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += e.image.size();
    }
    return out;
}

} // namespace morvane::pe
