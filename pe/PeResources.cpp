// Resource directory of PE32 and PE32+ images: type, name and language levels.
#include "pe/ResourceTable.h"

#include <algorithm>
#include <vector>

namespace morvane::pe {

namespace {

constexpr std::uint32_t kPeSignature = 0x00004550; // "PE\0\0"
constexpr std::uint16_t kMagicPe32 = 0x10b;
constexpr std::uint16_t kMagicPe32Plus = 0x20b;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint64_t kCoffHeaderSize = 20;
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint64_t kDirectoryHeaderSize = 16;
constexpr std::uint64_t kDirectoryEntrySize = 8;
constexpr std::uint64_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;

struct Section {
    std::uint64_t virtualAddress = 0;
    std::uint64_t readableSize = 0; // bytes both in the file and in the mapped image
    std::uint64_t fileOffset = 0;
};

struct DirectoryEntry {
    std::uint32_t name = 0;   // id, or a string offset when the high bit is set
    std::uint32_t target = 0; // offset from the directory root, without the flag
    bool isDirectory = false;
};

class PeResourceTable final : public ResourceTable {
public:
    PeResourceTable(ByteView file, std::vector<Section> sections, std::uint32_t rootRva)
        : file_(file), sections_(std::move(sections)), rootRva_(rootRva) {
        index();
    }

    bool hasDirectory() const { return rootReadable_; }
    std::size_t groupCount() const override { return groups_.size(); }

    std::optional<ByteView> groupData(std::size_t index) const override {
        if (index >= groups_.size())
            return std::nullopt;
        return firstLanguage(groups_[index]);
    }

