// file:// URIs as a thumbnailer is handed them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane::tools {

// True when the argument starts with a URI scheme and "://".
bool HasUriScheme(std::string_view argument);

// The local path of a file:// URI (host empty or "localhost"), percent
// decoded to the bytes it encodes. std::nullopt, with the reason in `why`,
// for another scheme, another host, a bad escape or an encoded NUL.
std::optional<std::string> FileUriPath(std::string_view uri, std::string& why);

} // namespace morvane::tools
