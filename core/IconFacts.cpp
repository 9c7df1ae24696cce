#include "core/IconFacts.h"

#include "core/StoredEntryPool.h"

#include <algorithm>

namespace morvane::core {

IconFacts ReadIconFacts(const pe::IconResources& file, std::uint16_t index, StoredEntryPool* pool) {
    IconFacts facts;
    facts.name = file.GroupName(index);
    const std::optional<pe::IconGroup> group = file.ReadIconGroup(index);
    if (!group)
        return facts;
    facts.entries = pe::ListIconEntries(*group);
    facts.entryIds.reserve(group->entries.size());
    for (const pe::RawIconEntry& entry : group->entries) {
        if (pool)
            facts.entryIds.push_back(pool->Intern(entry.image));
        facts.groupBytes += entry.image.size();
    }
    return facts;
}

std::vector<int> StoredWidths(const IconFacts& facts) {
    std::vector<int> widths;
    widths.reserve(facts.entries.size());
    for (const pe::IconEntryInfo& entry : facts.entries)
        widths.push_back(entry.width);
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

bool HasBmpEntry(const IconFacts& facts) {
    return std::any_of(facts.entries.begin(), facts.entries.end(),
                       [](const pe::IconEntryInfo& entry) { return !entry.isPng; });
}

} // namespace morvane::core
