// Resource table of 16-bit NE executables: a list of type blocks, each with
// its resources' file positions in units of 1 << alignment shift.
#include "pe/NeLayout.h"
#include "pe/PeLayout.h"
#include "pe/ResourceTable.h"

#include <vector>

namespace morvane::pe {

namespace {

// Resource positions are 16-bit counts of 2^shift bytes; beyond 2^24-byte units
// they would address far past any real file, so such a table is treated as broken.
constexpr std::uint16_t kMaxAlignmentShift = 24;

struct Location {
    std::uint16_t id = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

class NeResourceTable final : public ResourceTable {
public:
    NeResourceTable(ByteView file, std::vector<Location> groups, std::vector<Location> icons)
        : file_(file), groups_(std::move(groups)), icons_(std::move(icons)) {}

    std::size_t groupCount() const override { return groups_.size(); }

    std::optional<ByteView> groupData(std::size_t index) const override {
        if (index >= groups_.size())
            return std::nullopt;
        return file_.sub(groups_[index].offset, groups_[index].length);
    }

    std::optional<ByteView> iconData(std::uint16_t id) const override {
        for (const Location& icon : icons_)
            if (icon.id == (id | kNeIntegerId))
                return file_.sub(icon.offset, icon.length);
        return std::nullopt;
    }

private:
    ByteView file_;
    std::vector<Location> groups_;
    std::vector<Location> icons_;
};

} // namespace

std::unique_ptr<ResourceTable> OpenNeResources(ByteView file) {
    const auto dos = DosHeader::Read(file);
    if (!dos)
        return nullptr;
    const auto header = NeHeader::Read(file, dos->newHeader);
    if (!header)
        return nullptr;
    std::uint64_t at = std::uint64_t{dos->newHeader} + header->resourceTable;
    const auto shift = file.u16(at);
    if (!shift || *shift > kMaxAlignmentShift)
        return nullptr;
    at += kNeAlignShiftSize;

    std::vector<Location> groups;
    std::vector<Location> icons;
    // Every step moves forward through the file, so the walk ends; a table
    // that runs off the end of the file is broken as a whole.
    for (;;) {
        const auto type = file.u16(at + NeTypeInfo::kTypeIdAt);
        if (!type)
            return nullptr;
        if (*type == 0)
            break;
        const auto typeInfo = NeTypeInfo::Read(file, at);
        if (!typeInfo)
            return nullptr;
        at += NeTypeInfo::kSize;
        const auto infos = file.sub(at, typeInfo->resourceCount * NeNameInfo::kSize);
        if (!infos)
            return nullptr;
        for (std::uint64_t i = 0; i < typeInfo->resourceCount; ++i) {
            const NeNameInfo info = *NeNameInfo::Read(*infos, i * NeNameInfo::kSize);
            const Location location{info.id, std::uint64_t{info.offset} << *shift,
                                    std::uint64_t{info.length} << *shift};
            if (typeInfo->typeId == (kRtGroupIcon | kNeIntegerId))
                groups.push_back(location);
            else if (typeInfo->typeId == (kRtIcon | kNeIntegerId))
                icons.push_back(location);
        }
        at += typeInfo->resourceCount * NeNameInfo::kSize;
    }
    return std::make_unique<NeResourceTable>(file, std::move(groups), std::move(icons));
}

} // namespace morvane::pe
