// The tool's commands. Each takes the arguments after its name and returns
// the exit status.
#pragma once

#include <span>
#include <string>

namespace morvane::tools {

using Arguments = std::span<const std::string>;

int RunCount(Arguments args);
int RunExtract(Arguments args);
int RunList(Arguments args);
int RunThumbnail(Arguments args);
int RunScan(Arguments args);
int RunLauncher(Arguments args);
int RunCursorTheme(Arguments args);

} // namespace morvane::tools
