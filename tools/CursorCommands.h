// The cursor side of count, list and extract (their --cursors option, and
// extract --xcursor), and the cursor-theme command.
#pragma once

#include "tools/Commands.h"

namespace morvane::tools {

// Whether the command's options (before "--") ask for cursors.
bool AsksForCursors(Arguments args);

// The commands with --cursors (and --xcursor) taken out of `args`.
int RunCursorCount(Arguments args);
int RunCursorList(Arguments args);
int RunCursorExtract(Arguments args);

} // namespace morvane::tools
