// A decoded 32 px picture as a key for finding identical icons: its number in
// a pool that compares every byte, and a stable hash to print.
#pragma once

#include "core/ExactBytesPool.h"
#include "pe/IconReader.h"

#include <cstdint>

namespace morvane::core {

// Equal numbers: the same width, height, colours and mask.
std::uint32_t PictureNumber(const pe::DecodedIcon& icon, ExactBytesPool& pool);

// FNV-1a (64 bits) over the width and height (two bytes each, little-endian),
// the colours (B, G, R, A) and the mask: the same on every machine and run.
std::uint64_t PictureHash(const pe::DecodedIcon& icon);

} // namespace morvane::core
