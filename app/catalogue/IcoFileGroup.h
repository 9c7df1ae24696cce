// An ICO file read as one icon group, every entry as stored, for files the
// icon reader does not open itself. The file is untrusted: entries that
// point outside it are left out, and counts and sizes are capped.
#pragma once

#include "pe/IconReader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace morvane {

// More entries or bytes than any real icon carries mean a broken file (the
// icon reader's limits for a group).
inline constexpr std::size_t kMaxIcoEntries = 256;
inline constexpr std::uint64_t kMaxIcoGroupBytes = 32u << 20;

// The group of an ICO file image; std::nullopt when it is not an ICO file
// (header reserved 0, type 1, at least one entry), no entry lies inside it,
// or the entries together exceed the limit.
std::optional<pe::IconGroup> ReadIcoGroup(std::span<const std::uint8_t> bytes);

} // namespace morvane
