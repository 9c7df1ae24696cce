// Drives what the catalogue reads of each icon beside its picture over
// arbitrary bytes, taken as icons in memory, as cursors in memory and as
// icons of a file read piece by piece: each group's facts (name, stored
// entries, their bytes, depth, formats, the numbers of its stored images),
// read once with room to number every image and once with almost none, the
// stored images read afresh, each icon's 32 px picture as a pool numbers it,
// the folding of every icon read, and each cursor's facts as the window
// reads them.
//
// What must hold: the facts list the entries the reader lists, with their
// bytes added up; an icon's numbers are all there or none is; equal numbers
// are equal stored bytes; a stored image read afresh is the image the group
// read gives; one picture number is one hash; a fold only joins icons with
// one picture that agree at every size both store; a cursor file's cursors
// have the names and entries its cursor groups list.
#include "core/ExactBytesPool.h"
#include "core/IconFacts.h"
#include "core/IconFolding.h"
#include "core/PictureIdentity.h"
#include "pe/CursorReader.h"
#include "pe/IconGroupDirectory.h"
#include "pe/IconReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace morvane;

// Enough groups to reach every code path; more would only slow the fuzzer.
constexpr int kMaxGroupsPerInput = 12;
// What the readers may keep and read per input: far less than the app's
// bounds, so what one input makes the fuzzer hold stays small (the paths
// past the bounds are the same, and the small pool and budget reach them).
constexpr std::uint64_t kPoolBytes = 4u << 20;
constexpr std::uint64_t kBudgetBytes = 8u << 20;
// A pool this small fills after an image or two, so later images get numbers
// of their own and their icons fold with nothing.
constexpr std::uint64_t kSmallPoolBytes = 96;

void Require(bool holds) {
    if (!holds)
        __builtin_trap();
}

// Whether the stored image of `entry` reads, and then holds `same(bytes)`;
// the bytes are looked at where the reader has them, never copied.
bool StoredImageIs(const pe::IconResources& file, const pe::PlacedEntry& entry,
                   const std::function<bool(std::span<const std::uint8_t>)>& same) {
    bool holds = false;
    const bool read =
        file.WithStoredImage(entry.offset, entry.size, [&](std::span<const std::uint8_t> bytes) {
            Require(bytes.size() == entry.size);
            holds = same(bytes);
        });
    return read && holds;
}

bool StoredImageReads(const pe::IconResources& file, const pe::PlacedEntry& entry) {
    return StoredImageIs(file, entry, [](std::span<const std::uint8_t>) { return true; });
}

bool SameStoredImages(const pe::IconResources& file, const pe::PlacedEntry& a,
                      const pe::PlacedEntry& b) {
    return StoredImageIs(file, a, [&](std::span<const std::uint8_t> first) {
        return StoredImageIs(file, b, [&](std::span<const std::uint8_t> second) {
            return std::equal(first.begin(), first.end(), second.begin(), second.end());
        });
    });
}

bool SameInfo(const pe::IconEntryInfo& a, const pe::IconEntryInfo& b) {
    return a.width == b.width && a.height == b.height && a.bitDepth == b.bitDepth &&
           a.isPng == b.isPng;
}

// What the summaries of `facts` say, checked against its entries.
void CheckSummaries(const core::IconFacts& facts) {
    const std::vector<int> widths = core::StoredWidths(facts);
    Require(std::is_sorted(widths.begin(), widths.end()) &&
            std::adjacent_find(widths.begin(), widths.end()) == widths.end());
    int deepest = 0;
    bool png = false;
    bool bmp = false;
    for (const pe::IconEntryInfo& entry : facts.entries) {
        Require(std::binary_search(widths.begin(), widths.end(), entry.width));
        deepest = std::max(deepest, entry.bitDepth);
        (entry.isPng ? png : bmp) = true;
    }
    Require(widths.size() <= facts.entries.size());
    Require(core::DeepestDepth(facts) == deepest);
    Require(core::HasPngEntry(facts) == png && core::HasBmpEntry(facts) == bmp);
}

