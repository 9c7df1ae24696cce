// Identical icons of a catalogue (core/IconFolding.h over its entries): the
// 32 px pictures the catalogue shares are the first cut, the stored images
// the build numbered confirm it. Shell icons and unreadable icons fold with
// nothing, and nothing folds unless the build numbered the stored images.
#pragma once

#include "app/catalogue/Catalogue.h"

#include <cstddef>
#include <vector>

namespace morvane {

struct CatalogueFolds {
    // Per entry, the first entry identical to it: its own position when none
    // before it is.
    std::vector<std::size_t> first;
    // Per entry, how many entries are identical to it (itself included).
    std::vector<std::uint32_t> copies;
    // Per entry, the next entry identical to it, or SIZE_MAX after the last.
    std::vector<std::size_t> next;
};

CatalogueFolds FoldCatalogue(const std::vector<TDataItems>& items);

} // namespace morvane
