// The list commands' printing: each file's listing piece by piece, nothing
// of it held but the piece at hand, and what one file may print bounded
// (ListingLimitFor its size); past that the listing stops and says so.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace morvane::tools {

// Prints `piece(k)` for each k below `count` while the pieces fit in `limit`
// bytes. At the first that would not, it closes a JSON listing as cut, says
// on standard error before which `what` (icon, cursor) the listing of `file`
// stopped, and returns false.
bool PrintListingWithin(std::string_view file, std::uint64_t limit, bool json,
                        std::string_view what, int count,
                        const std::function<std::string(int k)>& piece);

// A list command over `args` (--json, then the FILEs), each file listed by
// `listFile(file, json)`, false when it could not be listed whole. With
// --json each file is one object, several files an array of them.
int ListEachFile(std::span<const std::string> args,
                 const std::function<bool(const std::string& file, bool json)>& listFile);

} // namespace morvane::tools
