/*
 * Writes the icons of many source files as PNG and ICO files on several threads. RunExport cuts
 * the sources into parts; each worker takes the next part and runs a SourceExport on it, which
 * opens the file and sends the wanted icons and formats through Output. Output names, claims,
 * makes, budgets and writes one file, in that order. Shared holds the problems, claimed names and
 * caches of the whole export, and SourceState what the parts of one source have in common. A
 * failure is recorded as a problem; a failed destination or a cancel ends the whole export.
 */
#include "tools/ExportJob.h"

#include "pe/SharedPictures.h"
#include "tools/EntryPngs.h"
#include "tools/FilesMadeOnce.h"
#include "tools/IconInput.h"
#include "tools/IconPixels.h"
#include "tools/OutputLimit.h"
#include "tools/PngWriter.h"
#include "tools/StoredPng.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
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

// Sizes above 256 are dropped without a problem being recorded: 16, 48 and 512 give 16 and 48. The
// order is kept. The list may come out empty, which SettingsReason reports when an ICO of sizes is
// wanted.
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
    // Keeps references, so the settings, the writer and the progress must outlive this object and
    // every worker using it.
    Shared(const ExportSettings& givenSettings, ExportWriter& givenWriter,
           ExportProgress& givenProgress)
        : settings(givenSettings), writer(givenWriter), progress(givenProgress) {}

    void Problem(std::string source, std::string target, ExportReason why,
                 bool stoppedExport = false) {
        // The members of a braced list are evaluated in order, so EnglishText reads `why` before
        // it is moved from.
        ExportProblem problem{std::move(source), std::move(target), EnglishText(why),
                              std::move(why), stoppedExport};
        if (stoppedExport) {
            problem.reason += "; the export stopped here";
        }
        // Counted before the list is looked at, so the total also covers problems past the listing
        // limit. The counter is atomic and needs no lock; the list does.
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
        // insert() reports whether the name was new, so looking up and taking it are one step
        // under the lock. Of two workers with the same target, exactly one gets true. A claim is
        // not given back if the file later fails.
        return claimed_.insert(target.string()).second;
    }

    // A stop is also a cancel: workers only watch the cancel flag, and `stopped_` records that the
    // export ended itself.
    void Stop() {
        stopped_.store(true);
        progress.cancel.store(true);
    }
    bool Cancelled() const { return progress.cancel.load(std::memory_order_relaxed); }
    bool Stopped() const { return stopped_.load(); }
    // Moves the list out, so it is called once, after the workers have been joined.
    std::vector<ExportProblem> TakeProblems() {
        const std::lock_guard lock(mutex_);
        return std::move(problems_);
    }

    const ExportSettings& settings;
    ExportWriter& writer;
    ExportProgress& progress;
    // What every file's identical images need made only once.
    const std::shared_ptr<pe::SharedPictures> pictures = std::make_shared<pe::SharedPictures>();
    FilesMadeOnce storedCopies;
    // Apart from storedCopies: an entry this check leaves may still be copied after a decode.
    FilesMadeOnce checkedCopies;
    FilesMadeOnce encodes;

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
    // The picture has to pass IsWholeIcon before SquareIcon takes it over. Otherwise the caller
    // gets nothing and no file is written for this size.
    if (!picture || !IsWholeIcon(picture->icon)) {
        return std::nullopt;
    }
    return pe::SquareIcon(std::move(picture->icon), size);
}

// Looks only at the listed entries and decodes nothing. A group without a listing counts as having
// no such entry, which sends the size to a normal decode.
bool HasPngEntryOfSize(const std::optional<std::vector<pe::IconEntryInfo>>& entries, int size) {
    return entries && std::any_of(entries->begin(), entries->end(), [size](const auto& entry) {
               return entry.isPng && entry.width == size && entry.height == size;
           });
}

