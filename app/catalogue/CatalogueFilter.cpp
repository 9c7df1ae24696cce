/*
 * Answers a filter text with catalogue positions. Index folds the case of file and resource names
 * once and groups consecutive entries of one file into runs; Match then tests the file name once
 * per run and the resource name and tokens per entry. Match reads the facts through the pointer
 * Index stored, so the indexed vector must outlive it.
 */
#include "app/catalogue/CatalogueFilter.h"

#include "core/FilterQuery.h"

#include <algorithm>
#include <numeric>

namespace morvane {

QString CatalogueFileName(const QString& path) {
    // Without a separator both searches give -1, and mid(0) returns the whole path.
    const qsizetype separator = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(separator + 1);
}

void CatalogueFilter::Index(const std::vector<TDataItems>& items) {
    runs_.clear();
    items_ = &items;
    size_ = items.size();
    foldedResourceNames_.assign(items.size(), QString());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::optional<pe::ResourceName>& name = items[i].Facts.name;
        if (name && std::holds_alternative<std::u16string>(*name)) {
            const std::u16string& text = std::get<std::u16string>(*name);
            foldedResourceNames_[i] =
                QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
        }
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
        // An empty text needs only the count, so before the first Index it gives an empty list.
        shown.resize(size_);
        std::iota(shown.begin(), shown.end(), std::size_t{0});
        return shown;
    }
    const core::FilterQuery query = core::ParseFilterQuery(text.toStdString());
    if (query.HasUnknown() || !items_) {
        return shown;
    }
    const QString folded = QString::fromStdString(query.nameText).toCaseFolded();
    for (const Run& run : runs_) {
        // A text of tokens alone leaves no name text, so every file matches and the tokens decide.
        const bool fileMatches = folded.isEmpty() || run.foldedName.contains(folded);
        for (std::size_t k = 0; k < run.count; ++k) {
            const std::size_t entry = run.first + k;
            const QString& resourceName = foldedResourceNames_[entry];
            // A resource name can admit an entry whose file name does not match.
            if (!fileMatches && (resourceName.isEmpty() || !resourceName.contains(folded))) {
                continue;
            }
            if (query.HasTokens() && !core::MatchesTokens(query, (*items_)[entry].Facts)) {
                continue;
            }
            shown.push_back(entry);
        }
    }
    return shown;
}

} // namespace morvane
