// The order of a details list: catalogue entries sorted by one column,
// stably (entries that compare equal keep their catalogue order), ascending
// or descending. File names compare without regard to case; resource IDs come
// before resource names, entries with neither last.
#pragma once

#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueFolding.h"

#include <cstddef>
#include <vector>

namespace morvane {

enum class SortColumn {
    File,     // the file name, then the path
    Index,    // the icon's index in its file
    Resource, // resource ID or name
    Sizes,    // the largest stored width
    Depth,    // the deepest stored colour depth
    Formats,  // BMP only, BMP and PNG, PNG only
    Bytes,    // the group's stored bytes
    Copies,   // identical icons (1 without folds)
};

// `shown` (catalogue positions) sorted by `column`; `folds` gives the copies.
std::vector<std::size_t> SortEntries(const std::vector<TDataItems>& items,
                                     std::vector<std::size_t> shown, SortColumn column,
                                     bool descending, const CatalogueFolds* folds = nullptr);

} // namespace morvane
