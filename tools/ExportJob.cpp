#include "tools/ExportJob.h"

#include "tools/EntryPngs.h"
#include "tools/IconInput.h"
#include "tools/IconPixels.h"
#include "tools/OutputLimit.h"

#include <algorithm>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <variant>

namespace morvane::tools {

namespace {

// Problems kept with their reasons; past this only counted.
constexpr std::size_t kMaxListedProblems = 1000;
// An ICO directory holds sizes up to 256.
constexpr int kMaxIcoSize = 256;
constexpr std::string_view kPngExtension = ".png";
constexpr std::string_view kIcoExtension = ".ico";

std::vector<int> IcoSizes(const ExportSettings& settings) {
    std::vector<int> sizes;
    for (const int size : settings.sizes) {
        if (size <= kMaxIcoSize) {
            sizes.push_back(size);
        }
    }
    return sizes;
}

// What all workers share.
class Shared {
public:
    Shared(const ExportSettings& givenSettings, ExportWriter& givenWriter,
           ExportProgress& givenProgress)
        : settings(givenSettings), writer(givenWriter), progress(givenProgress) {}

    void Problem(ExportProblem problem) {
        progress.problems.fetch_add(1, std::memory_order_relaxed);
        const std::lock_guard lock(mutex_);
        if (problems_.size() < kMaxListedProblems) {
            problems_.push_back(std::move(problem));
        }
    }

    // Whether no other file of this export took `target`: replacing or
    // skipping it would lose one of the two.
    bool Claim(const std::filesystem::path& target) {
        if (settings.existing == ExistingFiles::KeepBoth) {
            return true; // the second is numbered
        }
        const std::lock_guard lock(mutex_);
        return claimed_.insert(target.string()).second;
    }

    void Stop() {
        stopped_.store(true);
        progress.cancel.store(true);
    }
    bool Cancelled() const { return progress.cancel.load(std::memory_order_relaxed); }
    bool Stopped() const { return stopped_.load(); }
    std::vector<ExportProblem> TakeProblems() {
        const std::lock_guard lock(mutex_);
        return std::move(problems_);
    }

    const ExportSettings& settings;
    ExportWriter& writer;
    ExportProgress& progress;

private:
    std::mutex mutex_;
    std::vector<ExportProblem> problems_;
    std::set<std::string> claimed_;
    std::atomic<bool> stopped_{false};
};

// The icon at `size` × `size` as `extract --size` makes it: the entry that
// fits best, scaled (enlarged where the group has nothing so large), made
// square with its proportion kept.
std::optional<pe::DecodedIcon> IconAtSize(const IconInput& icons, std::uint16_t k, int size) {
    std::optional<pe::PlacedPicture> picture = icons.DecodeBestEntryPlaced(k, size, true);
    if (!picture || !IsWholeIcon(picture->icon)) {
        return std::nullopt;
    }
    return pe::SquareIcon(std::move(picture->icon), size);
}

// A 32-bit entry of `icon` for an ICO file: PNG from 256 up, as Windows
// stores its large images, a DIB with its mask below.
std::optional<pe::RawIconEntry> IcoEntry(const pe::DecodedIcon& icon) {
    pe::RawIconEntry entry;
    entry.width = static_cast<std::uint8_t>(icon.width >= kMaxIcoSize ? 0 : icon.width);
    entry.height = static_cast<std::uint8_t>(icon.height >= kMaxIcoSize ? 0 : icon.height);
    entry.planes = 1;
    entry.bitCount = 32;
    if (icon.width >= kMaxIcoSize) {
        entry.image = IconPng(icon);
    } else {
        // The one-image file's entry: after its 6-byte header and 16-byte entry.
        constexpr std::size_t kImageAt = 22;
        const std::vector<std::uint8_t> file = IconIco(icon);
        if (file.size() > kImageAt) {
            entry.image.assign(file.begin() + kImageAt, file.end());
        }
    }
    if (entry.image.empty()) {
        return std::nullopt;
    }
    return entry;
}

// One source file's part of the export.
class SourceExport {
public:
    SourceExport(Shared& shared, const ExportSource& source)
        : shared_(shared), settings_(shared.settings), source_(source),
          shown_(source.fileName.empty() ? source.path.filename().string() : source.fileName) {}