// What one reader's facts have shown so far.
struct Seen {
    // Where the first image given each number lies: a number names one
    // string of bytes only. (Places, not bytes: what is kept per input stays
    // small however many images the reader numbers.)
    std::map<std::uint32_t, pe::PlacedEntry> numbers;
    // The stored bytes of every group listed; while they stay within the
    // reader's budget, every icon whose images all read must be numbered.
    std::uint64_t listedBytes = 0;
    std::uint64_t budget = 0;
};

// What the reader lists of one group, read once for every reader's facts.
struct Listed {
    std::optional<pe::ResourceName> name;
    std::optional<std::vector<pe::PlacedEntry>> placed;
    // Per placed entry: whether its stored image reads.
    std::vector<bool> reads;
};

// Lists group `index`, and checks what else tells of its entries against it:
// the plain list, and the group read, which takes each image from where the
// list places it.
Listed ListGroup(const pe::IconResources& file, std::uint16_t index) {
    Listed group{file.GroupName(index), file.ListPlacedEntries(index), {}};
    const auto listed = file.ListEntries(index);
    Require(listed.has_value() == group.placed.has_value());
    if (!group.placed)
        return group;
    const std::vector<pe::PlacedEntry>& placed = *group.placed;
    Require(listed->size() == placed.size() && placed.size() <= pe::kMaxGroupEntries);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        Require(SameInfo((*listed)[i], placed[i].info));
        group.reads.push_back(StoredImageReads(file, placed[i]));
    }
    if (const auto read = file.ReadIconGroup(index)) {
        Require(read->entries.size() == placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const std::vector<std::uint8_t>& image = read->entries[i].image;
            Require(StoredImageIs(file, placed[i], [&](std::span<const std::uint8_t> bytes) {
                return std::equal(bytes.begin(), bytes.end(), image.begin(), image.end());
            }));
        }
    }
    return group;
}

// One reader's facts of a group against what the reader lists of it and what
// its stored images hold.
void CheckFacts(const pe::IconResources& file, const Listed& group, const core::IconFacts& facts,
                Seen& seen) {
    Require(facts.name == group.name);
    CheckSummaries(facts);
    if (!group.placed) {
        Require(facts.entries.empty() && facts.entryIds.empty() && facts.groupBytes == 0);
        return;
    }
    const std::vector<pe::PlacedEntry>& placed = *group.placed;
    Require(facts.entries.size() == placed.size());
    Require(facts.entryIds.empty() || facts.entryIds.size() == facts.entries.size());
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        Require(SameInfo(facts.entries[i], placed[i].info));
        bytes += placed[i].size;
        if (facts.entryIds.empty())
            continue;
        // A numbered image was read, so it reads again.
        Require(group.reads[i]);
        const auto [first, added] = seen.numbers.try_emplace(facts.entryIds[i], placed[i]);
        Require(added || SameStoredImages(file, first->second, placed[i]));
    }
    Require(facts.groupBytes == bytes);
    seen.listedBytes += bytes;
    const bool allRead = std::all_of(group.reads.begin(), group.reads.end(), std::identity());
    if (allRead && seen.listedBytes <= seen.budget)
        Require(facts.entryIds.size() == facts.entries.size());
}

// `sizes` of one icon: its sorted stored-image numbers by (width, height).
using NumbersBySize = std::map<std::pair<int, int>, std::vector<std::uint32_t>>;

NumbersBySize BySize(const core::IconFacts& facts) {
    NumbersBySize sizes;
    for (std::size_t i = 0; i < facts.entries.size() && i < facts.entryIds.size(); ++i)
        sizes[{facts.entries[i].width, facts.entries[i].height}].push_back(facts.entryIds[i]);
    for (auto& [size, ids] : sizes)
        std::sort(ids.begin(), ids.end());
    return sizes;
}

