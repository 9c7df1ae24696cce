// Resource directory of PE32 and PE32+ images: type, name and language levels.
#include "pe/PeLayout.h"
#include "pe/ResourceTable.h"

#include <algorithm>
#include <vector>

namespace morvane::pe {

namespace {

struct Section {
    std::uint64_t virtualAddress = 0;
    std::uint64_t readableSize = 0; // bytes both in the file and in the mapped image
    std::uint64_t fileOffset = 0;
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
        const std::vector<ResourceDirectoryEntry>& ids = iconIds();
        const auto match = std::lower_bound(ids.begin(), ids.end(), id,
                                            [](const ResourceDirectoryEntry& entry,
                                               std::uint32_t key) { return entry.name < key; });
        if (match == ids.end() || match->name != id)
            return std::nullopt;
        return firstLanguage(match->target);
    }

private:
    // The id entries of the icon type that point to a directory, sorted by
    // id; equal ids keep their stored order. Made once, when first needed.
    const std::vector<ResourceDirectoryEntry>& iconIds() const {
        if (!iconIds_) {
            std::vector<ResourceDirectoryEntry> ids;
            forEachEntry(*iconTypeDirectory_, [&](const ResourceDirectoryEntry& entry) {
                if (!entry.isNamed && entry.isDirectory)
                    ids.push_back(entry);
                return true;
            });
            std::stable_sort(ids.begin(), ids.end(),
                             [](const ResourceDirectoryEntry& a, const ResourceDirectoryEntry& b) {
                                 return a.name < b.name;
                             });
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

    // The entry array of the directory at `offset` (from the root), header
    // included, and the header; std::nullopt when the array does not fit its
    // section.
    std::optional<std::pair<ResourceDirectory, ByteView>> directoryAt(std::uint32_t offset) const {
        const std::uint64_t rva = std::uint64_t{rootRva_} + offset;
        const auto header = atRva(rva, ResourceDirectory::kSize);
        if (!header)
            return std::nullopt;
        const ResourceDirectory directory = *ResourceDirectory::Read(*header, 0);
        const auto table = atRva(rva, ResourceDirectory::kSize +
                                          directory.entryCount() * ResourceDirectoryEntry::kSize);
        if (!table)
            return std::nullopt;
        return std::pair{directory, *table};
    }

    static ResourceDirectoryEntry EntryOf(ByteView table, std::uint64_t i) {
        return *ResourceDirectoryEntry::Read(table, ResourceDirectory::kSize +
                                                        i * ResourceDirectoryEntry::kSize);
    }

    // Calls visit(entry) for each entry of the directory at `offset` (from the
    // root), named entries first, as stored, until visit returns false. A
    // directory whose entry array does not fit its section has no entries.
    template <typename Visit> void forEachEntry(std::uint32_t offset, Visit visit) const {
        const auto directory = directoryAt(offset);
        if (!directory)
            return;
        const auto& [header, table] = *directory;
        for (std::uint64_t i = 0; i < header.entryCount(); ++i)
            if (!visit(EntryOf(table, i)))
                return;
    }

    // The first id entry equal to `id` found by binary search over the id
    // entries of a directory; std::nullopt when the search does not find it.
    std::optional<ResourceDirectoryEntry> findSortedId(std::uint32_t offset,
                                                       std::uint32_t id) const {
        const auto directory = directoryAt(offset);
        if (!directory)
            return std::nullopt;
        const auto& [header, table] = *directory;
        std::uint64_t low = header.namedEntries;
        std::uint64_t high = header.entryCount();
        while (low < high) {
            const std::uint64_t middle = low + (high - low) / 2;
            if (EntryOf(table, middle).name < id)
                low = middle + 1;
            else
                high = middle;
        }
        if (low == header.entryCount())
            return std::nullopt;
        const ResourceDirectoryEntry entry = EntryOf(table, low);
        if (entry.name != id)
            return std::nullopt;
        return entry;
    }

    // The data of the first language of a name directory (the third and last
    // level: entries there that point to yet another directory are ignored).
    std::optional<ByteView> firstLanguage(std::uint32_t nameDirectory) const {
        std::optional<ByteView> found;
        forEachEntry(nameDirectory, [&](const ResourceDirectoryEntry& entry) {
            if (entry.isDirectory)
                return true;
            found = dataOf(entry.target);
            return false;
        });
        return found;
    }

    std::optional<ByteView> dataOf(std::uint32_t dataEntryOffset) const {
        const auto bytes =
            atRva(std::uint64_t{rootRva_} + dataEntryOffset, ResourceDataEntry::kSize);
        if (!bytes)
            return std::nullopt;
        const ResourceDataEntry entry = *ResourceDataEntry::Read(*bytes, 0);
        return atRva(entry.rva, entry.size);
    }

    void index() {
        rootReadable_ = atRva(rootRva_, ResourceDirectory::kSize).has_value();
        // Each directory is followed once: a tree that points back into itself
        // neither loops nor counts a group twice.
        std::optional<std::uint32_t> groupTypeDirectory;
        forEachEntry(0, [&](const ResourceDirectoryEntry& entry) {
            if (!entry.isDirectory || entry.isNamed || entry.target == 0)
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
        forEachEntry(*groupTypeDirectory, [&](const ResourceDirectoryEntry& entry) {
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
    mutable std::optional<std::vector<ResourceDirectoryEntry>> iconIds_;
};

} // namespace

std::unique_ptr<ResourceTable> OpenPeResources(ByteView file) {
    const auto dos = DosHeader::Read(file);
    if (!dos || file.u32(dos->newHeader) != std::optional<std::uint32_t>(kPeSignature))
        return nullptr;
    const std::uint64_t fileHeaderAt = std::uint64_t{dos->newHeader} + kPeSignatureSize;
    const auto fileHeader = FileHeader::Read(file, fileHeaderAt);
    if (!fileHeader)
        return nullptr;
    const std::uint64_t optionalAt = fileHeaderAt + FileHeader::kSize;
    const auto optional = OptionalHeader::Read(file, optionalAt);
    if (!optional)
        return nullptr;
    const auto rvaCount = file.u32(optionalAt + optional->numberOfRvaAndSizesAt);
    const std::uint64_t resourceDirectoryAt =
        optional->dataDirectoriesAt() +
        std::uint64_t{OptionalHeader::kResourceDirectoryIndex} * DataDirectory::kSize;
    if (!rvaCount || *rvaCount <= OptionalHeader::kResourceDirectoryIndex ||
        resourceDirectoryAt + DataDirectory::kSize > fileHeader->sizeOfOptionalHeader)
        return nullptr;
    const auto resources = DataDirectory::Read(file, optionalAt + resourceDirectoryAt);
    if (!resources || resources->virtualAddress == 0)
        return nullptr;

    const std::uint64_t sectionsAt = optionalAt + fileHeader->sizeOfOptionalHeader;
    const auto table = file.sub(sectionsAt, fileHeader->numberOfSections * SectionHeader::kSize);
    if (!table)
        return nullptr;
    std::vector<Section> sections;
    sections.reserve(fileHeader->numberOfSections);
    for (std::uint64_t i = 0; i < fileHeader->numberOfSections; ++i) {
        const SectionHeader header = *SectionHeader::Read(*table, i * SectionHeader::kSize);
        // Bytes past the virtual size are file padding, not image contents.
        std::uint64_t readable =
            header.virtualSize != 0 && header.virtualSize < header.sizeOfRawData
                ? header.virtualSize
                : header.sizeOfRawData;
        if (header.pointerToRawData >= file.size())
            readable = 0;
        else if (readable > file.size() - header.pointerToRawData)
            readable = file.size() - header.pointerToRawData;
        sections.push_back({header.virtualAddress, readable, header.pointerToRawData});
    }
    auto resourceTable =
        std::make_unique<PeResourceTable>(file, std::move(sections), resources->virtualAddress);
    if (!resourceTable->hasDirectory())
        return nullptr;
    return resourceTable;
}

std::unique_ptr<ResourceTable> OpenResourceTable(ByteView file) {
    if (auto pe = OpenPeResources(file))
        return pe;
    return OpenNeResources(file);
}

} // namespace morvane::pe
