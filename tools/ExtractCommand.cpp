#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/IconInput.h"
#include "tools/IconPixels.h"
#include "tools/InputFile.h"
#include "tools/OutputFile.h"
#include "tools/StoredPng.h"

#include <algorithm>
#include <set>

namespace morvane::tools {

namespace {

// A hostile file can name one large image from every one of 65,536 groups;
// what one input may write is bounded by its own size, with room for
// thumbnail-sized output from the smallest real files.
constexpr std::uint64_t kOutputPerInputByte = 64;
constexpr std::uint64_t kMinOutputPerInput = 8u << 20;

struct ExtractOptions {
    std::optional<std::uint16_t> index;
    std::optional<int> size;
    bool ico = false;
    bool png = false;
    bool allSizes = false;
    std::filesystem::path directory;
    bool hasDirectory = false;
};

// The outputs of one input file: where they go and how much is left to write.
class InputOutputs {
public:
    InputOutputs(const ExtractOptions& options, const InputFile& input)
        : options_(options), input_(input),
          limit_(std::max(kMinOutputPerInput, FileSize(input.local) * kOutputPerInputByte)),
          budget_(limit_) {}

    // Writes one output file named NAME-SUFFIX; false (after a message) when
    // it fails or the input's budget is spent.
    bool Write(const std::string& suffix, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path target =
            options_.directory / (input_.local.filename().string() + '-' + suffix);
        if (bytes.empty()) {
            Error("cannot write " + target.string() + ": the image cannot be encoded");
            return false;
        }
        if (bytes.size() > budget_) {
            if (!overBudget_) {
                Error(input_.shown + ": stopped before " + target.string() +
                      ": one file may write at most " + std::to_string(limit_) + " bytes");
            }
            overBudget_ = true;
            return false;
        }
        if (const std::string why = WriteOutputFile(target, bytes); !why.empty()) {
            Error("cannot write " + target.string() + ": " + why);
            return false;
        }
        budget_ -= bytes.size();
        return true;
    }

    bool OverBudget() const { return overBudget_; }

private:
    const ExtractOptions& options_;
    const InputFile& input_;
    std::uint64_t limit_;
    std::uint64_t budget_;
    bool overBudget_ = false;
};

void WarnTransparent(const InputFile& input, std::uint16_t k, int size) {
    const std::string side = std::to_string(size);
    Error(input.shown + ": icon " + std::to_string(k) + " has no usable image; wrote a " +
          "transparent " + side + " x " + side + " icon");
}

bool ExtractAllSizesPng(const InputFile& input, const pe::IconGroup& group, std::uint16_t k,
                        InputOutputs& outputs) {
    bool ok = true;
    std::set<std::string> used;
    std::set<std::vector<std::uint8_t>> seen;
    for (std::size_t j = 0; j < group.entries.size() && !outputs.OverBudget(); ++j) {
        // A group may name one image many times; it is decoded and written once.
        if (!seen.insert(group.entries[j].image).second) {
            continue;
        }
        const auto icon =
            pe::DecodeIconEntry(std::span<const std::uint8_t>(group.entries[j].image));
        if (!icon) {
            Error(input.shown + ": image " + std::to_string(j) + " of icon " + std::to_string(k) +
                  " cannot be decoded");
            ok = false;
            continue;
        }
        std::string name = std::to_string(k) + '-' + std::to_string(icon->width) + 'x' +
                           std::to_string(icon->height);
        if (!used.insert(name).second) {
            name += '-' + std::to_string(j);
        }
        ok = outputs.Write(name + ".png", EntryPng(group.entries[j].image, *icon)) && ok;
    }
    return ok;
}

bool ExtractOne(const ExtractOptions& options, const InputFile& input, const IconInput& icons,
                std::uint16_t k, InputOutputs& outputs) {
    const std::string number = std::to_string(k);
    if (options.allSizes) {
        const std::optional<pe::IconGroup> group = icons.ReadGroup(k);
        if (!group || group->entries.empty()) {
            Error("cannot read icon " + number + " of " + input.shown +
                  ": the icon group cannot be read");
            return false;
        }
        if (options.png) {
            return ExtractAllSizesPng(input, *group, k, outputs);
        }
        return outputs.Write(number + ".ico", pe::EncodeIcoFile(*group));
    }
    if (options.size) {
        std::optional<pe::DecodedIcon> icon = icons.DecodeBestEntry(k, *options.size, true);
        if (!icon || !IsWholeIcon(*icon)) {
            WarnTransparent(input, k, *options.size);
            icon = TransparentIcon(*options.size);
        }
        return outputs.Write(number + ".png", IconPng(*icon));
    }
    std::optional<pe::DecodedIcon> icon = icons.ExtractIcon(k);
    if (!icon || !IsWholeIcon(*icon)) {
        WarnTransparent(input, k, pe::kLargeIconSize);
        icon = TransparentIcon();
    }
    return options.ico ? outputs.Write(number + ".ico", IconIco(*icon))
                       : outputs.Write(number + ".png", IconPng(*icon));
}

int ExtractFiles(const ExtractOptions& options, const std::vector<std::string>& files) {
    std::error_code error;
    std::filesystem::create_directories(options.directory, error);
    if (error || !std::filesystem::is_directory(options.directory, error)) {
        Error("cannot create directory " + options.directory.string() +
              (error ? ": " + error.message() : std::string(": Not a directory")));
        return kFileError;
    }
    int status = kOk;
    for (const std::string& arg : files) {
        std::string why;
        const std::optional<InputFile> input = ResolveInput(arg, false, why);
        if (!input || !(why = Unreadable(input->local)).empty()) {
            Error("cannot read " + arg + ": " + why);
            status = kFileError;
            continue;
        }
        // Opened once for all its icons: a file with many groups stays cheap.
        const IconInput icons = IconInput::Open(input->local);
        InputOutputs outputs(options, *input);
        const int count = std::min(icons.GroupCount(), 65536);
        if (options.index) {
            if (*options.index >= count) {
                Error(input->shown + " has no icon " + std::to_string(*options.index) +
                      " (it has " + std::to_string(count) + ")");
                status = kFileError;
            } else if (!ExtractOne(options, *input, icons, *options.index, outputs)) {
                status = kFileError;
            }
            continue;
        }
        for (int k = 0; k < count && !outputs.OverBudget(); ++k) {
            if (icons.ReadsSpent()) {
                Error(input->shown + ": stopped before icon " + std::to_string(k) +
                      ": its icon groups name more image data than the file could hold");
                status = kFileError;
                break;
            }
            if (!ExtractOne(options, *input, icons, static_cast<std::uint16_t>(k), outputs)) {
                status = kFileError;
            }
        }
    }
    return status;
}

} // namespace

int RunExtract(Arguments args) {
    ExtractOptions options;
    ArgumentReader reader(args);
    while (const auto option = reader.NextOption()) {
        if (*option == "--index") {
            const auto value = reader.Value();
            if (!value) {
                return Usage("--index needs a number");
            }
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
    if (!options.hasDirectory || options.directory.empty()) {
        return Usage("extract: -o DIR is required");
    }
    if (reader.Operands().empty()) {
        return Usage("extract: no FILE given");
    }
    return ExtractFiles(options, reader.Operands());
}

} // namespace morvane::tools