    std::optional<ByteView> iconData(std::uint16_t id) const override {
        if (!iconTypeDirectory_)
            return std::nullopt;
        // Id entries are stored in ascending order, so a binary search finds
        // the icon at once; a file that does not keep that order still gets
        // the first match in stored order, from an index made at the first
        // miss (a walk of the directory for every id that is not there would
        // multiply the sizes of the icon directory, the group directories and
        // the group count into hours of work for a file of a few megabytes).
        if (const auto entry = findSortedId(*iconTypeDirectory_, id))
            return entry->isDirectory ? firstLanguage(entry->target) : std::nullopt;
        const std::vector<DirectoryEntry>& ids = iconIds();
        const auto match = std::lower_bound(
            ids.begin(), ids.end(), id,
            [](const DirectoryEntry& entry, std::uint32_t key) { return entry.name < key; });
        if (match == ids.end() || match->name != id)
            return std::nullopt;
        return firstLanguage(match->target);
    }

private:
    // The id entries of the icon type that point to a directory, sorted by
    // id; equal ids keep their stored order. Made once, when first needed.
    const std::vector<DirectoryEntry>& iconIds() const {
        if (!iconIds_) {
            std::vector<DirectoryEntry> ids;
            forEachEntry(*iconTypeDirectory_, [&](const DirectoryEntry& entry) {
                if ((entry.name & kHighBit) == 0 && entry.isDirectory)
                    ids.push_back(entry);
                return true;
            });
            std::stable_sort(
                ids.begin(), ids.end(),
                [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
            iconIds_ = std::move(ids);
        }
        return *iconIds_;
    }

    // Bytes at an image address; the whole range must lie in one section.
    std::optional<ByteView> atRva(std::uint64_t rva, std::uint64_t length) const {
        for (const Section& s : sections_) {
            if (rva < s.virtualAddress || rva - s.virtualAddress >= s.readableSize)
                continue;
            const std::uint64_t into = rva - s.virtualAddress;
            if (length > s.readableSize - into)
                return std::nullopt;
            return file_.sub(s.fileOffset + into, length);
        }
        return std::nullopt;
    }

    // Calls visit(entry) for each entry of the directory at `offset` (from the
    // root), named entries first, as stored, until visit returns false. A
    // directory whose entry array does not fit its section has no entries.
    template <typename Visit> void forEachEntry(std::uint32_t offset, Visit visit) const {
        const std::uint64_t rva = std::uint64_t{rootRva_} + offset;
        const auto header = atRva(rva, kDirectoryHeaderSize);
        if (!header)
            return;
        const std::uint64_t count = std::uint64_t{*header->u16(12)} + *header->u16(14);
        const auto table = atRva(rva, kDirectoryHeaderSize + count * kDirectoryEntrySize);
        if (!table)
            return;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t at = kDirectoryHeaderSize + i * kDirectoryEntrySize;
            const std::uint32_t target = *table->u32(at + 4);
            const DirectoryEntry entry{*table->u32(at), target & ~kHighBit,
                                       (target & kHighBit) != 0};
            if (!visit(entry))
                return;
        }
    }

    // The first id entry equal to `id` found by binary search over the id
    // entries of a directory; std::nullopt when the search does not find it.
    std::optional<DirectoryEntry> findSortedId(std::uint32_t offset, std::uint32_t id) const {
        const std::uint64_t rva = std::uint64_t{rootRva_} + offset;
        const auto header = atRva(rva, kDirectoryHeaderSize);
        if (!header)
            return std::nullopt;
        const std::uint64_t named = *header->u16(12);
        const std::uint64_t count = named + *header->u16(14);
        const auto table = atRva(rva, kDirectoryHeaderSize + count * kDirectoryEntrySize);
        if (!table)
            return std::nullopt;
        const auto nameAt = [&](std::uint64_t i) {
            return *table->u32(kDirectoryHeaderSize + i * kDirectoryEntrySize);
        };
        std::uint64_t low = named;
        std::uint64_t high = count;
        while (low < high) {
            const std::uint64_t middle = low + (high - low) / 2;
            if (nameAt(middle) < id)
                low = middle + 1;
            else
                high = middle;
        }
        if (low == count || nameAt(low) != id)
            return std::nullopt;
        const std::uint32_t target =
            *table->u32(kDirectoryHeaderSize + low * kDirectoryEntrySize + 4);
        return DirectoryEntry{id, target & ~kHighBit, (target & kHighBit) != 0};
    }

    // The data of the first language of a name directory (the third and last
    // level: entries there that point to yet another directory are ignored).
    std::optional<ByteView> firstLanguage(std::uint32_t nameDirectory) const {
        std::optional<ByteView> found;
        forEachEntry(nameDirectory, [&](const DirectoryEntry& entry) {
            if (entry.isDirectory)
                return true;
            found = dataOf(entry.target);
            return false;
        });
        return found;
    }

    std::optional<ByteView> dataOf(std::uint32_t dataEntryOffset) const {
        const auto entry = atRva(std::uint64_t{rootRva_} + dataEntryOffset, kDataEntrySize);
        if (!entry)
            return std::nullopt;
        return atRva(*entry->u32(0), *entry->u32(4));
    }

    void index() {
        rootReadable_ = atRva(rootRva_, kDirectoryHeaderSize).has_value();
        // Each directory is followed once: a tree that points back into itself
        // neither loops nor counts a group twice.
        std::optional<std::uint32_t> groupTypeDirectory;
        forEachEntry(0, [&](const DirectoryEntry& entry) {
            if (!entry.isDirectory || (entry.name & kHighBit) != 0 || entry.target == 0)
                return true;
            if (entry.name == kRtGroupIcon && !groupTypeDirectory &&
                entry.target != iconTypeDirectory_)
                groupTypeDirectory = entry.target;
            else if (entry.name == kRtIcon && !iconTypeDirectory_ &&
                     entry.target != groupTypeDirectory)
                iconTypeDirectory_ = entry.target;
            return true;
        });
        if (!groupTypeDirectory)
            return;
        std::vector<std::uint32_t> stored;
        forEachEntry(*groupTypeDirectory, [&](const DirectoryEntry& entry) {
            if (entry.isDirectory && entry.target != 0 && entry.target != *groupTypeDirectory &&
                entry.target != iconTypeDirectory_)
                stored.push_back(entry.target);
            return true;
        });
        // Keep the first of directories named more than once (sorting beats a
        // hash set here: this runs for every file a catalogue opens).
        std::vector<std::uint32_t> sorted = stored;
        std::sort(sorted.begin(), sorted.end());
        std::vector<bool> taken(sorted.size(), false);
        for (std::uint32_t target : stored) {
            const auto at = static_cast<std::size_t>(
                std::lower_bound(sorted.begin(), sorted.end(), target) - sorted.begin());
            if (!taken[at]) {
                taken[at] = true;
                groups_.push_back(target);
            }
        }
    }

    ByteView file_;
    std::vector<Section> sections_;
    std::uint32_t rootRva_;
    bool rootReadable_ = false;
    std::vector<std::uint32_t> groups_; // name directories of the icon groups
    std::optional<std::uint32_t> iconTypeDirectory_;
    // See iconIds(); filled lazily, so one table serves one thread at a time.
    mutable std::optional<std::vector<DirectoryEntry>> iconIds_;
};

} // namespace

std::optional<std::uint32_t> NewHeaderOffset(ByteView file) {
    if (file.u16(0) != std::optional<std::uint16_t>(0x5A4D)) // "MZ"
        return std::nullopt;
    return file.u32(0x3C);
}

std::unique_ptr<ResourceTable> OpenPeResources(ByteView file) {
    const auto peOffset = NewHeaderOffset(file);
    if (!peOffset || file.u32(*peOffset) != std::optional<std::uint32_t>(kPeSignature))
        return nullptr;
    const std::uint64_t coff = std::uint64_t{*peOffset} + 4;
    const auto coffHeader = file.sub(coff, kCoffHeaderSize);
    if (!coffHeader)
        return nullptr;
    const std::uint16_t sectionCount = *coffHeader->u16(2);
    const std::uint16_t optionalSize = *coffHeader->u16(16);
    const std::uint64_t optional = coff + kCoffHeaderSize;
    const auto magic = file.u16(optional);
    if (!magic)
        return nullptr;
    std::uint64_t rvaCountField = 0;
    if (*magic == kMagicPe32)
        rvaCountField = 92;
    else if (*magic == kMagicPe32Plus)
        rvaCountField = 108;
    else
        return nullptr;
    const std::uint64_t directoriesField = rvaCountField + 4;
    const auto rvaCount = file.u32(optional + rvaCountField);
    if (!rvaCount || *rvaCount <= kResourceDirectoryIndex ||
        directoriesField + (kResourceDirectoryIndex + 1) * 8 > optionalSize)
        return nullptr;
    const auto rootRva = file.u32(optional + directoriesField + kResourceDirectoryIndex * 8);
    if (!rootRva || *rootRva == 0)
        return nullptr;

    const auto table = file.sub(optional + optionalSize, sectionCount * kSectionHeaderSize);
    if (!table)
        return nullptr;
    std::vector<Section> sections;
    sections.reserve(sectionCount);
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t at = i * kSectionHeaderSize;
        const std::uint32_t virtualSize = *table->u32(at + 8);
        const std::uint32_t rawSize = *table->u32(at + 16);
        const std::uint32_t rawOffset = *table->u32(at + 20);
        // Bytes past the virtual size are file padding, not image contents.
        std::uint64_t readable = virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize;
        if (rawOffset >= file.size())
            readable = 0;
        else if (readable > file.size() - rawOffset)
            readable = file.size() - rawOffset;
        sections.push_back({*table->u32(at + 12), readable, rawOffset});
    }
    auto resources = std::make_unique<PeResourceTable>(file, std::move(sections), *rootRva);
    if (!resources->hasDirectory())
        return nullptr;
    return resources;
}

std::unique_ptr<ResourceTable> OpenResourceTable(ByteView file) {
    if (auto pe = OpenPeResources(file))
        return pe;
    return OpenNeResources(file);
}

} // namespace morvane::pe
