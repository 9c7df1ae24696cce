// Resource directory of PE32 and PE32+ images: type, name and language levels.
#include "pe/IconGroupDirectory.h"
#include "pe/PeLayout.h"
#include "pe/ResourceTable.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace morvane::pe {

namespace {

struct Section {
    std::uint64_t virtualAddress = 0;
    std::uint64_t readableSize = 0; // bytes both in the file and in the mapped image
    std::uint64_t fileOffset = 0;
};

class PeResourceTable final : public IconIdTable {
public:
    PeResourceTable(const ImageSource& source, std::vector<Section> sections, std::uint32_t rootRva,
                    ResourceKind kind)
        : IconIdTable(source, kind), sections_(std::move(sections)), rootRva_(rootRva),
          entryBudget_(kEntryBudgetFloor +
                       source.size() / ResourceDirectoryEntry::kSize * kEntryReadsPerStoredEntry) {
        index();
    }

    bool hasDirectory() const { return rootReadable_; }
    std::size_t groupCount() const override { return groups_.size(); }

    std::optional<Extent> groupDirectory(std::size_t index) const override {
        if (index >= groups_.size())
            return std::nullopt;
        return languageData(groups_[index].target);
    }

    std::optional<ResourceName> groupName(std::size_t index) const override {
        if (index >= groups_.size())
            return std::nullopt;
        const ResourceDirectoryEntry& entry = groups_[index];
        if (!entry.isNamed)
            return static_cast<std::uint16_t>(entry.name);
        // A length in UTF-16 units, then the units, from the root.
        const std::uint64_t rva = std::uint64_t{rootRva_} + entry.name;
        const auto length = readRva(rva, ResourceDirectoryString::kCharactersAt);
        if (!length)
            return std::nullopt;
        const std::uint16_t units = *length->view().u16(ResourceDirectoryString::kLengthAt);
        const auto text = readRva(rva + ResourceDirectoryString::kCharactersAt,
                                  std::uint64_t{units} * ResourceDirectoryString::kCharacterSize);
        if (!text)
            return std::nullopt;
        std::u16string name(units, u'\0');
        for (std::size_t i = 0; i < units; ++i)
            name[i] = static_cast<char16_t>(
                *text->view().u16(i * ResourceDirectoryString::kCharacterSize));
        return name;
    }

private:
    // Directory entries are read at most this many times over per entry the
    // file could hold, plus a floor: each directory is walked once, so a real
    // file never comes near, while directories that overlap one another (each
    // a few bytes after the last, all claiming the same long entry array)
    // cannot turn a small file into a walk of billions of entries.
    static constexpr std::uint64_t kEntryReadsPerStoredEntry = 2;
    static constexpr std::uint64_t kEntryBudgetFloor = 1 << 16;

    // Where the icon resource with this id lies: the first language of the
    // first entry stored with that id.
    std::optional<Extent> iconData(std::uint16_t id) const override {
        if (!iconTypeDirectory_)
            return std::nullopt;
        const std::vector<ResourceDirectoryEntry>& ids = iconIds();
        const auto match = std::lower_bound(ids.begin(), ids.end(), id,
                                            [](const ResourceDirectoryEntry& entry,
                                               std::uint32_t key) { return entry.name < key; });
        if (match == ids.end() || match->name != id)
            return std::nullopt;
        return languageData(match->target);
    }

    // The id entries of the icon type that point to a directory, sorted by
    // id; equal ids keep their stored order. Made once, when first needed:
    // walking the directory for each id would multiply its size by the
    // number of group entries.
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

    // firstLanguage, once per name directory: many ids (or groups) may lead
    // to one directory, which need not be walked again for each.
    std::optional<Extent> languageData(std::uint32_t nameDirectory) const {
        if (const auto known = languages_.find(nameDirectory); known != languages_.end())
            return known->second;
        const auto data = firstLanguage(nameDirectory);
        languages_.emplace(nameDirectory, data);
        return data;
    }

    // Where the bytes at an image address lie in the file; the whole range
    // must lie in the readable part of one section.
    std::optional<Extent> atRva(std::uint64_t rva, std::uint64_t length) const {
        for (const Section& s : sections_) {
            if (rva < s.virtualAddress || rva - s.virtualAddress >= s.readableSize)
                continue;
            const std::uint64_t into = rva - s.virtualAddress;
            if (length > s.readableSize - into)
                return std::nullopt;
            return Extent{s.fileOffset + into, length};
        }
        return std::nullopt;
    }

