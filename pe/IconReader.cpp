/*
 * Opens a file or a byte buffer as a byte source with a resource table over it, and answers icon
 * queries from the pair. A decoding query goes from the group's directory to its entry references,
 * probes the image headers, chooses or ranks entries by size, then decodes and scales under a byte
 * budget. Pictures and choices are remembered in the opened image, so it pays to keep one open
 * through IconResources; the free functions taking a path or bytes open one for a single query.
 * Groups already held in memory go through the same choosing and scaling, without that cache.
 */
#include "pe/IconReader.h"

#include "pe/DecodeBudget.h"
#include "pe/DecodeCache.h"
#include "pe/IconGroupDirectory.h"
#include "pe/IconImage.h"
#include "pe/ImageSource.h"
#include "pe/SharedPictures.h"
#include "pe/SystemResources.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace morvane::pe {

namespace {

// An opened image: where its bytes come from, the resource table that reads
// them (declared after the source, so it goes first) and what was decoded.
struct OpenedImage {
    // Held by pointer, so moving an OpenedImage leaves the source at its address and the table
    // opened on it stays valid. Null when nothing could be opened.
    std::unique_ptr<ImageSource> source;
    // May be null even with a source; every query that needs a group checks it first.
    std::unique_ptr<ResourceTable> table;
    // Filled and spent as icons are extracted, so one image serves one
    // thread at a time.
    mutable DecodeCache decoded;
    // OpenImage replaces this with a budget made from the source's size; all groups of the image
    // then draw on the same one.
    mutable DecodeBudget budget{0};
    // Pictures shared with the other files of one catalogue, or nullptr.
    std::shared_ptr<SharedPictures> shared;

    std::size_t groupCount() const { return table ? table->groupCount() : 0; }
};

// What a group's entry is chosen for (part of what a choice is remembered by).
enum class Purpose { kPlatformIcon = 1, kPicture, kEnlargedPicture };

OpenedImage OpenImage(std::unique_ptr<ImageSource> source,
                      ResourceKind kind = ResourceKind::kIcons) {
    OpenedImage image;
    image.source = std::move(source);
    if (image.source) {
        image.table = OpenResourceTable(*image.source, kind);
        image.budget = DecodeBudget(image.source->size());
    }
    return image;
}

// The file's own icon groups or, when it (which must exist) has none, those
// of the .mun file `munFile()` names, if any.
template <typename MunFile> OpenedImage WithMunFallback(OpenedImage image, MunFile&& munFile) {
    // A file that could not be opened gets no fallback, and munFile is not called for a file that
    // has groups of its own.
    if (!image.source || image.groupCount() > 0)
        return image;
    const std::optional<std::filesystem::path> mun = munFile();
    if (!mun)
        return image;
    OpenedImage fallback = OpenImage(OpenFileSource(*mun));
    // A fallback without groups is dropped for the original image, so the result still has the
    // file's own source. The choice is between whole images: source, table and budget move
    // together.
    return fallback.groupCount() > 0 ? std::move(fallback) : std::move(image);
}

OpenedImage OpenWithIcons(const std::filesystem::path& path) {
    return WithMunFallback(OpenImage(OpenFileSource(path)), [&path] { return MunFileFor(path); });
}

int CountGroups(const OpenedImage& image) {
    return static_cast<int>(image.groupCount());
}

} // namespace

// Checks the budget against the header before anything is decoded, then charges what the decode
// really allocated. Width and height must be positive, as they are converted to unsigned for the
// pixel count.
std::optional<DecodedIcon> DecodeScaled(ByteView bytes, int width, int height,
                                        DecodeBudget& budget) {
    const auto header = ProbeIconImage(bytes);
    const auto outputPixels =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (!header || !budget.affords(*header, bytes.size(), outputPixels))
        return std::nullopt;
    std::uint64_t allocated = 0;
    // A PNG already at the wanted size needs no scaling and takes the common path below.
    if (header->isPng && (header->width != width || header->height != height)) {
        // Shrunk as its rows are read: a large PNG never lies whole in memory.
        auto icon = DecodePngImageScaled(bytes, width, height, &allocated);
        // Charged before the result is looked at, so a decode that fails still uses up budget.
        budget.charge(allocated);
        return icon;
    }
    auto icon = DecodeIconImage(bytes, &allocated);
    budget.charge(allocated);
    if (!icon)
        return std::nullopt;
    if (icon->width == width && icon->height == height)
        return icon;
    // ScaleIcon reports no allocation, so its cost is worked out here as 4 colour bytes and 1 mask
    // byte a pixel: 32 × 32 costs 1024 * 5 = 5120 bytes.
    budget.charge(outputPixels * (kBgraBytes + 1));
    return ScaleIcon(*icon, width, height);
}

