#include "core/CatalogueProgress.h"

#include <cmath>

namespace morvane {

int CatalogueProgress(std::size_t i, std::size_t n) {
    // Division first, then × 100, both in long double: with n = 100 the
    // 53rd file gives 52, not 53.
    const long double fraction = static_cast<long double>(i + 1) / static_cast<long double>(n);
    return static_cast<int>(std::trunc(fraction * 100.0L));
}

} // namespace morvane
