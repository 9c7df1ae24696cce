/*
 * Turns each shown entry into one 64-bit key for the chosen column, then stably sorts positions by
 * those keys. Number columns get their key straight from the entry's facts or fold count. The File
 * and Resource columns first collect case-folded texts, rank them, and use the ranks as keys, so
 * strings are compared while ranking and not in the final sort. What moves through the code is
 * positions into the catalogue; the entries themselves stay where they are.
 */
#include "app/catalogue/CatalogueSort.h"

#include "app/catalogue/CatalogueFilter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

namespace morvane {

namespace {

// A number key per entry, computed once so the sort compares numbers only.
std::uint64_t NumberKey(const TDataItems& item, SortColumn column, std::uint32_t copies) {
    const core::IconFacts& facts = item.Facts;
    switch (column) {
    case SortColumn::Index:
        return item.Index;
    // The last width serves as the largest, so this relies on the list being in ascending order.
    // An entry without stored widths gets 0 and sorts as the smallest.
    case SortColumn::Sizes: {
        const std::vector<int> widths = core::StoredWidths(facts);
        return widths.empty() ? 0 : static_cast<std::uint64_t>(widths.back());
    }
    case SortColumn::Depth:
        return static_cast<std::uint64_t>(core::DeepestDepth(facts));
    case SortColumn::Formats:
        // BMP only gives 0, neither format 1, both 2 and PNG only 3, so the PNG part outweighs the
        // BMP part.
        return (core::HasPngEntry(facts) ? 2u : 0u) + (core::HasBmpEntry(facts) ? 0u : 1u);
    case SortColumn::Bytes:
        return facts.groupBytes;
    case SortColumn::Copies:
        return copies;
    case SortColumn::File:
    case SortColumn::Resource:
        break;
    }
    return 0;
}

// Ranks of `texts` (case folded) in order, equal texts ranked alike.
std::vector<std::uint32_t> TextRanks(const std::vector<QString>& texts) {
    std::vector<std::uint32_t> order(texts.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return texts[a] < texts[b]; });
    std::vector<std::uint32_t> ranks(texts.size());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && texts[order[i - 1]] != texts[order[i]]) {
            ++rank;
        }
        ranks[order[i]] = rank;
    }
    return ranks;
}

} // namespace

std::vector<std::size_t> SortEntries(const std::vector<TDataItems>& items,
                                     std::vector<std::size_t> shown, SortColumn column,
                                     bool descending, const CatalogueFolds* folds) {
    // Indexed like `shown`, not like `items`: keys[i] belongs to items[shown[i]].
    std::vector<std::uint64_t> keys(shown.size());
    if (column == SortColumn::File || column == SortColumn::Resource) {
        // Texts ranked once: entries of one file share its name, so a file's
        // run costs one text however many icons it has.
        std::vector<QString> texts;
        std::vector<std::uint32_t> textOf(shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const TDataItems& item = items[shown[i]];
            // IDs by number, then names by text, then neither.
            if (column == SortColumn::Resource) {
                const auto* id =
                    item.Facts.name ? std::get_if<std::uint16_t>(&*item.Facts.name) : nullptr;
                if (!item.Facts.name || id) {
                    // The three kinds occupy separate ranges: ID 7 gets key 7, a name of rank 3
                    // gets 4294967299 (2^32 + 3), and an entry with neither gets 2^33. UINT32_MAX
                    // in textOf marks an entry that has no text to rank.
                    keys[i] = item.Facts.name ? *id : std::uint64_t{2} << 32;
                    textOf[i] = UINT32_MAX;
                    continue;
                }
                keys[i] = std::uint64_t{1} << 32;
            }
            // One text per run of a file's entries, which share its name.
            if (column == SortColumn::File && i > 0 && textOf[i - 1] != UINT32_MAX &&
                items[shown[i - 1]].FileName == item.FileName) {
                textOf[i] = textOf[i - 1];
                continue;
            }
            if (column == SortColumn::File) {
                // The line feed sorts below printable characters, so a name that begins another
                // comes first whatever the paths are: "a.dll" before "a.dll.mun". Equal names fall
                // back to the path.
                texts.push_back(
                    (CatalogueFileName(item.FileName) + u'\n' + item.FileName).toCaseFolded());
            } else {
                const std::u16string& name = std::get<std::u16string>(*item.Facts.name);
                texts.push_back(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()))
                                    .toCaseFolded());
            }
            textOf[i] = static_cast<std::uint32_t>(texts.size() - 1);
        }
        const std::vector<std::uint32_t> ranks = TextRanks(texts);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (textOf[i] != UINT32_MAX) {
                // The bits set so far lie above the low 32, so OR adds the rank without disturbing
                // them.
                keys[i] |= ranks[textOf[i]];
            }
        }
    } else {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // A position beyond the folds' list counts as a single copy, as it does without folds.
            const std::uint32_t copies =
                folds && shown[i] < folds->copies.size() ? folds->copies[shown[i]] : 1;
            keys[i] = NumberKey(items[shown[i]], column, copies);
        }
    }
    std::vector<std::size_t> order(shown.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Descending swaps the comparison instead of reversing the result, which keeps equal entries
    // in their incoming order both ways.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return descending ? keys[a] > keys[b] : keys[a] < keys[b];
    });
    std::vector<std::size_t> sorted(shown.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted[i] = shown[order[i]];
    }
    return sorted;
}

} // namespace morvane