    void Run() {
        if (const std::string why = Readable(); !why.empty()) {
            Problem({}, why);
            return;
        }
        folder_ = settings_.folder;
        if (settings_.perFileFolders) {
            folder_ /= SafeFolderName(shown_);
            if (const std::string why = shared_.writer.MakeFolder(folder_); !why.empty()) {
                Problem(folder_.string(), "cannot make the folder: " + why);
                return;
            }
        }
        identity_ = IdentityOf(source_.path);
        const IconInput icons = IconInput::Open(source_.path);
        budget_ = OutputLimitFor(FileSize(source_.path));
        const int count = std::min(icons.GroupCount(), pe::kMaxIconsPerFile);
        std::vector<std::uint16_t> wanted = source_.icons;
        if (wanted.empty()) {
            for (int k = 0; k < count; ++k) {
                wanted.push_back(static_cast<std::uint16_t>(k));
            }
        }
        for (const std::uint16_t k : wanted) {
            if (shared_.Cancelled() || overBudget_) {
                return;
            }
            if (k >= count) {
                Problem({}, "it has no icon " + std::to_string(k) + " (it has " +
                                std::to_string(count) + ")");
                continue;
            }
            if (icons.ReadsSpent()) {
                Problem({}, "stopped before icon " + std::to_string(k) +
                                ": its icon groups name more image data than the file could hold");
                return;
            }
            Icon(icons, k);
        }
    }

private:
    std::string Readable() const {
        if (source_.loaded) {
            const std::optional<FileStamp> now = StampOf(source_.path);
            if (!now) {
                return "the file is no longer there";
            }
            if (*now != *source_.loaded) {
                return "the file changed since it was loaded";
            }
        }
        return Unreadable(source_.path);
    }

    static std::string SafeFolderName(const std::string& name) {
        ExportNameFields fields;
        fields.file = name;
        return ExpandPattern("{file}", fields);
    }

    void Problem(const std::string& target, const std::string& reason) {
        shared_.Problem({shown_, target, reason});
    }

    std::string IdText(const IconInput& icons, std::uint16_t k) const {
        const GroupIdentity identity = icons.Identity(k);
        if (identity.id) {
            return std::to_string(*identity.id);
        }
        return identity.name ? *identity.name : std::to_string(k);
    }

    void Icon(const IconInput& icons, std::uint16_t k) {
        ExportNameFields fields{shown_, k, IdText(icons, k), {}};
        if (settings_.png) {
            for (const int size : settings_.sizes) {
                fields.size = std::to_string(size);
                Output(fields, kPngExtension, [&]() -> std::vector<std::uint8_t> {
                    const auto icon = IconAtSize(icons, k, size);
                    return icon ? IconPng(*icon) : std::vector<std::uint8_t>{};
                });
            }
        }
        std::optional<pe::IconGroup> group;
        bool groupRead = false;
        const auto readGroup = [&]() -> const std::optional<pe::IconGroup>& {
            if (!groupRead) {
                group = icons.ReadGroup(k);
                groupRead = true;
            }
            return group;
        };
        if (settings_.png && settings_.eachStoredSize) {
            StoredSizes(fields, readGroup());
        }
        if (settings_.icoOfSizes) {
            fields.size = SizesText(IcoSizes(settings_));
            Output(fields, kIcoExtension, [&]() -> std::vector<std::uint8_t> {
                pe::IconGroup made;
                for (const int size : IcoSizes(settings_)) {
                    const auto icon = IconAtSize(icons, k, size);
                    auto entry = icon ? IcoEntry(*icon) : std::nullopt;
                    if (!entry) {
                        return {};
                    }
                    made.entries.push_back(std::move(*entry));
                }
                return pe::EncodeIcoFile(made);
            });
        }
        if (settings_.icoAsStored) {
            fields.size = "stored";
            Output(fields, kIcoExtension, [&]() -> std::vector<std::uint8_t> {
                const auto& stored = readGroup();
                return stored && !stored->entries.empty() ? pe::EncodeIcoFile(*stored)
                                                          : std::vector<std::uint8_t>{};
            });
        }
    }

    // Every size the group stores, from its deepest image of that size (the
    // first of equals), as stored; a size also asked for is written once.
    void StoredSizes(ExportNameFields fields, const std::optional<pe::IconGroup>& group) {
        if (!group || group->entries.empty()) {
            Problem({}, "icon " + std::to_string(fields.index) + ": the icon group cannot be read");
            return;
        }
        std::map<std::pair<int, int>, std::pair<int, std::size_t>> deepest;
        const std::vector<pe::IconEntryInfo> infos = pe::ListIconEntries(*group);
        for (std::size_t j = 0; j < infos.size() && j < group->entries.size(); ++j) {
            const std::pair key{infos[j].width, infos[j].height};
            const auto known = deepest.find(key);
            if (known == deepest.end() || infos[j].bitDepth > known->second.first) {
                deepest[key] = {infos[j].bitDepth, j};
            }
        }
        for (const auto& [size, chosen] : deepest) {
            const auto& [width, height] = size;
            if (width == height && std::find(settings_.sizes.begin(), settings_.sizes.end(),
                                             width) != settings_.sizes.end()) {
                continue;
            }
            const std::optional<EntryPngFile>& file =
                entryPngs_.Of(group->entries[chosen.second].image);
            fields.size = file && file->width == file->height
                              ? std::to_string(file->width)
                              : std::to_string(file ? file->width : width) + 'x' +
                                    std::to_string(file ? file->height : height);
            Output(fields, kPngExtension,
                   [&] { return file ? file->png : std::vector<std::uint8_t>{}; });
        }
    }

