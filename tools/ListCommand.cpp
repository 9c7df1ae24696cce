#include "tools/BoundedListing.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/CursorCommands.h"
#include "tools/IconInput.h"
#include "tools/InputFile.h"
#include "tools/Json.h"
#include "tools/OutputLimit.h"
#include "tools/TerminalText.h"

#include <algorithm>

namespace morvane::tools {

namespace {

// " (id 7)", " (name APPICON)", or nothing for a group without either (an
// ICO file's, or one whose name could not be read).
std::string IdentityText(const GroupIdentity& identity) {
    if (identity.id) {
        return " (id " + std::to_string(*identity.id) + ")";
    }
    if (identity.name) {
        return " (name " + PrintableText(*identity.name) + ")";
    }
    return {};
}

std::string GroupText(int index, const GroupIdentity& identity,
                      const std::optional<std::vector<pe::IconEntryInfo>>& entries) {
    std::string out = "  " + std::to_string(index) + IdentityText(identity) + ":";
    if (!entries) {
        out += " the icon group cannot be read";
    }
    for (std::size_t j = 0; entries && j < entries->size(); ++j) {
        const pe::IconEntryInfo& e = (*entries)[j];
        out += (j ? ", " : " ") + std::to_string(e.width) + 'x' + std::to_string(e.height) + ' ' +
               std::to_string(e.bitDepth) + "-bit " + (e.isPng ? "PNG" : "BMP");
    }
    return out + '\n';
}

std::string GroupJson(int index, const GroupIdentity& identity,
                      const std::optional<std::vector<pe::IconEntryInfo>>& entries) {
    std::string out = "{\"index\":" + std::to_string(index) +
                      ",\"id\":" + (identity.id ? std::to_string(*identity.id) : "null") +
                      ",\"name\":" + (identity.name ? JsonString(*identity.name) : "null") +
                      ",\"entries\":[";
    for (std::size_t j = 0; entries && j < entries->size(); ++j) {
        const pe::IconEntryInfo& e = (*entries)[j];
        out += j ? "," : "";
        out += "{\"width\":" + std::to_string(e.width) + ",\"height\":" + std::to_string(e.height) +
               ",\"bitDepth\":" + std::to_string(e.bitDepth) +
               ",\"format\":" + JsonString(e.isPng ? "PNG" : "BMP") + "}";
    }
    return out + "]}";
}

// Lists one file, printing each group as it is read: nothing of the listing
// is held but the group at hand. What one file may print is bounded by its
// size; past that the listing stops (and says so). False when the file could
// not be read or its listing was cut.
bool ListFile(const std::string& arg, bool json) {
    std::string why;
    const std::optional<InputFile> input = ResolveInput(arg, false, why);
    if (input && (why = Unreadable(input->local)).empty()) {
        const IconInput icons = IconInput::Open(input->local);
        const int count = std::min(icons.GroupCount(), pe::kMaxIconsPerFile);
        PrintOut(json ? "{\"file\":" + JsonString(arg) + ",\"error\":null,\"groups\":["
                      : PrintableText(arg) + ": " + std::to_string(count) +
                            (count == 1 ? " icon\n" : " icons\n"));
        const bool whole = PrintListingWithin(
            arg, ListingLimitFor(FileSize(input->local)), json, "icon", count, [&](int k) {
                const auto index = static_cast<std::uint16_t>(k);
                // Sizes from the group's directory: no image is copied or decoded.
                const auto entries = icons.ListEntries(index);
                return json ? (k ? "," : "") + GroupJson(k, icons.Identity(index), entries)
                            : GroupText(k, icons.Identity(index), entries);
            });
        if (!whole)
            return false;
        PrintOut(json ? "]}" : "");
        return true;
    }
    Error("cannot read " + PrintableText(arg) + ": " + why);
    if (json) {
        PrintOut("{\"file\":" + JsonString(arg) + ",\"error\":" + JsonString(why) +
                 ",\"groups\":[]}");
    }
    return false;
}

} // namespace

int RunList(Arguments args) {
    if (AsksForCursors(args)) {
        return RunCursorList(args);
    }
    return ListEachFile(args, ListFile);
}

} // namespace morvane::tools
