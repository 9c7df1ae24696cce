#include "core/IconFolding.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace morvane::core {

namespace {

// One fold's stored images by size: what all its members store at each size
// any of them stores (they agree wherever two of them meet).
struct Fold {
    std::size_t first = 0;
    // (width, height) → the sorted entry numbers stored at that size.
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> bySize;
};

std::uint32_t SizeKey(const pe::IconEntryInfo& entry) {
    return (static_cast<std::uint32_t>(entry.width) << 16) |
           static_cast<std::uint32_t>(entry.height & 0xFFFF);
}

// The icon's entries by size, sorted; false when they cannot be compared.
bool EntriesBySize(const IconFacts& facts, Fold& into) {
    if (facts.entries.empty() || facts.entryIds.size() != facts.entries.size())
        return false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    pairs.reserve(facts.entries.size());
    for (std::size_t i = 0; i < facts.entries.size(); ++i)
        pairs.emplace_back(SizeKey(facts.entries[i]), facts.entryIds[i]);
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [size, id] : pairs) {
        if (into.bySize.empty() || into.bySize.back().first != size)
            into.bySize.push_back({size, {}});
        into.bySize.back().second.push_back(id);
    }
    return true;
}

// Whether `icon` agrees with `fold` at every size both store.
bool Agrees(const Fold& fold, const Fold& icon) {
    auto a = fold.bySize.begin();
    auto b = icon.bySize.begin();
    while (a != fold.bySize.end() && b != icon.bySize.end()) {
        if (a->first < b->first) {
            ++a;
        } else if (b->first < a->first) {
            ++b;
        } else {
            if (a->second != b->second)
                return false;
            ++a;
            ++b;
        }
    }
    return true;
}

// Takes the sizes `icon` adds into `fold`.
void Absorb(Fold& fold, Fold&& icon) {
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> merged;
    merged.reserve(fold.bySize.size() + icon.bySize.size());
    std::merge(
        std::make_move_iterator(fold.bySize.begin()), std::make_move_iterator(fold.bySize.end()),
        std::make_move_iterator(icon.bySize.begin()), std::make_move_iterator(icon.bySize.end()),
        std::back_inserter(merged), [](const auto& x, const auto& y) { return x.first < y.first; });
    merged.erase(std::unique(merged.begin(), merged.end(),
                             [](const auto& x, const auto& y) { return x.first == y.first; }),
                 merged.end());
    fold.bySize = std::move(merged);
}

} // namespace

std::vector<std::size_t> FoldIdentical(const std::vector<FoldCandidate>& candidates) {
    std::vector<std::size_t> first(candidates.size());
    // Folds by picture: usually one per picture, more where the same 32 px
    // picture hides different larger entries.
    std::unordered_map<std::uint64_t, std::vector<Fold>> folds;
    folds.reserve(candidates.size() / 4 + 1);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        first[i] = i;
        const FoldCandidate& candidate = candidates[i];
        Fold icon;
        icon.first = i;
        if (!candidate.usable || !candidate.facts || !EntriesBySize(*candidate.facts, icon))
            continue;
        std::vector<Fold>& same = folds[candidate.picture];
        const auto match = std::find_if(same.begin(), same.end(),
                                        [&icon](const Fold& fold) { return Agrees(fold, icon); });
        if (match == same.end()) {
            same.push_back(std::move(icon));
            continue;
        }
        first[i] = match->first;
        // The common case adds nothing: a copy of the same group.
        if (match->bySize.size() != icon.bySize.size() ||
            !std::equal(match->bySize.begin(), match->bySize.end(), icon.bySize.begin(),
                        [](const auto& x, const auto& y) { return x.first == y.first; }))
            Absorb(*match, std::move(icon));
    }
    return first;
}

std::size_t DistinctCount(const std::vector<std::size_t>& firstIdentical) {
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < firstIdentical.size(); ++i)
        distinct += firstIdentical[i] == i ? 1u : 0u;
    return distinct;
}

} // namespace morvane::core
