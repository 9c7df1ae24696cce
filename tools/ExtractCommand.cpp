/*
 * Runs the extract command: parses its options, then writes icons from the given files into one
 * directory. RunExtract passes cursor requests on, refuses options that conflict and picks one of
 * two routes. ExtractFiles opens and extracts the inputs one after another, while ExportFiles
 * turns the options into settings and hands the whole batch to RunExport. On both routes an input
 * that cannot be resolved is reported and the others still run, with kFileError as the final
 * status. A usage error ends the command before anything is written.
 */
#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/CursorCommands.h"
#include "tools/EntryPngs.h"
#include "tools/ExportJob.h"
#include "tools/IconInput.h"
#include "tools/IconPixels.h"
#include "tools/InputFile.h"
#include "tools/InputOutputs.h"
#include "tools/OutputFile.h"
#include "tools/OutputLimit.h"
#include "tools/TerminalText.h"

#include <algorithm>
#include <map>
#include <set>
#include <thread>

namespace morvane::tools {

namespace {

struct ExtractOptions {
    std::optional<std::uint16_t> index;
    std::optional<int> size;
    bool ico = false;
    bool png = false;
    bool allSizes = false;
    std::filesystem::path directory;
    bool hasDirectory = false;
    // Given only with the export options below.
    std::vector<int> sizes;
    bool storedSizes = false;
    std::optional<std::string> pattern;
    bool perFileDirs = false;
    bool noClobber = false;