bool AgreeWhereBothStore(const NumbersBySize& a, const NumbersBySize& b) {
    for (const auto& [size, ids] : a) {
        const auto other = b.find(size);
        if (other != b.end() && other->second != ids)
            return false;
    }
    return true;
}

// An icon's 32 px picture as the first cut of folding takes it: its number
// in the pictures' pool and its hash; none when it cannot be shown.
struct Picture {
    bool usable = false;
    std::uint32_t number = 0;
    std::uint64_t hash = 0;
};

Picture PictureOf(const pe::IconResources& file, std::uint16_t index, core::ExactBytesPool& pool) {
    const std::optional<pe::DecodedIcon> icon = file.ExtractIcon(index);
    if (!icon || !pe::IsWholeIcon(*icon))
        return {};
    return {true, core::PictureNumber(*icon, pool), core::PictureHash(*icon)};
}

// Folds every icon read and checks each joins the first of its fold only
// where it may: the same picture, and agreeing stored entries wherever two
// members store a size. With `byEntries`, all show one picture, so the
// stored entries alone decide.
void CheckFolding(const std::vector<core::IconFacts>& icons, const std::vector<Picture>& pictures,
                  bool byEntries) {
    std::vector<core::FoldCandidate> candidates;
    candidates.reserve(icons.size() + 1);
    for (std::size_t i = 0; i < icons.size(); ++i)
        candidates.push_back(
            {byEntries ? 0 : pictures[i].number, byEntries || pictures[i].usable, &icons[i]});
    // One icon the file could not deliver, which folds with nothing.
    if (!icons.empty())
        candidates.push_back({0, false, &icons.front()});
    const std::vector<std::size_t> first = core::FoldIdentical(candidates);
    Require(first.size() == candidates.size());
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        Require(first[i] <= i && first[first[i]] == first[i]);
        if (first[i] == i) {
            ++distinct;
            continue;
        }
        const core::IconFacts& facts = *candidates[i].facts;
        Require(candidates[i].usable && !facts.entries.empty() &&
                facts.entryIds.size() == facts.entries.size());
        Require(candidates[i].picture == candidates[first[i]].picture);
        if (!byEntries)
            Require(pictures[i].hash == pictures[first[i]].hash);
        // Every member agrees with the others it shares a size with.
        const NumbersBySize sizes = BySize(facts);
        for (std::size_t j = first[i]; j < i; ++j)
            if (first[j] == first[i])
                Require(AgreeWhereBothStore(sizes, BySize(*candidates[j].facts)));
    }
    Require(core::DistinctCount(first) == distinct);
}

void Exercise(const pe::IconResources& file) {
    const int count = std::min(file.GroupCount(), kMaxGroupsPerInput);
    core::ExactBytesPool pool(kPoolBytes);
    core::ExactBytesPool smallPool(kSmallPoolBytes);
    Seen seen;
    seen.budget = std::min(core::IconFactsReader::BudgetFor(file.SourceSize()), kBudgetBytes);
    core::IconFactsReader reader(file, &pool, seen.budget);
    // With a budget of a few bytes, numbering stops early in the file.
    Seen stingySeen;
    stingySeen.budget = file.SourceSize() / 8;
    core::IconFactsReader stingy(file, &smallPool, stingySeen.budget);
    core::IconFactsReader unnumbered(file, nullptr);
    core::ExactBytesPool picturePool(kPoolBytes);
    std::vector<Picture> pictures;
    std::vector<core::IconFacts> icons;
    for (int k = 0; k < count; ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        const Listed group = ListGroup(file, index);
        pictures.push_back(PictureOf(file, index, picturePool));
        // One number is one picture, so one hash.
        for (const Picture& other : pictures)
            Require(other.number != pictures.back().number || !other.usable ||
                    !pictures.back().usable || other.hash == pictures.back().hash);
        icons.push_back(reader.Read(index));
        CheckFacts(file, group, icons.back(), seen);
        // Read again: each image is numbered once, so the numbers stay.
        Require(reader.Read(index).entryIds == icons.back().entryIds);
        icons.push_back(stingy.Read(index));
        CheckFacts(file, group, icons.back(), stingySeen);
        const core::IconFacts plain = unnumbered.Read(index);
        Require(plain.entryIds.empty() && plain.entries.size() == icons.back().entries.size() &&
                plain.groupBytes == icons.back().groupBytes);
    }
    // Only the first pool's icons fold together: numbers of two pools
    // mean nothing to each other.
    std::vector<core::IconFacts> numbered;
    for (std::size_t i = 0; i < icons.size(); i += 2)
        numbered.push_back(std::move(icons[i]));
    CheckFolding(numbered, pictures, true);
    CheckFolding(numbered, pictures, false);
    // Past the last group: no facts at all.
    const core::IconFacts past = reader.Read(static_cast<std::uint16_t>(file.GroupCount()));
    Require(past.entries.empty() && past.entryIds.empty() && past.groupBytes == 0);
}

