/*
 * Counts, lists and extracts the cursors of files. The three Run functions at the end strip the
 * cursor switch, parse what is left and open each file through OpenInput, which pairs the resolved
 * input with its cursor resources. Listing builds one text or JSON piece per cursor and prints it
 * under a byte limit; extraction picks an output form per cursor and writes through an
 * InputOutputs made for each file. Failures are reported as they occur and turn the exit status to
 * kFileError, while the remaining files are still handled.
 */
#include "tools/CursorCommands.h"

#include "core/XcursorFile.h"
#include "pe/CursorReader.h"
#include "tools/Arguments.h"
#include "tools/BoundedListing.h"
#include "tools/Console.h"
#include "tools/IconInput.h"
#include "tools/IconPixels.h"
#include "tools/InputFile.h"
#include "tools/InputOutputs.h"
#include "tools/Json.h"
#include "tools/OutputFile.h"
#include "tools/OutputLimit.h"
#include "tools/TerminalText.h"

#include <algorithm>
#include <set>

namespace morvane::tools {

namespace {

// Drops --cursors, which the later option parsing does not know. After "--" it is kept, since
// there it names a file. --xcursor stays in: extraction parses it, while count and list refuse it
// as unknown.
std::vector<std::string> WithoutCursorOptions(Arguments args) {
    std::vector<std::string> rest;
    bool options = true;
    for (const std::string& arg : args) {
        if (arg == "--")
            options = false;
        if (!options || arg != "--cursors")
            rest.push_back(arg);
    }
    return rest;
}

// Keeps the resolved input beside its cursors, because messages need the shown name and output
// needs the local path after the resources are open.
struct OpenedInput {
    InputFile input;
    pe::CursorResources cursors;
};

// The file named by `arg`, or std::nullopt after saying why it cannot be read.
std::optional<OpenedInput> OpenInput(const std::string& arg) {
    std::string why;
    std::optional<InputFile> input = ResolveInput(arg, false, why);
    if (!input || !(why = Unreadable(input->local)).empty()) {
        Error("cannot read " + PrintableText(arg) + ": " + why);
        return std::nullopt;
    }
    pe::CursorResources cursors = pe::CursorResources::Open(input->local);
    return OpenedInput{std::move(*input), std::move(cursors)};
}

// An animated cursor that cannot be played is an error of its file.
bool ReportProblem(const OpenedInput& opened) {
    // Each call prints the message again, so a caller that needs the answer twice must keep it.
    if (opened.cursors.Problem().empty())
        return false;
    Error(PrintableText(opened.input.shown) + ": " + opened.cursors.Problem());
    return true;
}

// The cap keeps cursor numbers within the 16 bits that the casts in the listing and extraction
// loops rely on.
int CountOf(const pe::CursorResources& cursors) {
    return std::min(cursors.Count(), pe::kMaxIconsPerFile);
}

// An id wins over a name. With neither, the text is empty and the cursor is known by its number
// alone.
std::string IdentityText(const GroupIdentity& identity) {
    if (identity.id)
        return " (id " + std::to_string(*identity.id) + ")";
    if (identity.name)
        return " (name " + PrintableText(*identity.name) + ")";
    return {};
}

// Adds in 64 bits and then caps the sum. A total of 6,000,000,000 would wrap to 1,705,032,704 in
// 32 bits; here it gives 4,294,967,295.
std::uint32_t TotalJiffies(const std::vector<pe::CursorStep>& steps) {
    std::uint64_t total = 0;
    for (const pe::CursorStep& step : steps)
        total += step.jiffies;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu));
}

// Gives, for example, "32x32 32-bit PNG hot spot 4,7", with a remark when the hot spot was moved
// to lie inside the image.
std::string EntryText(const pe::CursorEntryInfo& e) {
    std::string out = std::to_string(e.entry.width) + 'x' + std::to_string(e.entry.height) + ' ' +
                      std::to_string(e.entry.bitDepth) + "-bit " + (e.entry.isPng ? "PNG" : "BMP") +
                      " hot spot " + std::to_string(e.hotSpot.x) + ',' +
                      std::to_string(e.hotSpot.y);
    return e.hotSpotClamped ? out + " (clamped into the image)" : out;
}