    std::optional<ImageBytes> readRva(std::uint64_t rva, std::uint64_t length) const {
        const auto extent = atRva(rva, length);
        if (!extent)
            return std::nullopt;
        return source().read(*extent);
    }

    // The header of the directory at `offset` (from the root) and its entry
    // array; std::nullopt when the array does not fit its section.
    std::optional<std::pair<ResourceDirectory, ImageBytes>>
    directoryAt(std::uint32_t offset) const {
        const std::uint64_t rva = std::uint64_t{rootRva_} + offset;
        const auto header = readRva(rva, ResourceDirectory::kSize);
        if (!header)
            return std::nullopt;
        const ResourceDirectory directory = *ResourceDirectory::Read(header->view(), 0);
        if (directory.entryCount() > entryBudget_) {
            entryBudget_ = 0;
            return std::nullopt;
        }
        entryBudget_ -= directory.entryCount();
        const std::uint64_t entriesSize = directory.entryCount() * ResourceDirectoryEntry::kSize;
        const auto whole = atRva(rva, ResourceDirectory::kSize + entriesSize);
        if (!whole)
            return std::nullopt;
        auto entries = source().read(whole->offset + ResourceDirectory::kSize, entriesSize);
        if (!entries)
            return std::nullopt;
        return std::pair{directory, std::move(*entries)};
    }