    // Picks the route: one of these options is enough for ExportFiles. --size, --ico, --png and
    // --all-sizes are absent because both routes handle them.
    bool Exports() const {
        return !sizes.empty() || storedSizes || pattern || perFileDirs || noClobber;
    }
};

// Writes each distinct image of one group as its own PNG until the output budget is spent. A
// failure makes the result false, but the remaining images are still tried.
bool ExtractAllSizesPng(const InputFile& input, const pe::IconGroup& group, std::uint16_t k,
                        InputOutputs& outputs, EntryPngs& pngs) {
    bool ok = true;
    std::set<std::string> used;
    std::set<std::vector<std::uint8_t>> seen;
    for (std::size_t j = 0; j < group.entries.size() && !outputs.OverBudget(); ++j) {
        // A group may name one image many times; it is decoded and written once.
        if (!seen.insert(group.entries[j].image).second) {
            continue;
        }
        const std::optional<EntryPngFile>& file = pngs.Of(group.entries[j].image);
        if (!file) {
            Error(PrintableText(input.shown) + ": image " + std::to_string(j) + " of icon " +
                  std::to_string(k) + " cannot be decoded");
            ok = false;
            continue;
        }
        std::string name = std::to_string(k) + '-' + std::to_string(file->width) + 'x' +
                           std::to_string(file->height);
        // Different images may share their dimensions. With k = 3, the first 32x32 image becomes
        // 3-32x32 and another at entry 5 becomes 3-32x32-5; j is unique in the group, so names
        // cannot clash.
        if (!used.insert(name).second) {
            name += '-' + std::to_string(j);
        }
        // Write stands before "&& ok" so that it still runs after an earlier failure; the other
        // order would skip the images that follow.
        ok = outputs.Write(name + ".png", file->png) && ok;
    }
    return ok;
}

// The PNG files of one input's pictures at the asked size, each made once
// however many groups show the same stored image: every one of 65,536 groups
// may name one large image. Kept within a bound; past it they are made anew.
class SizedPngs {
public:
    // Looks the picture up by where its bytes lie in the file and calls make only on a miss. The
    // asked size is not in the key, so one object may serve only one input and one size. The
    // result may refer to last_, which the next miss overwrites, so use it before calling Of
    // again.
    template <typename Make>
    const std::vector<std::uint8_t>& Of(const pe::PlacedPicture& picture, Make&& make) {
        const std::pair key{picture.imageOffset, picture.imageSize};
        if (const auto known = made_.find(key); known != made_.end()) {
            return known->second;
        }
        last_ = make();
        // With 30 MiB kept, a 3 MiB file would make 33, over the bound of 32, so it is handed out
        // from last_ alone. Nothing is evicted, and a later 1 MiB file is still kept.
        if (keptBytes_ + last_.size() > kMaxKeptBytes) {
            return last_;
        }
        keptBytes_ += last_.size();
        return made_.emplace(key, last_).first->second;
    }

private:
    static constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<std::uint8_t>> made_;
    std::vector<std::uint8_t> last_;
    std::size_t keptBytes_ = 0;
};

// An icon the file promised but cannot deliver is an error for that icon:
// no picture is written for it.
bool Unusable(const InputFile& input, std::uint16_t k) {
    Error("cannot extract icon " + std::to_string(k) + " of " + PrintableText(input.shown) +
          ": it has no usable image");
    return false;
}

// Made once per input, for all its icons.
struct InputPngs {
    EntryPngs stored;
    SizedPngs sized;
};

// Writes icon k in the form asked for: --all-sizes is looked at first, then --size, else the one
// image ExtractIcon gives, as PNG unless --ico is set. The options must have passed RunExtract's
// checks, since a --size beside --all-sizes would be ignored here.
bool ExtractOne(const ExtractOptions& options, const InputFile& input, const IconInput& icons,
                std::uint16_t k, InputOutputs& outputs, InputPngs& pngs) {
    const std::string number = std::to_string(k);
    if (options.allSizes) {
        const std::optional<pe::IconGroup> group = icons.ReadGroup(k);
        if (!group || group->entries.empty()) {
            Error("cannot read icon " + number + " of " + PrintableText(input.shown) +
                  ": the icon group cannot be read");
            return false;
        }
        if (options.png) {
            return ExtractAllSizesPng(input, *group, k, outputs, pngs.stored);
        }
        // Without --png the stored images go into one .ico, so --ico beside --all-sizes changes
        // nothing.
        return outputs.Write(number + ".ico", pe::EncodeIcoFile(*group));
    }
    if (options.size) {
        const std::optional<pe::PlacedPicture> picture =
            icons.DecodeBestEntryPlaced(k, *options.size, true);
        if (!picture || !pe::IsWholeIcon(picture->icon)) {
            return Unusable(input, k);
        }
        const std::vector<std::uint8_t>& png = pngs.sized.Of(*picture, [&] {
            // N x N as promised: a non-square entry keeps its proportion inside.
            return IconPng(pe::SquareIcon(picture->icon, *options.size));
        });
        return outputs.Write(number + ".png", png);
    }
    const std::optional<pe::DecodedIcon> icon = icons.ExtractIcon(k);
    if (!icon || !pe::IsWholeIcon(*icon)) {
        return Unusable(input, k);
    }
    return options.ico ? outputs.Write(number + ".ico", IconIco(*icon))
                       : outputs.Write(number + ".png", IconPng(*icon));
}

// Works through the inputs in order, each with its own reader, outputs and PNG caches. status only
// moves from kOk to kFileError, so one bad input among ten leaves the other nine to be tried and
// still shows in the exit status.
int ExtractFiles(const ExtractOptions& options, const std::vector<std::string>& files) {
    if (!MakeOutputDirectory(options.directory)) {
        return kFileError;
    }
    int status = kOk;
    // Outputs are named after the input's file name: two inputs of one name
    // (a/app.exe, b/app.exe) would write the same files.
    std::map<std::string, std::pair<std::string, std::optional<FileIdentity>>> named;
    for (const std::string& arg : files) {
        std::string why;
        const std::optional<InputFile> input = ResolveInput(arg, false, why);
        // The reason comes from ResolveInput when there is no input, else from Unreadable; the ||
        // keeps an empty input from being dereferenced.
        if (!input || !(why = Unreadable(input->local)).empty()) {
            Error("cannot read " + PrintableText(arg) + ": " + why);
            status = kFileError;
            continue;
        }
        const std::string name = input->local.filename().string();
        const std::optional<FileIdentity> identity = IdentityOf(input->local);
        // try_emplace leaves the first owner of a name in place. The same file given twice passes,
        // because its identities match.
        const auto [first, isNew] = named.try_emplace(name, input->shown, identity);
        if (!isNew && first->second.second != identity) {
            Error("cannot extract " + PrintableText(input->shown) +
                  ": its icons would replace those of " + PrintableText(first->second.first) +
                  " (both are named " + PrintableText(name) +
                  "); extract it into another directory");
            status = kFileError;
            continue;
        }
        // Opened once for all its icons: a file with many groups stays cheap.
        const IconInput icons = IconInput::Open(input->local);
        InputOutputs outputs(options.directory, *input, identity);
        InputPngs pngs;
        const int count = std::min(icons.GroupCount(), pe::kMaxIconsPerFile);
        if (options.index) {
            // Indexes start at 0: with 5 icons, 4 is the last and 5 is refused.
            if (*options.index >= count) {
                Error(PrintableText(input->shown) + " has no icon " +
                      std::to_string(*options.index) + " (it has " + std::to_string(count) + ")");
                status = kFileError;
            } else if (!ExtractOne(options, *input, icons, *options.index, outputs, pngs)) {
                status = kFileError;
            }
            continue;
        }
        for (int k = 0; k < count && !outputs.OverBudget(); ++k) {
            // Asked before each icon, so those already written stay and only the rest is given up.
            if (icons.ReadsSpent()) {
                Error(PrintableText(input->shown) + ": stopped before icon " + std::to_string(k) +
                      ": its icon groups name more image data than the file could hold");
                status = kFileError;
                break;
            }
            if (!ExtractOne(options, *input, icons, static_cast<std::uint16_t>(k), outputs, pngs)) {
                status = kFileError;
            }
        }
    }
    return status;
}

// "16,32,48,256", "stored", or both ("32,stored").
bool ParseSizes(std::string_view text, ExtractOptions& options) {
    // Each pass takes the text up to the next comma: "32,stored" adds 32, then sets storedSizes
    // and ends as no comma is left. Repeated --sizes options add up, without duplicates. After a
    // bad item the earlier ones stay in options, so the caller must give up, as RunExtract does.
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (item == "stored") {
            options.storedSizes = true;
        } else if (const auto size = ParseNumber(item, 1, 1024)) {
            if (std::find(options.sizes.begin(), options.sizes.end(), *size) ==
                options.sizes.end()) {
                options.sizes.push_back(*size);
            }
        } else {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

// The window's export, from the command line: same names, same bytes.
int ExportFiles(const ExtractOptions& options, const std::vector<std::string>& files) {
    ExportSettings settings;
    settings.folder = options.directory;
    settings.perFileFolders = options.perFileDirs;
    settings.existing = options.noClobber ? ExistingFiles::Skip : ExistingFiles::Replace;
    settings.sizes = options.sizes;
    if (options.size) {
        settings.sizes.push_back(*options.size);
    }
    settings.eachStoredSize = options.storedSizes;
    // --all-sizes alone keeps the stored images together as .ico; with --png each stored size is
    // asked for as a PNG instead. --ico without it asks for an .ico built from the listed sizes.
    if (options.allSizes) {
        settings.png = options.png;
        settings.icoAsStored = !options.png;
        settings.eachStoredSize = settings.eachStoredSize || options.png;
    } else if (options.ico) {
        settings.png = false;
        settings.icoOfSizes = true;
    }
    // No size was asked for in any form, as with --per-file-dirs alone, so one default size is put
    // in the list.
    if (settings.sizes.empty() && !settings.eachStoredSize && !settings.icoAsStored) {
        settings.sizes.push_back(pe::kLargeIconSize);
    }
    // Without several sizes the names stay those extract always wrote.
    const bool sized = settings.sizes.size() + (settings.eachStoredSize ? 1 : 0) > 1 ||
                       !options.sizes.empty() || options.storedSizes || options.allSizes;
    // --sizes 32 counts as sized although it names one size, while --size 32 with --no-clobber
    // does not and gives {file}-{index}. A pattern from --name wins over both.
    settings.pattern = options.pattern.value_or(sized ? std::string(kDefaultExportPattern)
                                                      : std::string("{file}-{index}"));

    int status = kOk;
    std::vector<ExportSource> sources;
    for (const std::string& arg : files) {
        std::string why;
        const std::optional<InputFile> input = ResolveInput(arg, false, why);
        if (!input) {
            Error("cannot read " + PrintableText(arg) + ": " + why);
            status = kFileError;
            continue;
        }
        ExportSource& source = sources.emplace_back();
        source.path = input->local;
        source.fileName = input->local.filename().string();
        if (options.index) {
            source.icons.push_back(*options.index);
        }
    }
    if (sources.empty()) {
        return status;
    }
    // The check takes the sources as well as the settings, so it waits until they are collected,
    // yet comes before anything is written.
    if (const std::string why = SettingsProblem(settings, sources); !why.empty()) {
        return Usage("extract: " + why);
    }
    DiskWriter writer;
    ExportProgress progress;
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1 thread,
    // and turns 32 into 8.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const ExportReport report = RunExport(settings, sources, writer, progress, threads);
    for (const ExportProblem& problem : report.problems) {
        std::string text =
            problem.source.empty() ? std::string() : PrintableText(problem.source) + ": ";
        if (!problem.target.empty()) {
            text += "cannot write " + PrintableText(problem.target) + ": ";
        }
        Error(text + problem.reason);
    }
    // More problems may be counted than listed: 120 counted with 100 listed adds "20 more
    // problems".
    if (report.problemCount > report.problems.size()) {
        Error(std::to_string(report.problemCount - report.problems.size()) + " more problems");
    }
    // An input that could not be resolved never reached the export, so status must still speak for
    // it when the report has no problems.
    return report.problemCount > 0 ? kFileError : status;
}

} // namespace

// Reads all options first and checks them together afterwards, so their order on the command line
// does not matter. An option with a single value keeps the last one given.
int RunExtract(Arguments args) {
    if (AsksForCursors(args)) {
        return RunCursorExtract(args);
    }
    ExtractOptions options;
    ArgumentReader reader(args);
    while (const auto option = reader.NextOption()) {
        if (*option == "--index") {
            const auto value = reader.Value();
            if (!value) {
                return Usage("--index needs a number");
            }
            // The upper limit of 65535 is what lets the cast below keep the number unchanged.
            const auto k = ParseNumber(*value, 0, 65535);
            if (!k) {
                return Usage("--index: not an icon index: " + std::string(*value));
            }
            options.index = static_cast<std::uint16_t>(*k);
        } else if (*option == "--size") {
            const auto value = reader.Value();
            if (!value) {
                return Usage("--size needs a number");
            }
            options.size = ParseNumber(*value, 1, 1024);
            if (!options.size) {
                return Usage("--size: not a size from 1 to 1024: " + std::string(*value));
            }
        } else if (*option == "-o") {
            const auto value = reader.Value();
            if (!value) {
                return Usage("-o needs a directory");
            }
            options.directory = std::string(*value);
            options.hasDirectory = true;
        } else if (*option == "--ico") {
            options.ico = true;
        } else if (*option == "--png") {
            options.png = true;
        } else if (*option == "--all-sizes") {
            options.allSizes = true;
        } else if (*option == "--sizes") {
            const auto value = reader.Value();
            if (!value || !ParseSizes(*value, options)) {
                return Usage(
                    "--sizes needs sizes from 1 to 1024 or \"stored\", such as 16,32,48,256");
            }
        } else if (*option == "--name") {
            const auto value = reader.Value();
            if (!value) {
                return Usage("--name needs a pattern, such as {file}-{index}-{size}");
            }
            options.pattern = std::string(*value);
        } else if (*option == "--per-file-dirs") {
            options.perFileDirs = true;
        } else if (*option == "-n" || *option == "--no-clobber") {
            options.noClobber = true;
        } else {
            return Usage("unknown option " + std::string(*option));
        }
    }
    if (options.ico && options.png) {
        return Usage("extract: --ico and --png exclude each other");
    }
    if (options.size && (options.ico || options.allSizes)) {
        return Usage("extract: --size goes with neither --ico nor --all-sizes");
    }
    if ((!options.sizes.empty() || options.storedSizes) && (options.size || options.allSizes)) {
        return Usage("extract: --sizes goes with neither --size nor --all-sizes");
    }
    if (options.storedSizes && options.ico) {
        return Usage("extract: --ico holds the sizes asked for; \"stored\" is --all-sizes");
    }
    // An empty value for -o, as from an unset shell variable, is refused like a missing one.
    if (!options.hasDirectory || options.directory.empty()) {
        return Usage("extract: -o DIR is required");
    }
    if (reader.Operands().empty()) {
        return Usage("extract: no FILE given");
    }
    return options.Exports() ? ExportFiles(options, reader.Operands())
                             : ExtractFiles(options, reader.Operands());
}

} // namespace morvane::tools
