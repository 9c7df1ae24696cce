/*
 * Gathers the facts of one icon group and answers small questions about them.
 * IconFactsReader::Read lists a group's placed entries and, given a pool, has each stored image
 * interned there for a number. The reader carries the remaining byte budget and the numbers
 * already given from one call to the next, so the order of the reads decides which groups still
 * get numbers once the budget runs short.
 */
#include "core/IconFacts.h"

#include "core/ExactBytesPool.h"

#include <algorithm>

namespace morvane::core {

IconFactsReader::IconFactsReader(const pe::IconResources& file, ExactBytesPool* pool)
    : IconFactsReader(file, pool, BudgetFor(file.SourceSize())) {}

IconFactsReader::IconFactsReader(const pe::IconResources& file, ExactBytesPool* pool,
                                 std::uint64_t budget)
    : file_(file), pool_(pool), left_(budget) {}

std::uint64_t IconFactsReader::BudgetFor(std::uint64_t fileSize) {
    // The floor holds for files up to 4 MiB; a 10 MiB file may read 160 MiB.
    constexpr std::uint64_t kAtLeast = 64u << 20;
    return std::max(kAtLeast, fileSize * 16);
}

IconFacts IconFactsReader::Read(std::uint16_t index) {
    IconFacts facts;
    // The name is taken before the entries, so a group whose entries cannot be listed still
    // reports it.
    facts.name = file_.GroupName(index);
    const auto placed = file_.ListPlacedEntries(index);
    if (!placed)
        return facts;
    facts.entries.reserve(placed->size());
    std::vector<std::uint32_t> ids;
    bool numbered = pool_ != nullptr;
    for (const pe::PlacedEntry& entry : *placed) {
        facts.entries.push_back(entry.info);
        facts.groupBytes += entry.size;
        if (!numbered)
            continue;
        // Offset and size together identify an image, so groups that share one cost the budget
        // only once.
        const auto place = std::make_pair(entry.offset, entry.size);
        if (const auto known = numbered_.find(place); known != numbered_.end()) {
            ids.push_back(known->second);
            continue;
        }
        std::uint32_t id = 0;
        // The budget is tested before the read, which also keeps the subtraction below from
        // wrapping. After a failure the loop still collects infos and sizes, but numbers no more.
        numbered =
            entry.size <= left_ && file_.WithStoredImage(entry.offset, entry.size,
                                                         [&](std::span<const std::uint8_t> image) {
                                                             id = pool_->Intern(image);
                                                         });
        if (numbered) {
            left_ -= entry.size;
            numbered_.emplace(place, id);
            ids.push_back(id);
        }
    }
    // An entry that could not be numbered leaves the whole group unnumbered.
    if (numbered)
        facts.entryIds = std::move(ids);
    return facts;
}

std::vector<int> StoredWidths(const IconFacts& facts) {
    std::vector<int> widths;
    widths.reserve(facts.entries.size());
    for (const pe::IconEntryInfo& entry : facts.entries)
        widths.push_back(entry.width);
    // std::unique drops only neighbouring duplicates, hence the sort: 32, 16, 32 becomes 16, 32.
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    return widths;
}

int DeepestDepth(const IconFacts& facts) {
    int deepest = 0;
    for (const pe::IconEntryInfo& entry : facts.entries)
        deepest = std::max(deepest, entry.bitDepth);
    return deepest;
}

bool HasPngEntry(const IconFacts& facts) {
    return std::any_of(facts.entries.begin(), facts.entries.end(),
                       [](const pe::IconEntryInfo& entry) { return entry.isPng; });
}

// An entry that is not PNG counts as BMP, so a mixed group satisfies both questions and an empty
// one neither.
bool HasBmpEntry(const IconFacts& facts) {
    return std::any_of(facts.entries.begin(), facts.entries.end(),
                       [](const pe::IconEntryInfo& entry) { return !entry.isPng; });
}

} // namespace morvane::core
