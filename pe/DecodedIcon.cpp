// What makes a decoded icon whole, and whose alpha it draws with.
#include "pe/IconImage.h"
#include "pe/IconReader.h"

namespace morvane::pe {

bool IsWholeIcon(const DecodedIcon& icon) {
    if (icon.width <= 0 || icon.height <= 0 || icon.width > kMaxEntryDimension ||
        icon.height > kMaxEntryDimension)
        return false;
    const auto pixels =
        static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
    return icon.bgra.size() == pixels * kBgraBytes && icon.mask.size() == pixels;
}

bool HasColorAlpha(const DecodedIcon& icon) {
    for (std::size_t i = 3; i < icon.bgra.size(); i += kBgraBytes) {
        if (icon.bgra[i] != 0)
            return true;
    }
    return false;
}

} // namespace morvane::pe
