// UTF-8 as the tool's output needs it: recognising valid sequences in bytes
// that may hold anything, and encoding code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane::tools {

// The length of the valid UTF-8 sequence at `at` (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t at);

// Appends code point `c` (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t c);

} // namespace morvane::tools
