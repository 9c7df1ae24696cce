/*
 * Turns the fold result into links between identical entries. One pass counts the copies at each
 * first entry and chains them in catalogue order, and a second spreads the count to every copy.
 */
#include "app/catalogue/CatalogueFolding.h"

#include "core/IconFolding.h"

#include <cstdint>
#include <limits>

namespace morvane {

CatalogueFolds FoldCatalogue(const std::vector<TDataItems>& items) {
    std::vector<core::FoldCandidate> candidates;
    candidates.reserve(items.size());
    for (const TDataItems& item : items) {
        // The catalogue shares one image among entries whose pictures are
        // equal pixel for pixel: its address numbers the picture.
        candidates.push_back({reinterpret_cast<std::uintptr_t>(item.PNG.get()),
                              !item.Unreadable && !item.ShellIcon, &item.Facts});
    }
    CatalogueFolds folds;
    folds.first = core::FoldIdentical(candidates);
    const std::size_t n = items.size();
    folds.copies.assign(n, 0);
    folds.next.assign(n, std::numeric_limits<std::size_t>::max());
    std::vector<std::size_t> last(n, std::numeric_limits<std::size_t>::max());
    // With first = {0, 1, 0, 0}, copies becomes {3, 1, 0, 0} and next links 0 to 2 and 2 to 3; the
    // loop below makes copies {3, 1, 3, 3}.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t first = folds.first[i];
        ++folds.copies[first];
        if (last[first] != std::numeric_limits<std::size_t>::max()) {
            folds.next[last[first]] = i;
        }
        last[first] = i;
    }
    for (std::size_t i = 0; i < n; ++i) {
        folds.copies[i] = folds.copies[folds.first[i]];
    }
    return folds;
}

} // namespace morvane
