// One catalogue build as the window runs it: no small icons, the progress
// kept in a variable. For the benchmarks that time it.
#pragma once

#include "app/catalogue/Catalogue.h"

#include <vector>

namespace morvane::bench {

inline CatalogueLoadReport BuildCatalogueOnce(std::vector<TDataItems>& items,
                                              const SystemDirectory& directory) {
    CatalogueTouchPoints touchPoints;
    int position = 0;
    touchPoints.smallExeIcons = [] { return false; };
    touchPoints.position = [&position] { return position; };
    touchPoints.setPosition = [&position](int p) { position = p; };
    touchPoints.systemDirectory = directory;
    return BuildCatalogue(items, touchPoints);
}

} // namespace morvane::bench
