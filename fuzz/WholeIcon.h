// What every fuzz target asks of a decoded icon: pixels and mask fill its size.
#pragma once

#include "pe/IconReader.h"

#include <cstddef>
#include <optional>

namespace morvane::fuzz {

inline void TrapUnlessWhole(const std::optional<pe::DecodedIcon>& icon) {
    if (!icon)
        return;
    const auto pixels =
        static_cast<std::size_t>(icon->width) * static_cast<std::size_t>(icon->height);
    if (icon->width <= 0 || icon->height <= 0 || icon->bgra.size() != pixels * 4 ||
        icon->mask.size() != pixels)
        __builtin_trap();
}

} // namespace morvane::fuzz
