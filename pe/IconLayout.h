// On-disk layout of icon directories: the group directory of an RT_GROUP_ICON
// resource (GRPICONDIR, entries naming icon resources by id) and the directory
// of an ICO file (ICONDIR, entries naming their images by file offset). Both
// start with the same three-field header.
#pragma once

#include "pe/ByteView.h"
#include "pe/IconReader.h"

#include <cstdint>
#include <optional>

namespace morvane::pe {

// The header of GRPICONDIR and ICONDIR.
struct IconDirHeader {
    static constexpr std::uint64_t kSize = 6;
    static constexpr std::uint64_t kReservedAt = 0;
    static constexpr std::uint64_t kTypeAt = 2;
    static constexpr std::uint64_t kCountAt = 4;
    static constexpr std::uint16_t kTypeIcon = 1;
    static constexpr std::uint16_t kTypeCursor = 2;

    std::uint16_t reserved = 0;
    std::uint16_t type = 0;
    std::uint16_t count = 0;

    static std::optional<IconDirHeader> Read(ByteView bytes) {
        const auto h = bytes.sub(0, kSize);
        if (!h)
            return std::nullopt;
        return IconDirHeader{*h->u16(kReservedAt), *h->u16(kTypeAt), *h->u16(kCountAt)};
    }
};

// The fields GRPICONDIRENTRY and ICONDIRENTRY share, in the same places.
struct IconDirEntryFields {
    static constexpr std::uint64_t kWidthAt = 0;
    static constexpr std::uint64_t kHeightAt = 1;
    static constexpr std::uint64_t kColorCountAt = 2;
    static constexpr std::uint64_t kReservedAt = 3;
    static constexpr std::uint64_t kPlanesAt = 4;
    static constexpr std::uint64_t kBitCountAt = 6;
    static constexpr std::uint64_t kBytesInResAt = 8;

    // The directory fields of an entry whose record starts at `at`; the caller
    // has checked that the whole record lies in `bytes`.
    static RawIconEntry Read(ByteView bytes, std::uint64_t at) {
        RawIconEntry entry;
        entry.width = *bytes.u8(at + kWidthAt);
        entry.height = *bytes.u8(at + kHeightAt);
        entry.colorCount = *bytes.u8(at + kColorCountAt);
        entry.reserved = *bytes.u8(at + kReservedAt);
        entry.planes = *bytes.u16(at + kPlanesAt);
        entry.bitCount = *bytes.u16(at + kBitCountAt);
        return entry;
    }
};

// GRPICONDIRENTRY: the image is the icon resource with id `id`.
struct GroupIconDirEntry : IconDirEntryFields {
    static constexpr std::uint64_t kSize = 14;
    static constexpr std::uint64_t kIdAt = 12;
};

// The entry of a cursor group's directory (CURSORDIRENTRY in a resource):
// 16-bit width and height (the height counting colour and mask rows), then
// planes, bit count, size and id where an icon group's entry has them.
struct GroupCursorDirEntry {
    static constexpr std::uint64_t kSize = 14;
    static constexpr std::uint64_t kWidthAt = 0;
    static constexpr std::uint64_t kHeightAt = 2;
    static constexpr std::uint64_t kPlanesAt = 4;
    static constexpr std::uint64_t kBitCountAt = 6;
    static constexpr std::uint64_t kIdAt = 12;

    // The fields as an icon entry has them (a side of 256 or more as 0).
    static RawIconEntry Read(ByteView bytes, std::uint64_t at) {
        const auto side = [](std::uint32_t value) {
            return static_cast<std::uint8_t>(value >= 256 ? 0 : value);
        };
        RawIconEntry entry;
        entry.width = side(*bytes.u16(at + kWidthAt));
        entry.height = side(*bytes.u16(at + kHeightAt) / 2u);
        entry.planes = *bytes.u16(at + kPlanesAt);
        entry.bitCount = *bytes.u16(at + kBitCountAt);
        return entry;
    }
};
static_assert(GroupCursorDirEntry::kIdAt == GroupIconDirEntry::kIdAt &&
              GroupCursorDirEntry::kSize == GroupIconDirEntry::kSize);

// The start of a cursor resource (RT_CURSOR): the hot spot, then the image.
struct CursorHotSpotPrefix {
    static constexpr std::uint64_t kSize = 4;
    static constexpr std::uint64_t kXAt = 0;
    static constexpr std::uint64_t kYAt = 2;
};

// ICONDIRENTRY: the image is `bytesInRes` bytes at `imageOffset` in the file.
// A .cur file's entry keeps the hot spot where planes and bit count are.
struct IconDirEntry : IconDirEntryFields {
    static constexpr std::uint64_t kSize = 16;
    static constexpr std::uint64_t kImageOffsetAt = 12;
};

} // namespace morvane::pe
