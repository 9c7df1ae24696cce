#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/IconInput.h"
#include "tools/IconPixels.h"
#include "tools/InputFile.h"
#include "tools/OutputFile.h"
#include "tools/StoredPng.h"
#include "tools/TerminalText.h"

namespace morvane::tools {

namespace {

constexpr int kDefaultThumbnailSize = 256;

} // namespace

// The thumbnailer convention: `thumbnail -s %s %i %o`, INPUT a path or a
// file:// URI, OUTPUT a path.
int RunThumbnail(Arguments args) {
    int size = kDefaultThumbnailSize;
    ArgumentReader reader(args);
    while (const auto option = reader.NextOption()) {
        if (*option == "-s" || *option == "--size") {
            const auto value = reader.Value();
            const auto parsed = value ? ParseNumber(*value, 1, 1024) : std::nullopt;
            if (!parsed) {
                return Usage("thumbnail: -s needs a size from 1 to 1024");
            }
            size = *parsed;
        } else {
            return Usage("unknown option " + std::string(*option));
        }
    }
    if (reader.Operands().size() != 2) {
        return Usage("thumbnail: needs INPUT and OUTPUT");
    }
    const std::string& argument = reader.Operands()[0];
    const std::filesystem::path output(reader.Operands()[1]);

    std::string why;
    const std::optional<InputFile> input = ResolveInput(argument, true, why);
    if (!input || !(why = Unreadable(input->local)).empty()) {
        Error("cannot read " + PrintableText(argument) + ": " + why);
        return kFileError;
    }
    const IconInput icons = IconInput::Open(input->local);
    if (icons.GroupCount() == 0) {
        Error(PrintableText(input->shown) + " has no icon");
        return kFileError;
    }
    // What the desktop shows for a file: its first icon group.
    // One group, copied whole (bounded by the reader) and chosen from in
    // memory: for a single icon that is several times quicker than asking the
    // file entry by entry.
    const std::optional<pe::IconGroup> group = icons.ReadGroup(0);
    const std::optional<pe::BestEntryPicture> picture =
        group ? pe::DecodeBestEntryOf(*group, size, false) : std::nullopt;
    if (!picture) {
        Error(PrintableText(input->shown) + ": its icon has no image that can be decoded");
        return kFileError;
    }
    // An entry shown at its own size is written as stored where it can be:
    // no second encode, and exactly the entry's pixels.
    const std::vector<std::uint8_t> png =
        EntryPng(group->entries[picture->entry].image, picture->icon);
    if (png.empty()) {
        Error(PrintableText(input->shown) + ": its icon cannot be encoded");
        return kFileError;
    }
    // A thumbnail service may create OUTPUT itself and read it through the
    // descriptor it holds: an existing file is written in place, not replaced.
    const OutputRules rules{IdentityOf(input->local), true};
    if (const std::string failed = WriteOutputFile(output, png, rules); !failed.empty()) {
        Error("cannot write " + PrintableText(output.string()) + ": " + failed);
        return kFileError;
    }
    return kOk;
}

} // namespace morvane::tools