// Builds one line, such as "  0 (id 5): 32x32 32-bit BMP hot spot 4,7". Frame and step totals are
// put in for animations, and a cursor whose entries cannot be listed still gets its line, saying
// so.
std::string CursorText(const pe::CursorResources& cursors, std::uint16_t k) {
    const auto entries = cursors.ListEntries(k);
    std::string out = "  " + std::to_string(k) + IdentityText(IdentityOf(cursors.Name(k))) + ":";
    if (cursors.IsAnimation()) {
        const auto steps = cursors.Steps(k);
        out += " " + std::to_string(cursors.FrameCount(k)) + " frames, " +
               std::to_string(steps.size()) + " steps, " + std::to_string(TotalJiffies(steps)) +
               " jiffies;";
    }
    if (!entries)
        out += " the cursor cannot be read";
    for (std::size_t j = 0; entries && j < entries->size(); ++j)
        out += (j ? ", " : " ") + EntryText((*entries)[j]);
    return out + '\n';
}

// Keeps the same keys for every cursor, so a reader need not test for them: a missing id or name
// is null. A cursor whose entries cannot be listed has an empty "entries" array.
std::string CursorJson(const pe::CursorResources& cursors, std::uint16_t k) {
    const GroupIdentity identity = IdentityOf(cursors.Name(k));
    const auto entries = cursors.ListEntries(k);
    std::string out = "{\"index\":" + std::to_string(k) +
                      ",\"id\":" + (identity.id ? std::to_string(*identity.id) : "null") +
                      ",\"name\":" + (identity.name ? JsonString(*identity.name) : "null") +
                      ",\"animated\":" + (cursors.IsAnimation() ? "true" : "false") +
                      ",\"frames\":" + std::to_string(cursors.FrameCount(k)) + ",\"steps\":[";
    const auto steps = cursors.Steps(k);
    for (std::size_t s = 0; s < steps.size(); ++s)
        out += (s ? ",{\"frame\":" : "{\"frame\":") + std::to_string(steps[s].frame) +
               ",\"jiffies\":" + std::to_string(steps[s].jiffies) + "}";
    out += "],\"entries\":[";
    for (std::size_t j = 0; entries && j < entries->size(); ++j) {
        const pe::CursorEntryInfo& e = (*entries)[j];
        out += j ? "," : "";
        out += "{\"width\":" + std::to_string(e.entry.width) +
               ",\"height\":" + std::to_string(e.entry.height) +
               ",\"bitDepth\":" + std::to_string(e.entry.bitDepth) +
               ",\"format\":" + JsonString(e.entry.isPng ? "PNG" : "BMP") +
               ",\"hotSpot\":{\"x\":" + std::to_string(e.hotSpot.x) +
               ",\"y\":" + std::to_string(e.hotSpot.y) +
               "},\"hotSpotClamped\":" + (e.hotSpotClamped ? "true" : "false") + "}";
    }
    return out + "]}";
}

std::string NotesJson(const std::vector<std::string>& notes) {
    std::string out = "[";
    for (std::size_t i = 0; i < notes.size(); ++i)
        out += (i ? "," : "") + JsonString(notes[i]);
    return out + "]";
}