    template <typename Make>
    void Output(const ExportNameFields& fields, std::string_view extension, Make&& make) {
        if (shared_.Cancelled() || overBudget_) {
            return;
        }
        const std::string stem = ExpandPattern(settings_.pattern, fields);
        const std::string name = stem + std::string(extension);
        std::string why = stem == "." || stem == ".." || stem.empty()
                              ? "the name pattern gives \"" + stem + "\""
                              : FileNameProblem(name);
        const std::filesystem::path target = folder_ / name;
        if (!why.empty()) {
            Problem(target.string(), why);
            return;
        }
        if (!shared_.Claim(target)) {
            Problem(target.string(), "another file of this export has that name");
            return;
        }
        if (settings_.existing == ExistingFiles::Skip && shared_.writer.Exists(target)) {
            shared_.progress.skipped.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        const std::vector<std::uint8_t> bytes = make();
        if (bytes.empty()) {
            Problem(target.string(),
                    "icon " + std::to_string(fields.index) + " has no usable image at that size");
            return;
        }
        if (bytes.size() > budget_) {
            overBudget_ = true;
            Problem(target.string(), "stopped: one file may write at most " +
                                         std::to_string(OutputLimitFor(FileSize(source_.path))) +
                                         " bytes");
            return;
        }
        budget_ -= bytes.size();
        const WriteOutcome outcome =
            shared_.writer.Write(target, bytes, settings_.existing, identity_);
        switch (outcome.kind) {
        case WriteOutcome::Kind::Written:
            shared_.progress.written.fetch_add(1, std::memory_order_relaxed);
            break;
        case WriteOutcome::Kind::Skipped:
            shared_.progress.skipped.fetch_add(1, std::memory_order_relaxed);
            break;
        case WriteOutcome::Kind::Failed:
            if (outcome.destinationFailed) {
                if (!shared_.Stopped()) {
                    shared_.Stop();
                    Problem(outcome.path.string(), outcome.reason + "; the export stopped here");
                }
            } else {
                Problem(outcome.path.string(), outcome.reason);
            }
            break;
        }
    }

    Shared& shared_;
    const ExportSettings& settings_;
    const ExportSource& source_;
    std::string shown_;
    std::filesystem::path folder_;
    std::optional<FileIdentity> identity_;
    std::uint64_t budget_ = 0;
    bool overBudget_ = false;
    EntryPngs entryPngs_;
};

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileStamp{
        static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::uint64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

std::string SizesText(const std::vector<int>& sizes) {
    std::string text;
    for (const int size : sizes) {
        text += (text.empty() ? "" : "+") + std::to_string(size);
    }
    return text;
}

ExportShape ShapeOf(const ExportSettings& settings, const std::vector<ExportSource>& sources) {
    ExportShape shape;
    shape.severalFiles = sources.size() > 1 && !settings.perFileFolders;
    for (const ExportSource& source : sources) {
        shape.severalIcons = shape.severalIcons || source.icons.size() != 1;
    }
    const std::size_t pngSizes =
        settings.png ? settings.sizes.size() + (settings.eachStoredSize ? 1 : 0) : 0;
    // A PNG and an ICO file differ by their extension; two ICO files by {size}.
    shape.severalSizes = pngSizes > 1 || (settings.icoOfSizes && settings.icoAsStored);
    return shape;
}

std::string SettingsProblem(const ExportSettings& settings,
                            const std::vector<ExportSource>& sources) {
    if (sources.empty()) {
        return "There are no icons to export.";
    }
    if (!settings.png && !settings.icoOfSizes && !settings.icoAsStored) {
        return "Choose a format.";
    }
    if (settings.png && settings.sizes.empty() && !settings.eachStoredSize) {
        return "Choose a size.";
    }
    if (settings.icoOfSizes && IcoSizes(settings).empty()) {
        return "Choose a size of at most 256 for the ICO files.";
    }
    if (settings.folder.empty()) {
        return "Choose a folder.";
    }
    return PatternProblem(settings.pattern, ShapeOf(settings, sources));
}

ExportReport RunExport(const ExportSettings& settings, const std::vector<ExportSource>& sources,
                       ExportWriter& writer, ExportProgress& progress, int threads) {
    Shared shared(settings, writer, progress);
    ExportReport report;
    if (const std::string why = writer.MakeFolder(settings.folder); !why.empty()) {
        shared.Problem({{}, settings.folder.string(), "cannot make the folder: " + why});
    } else {
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t i = next++; i < sources.size() && !shared.Cancelled(); i = next++) {
                try {
                    SourceExport(shared, sources[i]).Run();
                } catch (const std::bad_alloc&) {
                    shared.Problem({sources[i].path.filename().string(), {}, "out of memory"});
                }
                progress.sourcesDone.fetch_add(1, std::memory_order_relaxed);
            }
        };
        std::vector<std::jthread> workers;
        const int extra = std::clamp(threads, 1, 64) - 1;
        for (int t = 0; t < extra && static_cast<std::size_t>(t + 1) < sources.size(); ++t) {
            workers.emplace_back(work);
        }
        work();
        workers.clear(); // joined
    }
    report.written = progress.written.load();
    report.skipped = progress.skipped.load();
    report.problemCount = progress.problems.load();
    report.problems = shared.TakeProblems();
    report.stopped = shared.Stopped();
    report.cancelled = progress.cancel.load() && !report.stopped;
    return report;
}

} // namespace morvane::tools
