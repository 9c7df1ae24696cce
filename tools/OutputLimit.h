// What one input may make the tool write or print. A hostile file can name
// one large image from every one of 65,536 groups, or give each group a name
// of 65,535 characters; the output is bounded by the input's own size, with
// room for the largest real files' icons.
#pragma once

#include <algorithm>
#include <cstdint>

namespace morvane::tools {

// Files written: room for thumbnail-sized pictures of the smallest files.
inline constexpr std::uint64_t kOutputPerInputByte = 64;
inline constexpr std::uint64_t kMinOutputPerInput = 8u << 20;
// Text listed: an entry of a group directory takes 14 bytes and lists in
// about 60, a name's UTF-16 character in at most 6; a file whose groups do
// not share their directories never comes near this.
inline constexpr std::uint64_t kListingPerInputByte = 8;
inline constexpr std::uint64_t kMinListingPerInput = 1u << 20;

constexpr std::uint64_t BoundFor(std::uint64_t inputBytes, std::uint64_t perByte,
                                 std::uint64_t floor) {
    constexpr std::uint64_t kMaxInput = std::uint64_t{1} << 40; // far from overflow
    return std::max(floor, std::min(inputBytes, kMaxInput) * perByte);
}

constexpr std::uint64_t OutputLimitFor(std::uint64_t inputBytes) {
    return BoundFor(inputBytes, kOutputPerInputByte, kMinOutputPerInput);
}

constexpr std::uint64_t ListingLimitFor(std::uint64_t inputBytes) {
    return BoundFor(inputBytes, kListingPerInputByte, kMinListingPerInput);
}

} // namespace morvane::tools