// The PNG file of the group's stored PNG entry that IconAtSize would take at
// `size` without scaling, copied as stored; empty where that cannot be.
std::shared_ptr<const std::vector<std::uint8_t>>
StoredPngAtSize(Shared& shared, const std::optional<pe::IconGroup>& group, int size) {
    // No entry a copy could be made of: a decode would find nothing to copy.
    if (!group || std::none_of(group->entries.begin(), group->entries.end(), [size](const auto& e) {
            return MayCopyAsStored(e.image, size, size);
        })) {
        return nullptr;
    }
    // The entry decoding would try first, checked in one pass: a 256 px
    // decode costs several times that. Only what the check leaves is decoded.
    if (const std::optional<pe::FirstTriedEntry> first = pe::FirstEntryTried(*group, size, true);
        first && first->width == size && first->height == size &&
        first->entry < group->entries.size()) {
        const std::span<const std::uint8_t> stored = group->entries[first->entry].image;
        auto checked = shared.checkedCopies.Of(
            stored, size, size, [&] { return CheckedStoredPngFile(stored, size, size); });
        // An empty result means that the check could not settle this entry, so the full decode
        // below decides instead.
        if (!checked->empty()) {
            return checked;
        }
    }
    const std::optional<pe::BestEntryPicture> picture =
        pe::DecodeBestEntryOf(*group, size, true, shared.pictures.get());
    // A stored copy may stand in for the decoded icon only when that picture is exactly `size` on
    // both sides, and the entry index is checked before it is used to reach the bytes.
    if (!picture || picture->icon.width != size || picture->icon.height != size ||
        picture->entry >= group->entries.size()) {
        return nullptr;
    }
    const std::span<const std::uint8_t> stored = group->entries[picture->entry].image;
    return shared.storedCopies.Of(stored, size, size,
                                  [&] { return StoredPngAsFile(stored, picture->icon); });
}

// A file's bytes as a maker gives them: made for it alone, or shared by the
// export's files (not copied for each).
std::span<const std::uint8_t> BytesOf(const std::vector<std::uint8_t>& file) {
    // Both overloads return a view, so whatever the maker returned must stay alive until the bytes
    // are written.
    return file;
}
// A null file gives an empty span, which Output treats as no image.
std::span<const std::uint8_t> BytesOf(const FilesMadeOnce::File& file) {
    return file ? std::span<const std::uint8_t>(*file) : std::span<const std::uint8_t>{};
}

// A 32-bit entry of `icon` for an ICO file: PNG from 256 up, as Windows
// stores its large images, a DIB with its mask below.
std::optional<pe::RawIconEntry> IcoEntry(const pe::DecodedIcon& icon) {
    pe::RawIconEntry entry;
    // The directory field is one byte and cannot hold 256, so the ICO format writes that size as
    // 0: 48 stays 48, 256 becomes 0.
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
        // A file of 22 bytes or fewer holds no image after its headers. The entry then stays empty
        // and is refused below, like a PNG that could not be made.
        if (file.size() > kImageAt) {
            entry.image.assign(file.begin() + kImageAt, file.end());
        }
    }
    if (entry.image.empty()) {
        return std::nullopt;
    }
    return entry;
}

// What the parts of one source file share: whether it can be read (said
// once), and what it may still write, bounded by its size however many
// workers take its icons.
struct SourceState {
    // `readable` is written inside the call_once on this flag and read after it, so it needs no
    // atomic of its own. The budget is set there too, before any part can draw on it.
    std::once_flag checked;
    bool readable = false;
    std::atomic<std::uint64_t> budget{0};
    std::atomic<bool> overBudget{false};
    std::atomic<int> partsLeft{0};
};

// A part of one source file's export: its icons from `first` to `last` of
// its list (all of an empty list), on one worker.
class SourceExport {
public:
    // Keeps references to the shared state, the source and its SourceState, which must all outlive
    // this object. `first` and `last` are a half-open range into the source's icon list, and both
    // are 0 when the list is empty.
    SourceExport(Shared& shared, const ExportSource& source, SourceState& state, std::size_t first,
                 std::size_t last)
        : shared_(shared), settings_(shared.settings), source_(source), state_(state),
          first_(first), last_(last),
          shown_(source.fileName.empty() ? source.path.filename().string() : source.fileName) {}

