// The icon resources of an executable image, independent of its format: the
// icon groups in stored order, each a list of entries whose images lie
// somewhere in the image. Tables hand out where things are; the bytes are
// read from the image's source only when needed.
#pragma once

#include "pe/IconReader.h"
#include "pe/ImageSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace morvane::pe {

// Resource types of icons and cursors, as Windows numbers them.
inline constexpr std::uint16_t kRtCursor = 1;
inline constexpr std::uint16_t kRtIcon = 3;
inline constexpr std::uint16_t kRtGroupCursor = 12;
inline constexpr std::uint16_t kRtGroupIcon = 14;

// The resource types that hold the groups of `kind` and their images.
inline constexpr std::uint16_t GroupTypeOf(ResourceKind kind) {
    return kind == ResourceKind::kCursors ? kRtGroupCursor : kRtGroupIcon;
}
inline constexpr std::uint16_t ImageTypeOf(ResourceKind kind) {
    return kind == ResourceKind::kCursors ? kRtCursor : kRtIcon;
}

// One entry of an icon group: the directory's fields and where its image is.
// A cursor's entry has its hot spot; its image is what follows the hot spot
// in the resource.
struct GroupEntryRef {
    RawIconEntry fields; // without image bytes
    Extent image;
    std::optional<HotSpot> hotSpot;
};

class ResourceTable {
public:
    explicit ResourceTable(const ImageSource& source) : source_(source) {}
    ResourceTable(const ResourceTable&) = delete;
    ResourceTable& operator=(const ResourceTable&) = delete;
    virtual ~ResourceTable() = default;

    // The bytes the table describes; they outlive it.
    const ImageSource& source() const { return source_; }

    // Number of icon groups, in the order the file stores them.
    virtual std::size_t groupCount() const = 0;

    // Where the directory of group `index` lies: groups with the same
    // directory have the same entries. std::nullopt when there is no such
    // group or its directory cannot be found.
    virtual std::optional<Extent> groupDirectory(std::size_t index) const = 0;

    // Entries of group `index` whose image exists (and is not empty), in
    // stored order; std::nullopt when there is no such group or its
    // directory cannot be read or is broken.
    virtual std::optional<std::vector<GroupEntryRef>> groupEntries(std::size_t index) const = 0;

    // The resource id or name of group `index`; std::nullopt when there is
    // no such group, its name cannot be read, or the format has no names.
    virtual std::optional<ResourceName> groupName(std::size_t index) const = 0;

private:
    const ImageSource& source_;
};

// The resource table of a PE (PE32 or PE32+) or NE image, or an ICO file
// (a CUR file for cursors) as one group; nullptr when the bytes are none of
// these or their resource table cannot be found. The table holds the groups
// of `kind` and reads through `source`, which must outlive it.
std::unique_ptr<ResourceTable> OpenPeResources(const ImageSource& source,
                                               ResourceKind kind = ResourceKind::kIcons);
std::unique_ptr<ResourceTable> OpenNeResources(const ImageSource& source,
                                               ResourceKind kind = ResourceKind::kIcons);
std::unique_ptr<ResourceTable> OpenIcoFile(const ImageSource& source,
                                           ResourceKind kind = ResourceKind::kIcons);
std::unique_ptr<ResourceTable> OpenResourceTable(const ImageSource& source,
                                                 ResourceKind kind = ResourceKind::kIcons);

} // namespace morvane::pe
