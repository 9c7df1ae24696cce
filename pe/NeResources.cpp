// Resource table of 16-bit NE executables: a list of type blocks, each with
// its resources' file positions in units of 1 << alignment shift.
#include "pe/IconGroupDirectory.h"
#include "pe/NeLayout.h"
#include "pe/PeLayout.h"
#include "pe/ResourceTable.h"

#include <algorithm>
#include <vector>

namespace morvane::pe {

namespace {

// Resource positions are 16-bit counts of 2^shift bytes; beyond 2^24-byte units
// they would address far past any real file, so such a table is treated as broken.
constexpr std::uint16_t kMaxAlignmentShift = 24;

struct Location {
    std::uint16_t id = 0;
    Extent extent;
};

class NeResourceTable final : public IconIdTable {
public:
    NeResourceTable(const ImageSource& source, ResourceKind kind, std::uint64_t tableAt,
                    std::vector<Location> groups, std::vector<Location> icons)
        : IconIdTable(source, kind), tableAt_(tableAt), groups_(std::move(groups)),
          icons_(std::move(icons)) {
        // Sorted once by id, equal ids in stored order: every look-up is a
        // binary search, where a walk of the list for each entry of each group
        // multiplies the group, entry and icon counts.
        std::stable_sort(icons_.begin(), icons_.end(),
                         [](const Location& a, const Location& b) { return a.id < b.id; });
    }

    std::size_t groupCount() const override { return groups_.size(); }

    std::optional<Extent> groupDirectory(std::size_t index) const override {
        if (index >= groups_.size() || !inFile(groups_[index].extent))
            return std::nullopt;
        return groups_[index].extent;
    }

    std::optional<ResourceName> groupName(std::size_t index) const override {
        if (index >= groups_.size())
            return std::nullopt;
        const std::uint16_t id = groups_[index].id;
        if ((id & kNeIntegerId) != 0)
            return static_cast<std::uint16_t>(id & ~kNeIntegerId);
        // A length byte and that many characters, from the table's start.
        const std::uint64_t at = tableAt_ + id;
        const auto length = source().read(at, 1);
        if (!length)
            return std::nullopt;
        const std::uint8_t count = *length->view().u8(0);
        const auto text = source().read(at + 1, count);
        if (!text)
            return std::nullopt;
        // Names are ANSI; what the loader matches against is ASCII, so each
        // byte stands for the character of that code.
        const auto bytes = text->view().bytes();
        return std::u16string(bytes.begin(), bytes.end());
    }

private:
    bool inFile(Extent extent) const {
        return extent.offset <= source().size() && extent.size <= source().size() - extent.offset;
    }

    // The first icon stored with this (integer) id.
    std::optional<Extent> iconData(std::uint16_t id) const override {
        const std::uint16_t key = id | kNeIntegerId;
        const auto icon = std::lower_bound(
            icons_.begin(), icons_.end(), key,
            [](const Location& location, std::uint16_t k) { return location.id < k; });
        if (icon == icons_.end() || icon->id != key || !inFile(icon->extent))
            return std::nullopt;
        return icon->extent;
    }

    std::uint64_t tableAt_; // where names are counted from
    std::vector<Location> groups_;
    std::vector<Location> icons_; // by id
};

} // namespace

std::unique_ptr<ResourceTable> OpenNeResources(const ImageSource& source, ResourceKind kind) {
    const auto stub = source.read(0, std::min(source.size(), DosHeader::kSize));
    const auto dos = stub ? DosHeader::Read(stub->view()) : std::nullopt;
    if (!dos)
        return nullptr;
    const auto headerBytes =
        source.read(dos->newHeader, NeHeader::kResourceTableAt + sizeof(std::uint16_t));
    const auto header = headerBytes ? NeHeader::Read(headerBytes->view(), 0) : std::nullopt;
    if (!header)
        return nullptr;
    const std::uint64_t tableAt = std::uint64_t{dos->newHeader} + header->resourceTable;
    std::uint64_t at = tableAt;
    const auto shiftBytes = source.read(at, kNeAlignShiftSize);
    if (!shiftBytes)
        return nullptr;
    const std::uint16_t shift = *shiftBytes->view().u16(0);
    if (shift > kMaxAlignmentShift)
        return nullptr;
    at += kNeAlignShiftSize;

    std::vector<Location> groups;
    std::vector<Location> icons;
    // Every step moves forward through the file, so the walk ends; a table
    // that runs off the end of the file is broken as a whole.
    for (;;) {
        const auto type = source.read(at + NeTypeInfo::kTypeIdAt, sizeof(std::uint16_t));
        if (!type)
            return nullptr;
        if (*type->view().u16(0) == 0)
            break;
        const auto typeBytes = source.read(at, NeTypeInfo::kSize);
        if (!typeBytes)
            return nullptr;
        const NeTypeInfo typeInfo = *NeTypeInfo::Read(typeBytes->view(), 0);
        at += NeTypeInfo::kSize;
        const auto infos = source.read(at, typeInfo.resourceCount * NeNameInfo::kSize);
        if (!infos)
            return nullptr;
        for (std::uint64_t i = 0; i < typeInfo.resourceCount; ++i) {
            const NeNameInfo info = *NeNameInfo::Read(infos->view(), i * NeNameInfo::kSize);
            const Location location{
                info.id,
                {std::uint64_t{info.offset} << shift, std::uint64_t{info.length} << shift}};
            if (typeInfo.typeId == (GroupTypeOf(kind) | kNeIntegerId))
                groups.push_back(location);
            else if (typeInfo.typeId == (ImageTypeOf(kind) | kNeIntegerId))
                icons.push_back(location);
        }
        at += typeInfo.resourceCount * NeNameInfo::kSize;
    }
    return std::make_unique<NeResourceTable>(source, kind, tableAt, std::move(groups),
                                             std::move(icons));
}

} // namespace morvane::pe
