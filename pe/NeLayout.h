// On-disk layout of the parts of a 16-bit NE executable the icon reader
// follows: the header's pointer to the resource table, and that table (an
// alignment shift, then type blocks of name records, ended by a zero type).
#pragma once

#include "pe/ByteView.h"

#include <cstdint>
#include <optional>

namespace morvane::pe {

// IMAGE_OS2_HEADER: the signature and the resource table's offset from it.
struct NeHeader {
    static constexpr std::uint64_t kSignatureAt = 0x00;
    static constexpr std::uint64_t kResourceTableAt = 0x24; // ne_rsrctab
    static constexpr std::uint16_t kSignature = 0x454E;     // "NE"

    std::uint16_t resourceTable = 0;

    static std::optional<NeHeader> Read(ByteView bytes, std::uint64_t at) {
        if (bytes.u16(at + kSignatureAt) != std::optional<std::uint16_t>(kSignature))
            return std::nullopt;
        const auto table = bytes.u16(at + kResourceTableAt);
        if (!table)
            return std::nullopt;
        return NeHeader{*table};
    }
};

// The high bit of a type or resource id: an integer, not a name. Without it
// the value is the offset of a length-prefixed name from the table's start.
inline constexpr std::uint16_t kNeIntegerId = 0x8000;

// The table starts with the shift that positions and lengths are scaled by.
inline constexpr std::uint64_t kNeAlignShiftSize = 2;

// TYPEINFO: one resource type and the count of name records after it. A type
// id of 0 ends the table.
struct NeTypeInfo {
    static constexpr std::uint64_t kSize = 8;
    static constexpr std::uint64_t kTypeIdAt = 0;
    static constexpr std::uint64_t kResourceCountAt = 2;

    std::uint16_t typeId = 0;
    std::uint16_t resourceCount = 0;

    static std::optional<NeTypeInfo> Read(ByteView bytes, std::uint64_t at) {
        const auto t = bytes.sub(at, kSize);
        if (!t)
            return std::nullopt;
        return NeTypeInfo{*t->u16(kTypeIdAt), *t->u16(kResourceCountAt)};
    }
};

// NAMEINFO: one resource, its position and length in alignment units.
struct NeNameInfo {
    static constexpr std::uint64_t kSize = 12;
    static constexpr std::uint64_t kOffsetAt = 0;
    static constexpr std::uint64_t kLengthAt = 2;
    static constexpr std::uint64_t kFlagsAt = 4;
    static constexpr std::uint64_t kIdAt = 6;

    std::uint16_t offset = 0;
    std::uint16_t length = 0;
    std::uint16_t id = 0;

    static std::optional<NeNameInfo> Read(ByteView bytes, std::uint64_t at) {
        const auto n = bytes.sub(at, kSize);
        if (!n)
            return std::nullopt;
        return NeNameInfo{*n->u16(kOffsetAt), *n->u16(kLengthAt), *n->u16(kIdAt)};
    }
};

} // namespace morvane::pe