    static ResourceDirectoryEntry EntryOf(const ImageBytes& entries, std::uint64_t i) {
        return *ResourceDirectoryEntry::Read(entries.view(), i * ResourceDirectoryEntry::kSize);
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

    // The data of the first language of a name directory (the third and last
    // level: entries there that point to yet another directory are ignored).
    std::optional<Extent> firstLanguage(std::uint32_t nameDirectory) const {
        std::optional<Extent> found;
        forEachEntry(nameDirectory, [&](const ResourceDirectoryEntry& entry) {
            if (entry.isDirectory)
                return true;
            found = dataOf(entry.target);
            return false;
        });
        return found;
    }

    std::optional<Extent> dataOf(std::uint32_t dataEntryOffset) const {
        const auto bytes =
            readRva(std::uint64_t{rootRva_} + dataEntryOffset, ResourceDataEntry::kSize);
        if (!bytes)
            return std::nullopt;
        const ResourceDataEntry entry = *ResourceDataEntry::Read(bytes->view(), 0);
        return atRva(entry.rva, entry.size);
    }

    void index() {
        rootReadable_ = readRva(rootRva_, ResourceDirectory::kSize).has_value();
        // Each directory is followed once: a tree that points back into itself
        // neither loops nor counts a group twice.
        std::optional<std::uint32_t> groupTypeDirectory;
        forEachEntry(0, [&](const ResourceDirectoryEntry& entry) {
            if (!entry.isDirectory || entry.isNamed || entry.target == 0)
                return true;
            if (entry.name == GroupTypeOf(kind()) && !groupTypeDirectory &&
                entry.target != iconTypeDirectory_)
                groupTypeDirectory = entry.target;
            else if (entry.name == ImageTypeOf(kind()) && !iconTypeDirectory_ &&
                     entry.target != groupTypeDirectory)
                iconTypeDirectory_ = entry.target;
            return true;
        });
        if (!groupTypeDirectory)
            return;
        std::vector<ResourceDirectoryEntry> stored;
        forEachEntry(*groupTypeDirectory, [&](const ResourceDirectoryEntry& entry) {
            if (entry.isDirectory && entry.target != 0 && entry.target != *groupTypeDirectory &&
                entry.target != iconTypeDirectory_)
                stored.push_back(entry);
            return true;
        });
        // Keep the first of directories named more than once (sorting beats a
        // hash set here: this runs for every file a catalogue opens).
        std::vector<std::uint32_t> sorted;
        sorted.reserve(stored.size());
        for (const ResourceDirectoryEntry& entry : stored)
            sorted.push_back(entry.target);
        std::sort(sorted.begin(), sorted.end());
        std::vector<bool> taken(sorted.size(), false);
        for (const ResourceDirectoryEntry& entry : stored) {
            const auto at = static_cast<std::size_t>(
                std::lower_bound(sorted.begin(), sorted.end(), entry.target) - sorted.begin());
            if (!taken[at]) {
                taken[at] = true;
                groups_.push_back(entry);
            }
        }
    }

    std::vector<Section> sections_;
    std::uint32_t rootRva_;
    bool rootReadable_ = false;
    // The icon groups' entries in the type directory: name and name directory.
    std::vector<ResourceDirectoryEntry> groups_;
    std::optional<std::uint32_t> iconTypeDirectory_;
    // Filled as the icons are looked up, so one table serves one thread at a time.
    mutable std::optional<std::vector<ResourceDirectoryEntry>> iconIds_;
    mutable std::unordered_map<std::uint32_t, std::optional<Extent>> languages_;
    mutable std::uint64_t entryBudget_; // directory entries that may still be read
};

} // namespace

std::unique_ptr<ResourceTable> OpenPeResources(const ImageSource& source, ResourceKind kind) {
    // The stub, the headers and the section table are read in turn: each
    // says where the next one is.
    const auto stub = source.read(0, std::min(source.size(), DosHeader::kSize));
    const auto dos = stub ? DosHeader::Read(stub->view()) : std::nullopt;
    if (!dos)
        return nullptr;
    const std::uint64_t fileHeaderAt = std::uint64_t{dos->newHeader} + kPeSignatureSize;
    const auto headers = source.read(dos->newHeader, kPeSignatureSize + FileHeader::kSize);
    if (!headers || headers->view().u32(0) != std::optional<std::uint32_t>(kPeSignature))
        return nullptr;
    const FileHeader fileHeader = *FileHeader::Read(headers->view(), kPeSignatureSize);
    const std::uint64_t optionalAt = fileHeaderAt + FileHeader::kSize;
    // The optional header as far as the file has it: a short one is checked
    // field by field below.
    const std::uint64_t optionalAvailable =
        optionalAt < source.size()
            ? std::min<std::uint64_t>(fileHeader.sizeOfOptionalHeader, source.size() - optionalAt)
            : 0;
    const auto optionalBytes = source.read(optionalAt, optionalAvailable);
    if (!optionalBytes)
        return nullptr;
    const ByteView optionalView = optionalBytes->view();
    const auto optional = OptionalHeader::Read(optionalView, 0);
    if (!optional)
        return nullptr;
    const auto rvaCount = optionalView.u32(optional->numberOfRvaAndSizesAt);
    const std::uint64_t resourceDirectoryAt =
        optional->dataDirectoriesAt() +
        std::uint64_t{OptionalHeader::kResourceDirectoryIndex} * DataDirectory::kSize;
    if (!rvaCount || *rvaCount <= OptionalHeader::kResourceDirectoryIndex ||
        resourceDirectoryAt + DataDirectory::kSize > fileHeader.sizeOfOptionalHeader)
        return nullptr;
    const auto resources = DataDirectory::Read(optionalView, resourceDirectoryAt);
    if (!resources || resources->virtualAddress == 0)
        return nullptr;

    const std::uint64_t sectionsAt = optionalAt + fileHeader.sizeOfOptionalHeader;
    const auto table = source.read(sectionsAt, fileHeader.numberOfSections * SectionHeader::kSize);
    if (!table)
        return nullptr;
    std::vector<Section> sections;
    sections.reserve(fileHeader.numberOfSections);
    const std::uint64_t fileSize = source.size();
    for (std::uint64_t i = 0; i < fileHeader.numberOfSections; ++i) {
        const SectionHeader header = *SectionHeader::Read(table->view(), i * SectionHeader::kSize);
        // Bytes past the virtual size are file padding, not image contents.
        std::uint64_t readable =
            header.virtualSize != 0 && header.virtualSize < header.sizeOfRawData
                ? header.virtualSize
                : header.sizeOfRawData;
        if (header.pointerToRawData >= fileSize)
            readable = 0;
        else if (readable > fileSize - header.pointerToRawData)
            readable = fileSize - header.pointerToRawData;
        sections.push_back({header.virtualAddress, readable, header.pointerToRawData});
    }
    auto resourceTable = std::make_unique<PeResourceTable>(source, std::move(sections),
                                                           resources->virtualAddress, kind);
    if (!resourceTable->hasDirectory())
        return nullptr;
    return resourceTable;
}

std::unique_ptr<ResourceTable> OpenResourceTable(const ImageSource& source, ResourceKind kind) {
    if (auto pe = OpenPeResources(source, kind))
        return pe;
    if (auto ne = OpenNeResources(source, kind))
        return ne;
    return OpenIcoFile(source, kind);
}

} // namespace morvane::pe
