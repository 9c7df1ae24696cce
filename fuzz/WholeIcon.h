// What every fuzz target asks of a decoded icon: pixels and mask fill its size.
#pragma once

#include "pe/IconReader.h"

#include <cstddef>
#include <optional>

namespace morvane::fuzz {

inline void TrapUnlessWhole(const std::optional<pe::DecodedIcon>& icon) {
    if (icon && !pe::IsWholeIcon(*icon))
        __builtin_trap();
}

} // namespace morvane::fuzz
