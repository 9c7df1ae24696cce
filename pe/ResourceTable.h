// The icon resources of an executable image, independent of its format:
// the icon-group directories in stored order and the icon images by id.
#pragma once

#include "pe/ByteView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace morvane::pe {

// Resource types of icons, as Windows numbers them.
inline constexpr std::uint16_t kRtIcon = 3;
inline constexpr std::uint16_t kRtGroupIcon = 14;

class ResourceTable {
public:
    virtual ~ResourceTable() = default;
    // Number of icon groups, in the order the file stores them.
    virtual std::size_t groupCount() const = 0;
    // The group directory of group `index`; std::nullopt when it cannot be reached.
    virtual std::optional<ByteView> groupData(std::size_t index) const = 0;
    // The image of the icon resource with this id (the first language stored).
    virtual std::optional<ByteView> iconData(std::uint16_t id) const = 0;
};

// The resource table of a PE (PE32 or PE32+) or NE image; nullptr when the
// bytes are neither or their resource table cannot be found.
std::unique_ptr<ResourceTable> OpenPeResources(ByteView file);
std::unique_ptr<ResourceTable> OpenNeResources(ByteView file);
std::unique_ptr<ResourceTable> OpenResourceTable(ByteView file);

} // namespace morvane::pe
