#include "app/catalogue/CatalogueFilter.h"

#include <algorithm>
#include <numeric>

namespace morvane {

QString CatalogueFileName(const QString& path) {
    const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(separator + 1);
}

void CatalogueFilter::Index(const std::vector<TDataItems>& items) {
    runs_.clear();
    size_ = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // QString compares shared data first: a file's entries share one name.
        if (!runs_.empty() && items[runs_.back().first].FileName == items[i].FileName) {
            ++runs_.back().count;
            continue;
        }
        runs_.push_back({CatalogueFileName(items[i].FileName).toCaseFolded(), i, 1});
    }
}

std::vector<std::size_t> CatalogueFilter::Match(const QString& text) const {
    std::vector<std::size_t> shown;
    if (text.isEmpty()) {
        shown.resize(size_);
        std::iota(shown.begin(), shown.end(), std::size_t{0});
        return shown;
    }
    const QString folded = text.toCaseFolded();
    for (const Run& run : runs_) {
        if (run.foldedName.contains(folded)) {
            for (std::size_t k = 0; k < run.count; ++k) {
                shown.push_back(run.first + k);
            }
        }
    }
    return shown;
}

} // namespace morvane