// Lists one file's cursors, each printed as it is read, within the bound of
// the file's size. False when the file could not be read or was cut.
bool ListFile(const std::string& arg, bool json) {
    const std::optional<OpenedInput> opened = OpenInput(arg);
    if (!opened) {
        // ListEachFile has already printed the separator, so an object is due here too. It carries
        // a fixed error text; the exact reason went to standard error in OpenInput.
        if (json)
            PrintOut("{\"file\":" + JsonString(arg) + ",\"error\":" +
                     JsonString("the file cannot be read") + ",\"cursors\":[],\"notes\":[]}");
        return false;
    }
    const pe::CursorResources& cursors = opened->cursors;
    // Kept in a variable because it is used for the JSON error field and for the result, and the
    // message should appear once.
    const bool problem = ReportProblem(*opened);
    const int count = CountOf(cursors);
    if (json) {
        // Leaves the "cursors" array open. It is closed by the notes below, or by
        // PrintListingWithin when the listing is cut.
        PrintOut("{\"file\":" + JsonString(arg) +
                 ",\"error\":" + (problem ? JsonString(cursors.Problem()) : std::string("null")) +
                 ",\"cursors\":[");
    } else {
        PrintOut(PrintableText(arg) + ": " + std::to_string(count) +
                 (count == 1 ? " cursor\n" : " cursors\n"));
    }
    const bool whole = PrintListingWithin(
        arg, ListingLimitFor(FileSize(opened->input.local)), json, "cursor", count, [&](int k) {
            const auto index = static_cast<std::uint16_t>(k);
            // The comma is part of the piece, so it counts towards the limit and is not printed
            // when its cursor is left out.
            return json ? (k ? "," : "") + CursorJson(cursors, index) : CursorText(cursors, index);
        });
    // The JSON is already closed at this point; printing the notes as well would break it.
    if (!whole)
        return false;
    if (json) {
        PrintOut("],\"notes\":" + NotesJson(cursors.Notes()) + "}");
    } else {
        for (const std::string& note : cursors.Notes())
            PrintOut("  note: " + PrintableText(note) + '\n');
    }
    // A file with a problem counts as failed even though its listing was printed in full.
    return !problem;
}

// What the command line asked for. Without an index all cursors are taken. The form is chosen in
// this order: xcursor; allSizes without png, the stored file; allSizes with png, a PNG per image;
// otherwise one PNG per frame. So png changes the result just together with allSizes.
// RunCursorExtract refuses the combinations that contradict each other.
struct CursorExtractOptions {
    std::optional<std::uint16_t> index;
    std::optional<int> size;
    bool allSizes = false;
    bool png = false;
    bool xcursor = false;
    std::filesystem::path directory;
};

// A cursor's picture as the tool writes it: inverted pixels shown.
std::vector<std::uint8_t> CursorPng(const pe::DecodedIcon& icon) {
    return IconPng(pe::ShowInvertedPixels(icon));
}

