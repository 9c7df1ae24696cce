// Finding identical icons: icons that show the same picture at every size
// their groups both store. The 32 px picture makes the first cut (its number
// comes from a pool that compared the pixels); the stored entries confirm it
// size by size, by their pool numbers (compared bytes). An icon that could
// not be read is never identical to any other.
#pragma once

#include "core/IconFacts.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane::core {

struct FoldCandidate {
    // Equal numbers: the same 32 px picture, pixel for pixel.
    std::uint64_t picture = 0;
    // False for an icon the file promised but could not deliver.
    bool usable = false;
    // The icon's group; entries with entryIds, or nullptr when unknown (then
    // the icon folds with nothing).
    const IconFacts* facts = nullptr;
};

// For each candidate, the position of the first candidate it is identical
// to: its own position when none before it is. Every member of one fold
// agrees with every other at each size both store.
std::vector<std::size_t> FoldIdentical(const std::vector<FoldCandidate>& candidates);

// How many distinct pictures a fold leaves: the positions that are their own first.
std::size_t DistinctCount(const std::vector<std::size_t>& firstIdentical);

} // namespace morvane::core
