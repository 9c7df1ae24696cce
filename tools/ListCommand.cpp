#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/IconInput.h"
#include "tools/InputFile.h"
#include "tools/Json.h"

#include <algorithm>

namespace morvane::tools {

namespace {

struct EntryLine {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    std::string format; // "BMP" or "PNG"
};

struct GroupLines {
    int index = 0;
    GroupIdentity identity;
    std::vector<EntryLine> entries;
    bool readable = true;
};

struct FileListing {
    std::string file;
    std::string error; // empty when the file could be read
    std::vector<GroupLines> groups;
};

FileListing ListFile(const std::string& arg) {
    FileListing listing{arg, {}, {}};
    std::string why;
    const std::optional<InputFile> input = ResolveInput(arg, false, why);
    if (!input || !(why = Unreadable(input->local)).empty()) {
        listing.error = why;
        return listing;
    }
    const IconInput icons = IconInput::Open(input->local);
    const int count = std::min(icons.GroupCount(), 65536);
    for (int k = 0; k < count; ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        GroupLines group{k, icons.Identity(index), {}, true};
        // Sizes from the group's directory: no image is copied or decoded.
        if (const auto entries = icons.ListEntries(index)) {
            for (const pe::IconEntryInfo& e : *entries) {
                group.entries.push_back({e.width, e.height, e.bitDepth, e.isPng ? "PNG" : "BMP"});
            }
        } else {
            group.readable = false;
        }
        listing.groups.push_back(std::move(group));
    }
    return listing;
}

// " (id 7)", " (name APPICON)", or nothing for a group without either (an
// ICO file's, or one whose name could not be read).
std::string IdentityText(const GroupIdentity& identity) {
    if (identity.id) {
        return " (id " + std::to_string(*identity.id) + ")";
    }
    if (identity.name) {
        return " (name " + *identity.name + ")";
    }
    return {};
}

void PrintText(const FileListing& listing) {
    std::string out = listing.file + ": " + std::to_string(listing.groups.size()) +
                      (listing.groups.size() == 1 ? " icon\n" : " icons\n");
    for (const GroupLines& group : listing.groups) {
        out += "  " + std::to_string(group.index) + IdentityText(group.identity) + ":";
        if (!group.readable) {
            out += " the icon group cannot be read";
        }
        for (std::size_t j = 0; j < group.entries.size(); ++j) {
            const EntryLine& e = group.entries[j];
            out += (j ? ", " : " ") + std::to_string(e.width) + 'x' + std::to_string(e.height) +
                   ' ' + std::to_string(e.bitDepth) + "-bit " + e.format;
        }
        out += '\n';
    }
    PrintOut(out);
}

std::string Json(const FileListing& listing) {
    std::string out = "{\"file\":" + JsonString(listing.file) +
                      ",\"error\":" + (listing.error.empty() ? "null" : JsonString(listing.error)) +
                      ",\"groups\":[";
    for (std::size_t g = 0; g < listing.groups.size(); ++g) {
        const GroupLines& group = listing.groups[g];
        out += g ? "," : "";
        out += "{\"index\":" + std::to_string(group.index) +
               ",\"id\":" + (group.identity.id ? std::to_string(*group.identity.id) : "null") +
               ",\"name\":" + (group.identity.name ? JsonString(*group.identity.name) : "null") +
               ",\"entries\":[";
        for (std::size_t j = 0; j < group.entries.size(); ++j) {
            const EntryLine& e = group.entries[j];
            out += j ? "," : "";
            out += "{\"width\":" + std::to_string(e.width) +
                   ",\"height\":" + std::to_string(e.height) +
                   ",\"bitDepth\":" + std::to_string(e.bitDepth) +
                   ",\"format\":" + JsonString(e.format) + "}";
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

} // namespace

int RunList(Arguments args) {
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
    std::string out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileListing listing = ListFile(files[i]);
        if (!listing.error.empty()) {
            Error("cannot read " + listing.file + ": " + listing.error);
            status = kFileError;
        }
        if (json) {
            out += (i ? ",\n" : "") + Json(listing);
        } else if (!listing.groups.empty() || listing.error.empty()) {
            PrintText(listing);
        }
    }
    if (json) {
        PrintOut(files.size() > 1 ? "[" + out + "]\n" : out + "\n");
    }
    return status;
}

} // namespace morvane::tools