// Writes cursor k in the chosen form and returns false if any part failed. Cursor 3 becomes
// 3.xcursor, 3.cur or 3.ani, or PNG files: 3.png for a still cursor, 3-0.png for the first frame
// of an animation, and 3-0-32x32.png when all sizes are written. In the PNG forms a bad frame does
// not stop the later ones.
bool ExtractCursor(const CursorExtractOptions& options, const OpenedInput& opened, std::uint16_t k,
                   InputOutputs& outputs) {
    const pe::CursorResources& cursors = opened.cursors;
    const std::string number = std::to_string(k);
    const std::string shown = PrintableText(opened.input.shown);
    if (options.xcursor) {
        // The conversion is given what is left of this file's output allowance. Its notes are
        // printed whether or not it succeeds and do not make the extraction fail.
        const core::XcursorResult x = core::CursorToXcursor(cursors, k, outputs.Left());
        for (const std::string& note : x.notes)
            Error(shown + ": cursor " + number + ": " + note);
        if (!x.problem.empty()) {
            Error("cannot convert cursor " + number + " of " + shown + ": " + x.problem);
            return false;
        }
        return outputs.Write(number + ".xcursor", x.bytes);
    }
    if (options.allSizes && !options.png) {
        const auto stored = cursors.StoredFile(k);
        if (!stored) {
            Error("cannot read cursor " + number + " of " + shown + ": it cannot be read");
            return false;
        }
        return outputs.Write(number + (cursors.IsAnimation() ? ".ani" : ".cur"), *stored);
    }
    bool ok = true;
    const int frames = cursors.FrameCount(k);
    // The budget is tested again before each frame and each image, so decoding stops once it is
    // exceeded.
    for (int f = 0; f < frames && !outputs.OverBudget(); ++f) {
        const auto frame = static_cast<std::uint32_t>(f);
        // An animation's frames are numbered after the cursor.
        const std::string name = cursors.IsAnimation() ? number + '-' + std::to_string(f) : number;
        if (options.allSizes) {
            const auto images = cursors.DecodeFrameEntries(k, frame);
            if (images.empty()) {
                Error(shown + ": frame " + std::to_string(f) + " of cursor " + number +
                      " cannot be decoded");
                ok = false;
            }
            std::set<std::string> used;
            for (std::size_t j = 0; j < images.size() && !outputs.OverBudget(); ++j) {
                std::string sized = name + '-' + std::to_string(images[j].icon.width) + 'x' +
                                    std::to_string(images[j].icon.height);
                // Two images of a frame can have the same dimensions. If images 0 and 2 are both
                // 32x32, the second gets "-2" added instead of replacing the first; the position
                // is unique, so the longer name cannot clash either.
                if (!used.insert(sized).second)
                    sized += '-' + std::to_string(j);
                // Write stands before "&& ok" so that it still runs after an earlier failure. The
                // other order would skip the remaining images.
                ok = outputs.Write(sized + ".png", CursorPng(images[j].icon)) && ok;
            }
            continue;
        }
        const int size = options.size.value_or(pe::kLargeIconSize);
        // The last argument tells DecodeFrame whether the size was asked for or is just the
        // default.
        const auto image = cursors.DecodeFrame(k, frame, size, options.size.has_value());
        if (!image || !IsWholeIcon(image->icon)) {
            Error("cannot extract frame " + std::to_string(f) + " of cursor " + number + " of " +
                  shown + ": it has no usable image");
            ok = false;
            continue;
        }
        // The picture is made square at the given size when --size was used; otherwise it keeps
        // the dimensions it was decoded with.
        ok = outputs.Write(name + ".png", CursorPng(options.size ? pe::SquareIcon(image->icon, size)
                                                                 : image->icon)) &&
             ok;
    }
    return ok;
}

int ExtractCursors(const CursorExtractOptions& options, const std::vector<std::string>& files) {
    // Done before any input is opened, as no file could be extracted without the directory.
    if (!MakeOutputDirectory(options.directory)) {
        return kFileError;
    }
    int status = kOk;
    std::set<std::string> names;
    for (const std::string& arg : files) {
        const std::optional<OpenedInput> opened = OpenInput(arg);
        // Stricter than listing and counting, which still print what they find in a file with a
        // problem.
        if (!opened || ReportProblem(*opened)) {
            status = kFileError;
            continue;
        }
        // Given a/x.ani and b/x.ani, the second is refused. A name is claimed before extraction
        // starts, so it stays taken even if the first file then fails; a file that could not be
        // opened claims nothing.
        if (!names.insert(opened->input.local.filename().string()).second) {
            Error("cannot extract " + PrintableText(opened->input.shown) +
                  ": another file of that name was extracted into this directory");
            status = kFileError;
            continue;
        }
        InputOutputs outputs(options.directory, opened->input, IdentityOf(opened->input.local));
        const int count = CountOf(opened->cursors);
        // Indices start at 0, so a file with 3 cursors accepts 0 to 2 and refuses 3. Other files
        // may still have that index, so the loop goes on.
        if (options.index && *options.index >= count) {
            Error(PrintableText(opened->input.shown) + " has no cursor " +
                  std::to_string(*options.index) + " (it has " + std::to_string(count) + ")");
            status = kFileError;
            continue;
        }
        // With an index the loop starts there and leaves after one cursor; without one it runs
        // from 0 to the end or until the budget is exceeded.
        for (int k = options.index.value_or(0); k < count && !outputs.OverBudget(); ++k) {
            if (!ExtractCursor(options, *opened, static_cast<std::uint16_t>(k), outputs))
                status = kFileError;
            if (options.index)
                break;
        }
    }
    return status;
}

} // namespace