    void Run() {
        // The first part to arrive checks the source while the others wait. A source that fails is
        // reported once, and its remaining parts return quietly because `readable` is still false.
        std::call_once(state_.checked, [this] {
            if (ExportReason why = Readable(); !why.Empty()) {
                Problem({}, std::move(why));
                return;
            }
            state_.budget = OutputLimitFor(FileSize(source_.path));
            state_.readable = true;
        });
        if (!state_.readable) {
            return;
        }
        folder_ = settings_.folder;
        if (settings_.perFileFolders) {
            folder_ /= SafeFolderName(shown_);
            if (const std::string why = shared_.writer.MakeFolder(folder_); !why.empty()) {
                Problem(folder_.string(), SystemReason(ExportReasonKind::FolderNotMade, why));
                return;
            }
        }
        identity_ = IdentityOf(source_.path);
        const IconInput icons = IconInput::Open(source_.path, shared_.pictures);
        // Caps the number of icons taken from one file. An index at or past the cap is reported as
        // missing, just like one the file does not have.
        const int count = std::min(icons.GroupCount(), pe::kMaxIconsPerFile);
        std::vector<std::uint16_t> wanted(
            source_.icons.begin() + static_cast<std::ptrdiff_t>(first_),
            source_.icons.begin() + static_cast<std::ptrdiff_t>(last_));
        // An empty list means the whole file, and only now, with the file open, is the number of
        // its icons known.
        if (source_.icons.empty()) {
            for (int k = 0; k < count; ++k) {
                wanted.push_back(static_cast<std::uint16_t>(k));
            }
        }
        for (const std::uint16_t k : wanted) {
            if (shared_.Cancelled() || state_.overBudget) {
                return;
            }
            // Indexes start at 0, so in a file of 12 icons 11 is the last and 12 is reported. The
            // rest of the list still goes ahead.
            if (k >= count) {
                Problem(
                    {},
                    {ExportReasonKind::NoSuchIcon, {std::to_string(k), std::to_string(count)}, 0});
                continue;
            }
            // Ends this part rather than skipping one icon: no later icon of its range is tried.
            if (icons.ReadsSpent()) {
                Problem({}, {ExportReasonKind::GroupsTooLarge, {std::to_string(k)}, 0});
                return;
            }
            Icon(icons, k);
        }
    }

private:
    // When the caller gave a stamp, the file must still match it. Icons are chosen by index, and
    // in a changed file the same index could name another icon. Without a stamp only readability
    // is checked. An empty reason means the source can be used.
    ExportReason Readable() const {
        if (source_.loaded) {
            const std::optional<FileStamp> now = StampOf(source_.path);
            if (!now) {
                return {ExportReasonKind::SourceGone, {}, 0};
            }
            if (*now != *source_.loaded) {
                return {ExportReasonKind::SourceChanged, {}, 0};
            }
        }
        std::string why = Unreadable(source_.path);
        return why.empty() ? ExportReason{}
                           : SystemReason(ExportReasonKind::SourceUnreadable, std::move(why));
    }

    // Goes through the same expansion as the output names, so a folder and a `{file}` field come
    // out alike for one source.
    static std::string SafeFolderName(const std::string& name) {
        ExportNameFields fields;
        fields.file = name;
        return ExpandPattern("{file}", fields);
    }

    void Problem(std::string target, ExportReason why, bool stoppedExport = false) {
        shared_.Problem(shown_, std::move(target), std::move(why), stoppedExport);
    }

    // Prefers the group's numeric id, then its name, then its index, so the field always has some
    // text: group 3 with neither id nor name gives "3".
    std::string IdText(const IconInput& icons, std::uint16_t k) const {
        const GroupIdentity identity = icons.Identity(k);
        if (identity.id) {
            return std::to_string(*identity.id);
        }
        return identity.name ? *identity.name : std::to_string(k);
    }