namespace {

std::optional<EntryHeader> ProbeEntry(const ImageSource& source, Extent image) {
    const auto head = source.read(image.offset, std::min(image.size, kImageHeadBytes));
    if (!head)
        return std::nullopt;
    // The head may be only 64 bytes, but the DIB probe needs the full size to tell whether the
    // colour rows fit.
    return ProbeIconImage(head->view(), image.size);
}

// Asks the source for the span holding the heads of a group's entry images
// in one read: they usually lie together, a few kilobytes apart.
void ReadAheadHeads(const ImageSource& source, const std::vector<GroupEntryRef>& entries) {
    // A single head is one read anyway.
    if (entries.size() < 2)
        return;
    std::uint64_t first = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t end = 0;
    for (const GroupEntryRef& entry : entries) {
        first = std::min(first, entry.image.offset);
        // Only the head of the last image counts, not its whole length: images at 1000 and 6000,
        // the second 40 bytes long, give the span from 1000 to 6040.
        end = std::max(end, entry.image.offset + std::min(entry.image.size, kImageHeadBytes));
    }
    if (end > first)
        source.readAhead(first, end - first);
}

// Gives one header for each entry in the same order, with an empty one where the probe failed, so
// a position chosen among the headers is also the entry's position.
std::vector<std::optional<EntryHeader>> ProbeEntries(const OpenedImage& image,
                                                     const std::vector<GroupEntryRef>& entries) {
    std::vector<std::optional<EntryHeader>> headers;
    headers.reserve(entries.size());
    ReadAheadHeads(*image.source, entries);
    for (const GroupEntryRef& entry : entries)
        headers.push_back(ProbeEntry(*image.source, entry.image));
    return headers;
}

// The entry image at key.image decoded and scaled to key.width × key.height,
// at most once per image: nullptr when it cannot be. Whether the file's
// budget still allows it is asked of the image's header before the image is
// read: entries that overlap one another could otherwise cost their size
// each in reading alone.
std::shared_ptr<const DecodedIcon> DecodeEntry(const OpenedImage& image,
                                               const DecodeCache::Key& key) {
    if (auto known = image.decoded.find(key))
        return *known;
    std::shared_ptr<const DecodedIcon> icon;
    const auto header = ProbeEntry(*image.source, key.image);
    const auto outputPixels =
        static_cast<std::uint64_t>(key.width) * static_cast<std::uint64_t>(key.height);
    // The budget is asked here from the header alone, and again in DecodeScaled once the read has
    // been charged.
    if (header && image.budget.affords(*header, key.image.size, outputPixels)) {
        if (const auto bytes = image.source->readDirect(key.image)) {
            // Reading counts against the budget even when a shared picture is found afterwards and
            // nothing is decoded.
            image.budget.charge(key.image.size);
            const std::span<const std::uint8_t> stored = bytes->view().bytes();
            const bool sharable =
                image.shared && SharedPictures::WorthKeeping(key.image.size, key.width, key.height);
            // Shared pictures are looked up by the stored bytes and the target size, not by place
            // in the file, so the same image in another file can supply the picture.
            if (sharable)
                icon = image.shared->find(stored, key.width, key.height);
            if (!icon) {
                if (auto scaled = DecodeScaled(bytes->view(), key.width, key.height, image.budget))
                    icon = std::make_shared<const DecodedIcon>(std::move(*scaled));
                if (sharable)
                    image.shared->store(stored, key.width, key.height, icon);
            }
        }
    }
    // Runs on every path, with a null icon when the header, the budget, the read or the decode
    // failed, so that failures go into the cache like pictures do.
    image.decoded.store(key, icon);
    return icon;
}

// The decode group `index` gives for a size × size icon chosen as the
// platform does; remembered per group directory.
std::optional<DecodeCache::Key> ChoosePlatformIcon(const OpenedImage& image, std::size_t index,
                                                   int size) {
    const auto directory = image.table->groupDirectory(index);
    if (!directory)
        return std::nullopt;
    // The purpose is part of the key because a platform icon and a picture of the same size are
    // chosen by different rules and may come from different entries.
    const DecodeCache::ChoiceKey choice{*directory, static_cast<int>(Purpose::kPlatformIcon), size};
    // The outer optional tells whether the choice was made before, the inner one whether it found
    // an entry.
    if (const auto known = image.decoded.findChoice(choice))
        return *known;
    std::optional<DecodeCache::Key> chosen;
    if (const auto entries = image.table->groupEntries(index)) {
        // The key asks for a square whatever the entry's shape: a 48 × 32 entry chosen for size 32
        // is decoded to 32 × 32. DecodePicture keeps the proportions instead.
        if (const auto at = ChooseIconEntry(ProbeEntries(image, *entries), size))
            chosen = DecodeCache::Key{(*entries)[*at].image, size, size};
    }
    image.decoded.storeChoice(choice, chosen);
    return chosen;
}

// Tries only the entry the platform would take; if that one does not decode there is no second
// candidate, unlike in DecodePicture.
std::optional<DecodedIcon> Extract(const OpenedImage& image, std::uint16_t index) {
    if (!image.table)
        return std::nullopt;
    const auto chosen = ChoosePlatformIcon(image, index, kLargeIconSize);
    if (!chosen)
        return std::nullopt;
    const auto icon = DecodeEntry(image, *chosen);
    if (!icon)
        return std::nullopt;
    // Copies the picture, since the cache may hold the same object.
    return *icon;
}

// The picture of group `index` `size` wide (see DecodeBestEntry); which entry
// gave it is remembered per group directory.
std::optional<PlacedPicture> DecodePicture(const OpenedImage& image, std::uint16_t index, int size,
                                           bool allowEnlarge) {
    if (!image.table || size <= 0 || size > kMaxEntryDimension)
        return std::nullopt;
    const auto directory = image.table->groupDirectory(index);
    if (!directory)
        return std::nullopt;
    // With and without enlarging, the same entry can get different target sizes, so the two are
    // remembered apart.
    const Purpose purpose = allowEnlarge ? Purpose::kEnlargedPicture : Purpose::kPicture;
    const DecodeCache::ChoiceKey choice{*directory, static_cast<int>(purpose), size};
    if (const auto known = image.decoded.findChoice(choice)) {
        if (!*known)
            return std::nullopt;
        // If the remembered entry gives no picture this time, control falls through and the group
        // is ranked again.
        if (const auto icon = DecodeEntry(image, **known))
            return PlacedPicture{*icon, (*known)->image.offset, (*known)->image.size};
    }
    const auto entries = image.table->groupEntries(index);
    if (!entries)
        return std::nullopt;
    const auto headers = ProbeEntries(image, *entries);
    // A damaged entry is passed over for the next in rank. Ranking leaves out empty headers, so
    // the dereference below is valid.
    for (const std::size_t i : RankForSize(headers, size)) {
        const auto [width, height] = SizeForPicture(*headers[i], size, allowEnlarge);
        const DecodeCache::Key key{(*entries)[i].image, width, height};
        if (const auto icon = DecodeEntry(image, key)) {
            // Stored only after a decode has succeeded, so a remembered key names an entry that
            // gave a picture.
            image.decoded.storeChoice(choice, key);
            return PlacedPicture{*icon, key.image.offset, key.image.size};
        }
    }
    // Reached when no ranked entry decoded; the empty choice makes the next call return early.
    image.decoded.storeChoice(choice, std::nullopt);
    return std::nullopt;
}

bool IsBitDepth(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

// The inner max keeps the upper bound from falling below the lower, which std::clamp does not
// allow. In an image 32 wide an x of 40 becomes 31; a width of 0 gives 0.
HotSpot InsideImage(HotSpot hot, int width, int height) {
    return {std::clamp(hot.x, 0, std::max(width - 1, 0)),
            std::clamp(hot.y, 0, std::max(height - 1, 0))};
}

IconEntryInfo EntryInfoOf(const RawIconEntry& fields, ByteView head, std::uint64_t size,
                          ResourceKind kind) {
    constexpr int kDirectoryZero = 256; // a width or height of 0 in a group directory
    IconEntryInfo info;
    info.width = fields.width == 0 ? kDirectoryZero : fields.width;
    info.height = fields.height == 0 ? kDirectoryZero : fields.height;
    info.isPng = IsPngStream(head);
    if (kind == ResourceKind::kCursors) {
        // A cursor entry's size and depth are its image's: cursor directories
        // are written with their heights doubled or not, and .cur files keep
        // the hot spot where the depth would be.
        if (const auto header = ProbeIconImage(head, size)) {
            info.width = header->width;
            info.height = header->height;
            info.bitDepth = header->bitDepth;
        }
        // Without a readable header the width and height from the directory stand.
        return info;
    }
    // Windows 3.x icons record 16 colours as 4 planes of 1 bit: the depth is
    // their product, where that is a depth at all.
    const std::uint32_t depth =
        std::uint32_t{fields.bitCount} * std::max<std::uint32_t>(fields.planes, 1);
    // 4 planes of 1 bit give 4, and 0 planes count as 1. A product such as 3 * 24 = 72 is no
    // depth, so the bit count of 24 is taken alone.
    info.bitDepth = IsBitDepth(depth) ? static_cast<int>(depth) : fields.bitCount;
    // The directory left the depth out, so the image header is asked; if that fails too, the depth
    // stays 0.
    if (info.bitDepth == 0) {
        if (const auto header = ProbeIconImage(head, size))
            info.bitDepth = header->bitDepth;
    }
    return info;
}

namespace {

std::optional<std::vector<PlacedEntry>> ListPlacedGroupEntries(const OpenedImage& image,
                                                               std::uint16_t index) {
    if (!image.table)
        return std::nullopt;
    const auto entries = image.table->groupEntries(index);
    if (!entries)
        return std::nullopt;
    std::vector<PlacedEntry> placed;
    placed.reserve(entries->size());
    ReadAheadHeads(*image.source, *entries);
    for (const GroupEntryRef& entry : *entries) {
        // An entry whose head cannot be read is still listed, from its directory fields and an
        // empty view, so the list keeps the length and order of the group's entries.
        const auto head =
            image.source->read(entry.image.offset, std::min(entry.image.size, kImageHeadBytes));
        placed.push_back(
            {EntryInfoOf(entry.fields, head ? head->view() : ByteView(), entry.image.size,
                         entry.hotSpot ? ResourceKind::kCursors : ResourceKind::kIcons),
             entry.image.offset, entry.image.size});
    }
    return placed;
}

std::optional<std::vector<IconEntryInfo>> ListGroupEntries(const OpenedImage& image,
                                                           std::uint16_t index) {
    auto placed = ListPlacedGroupEntries(image, index);
    if (!placed)
        return std::nullopt;
    std::vector<IconEntryInfo> infos;
    infos.reserve(placed->size());
    for (const PlacedEntry& entry : *placed)
        infos.push_back(entry.info);
    return infos;
}

std::optional<IconGroup> ReadGroup(const OpenedImage& image, std::uint16_t index) {
    if (!image.table)
        return std::nullopt;
    return ReadTableGroup(*image.table, index);
}

// Sums the stored image sizes; the budget for a group in memory is made from this, as an opened
// image's is from its source size.
std::uint64_t GroupBytes(const IconGroup& group) {
    std::uint64_t total = 0;
    for (const RawIconEntry& entry : group.entries)
        total += entry.image.size();
    return total;
}

} // namespace

int IconGroupCount(const std::filesystem::path& path) {
    return CountGroups(OpenWithIcons(path));
}

std::optional<DecodedIcon> ExtractIcon(const std::filesystem::path& path, std::uint16_t index) {
    return Extract(OpenWithIcons(path), index);
}

std::optional<IconGroup> ReadIconGroup(const std::filesystem::path& path, std::uint16_t index) {
    return ReadGroup(OpenWithIcons(path), index);
}

// Bytes have no path, so the overloads that take them look for no .mun file.
int IconGroupCount(std::span<const std::uint8_t> image) {
    return CountGroups(OpenImage(MemorySource(image)));
}

std::optional<DecodedIcon> ExtractIcon(std::span<const std::uint8_t> image, std::uint16_t index) {
    return Extract(OpenImage(MemorySource(image)), index);
}

std::optional<IconGroup> ReadIconGroup(std::span<const std::uint8_t> image, std::uint16_t index) {
    return ReadGroup(OpenImage(MemorySource(image)), index);
}

// Bypasses OpenResourceTable, so only an ICO file is accepted: when OpenIcoFile gives no table,
// ReadGroup returns nothing. An ICO file is a single group, hence index 0.
std::optional<IconGroup> ReadIcoGroup(std::span<const std::uint8_t> bytes) {
    OpenedImage image;
    image.source = MemorySource(bytes);
    image.table = OpenIcoFile(*image.source);
    return ReadGroup(image, 0);
}

// Gives the class a nested type of its own to point to, while OpenedImage stays private to this
// source file.
struct IconResources::Opened : OpenedImage {};

IconResources::IconResources(std::unique_ptr<Opened> opened) : opened_(std::move(opened)) {}
// The moves and the destructor are defined here, where Opened is complete, because deleting
// through the pointer needs the full type. A moved-from object has no image; only assign to it or
// destroy it.
IconResources::IconResources(IconResources&&) noexcept = default;
IconResources& IconResources::operator=(IconResources&&) noexcept = default;
IconResources::~IconResources() = default;

IconResources IconResources::Open(const std::filesystem::path& path,
                                  std::shared_ptr<SharedPictures> shared) {
    auto opened = std::make_unique<Opened>();
    static_cast<OpenedImage&>(*opened) = OpenWithIcons(path);
    // Set after the assignment above, which replaces the whole base part and would clear it.
    opened->shared = std::move(shared);
    return IconResources(std::move(opened));
}

IconResources IconResources::Open(const OpenDirectory& directory, const std::string& name,
                                  std::shared_ptr<SharedPictures> shared) {
    auto opened = std::make_unique<Opened>();
    // The file and its .mun fallback are both found through the directory object. The lambda runs
    // before this statement ends, so capturing by reference is enough.
    static_cast<OpenedImage&>(*opened) =
        WithMunFallback(OpenImage(directory.openFile(name)),
                        [&directory, &name] { return directory.munFileFor(name); });
    opened->shared = std::move(shared);
    return IconResources(std::move(opened));
}

IconResources IconResources::FromBytes(std::span<const std::uint8_t> image) {
    auto opened = std::make_unique<Opened>();
    static_cast<OpenedImage&>(*opened) = OpenImage(MemorySource(image));
    return IconResources(std::move(opened));
}

// Cursors get no .mun fallback; the kind is passed on to the table, which then lists cursor
// groups.
IconResources IconResources::OpenCursors(const std::filesystem::path& path) {
    auto opened = std::make_unique<Opened>();
    static_cast<OpenedImage&>(*opened) = OpenImage(OpenFileSource(path), ResourceKind::kCursors);
    return IconResources(std::move(opened));
}

IconResources IconResources::CursorsFromBytes(std::span<const std::uint8_t> image) {
    auto opened = std::make_unique<Opened>();
    static_cast<OpenedImage&>(*opened) = OpenImage(MemorySource(image), ResourceKind::kCursors);
    return IconResources(std::move(opened));
}

// Tells only that the source was opened: a file without any icon groups is open too.
bool IconResources::IsOpen() const {
    return opened_->source != nullptr;
}

int IconResources::GroupCount() const {
    return CountGroups(*opened_);
}

std::optional<DecodedIcon> IconResources::ExtractIcon(std::uint16_t index) const {
    return Extract(*opened_, index);
}

std::optional<IconGroup> IconResources::ReadIconGroup(std::uint16_t index) const {
    return ReadGroup(*opened_, index);
}

std::optional<std::vector<IconEntryInfo>> IconResources::ListEntries(std::uint16_t index) const {
    return ListGroupEntries(*opened_, index);
}

std::optional<std::vector<PlacedEntry>>
IconResources::ListPlacedEntries(std::uint16_t index) const {
    return ListPlacedGroupEntries(*opened_, index);
}

bool IconResources::WithStoredImage(
    std::uint64_t offset, std::uint64_t size,
    const std::function<void(std::span<const std::uint8_t>)>& use) const {
    // Sizes of 0 or above 32 MiB are refused before anything is read.
    if (!opened_->source || size == 0 || size > kMaxGroupBytes)
        return false;
    const auto bytes = opened_->source->readDirect(offset, size);
    if (!bytes)
        return false;
    // The span is meant for the length of this call only, as the bytes read are released on
    // return; a caller must copy what it keeps.
    use(bytes->view().bytes());
    return true;
}

std::uint64_t IconResources::SourceSize() const {
    return opened_->source ? opened_->source->size() : 0;
}

std::optional<ResourceName> IconResources::GroupName(std::uint16_t index) const {
    if (!opened_->table)
        return std::nullopt;
    return opened_->table->groupName(index);
}

// Same picture as DecodeBestEntryPlaced, without the place of its stored image.
std::optional<DecodedIcon> IconResources::DecodeBestEntry(std::uint16_t index, int size,
                                                          bool allowEnlarge) const {
    auto picture = DecodePicture(*opened_, index, size, allowEnlarge);
    return picture ? std::optional(std::move(picture->icon)) : std::nullopt;
}

std::optional<PlacedPicture> IconResources::DecodeBestEntryPlaced(std::uint16_t index, int size,
                                                                  bool allowEnlarge) const {
    return DecodePicture(*opened_, index, size, allowEnlarge);
}

namespace {

// The image headers of a group held in memory, entry by entry.
std::vector<std::optional<EntryHeader>> ProbeGroup(const IconGroup& group) {
    std::vector<std::optional<EntryHeader>> headers;
    headers.reserve(group.entries.size());
    for (const RawIconEntry& entry : group.entries)
        headers.push_back(ProbeIconImage(ByteView(entry.image)));
    return headers;
}

} // namespace

// Commits to the platform's one choice and scales it to a square; if it does not decode, no other
// entry is tried.
std::optional<DecodedIcon> DecodeIconGroup(const IconGroup& group, int size) {
    if (size <= 0 || size > kMaxEntryDimension)
        return std::nullopt;
    const auto headers = ProbeGroup(group);
    const auto chosen = ChooseIconEntry(headers, size);
    if (!chosen)
        return std::nullopt;
    DecodeBudget budget(GroupBytes(group));
    return DecodeScaled(ByteView(group.entries[*chosen].image), size, size, budget);
}

std::optional<BestEntryPicture> DecodeBestEntryOf(const IconGroup& group, int size,
                                                  bool allowEnlarge, SharedPictures* shared) {
    if (size <= 0 || size > kMaxEntryDimension)
        return std::nullopt;
    const auto headers = ProbeGroup(group);
    // One budget covers all attempts, so entries that fail leave less for those ranked after them.
    DecodeBudget budget(GroupBytes(group));
    for (const std::size_t i : RankForSize(headers, size)) {
        const auto [width, height] = SizeForPicture(*headers[i], size, allowEnlarge);
        const std::span<const std::uint8_t> stored = group.entries[i].image;
        const bool sharable =
            shared != nullptr && SharedPictures::WorthKeeping(stored.size(), width, height);
        if (sharable) {
            // A hit returns at once and spends none of the budget.
            if (const auto known = shared->find(stored, width, height))
                return BestEntryPicture{*known, i};
        }
        if (auto icon = DecodeScaled(ByteView(stored), width, height, budget)) {
            // The shared copy is made before the icon is moved into the result below; the other
            // way round it would be empty.
            if (sharable)
                shared->store(stored, width, height, std::make_shared<const DecodedIcon>(*icon));
            return BestEntryPicture{std::move(*icon), i};
        }
    }
    return std::nullopt;
}

// Repeats the ranking and sizing of DecodeBestEntryOf without decoding, and has to stay in step
// with it. The picture may still come from a later entry if this one does not decode.
std::optional<FirstTriedEntry> FirstEntryTried(const IconGroup& group, int size,
                                               bool allowEnlarge) {
    if (size <= 0 || size > kMaxEntryDimension)
        return std::nullopt;
    const auto headers = ProbeGroup(group);
    const std::vector<std::size_t> order = RankForSize(headers, size);
    if (order.empty())
        return std::nullopt;
    const auto [width, height] = SizeForPicture(*headers[order.front()], size, allowEnlarge);
    return FirstTriedEntry{order.front(), width, height};
}

std::optional<DecodedIcon> DecodeBestEntry(const IconGroup& group, int size, bool allowEnlarge) {
    if (auto picture = DecodeBestEntryOf(group, size, allowEnlarge))
        return std::move(picture->icon);
    return std::nullopt;
}

std::vector<IconEntryInfo> ListIconEntries(const IconGroup& group) {
    std::vector<IconEntryInfo> infos;
    infos.reserve(group.entries.size());
    for (std::size_t i = 0; i < group.entries.size(); ++i) {
        const RawIconEntry& entry = group.entries[i];
        // Hot spots run parallel to the entries, so an entry with one at its index is described as
        // a cursor.
        infos.push_back(
            EntryInfoOf(entry, ByteView(entry.image), entry.image.size(),
                        i < group.hotSpots.size() ? ResourceKind::kCursors : ResourceKind::kIcons));
    }
    return infos;
}

std::optional<DecodedIcon> DecodeIconEntry(std::span<const std::uint8_t> image) {
    return DecodeIconImage(ByteView(image));
}

std::optional<IconGroup> ReadTableGroup(const ResourceTable& table, std::size_t index) {
    const auto entries = table.groupEntries(index);
    if (!entries)
        return std::nullopt;
    std::uint64_t total = 0;
    for (const GroupEntryRef& entry : *entries)
        total += entry.image.size;
    // The total is checked before any copying and counts an image once for each entry naming it:
    // ten entries sharing one of 4 MiB make 40 MiB and are refused. A group left with no entries
    // is refused as well.
    if (entries->empty() || total > kMaxGroupBytes)
        return std::nullopt;
    IconGroup group;
    group.entries.reserve(entries->size());
    for (const GroupEntryRef& entry : *entries) {
        const auto bytes = table.source().readDirect(entry.image);
        // One unreadable image fails the whole group, whereas listing keeps such an entry.
        if (!bytes)
            return std::nullopt;
        RawIconEntry raw = entry.fields;
        raw.image.assign(bytes->view().bytes().begin(), bytes->view().bytes().end());
        if (entry.hotSpot) {
            // A cursor directory's sizes are not to be trusted (heights are
            // written doubled or not): a .cur file gets its image's, and a
            // hot spot inside it.
            HotSpot hot = *entry.hotSpot;
            if (const auto header = ProbeIconImage(ByteView(raw.image))) {
                // The field is one byte, where 0 stands for 256 or more; a plain cast would turn a
                // width of 300 into 44.
                raw.width = static_cast<std::uint8_t>(header->width >= 256 ? 0 : header->width);
                raw.height = static_cast<std::uint8_t>(header->height >= 256 ? 0 : header->height);
                // Uses the header's real size, not the byte fields, which may have become 0 just
                // above.
                hot = InsideImage(hot, header->width, header->height);
            }
            // Pushed in step with the entry below, so in a cursor group both lists share their
            // indices; EncodeIcoFile writes a cursor file only when there are at least as many hot
            // spots as entries.
            group.hotSpots.push_back(hot);
        }
        group.entries.push_back(std::move(raw));
    }
    return group;
}

} // namespace morvane::pe