// Decides between icon and cursor handling before the options are parsed. --xcursor is enough by
// itself, and the search ends at "--", so a file of either name can still be given after it.
bool AsksForCursors(Arguments args) {
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        if (arg == "--cursors" || arg == "--xcursor")
            return true;
    }
    return false;
}

int RunCursorCount(Arguments args) {
    // Needs a name of its own: the reader keeps a view of these strings, not a copy, so they must
    // outlive it.
    const std::vector<std::string> rest = WithoutCursorOptions(args);
    ArgumentReader reader(rest);
    if (const auto option = reader.NextOption())
        return Usage("unknown option " + std::string(*option));
    if (reader.Operands().empty())
        return Usage("count: no FILE given");
    int status = kOk;
    for (const std::string& arg : reader.Operands()) {
        const std::optional<OpenedInput> opened = OpenInput(arg);
        if (!opened) {
            status = kFileError;
            continue;
        }
        // The count is printed all the same; the problem shows in the message and the exit status.
        if (ReportProblem(*opened))
            status = kFileError;
        PrintOut(std::to_string(CountOf(opened->cursors)) + '\t' +
                 PrintableText(opened->input.shown) + '\n');
    }
    return status;
}

int RunCursorList(Arguments args) {
    // The temporary vector lives until ListEachFile returns, which is as long as its view is used.
    return ListEachFile(WithoutCursorOptions(args), ListFile);
}

int RunCursorExtract(Arguments args) {
    const std::vector<std::string> rest = WithoutCursorOptions(args);
    CursorExtractOptions options;
    bool hasDirectory = false;
    ArgumentReader reader(rest);
    while (const auto option = reader.NextOption()) {
        if (*option == "--index") {
            const auto value = reader.Value();
            // A missing value and a bad number both end up as std::nullopt and share one message.
            // The range makes the cast to 16 bits below exact.
            const auto k = value ? ParseNumber(*value, 0, 65535) : std::nullopt;
            if (!k)
                return Usage("--index needs a cursor index from 0 to 65535");
            options.index = static_cast<std::uint16_t>(*k);
        } else if (*option == "--size") {
            const auto value = reader.Value();
            // A repeated --size replaces the earlier one, as a repeated --index or -o does.
            options.size = value ? ParseNumber(*value, 1, 1024) : std::nullopt;
            if (!options.size)
                return Usage("--size needs a size from 1 to 1024");
        } else if (*option == "-o") {
            const auto value = reader.Value();
            if (!value)
                return Usage("-o needs a directory");
            options.directory = std::string(*value);
            hasDirectory = true;
        } else if (*option == "--all-sizes") {
            options.allSizes = true;
        } else if (*option == "--png") {
            options.png = true;
        } else if (*option == "--xcursor") {
            options.xcursor = true;
        } else {
            return Usage("unknown option " + std::string(*option) + " (with --cursors)");
        }
    }
    // Conflicts are checked after the loop so that the order of the options does not matter.
    if (options.xcursor && (options.size || options.allSizes || options.png))
        return Usage("extract: --xcursor writes every size; it takes no other format option");
    if (options.size && options.allSizes)
        return Usage("extract: --size does not go with --all-sizes");
    // An empty directory name is refused just like a missing -o.
    if (!hasDirectory || options.directory.empty())
        return Usage("extract: -o DIR is required");
    // The operands are complete only now, after NextOption has returned std::nullopt.
    if (reader.Operands().empty())
        return Usage("extract: no FILE given");
    return ExtractCursors(options, reader.Operands());
}

} // namespace morvane::tools
