#include "core/CatalogueProgress.h"
#include "core/IconFacts.h"
#include "core/IconFolding.h"
#include "core/OrderedWork.h"
#include "core/PictureIdentity.h"
#include "core/WineDrives.h"
#include "pe/ImageSource.h"
#include "pe/SharedPictures.h"
#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/DirectoryFiles.h"
#include "tools/IconInput.h"
#include "tools/IconPixels.h"
#include "tools/InputFile.h"
#include "tools/ScanReport.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace morvane::tools {

namespace {

// The GUI helper that builds the catalogue with the shell's icons: beside
// this program in the build tree, in ../libexec when installed.
std::filesystem::path GuiHelper() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path directory = self.parent_path();
    for (const std::filesystem::path& candidate :
         {directory / "morvane-icons-gui", directory / ".." / "libexec" / "morvane-icons-gui"}) {
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

int RunGuiHelper(bool json, const std::vector<std::string>& operands) {
    const std::filesystem::path helper = GuiHelper();
    if (helper.empty()) {
        Error("scan --small-exe-icons: morvane-icons-gui is not installed");
        return kFileError;
    }
    std::vector<std::string> args{helper.string()};
    if (json) {
        args.emplace_back("--json");
    }
    args.emplace_back("--");
    args.insert(args.end(), operands.begin(), operands.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    execv(helper.c_str(), argv.data());
    Error("cannot run " + helper.string() + ": " + ErrnoText(errno));
    return kFileError;
}

// Where a scan finds identical icons: the pools every file's pictures and
// stored images are numbered in.
struct Identification {
    core::ExactBytesPool pictures;
    core::ExactBytesPool storedImages;
};

// One icon as identification sees it.
struct IdentifiedIcon {
    std::uint16_t index = 0;
    std::uint32_t picture = 0;
    std::uint64_t hash = 0;
    bool usable = false;
    core::IconFacts facts;
};

// What the scan learns from one file.
struct FileScan {
    std::size_t icons = 0;
    std::vector<std::uint16_t> blank;       // icons with no usable image
    std::string unreadable;                 // why the file could not be read, if it could not
    std::vector<IdentifiedIcon> identified; // when identifying
};

FileScan ScanFile(const pe::OpenDirectory& directory, const std::string& name,
                  const std::shared_ptr<pe::SharedPictures>& shared,
                  Identification* identification) {
    // The catalogue's build without its pictures: every icon decoded, so the
    // counts and the blank entries are the window's.
    FileScan scan;
    const pe::IconResources icons = pe::IconResources::Open(directory, name, shared);
    if (!icons.IsOpen()) {
        scan.unreadable = Unreadable(directory.path() / name);
        if (scan.unreadable.empty()) {
            scan.unreadable = "it cannot be opened";
        }
        return scan;
    }
    const int count = std::min(icons.GroupCount(), pe::kMaxIconsPerFile);
    std::optional<core::IconFactsReader> facts;
    if (identification) {
        facts.emplace(icons, &identification->storedImages);
        scan.identified.reserve(static_cast<std::size_t>(count));
    }
    for (int k = 0; k < count; ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        const std::optional<pe::DecodedIcon> icon = icons.ExtractIcon(index);
        const bool usable = icon && pe::IsWholeIcon(*icon);
        if (!usable) {
            scan.blank.push_back(index);
        }
        if (identification) {
            IdentifiedIcon& identified = scan.identified.emplace_back();
            identified.index = index;
            identified.usable = usable;
            identified.facts = facts->Read(index);
            if (usable) {
                identified.picture = core::PictureNumber(*icon, identification->pictures);
                identified.hash = core::PictureHash(*icon);
            }
        }
    }
    scan.icons = static_cast<std::size_t>(count);
    return scan;
}

// The icons' records in scan order, each with the first icon identical to it.
void Identify(std::vector<std::pair<std::string, IdentifiedIcon>> icons, ScanSummary& summary,
              bool records) {
    std::vector<core::FoldCandidate> candidates;
    candidates.reserve(icons.size());
    for (const auto& [file, icon] : icons) {
        candidates.push_back({icon.picture, icon.usable, &icon.facts});
    }
    const std::vector<std::size_t> first = core::FoldIdentical(candidates);
    summary.distinct = core::DistinctCount(first);
    if (!records) {
        return;
    }
    summary.iconRecords.reserve(icons.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        auto& [file, icon] = icons[i];
        IconRecord& record = summary.iconRecords.emplace_back();
        record.file = std::move(file);
        record.index = icon.index;
        record.identity = IdentityOf(icon.facts.name);
        record.sizes = core::StoredWidths(icon.facts);
        record.hash = icon.usable ? std::optional(icon.hash) : std::nullopt;
        record.firstIdentical = first[i];
    }
}

int ScanDirectory(const std::string& name, const std::filesystem::path& local, bool json,
                  bool records) {
    ScanProgress progress;
    ScanSummary summary;
    summary.directory = name;
    // Only the JSON summary says how many pictures are distinct.
    std::unique_ptr<Identification> identification =
        json ? std::make_unique<Identification>() : nullptr;
    std::vector<std::pair<std::string, IdentifiedIcon>> identified;
    const auto start = std::chrono::steady_clock::now();
    try {
        const CatalogueListing files = CatalogueFiles(name, local);
        summary.files = files.size();
        const pe::OpenDirectory directory(files.local());
        // Files are read and decoded on every core, a batch at a time (most
        // take microseconds); their results are taken in file order, so the
        // report and the progress read as one pass. A file's result is a few
        // numbers, so the workers may run ahead as far as they like: while
        // one is busy with a large library the others go on.
        constexpr std::size_t kBatch = 16;
        const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        // As in the window's catalogue, an image many files carry is decoded
        // once per scan.
        const auto shared = std::make_shared<pe::SharedPictures>();
        OrderedWork<FileScan> work(
            files.size(),
            [&files, &directory, &shared, &identification](std::size_t i) {
                return ScanFile(directory, files.fileNameOf(i), shared, identification.get());
            },
            threads, files.size(), kBatch);
        int position = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            FileScan scan = work.Take(i);
            for (IdentifiedIcon& icon : scan.identified) {
                identified.emplace_back(files.nameOf(i), std::move(icon));
            }
            if (!scan.unreadable.empty()) {
                summary.unreadableFiles.push_back({files.nameOf(i), scan.unreadable});
            }
            for (const std::uint16_t index : scan.blank) {
                summary.blankIcons.push_back({files.nameOf(i), index});
            }
            summary.icons += scan.icons;
            if (const int p = CatalogueProgress(i, files.size()); p != position) {
                position = p;
                progress.Set(p);
            }
        }
    } catch (const std::runtime_error& e) {
        progress.Finish();
        Error(name + ": " + e.what());
        return kFileError;
    }
    progress.Finish();
    if (identification) {
        Identify(std::move(identified), summary, records);
    }
    summary.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintScanSummary(summary, json);
    // Every file was tried; one that could not be read still fails the scan.
    return summary.unreadableFiles.empty() ? kOk : kFileError;
}

} // namespace

int RunScan(Arguments args) {
    bool json = false;
    bool smallExeIcons = false;
    bool records = false;
    ArgumentReader reader(args);
    while (const auto option = reader.NextOption()) {
        if (*option == "--json") {
            json = true;
        } else if (*option == "--icons") {
            records = true;
        } else if (*option == "--small-exe-icons") {
            smallExeIcons = true;
        } else {
            return Usage("unknown option " + std::string(*option));
        }
    }
    const std::vector<std::string>& operands = reader.Operands();
    if (operands.size() > 1) {
        return Usage("scan takes at most one DIR");
    }
    if (records && !json) {
        return Usage("scan --icons prints records only with --json");
    }
    if (records && smallExeIcons) {
        return Usage("scan --icons does not go with --small-exe-icons");
    }
    if (smallExeIcons) {
        return RunGuiHelper(json, operands);
    }
    if (operands.empty()) {
        return ScanDirectory(std::string(core::kSystemDirectoryName), core::LocalSystemDirectory(),
                             json, records);
    }
    return ScanDirectory(operands[0], operands[0], json, records);
}

} // namespace morvane::tools