    void Icon(const IconInput& icons, std::uint16_t k) {
        ExportNameFields fields{shown_, k, IdText(icons, k), {}};
        std::optional<pe::IconGroup> group;
        bool groupRead = false;
        // Reads the group on first need and at most once per icon. `groupRead` is kept apart from
        // `group` because a failed read also leaves `group` empty and would otherwise be repeated
        // for every size.
        const auto readGroup = [&]() -> const std::optional<pe::IconGroup>& {
            if (!groupRead) {
                group = icons.ReadGroup(k);
                groupRead = true;
            }
            return group;
        };
        if (settings_.png) {
            const std::optional<std::vector<pe::IconEntryInfo>> entries = icons.ListEntries(k);
            for (const int size : settings_.sizes) {
                fields.size = std::to_string(size);
                Output(fields, kPngExtension, [&]() -> FilesMadeOnce::File {
                    // The listing is asked first, so the group is not read for a size that has no
                    // PNG entry.
                    if (HasPngEntryOfSize(entries, size)) {
                        // Its own compressed pixels: encoding 256 px again
                        // would cost most of the export.
                        if (auto stored = StoredPngAtSize(shared_, readGroup(), size);
                            stored && !stored->empty()) {
                            return stored;
                        }
                    }
                    // Reached when no stored PNG could be copied for this size. If this fails as
                    // well, the null file makes Output record a problem.
                    const auto icon = IconAtSize(icons, k, size);
                    return icon ? SharedPng(*icon) : nullptr;
                });
            }
        }
        if (settings_.png && settings_.eachStoredSize) {
            StoredSizes(fields, readGroup());
        }
        // The sizes share one file, so the name carries all of them, such as "16+32+48".
        if (settings_.icoOfSizes) {
            fields.size = SizesText(IcoSizes(settings_));
            Output(fields, kIcoExtension, [&]() -> std::vector<std::uint8_t> {
                pe::IconGroup made;
                for (const int size : IcoSizes(settings_)) {
                    const auto icon = IconAtSize(icons, k, size);
                    auto entry = icon ? IcoEntry(*icon) : std::nullopt;
                    // One size that cannot be made gives up the whole file, so an ICO is never
                    // written with some of its sizes left out.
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
            Problem({}, {ExportReasonKind::GroupUnreadable, {std::to_string(fields.index)}, 0});
            return;
        }
        // Maps a width and height to the bit depth and index of the best entry so far. With 32 ×
        // 32 entries of 8, 32 and 32 bits at indexes 0, 1 and 2, index 1 replaces 0, and 2 does
        // not replace 1 because it is not deeper.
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
            // The reference holds until the next call of `Of`. Output runs its maker before it
            // returns, so the file is used in time.
            const std::optional<EntryPngFile>& file =
                entryPngs_.Of(group->entries[chosen.second].image);
            // Named after the decoded picture, which may differ from what the directory says: 48 ×
            // 48 gives "48", 48 × 32 gives "48x32". An image that cannot be decoded falls back to
            // the listed size, so that its problem still names a target.
            fields.size = file && file->width == file->height
                              ? std::to_string(file->width)
                              : std::to_string(file ? file->width : width) + 'x' +
                                    std::to_string(file ? file->height : height);
            Output(fields, kPngExtension,
                   [&] { return file ? file->png : std::vector<std::uint8_t>{}; });
        }
    }

    // IconPng(icon), encoded once per distinct picture of the export.
    FilesMadeOnce::File SharedPng(const pe::DecodedIcon& icon) {
        const std::vector<std::uint8_t> rgba = IconRgba(icon);
        // Without pixels there is nothing to encode, and the null file becomes a problem in
        // Output.
        if (rgba.empty()) {
            return nullptr;
        }
        return shared_.encodes.Of(rgba, icon.width, icon.height,
                                  [&] { return EncodeRgbaPng(icon.width, icon.height, rgba); });
    }

    // Takes the bytes from the source's budget in full or not at all. When another part changes
    // the budget first, the exchange fails and reloads `left`, and the comparison is made again.
    // With 100 left and two parts asking for 60, one leaves 40 and the other then finds 60 too
    // many.
    bool TakeBudget(std::uint64_t bytes) {
        std::uint64_t left = state_.budget.load();
        while (bytes <= left) {
            if (state_.budget.compare_exchange_weak(left, left - bytes)) {
                return true;
            }
        }
        return false;
    }

    template <typename Make>
    void Output(const ExportNameFields& fields, std::string_view extension, Make&& make) {
        if (shared_.Cancelled() || state_.overBudget) {
            return;
        }
        const std::string stem = ExpandPattern(settings_.pattern, fields);
        const std::string name = stem + std::string(extension);
        // The stem is judged without its extension, since "." would otherwise turn into "..png"
        // and an empty stem into a file called just ".png".
        ExportReason why = stem == "." || stem == ".." || stem.empty()
                               ? ExportReason{ExportReasonKind::PatternGives, {stem}, 0}
                               : FileNameReason(name);
        const std::filesystem::path target = folder_ / name;
        if (!why.Empty()) {
            Problem(target.string(), std::move(why));
            return;
        }
        // Claimed before any image is made, so a duplicate name costs no decoding.
        if (!shared_.Claim(target)) {
            Problem(target.string(), {ExportReasonKind::NameTaken, {}, 0});
            return;
        }
        // Looked up before the maker runs, so a file that is to be skipped is not decoded either.
        // The writer may still answer Skipped further down, and both are counted the same way.
        if (settings_.existing == ExistingFiles::Skip && shared_.writer.Exists(target)) {
            shared_.progress.skipped.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        const auto made = make();
        // The span borrows from `made`, which therefore has to stay in scope until the write is
        // done.
        const std::span<const std::uint8_t> bytes = BytesOf(made);
        if (bytes.empty()) {
            Problem(target.string(),
                    {ExportReasonKind::NoImageAtSize, {std::to_string(fields.index)}, 0});
            return;
        }
        if (!TakeBudget(bytes.size())) {
            // Only the part that turns the flag from false to true reports the bound. The other
            // parts of this source see the flag at their next check and stop, while other sources
            // go on.
            if (!state_.overBudget.exchange(true)) {
                Problem(target.string(), {ExportReasonKind::OutputBounded,
                                          {std::to_string(OutputLimitFor(FileSize(source_.path)))},
                                          0});
            }
            return;
        }
        const WriteOutcome outcome =
            shared_.writer.Write(target, bytes, settings_.existing, identity_);
        switch (outcome.kind) {
        case WriteOutcome::Kind::Written:
            shared_.progress.written.fetch_add(1, std::memory_order_relaxed);
            break;
        case WriteOutcome::Kind::Skipped:
            shared_.progress.skipped.fetch_add(1, std::memory_order_relaxed);
            break;
        case WriteOutcome::Kind::Failed: {
            ExportReason failed = outcome.why.Empty()
                                      ? SystemReason(ExportReasonKind::WriteFailed, outcome.reason)
                                      : outcome.why;
            // A destination failure would hit the files that follow as well, so the whole export
            // stops. Other failures concern this file alone, and the next one is tried.
            if (outcome.destinationFailed) {
                if (!shared_.Stopped()) {
                    shared_.Stop();
                    Problem(outcome.path.string(), std::move(failed), true);
                }
            } else {
                Problem(outcome.path.string(), std::move(failed));
            }
            break;
        }
        }
    }

    Shared& shared_;
    const ExportSettings& settings_;
    const ExportSource& source_;
    SourceState& state_;
    std::size_t first_;
    std::size_t last_;
    std::string shown_;
    std::filesystem::path folder_;
    std::optional<FileIdentity> identity_;

    EntryPngs entryPngs_;
};

// A run of one source's listed icons for one worker. A file of many icons
// (shell32.dll: 184 of Wine's 225) is cut into a few runs so every worker
// has some; never into more than kMaxPartsPerSource, which bounds what the
// runs' own reads of its groups add up to.
struct Part {
    // `first` is included and `last` is not. Both index the source's list of wanted icons, not the
    // icons of the file.
    std::size_t source = 0;
    std::size_t first = 0;
    std::size_t last = 0;
};
constexpr std::size_t kMinIconsPerPart = 16;
constexpr std::size_t kMaxPartsPerSource = 8;

// Expects at least one thread, as the upper bound of the clamp must not fall below 1. With 8
// threads or more, 225 icons would make 14 parts but are held to 8: `each` is 29, so seven parts
// take 29 icons and the last takes 22. With 40 icons there are two parts of 20.
std::vector<Part> PartsOf(const std::vector<ExportSource>& sources, int threads) {
    std::vector<Part> parts;
    const std::size_t most =
        std::min<std::size_t>(kMaxPartsPerSource, static_cast<std::size_t>(threads));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::size_t n = sources[i].icons.size();
        const std::size_t count = std::clamp<std::size_t>(n / kMinIconsPerPart, 1, most);
        const std::size_t each = (n + count - 1) / count;
        // A source with an empty list still gets one part, from 0 to 0, because SourceExport reads
        // that as the whole file. The break ends the loop, whose condition would otherwise hold
        // only for that first round.
        for (std::size_t first = 0; first < n || (n == 0 && first == 0);
             first += std::max<std::size_t>(each, 1)) {
            parts.push_back({i, first, std::min(n, first + each)});
            if (n == 0) {
                break;
            }
        }
    }
    return parts;
}

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    // Device, inode, size and modification time together tell whether the file was replaced or
    // changed. The time is one count of nanoseconds: 2 seconds and 5 nanoseconds give
    // 2,000,000,005.
    return FileStamp{
        static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::uint64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// Joins the sizes in their given order, so 16, 32 and 48 become "16+32+48" and an empty list gives
// empty text.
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
        // An empty list counts as several icons, because it stands for the whole file and the
        // number is not known here.
        shape.severalIcons = shape.severalIcons || source.icons.size() != 1;
    }
    const std::size_t pngSizes =
        settings.png ? settings.sizes.size() + (settings.eachStoredSize ? 1 : 0) : 0;
    // A PNG and an ICO file differ by their extension; two ICO files by {size}.
    shape.severalSizes = pngSizes > 1 || (settings.icoOfSizes && settings.icoAsStored);
    return shape;
}

// Returns the first reason found, or whatever PatternReason says once the rest is in order. The
// pattern comes last because judging it needs the shape of the export, which depends on the
// settings and the sources.
ExportReason SettingsReason(const ExportSettings& settings,
                            const std::vector<ExportSource>& sources) {
    using Kind = ExportReasonKind;
    if (sources.empty()) {
        return {Kind::NoIcons, {}, 0};
    }
    if (!settings.png && !settings.icoOfSizes && !settings.icoAsStored) {
        return {Kind::NoFormat, {}, 0};
    }
    if (settings.png && settings.sizes.empty() && !settings.eachStoredSize) {
        return {Kind::NoSize, {}, 0};
    }
    if (settings.icoOfSizes && IcoSizes(settings).empty()) {
        return {Kind::NoIcoSize, {std::to_string(kMaxIcoSize)}, 0};
    }
    if (settings.folder.empty()) {
        return {Kind::NoFolder, {}, 0};
    }
    return PatternReason(settings.pattern, ShapeOf(settings, sources));
}

std::string SettingsProblem(const ExportSettings& settings,
                            const std::vector<ExportSource>& sources) {
    return EnglishText(SettingsReason(settings, sources));
}

// The caller's thread works too, and the call returns only after every worker has finished. The
// totals come from `progress`, which is not reset here, so it has to start at zero for the report
// to count this export alone.
ExportReport RunExport(const ExportSettings& settings, const std::vector<ExportSource>& sources,
                       ExportWriter& writer, ExportProgress& progress, int threads) {
    Shared shared(settings, writer, progress);
    ExportReport report;
    if (const std::string why = writer.MakeFolder(settings.folder); !why.empty()) {
        shared.Problem({}, settings.folder.string(),
                       SystemReason(ExportReasonKind::FolderNotMade, why));
    } else {
        const std::vector<Part> parts = PartsOf(sources, std::clamp(threads, 1, 64));
        // A SourceState holds a once_flag and atomics and cannot be moved, so the vector is built
        // at its full size and never grows.
        std::vector<SourceState> states(sources.size());
        // The parts are counted before any worker starts. Otherwise a quick worker could reach
        // zero while parts of its source were still waiting.
        for (const Part& part : parts) {
            ++states[part.source].partsLeft;
        }
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            // Each `next++` hands out a different index, so no part runs twice. After a cancel the
            // remaining parts are not started, and their sources are not counted as done.
            for (std::size_t i = next++; i < parts.size() && !shared.Cancelled(); i = next++) {
                const Part& part = parts[i];
                // An exception that leaves a thread's function ends the process, so running out of
                // memory is caught here and costs one part, not the export.
                try {
                    SourceExport(shared, sources[part.source], states[part.source], part.first,
                                 part.last)
                        .Run();
                } catch (const std::bad_alloc&) {
                    shared.Problem(sources[part.source].path.filename().string(), {},
                                   {ExportReasonKind::OutOfMemory, {}, 0});
                }
                // Exactly one worker sees the count reach zero. A part that failed is counted down
                // as well.
                if (--states[part.source].partsLeft == 0) {
                    progress.sourcesDone.fetch_add(1, std::memory_order_relaxed);
                }
            }
        };
        std::vector<std::jthread> workers;
        const int extra = std::clamp(threads, 1, 64) - 1;
        // The caller takes one part itself, so no more threads are started than there are other
        // parts: with 4 threads and 2 parts, one extra worker runs.
        for (int t = 0; t < extra && static_cast<std::size_t>(t + 1) < parts.size(); ++t) {
            workers.emplace_back(work);
        }
        work();
        // Destroying a jthread joins it. This has to come before the totals are read and the
        // problems are moved out.
        workers.clear(); // joined
    }
    report.written = progress.written.load();
    report.skipped = progress.skipped.load();
    report.problemCount = progress.problems.load();
    report.problems = shared.TakeProblems();
    report.stopped = shared.Stopped();
    // Stop() sets the cancel flag too, so only a cancel without a stop is reported as one.
    report.cancelled = progress.cancel.load() && !report.stopped;
    return report;
}

} // namespace morvane::tools
