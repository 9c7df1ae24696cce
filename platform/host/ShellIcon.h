// The icon the desktop shows for a file name's type, as the shell answers for
// a file of that name without opening it: the freedesktop MIME type of the
// extension and its icon from the icon theme.
#pragma once

#include "platform/graphics/Icon.h"

#include <QString>

namespace morvane {

inline constexpr int kSmallShellIconSize = 16;
inline constexpr int kLargeShellIconSize = 32;

// The theme's icon for the name's type (its generic icon as a fall-back) at
// 16 px (small) or 32 px; a built-in generic icon when the theme has neither
// or no GUI application is running. The file itself is never read.
Icon GetShellIcon(const QString& fileName, bool small);

// The built-in generic document icon at that size.
Icon GenericShellIcon(int size);

} // namespace morvane
