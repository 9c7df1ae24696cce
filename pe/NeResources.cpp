// Resource table of 16-bit NE executables: a list of type blocks, each with
// its resources' file positions in units of 1 << alignment shift.
#include "pe/ResourceTable.h"

#include <vector>

namespace morvane::pe {

namespace {

constexpr std::uint16_t kNeSignature = 0x454E; // "NE"
constexpr std::uint64_t kResourceTableField = 0x24;
constexpr std::uint64_t kTypeHeaderSize = 8;
constexpr std::uint64_t kNameInfoSize = 12;
constexpr std::uint16_t kIntegerId = 0x8000; // high bit: an integer type or id, not a name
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
            if (icon.id == (id | kIntegerId))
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
    const auto neOffset = NewHeaderOffset(file);
    if (!neOffset || file.u16(*neOffset) != std::optional<std::uint16_t>(kNeSignature))
        return nullptr;
    const auto tableOffset = file.u16(*neOffset + kResourceTableField);
    if (!tableOffset)
        return nullptr;
    std::uint64_t at = std::uint64_t{*neOffset} + *tableOffset;
    const auto shift = file.u16(at);
    if (!shift || *shift > kMaxAlignmentShift)
        return nullptr;
    at += 2;

    std::vector<Location> groups;
    std::vector<Location> icons;
    // Every step moves forward through the file, so the walk ends; a table
    // that runs off the end of the file is broken as a whole.
    for (;;) {
        const auto type = file.u16(at);
        if (!type)
            return nullptr;
        if (*type == 0)
            break;
        const auto header = file.sub(at, kTypeHeaderSize);
        if (!header)
            return nullptr;
        const std::uint16_t count = *header->u16(2);
        at += kTypeHeaderSize;
        const auto infos = file.sub(at, count * kNameInfoSize);
        if (!infos)
            return nullptr;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t info = i * kNameInfoSize;
            const Location location{*infos->u16(info + 6),
                                    std::uint64_t{*infos->u16(info)} << *shift,
                                    std::uint64_t{*infos->u16(info + 2)} << *shift};
            if (*type == (kRtGroupIcon | kIntegerId))
                groups.push_back(location);
            else if (*type == (kRtIcon | kIntegerId))
                icons.push_back(location);
        }
        at += count * kNameInfoSize;
    }
    return std::make_unique<NeResourceTable>(file, std::move(groups), std::move(icons));
}

} // namespace morvane::pe
