// ICO files: read as one icon group, whose directory names its images by file
// offset; and written from a group.
#include "pe/IconGroupDirectory.h"
#include "pe/IconLayout.h"
#include "pe/IconReader.h"
#include "pe/ResourceTable.h"

#include <limits>

namespace morvane::pe {

namespace {

class IcoFileTable final : public ResourceTable {
public:
    IcoFileTable(const ImageSource& source, std::uint16_t count)
        : ResourceTable(source), count_(count) {}

    std::size_t groupCount() const override { return 1; }

    std::optional<Extent> groupDirectory(std::size_t index) const override {
        if (index != 0)
            return std::nullopt;
        return Extent{0, IconDirHeader::kSize + std::uint64_t{count_} * IconDirEntry::kSize};
    }

    std::optional<ResourceName> groupName(std::size_t) const override { return std::nullopt; }

    // Entries whose image lies in the file and is not empty, as for a group
    // whose entries name icons the file lacks.
    std::optional<std::vector<GroupEntryRef>> groupEntries(std::size_t index) const override {
        const auto directory = groupDirectory(index);
        if (!directory)
            return std::nullopt;
        const auto bytes = source().read(*directory);
        if (!bytes)
            return std::nullopt;
        const ByteView entries =
            *bytes->view().sub(IconDirHeader::kSize, directory->size - IconDirHeader::kSize);
        std::vector<GroupEntryRef> result;
        for (std::uint64_t i = 0; i < count_; ++i) {
            const std::uint64_t at = i * IconDirEntry::kSize;
            const Extent image{*entries.u32(at + IconDirEntry::kImageOffsetAt),
                               *entries.u32(at + IconDirEntry::kBytesInResAt)};
            if (image.size == 0 || image.offset > source().size() ||
                image.size > source().size() - image.offset)
                continue;
            result.push_back({IconDirEntry::Read(entries, at), image});
        }
        return result;
    }

private:
    std::uint16_t count_;
};

constexpr std::size_t kHeaderSize = IconDirHeader::kSize;
constexpr std::size_t kEntrySize = IconDirEntry::kSize;

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

std::unique_ptr<ResourceTable> OpenIcoFile(const ImageSource& source) {
    // The header says icon (not cursor) and a count a real file can have,
    // and the file holds the whole directory.
    const auto head = source.read(0, std::min<std::uint64_t>(source.size(), IconDirHeader::kSize));
    const auto header = head ? IconDirHeader::Read(head->view()) : std::nullopt;
    if (!header || header->reserved != 0 || header->type != IconDirHeader::kTypeIcon ||
        header->count == 0 || header->count > kMaxGroupEntries ||
        IconDirHeader::kSize + std::uint64_t{header->count} * IconDirEntry::kSize > source.size())
        return nullptr;
    return std::make_unique<IcoFileTable>(source, header->count);
}

std::vector<std::uint8_t> EncodeIcoFile(const IconGroup& group) {
    // The directory counts entries in 16 bits.
    const std::size_t count =
        std::min<std::size_t>(group.entries.size(), std::numeric_limits<std::uint16_t>::max());
    std::size_t total = kHeaderSize + count * kEntrySize;
    for (std::size_t i = 0; i < count; ++i)
        total += group.entries[i].image.size();
    std::vector<std::uint8_t> out(total, 0);
    PutU16(out, IconDirHeader::kTypeAt, IconDirHeader::kTypeIcon);
    PutU16(out, IconDirHeader::kCountAt, static_cast<std::uint32_t>(count));
    std::size_t offset = kHeaderSize + count * kEntrySize;
    for (std::size_t i = 0; i < count; ++i) {
        const RawIconEntry& e = group.entries[i];
        const std::size_t at = kHeaderSize + i * kEntrySize;
        out[at + IconDirEntry::kWidthAt] = e.width;
        out[at + IconDirEntry::kHeightAt] = e.height;
        out[at + IconDirEntry::kColorCountAt] = e.colorCount;
        out[at + IconDirEntry::kReservedAt] = e.reserved;
        PutU16(out, at + IconDirEntry::kPlanesAt, e.planes);
        PutU16(out, at + IconDirEntry::kBitCountAt, e.bitCount);
        PutU32(out, at + IconDirEntry::kBytesInResAt, e.image.size());
        PutU32(out, at + IconDirEntry::kImageOffsetAt, offset);
        std::copy(e.image.begin(), e.image.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += e.image.size();
    }
    return out;
}

} // namespace morvane::pe
