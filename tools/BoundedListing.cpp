/*
 * Prints listings to standard output as they are produced, so the JSON around them is written in
 * fragments that must fit together. ListEachFile reads the options, then writes the array brackets
 * and commas around the objects its callback prints; PrintListingWithin is for use inside such a
 * callback.
 */
#include "tools/BoundedListing.h"

#include "tools/Arguments.h"
#include "tools/Console.h"
#include "tools/TerminalText.h"

#include <vector>

namespace morvane::tools {

bool PrintListingWithin(std::string_view file, std::uint64_t limit, bool json,
                        std::string_view what, int count,
                        const std::function<std::string(int k)>& piece) {
    std::uint64_t left = limit;
    for (int k = 0; k < count; ++k) {
        const std::string text = piece(k);
        // With a limit of 100, pieces of 60 and 50 bytes stop at the second, as 40 are left. The
        // pieces alone are counted, not the text around them.
        if (text.size() > left) {
            // Closes the array and object the caller opened, so the caller must add nothing after
            // a false result.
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

int ListEachFile(std::span<const std::string> args,
                 const std::function<bool(const std::string& file, bool json)>& listFile) {
    bool json = false;
    ArgumentReader reader(args);
    while (const auto option = reader.NextOption()) {
        if (*option == "--json") {
            json = true;
        } else {
            return Usage("unknown option " + std::string(*option));
        }
    }
    const std::vector<std::string>& files = reader.Operands();
    if (files.empty()) {
        return Usage("list: no FILE given");
    }
    int status = kOk;
    const bool many = files.size() > 1;
    PrintOut(json && many ? "[" : "");
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The comma comes before the outcome is known, so listFile has to print an object even for
        // a file it cannot read.
        PrintOut(json && i ? ",\n" : "");
        if (!listFile(files[i], json)) {
            status = kFileError;
        }
    }
    PrintOut(json ? (many ? "]\n" : "\n") : "");
    return status;
}

} // namespace morvane::tools