// A cursor's facts as the window reads them (through the cursor reader, which
// also plays animations): for a cursor file that is no animation, the same
// name and entries the icon reader lists of its cursor groups.
void CheckCursorFacts(std::span<const std::uint8_t> bytes) {
    const pe::CursorResources cursors = pe::CursorResources::FromBytes(bytes);
    const pe::IconResources groups = pe::IconResources::CursorsFromBytes(bytes);
    const bool sameTable = !cursors.IsAnimation();
    if (sameTable)
        Require(cursors.Count() == groups.GroupCount());
    for (int k = 0; k < std::min(cursors.Count(), kMaxGroupsPerInput); ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        core::IconFacts facts;
        facts.cursor = true;
        facts.name = cursors.Name(index);
        facts.frames = cursors.FrameCount(index);
        const auto entries = cursors.ListEntries(index);
        if (entries)
            for (const pe::CursorEntryInfo& entry : *entries)
                facts.entries.push_back(entry.entry);
        CheckSummaries(facts);
        if (!sameTable)
            continue;
        Require(facts.name == groups.GroupName(index));
        const auto listed = groups.ListEntries(index);
        Require(entries.has_value() == listed.has_value());
        if (!listed)
            continue;
        Require(listed->size() == facts.entries.size());
        for (std::size_t i = 0; i < listed->size(); ++i)
            Require(SameInfo((*listed)[i], facts.entries[i]));
    }
}

// The bytes as a file read piece by piece (an anonymous memory file), where
// a stored image is read from the file afresh each time.
void ExerciseAsFile(std::span<const std::uint8_t> bytes) {
    const int fd = ::memfd_create("fuzz_icon_facts", MFD_CLOEXEC);
    if (fd < 0)
        return;
    if (::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()))
        Exercise(pe::IconResources::Open("/proc/self/fd/" + std::to_string(fd)));
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const pe::IconResources icons = pe::IconResources::FromBytes(bytes);
    Exercise(icons);
    // A stored image read from memory is the bytes where the list places it.
    for (int k = 0; k < std::min(icons.GroupCount(), kMaxGroupsPerInput); ++k) {
        const auto placed = icons.ListPlacedEntries(static_cast<std::uint16_t>(k));
        if (!placed)
            continue;
        for (const pe::PlacedEntry& entry : *placed) {
            if (!StoredImageReads(icons, entry))
                continue;
            Require(entry.offset <= size && entry.size <= size - entry.offset);
            Require(StoredImageIs(icons, entry, [&](std::span<const std::uint8_t> image) {
                return std::equal(image.begin(), image.end(),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(entry.offset));
            }));
        }
    }
    Exercise(pe::IconResources::CursorsFromBytes(bytes));
    CheckCursorFacts(bytes);
    ExerciseAsFile(bytes);
    return 0;
}
