// Names in the tool's text output come from files (resource names) and from
// the file system (file names): either may hold control characters that
// would forge output lines or drive the terminal. They are escaped here, as
// the JSON output escapes them.
#pragma once

#include <string>
#include <string_view>

namespace morvane::tools {

// `text` with every control character written as an escape: \n, \r, \t and
// \xHH for the other C0 controls, DEL and the C1 controls (whether encoded
// as UTF-8 or as single bytes outside a UTF-8 sequence). Everything else,
// other bytes that are not UTF-8 included, passes as it is.
std::string PrintableText(std::string_view text);

} // namespace morvane::tools
