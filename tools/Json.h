// The little JSON the tool prints: strings quoted and escaped.
#pragma once

#include <string>
#include <string_view>

namespace morvane::tools {

// `text` as a JSON string. Bytes that are not valid UTF-8 (a file name may
// hold any) become U+FFFD, so the output always parses.
std::string JsonString(std::string_view text);

} // namespace morvane::tools
