// The tool's help: an overview and one text per command.
#pragma once

#include <optional>
#include <string_view>

namespace morvane::tools {

std::string_view ToolHelp();

// The help of `command`; std::nullopt for a command the tool does not have.
std::optional<std::string_view> CommandHelp(std::string_view command);

} // namespace morvane::tools
