#include "tools/BoundedListing.h"

#include "tools/Console.h"
#include "tools/TerminalText.h"

namespace morvane::tools {

bool PrintListingWithin(std::string_view file, std::uint64_t limit, bool json,
                        std::string_view what, int count,
                        const std::function<std::string(int k)>& piece) {
    std::uint64_t left = limit;
    for (int k = 0; k < count; ++k) {
        const std::string text = piece(k);
        if (text.size() > left) {
            PrintOut(json ? "],\"truncated\":true}" : "");
            Error(PrintableText(file) + ": stopped listing before " + std::string(what) + ' ' +
                  std::to_string(k) + ": one file may print at most " + std::to_string(limit) +
                  " bytes");
            return false;
        }
        left -= text.size();
        PrintOut(text);
    }
    return true;
}

} // namespace morvane::tools
