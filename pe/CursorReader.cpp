/*
 * Opens a source of cursors, either a table of cursor groups or a single animation, and decodes
 * its pictures together with their hot spots. OpenCursors decides which of the two it is and fills
 * Opened; the table and the animation layout are never both set, and the queries branch on that.
 * Opened::frame brings both kinds into the same form, so listing and decoding need no cases of
 * their own. Decoding spends a budget kept in Opened, even through const methods. What cannot be
 * opened or read gives empty results, and for an animation that cannot be played Problem holds the
 * reason.
 */
#include "pe/CursorReader.h"

#include "pe/DecodeBudget.h"
#include "pe/IconGroupDirectory.h"
#include "pe/IconImage.h"
#include "pe/ImageSource.h"
#include "pe/ResourceTable.h"

#include <algorithm>
#include <limits>
#include <variant>

namespace morvane::pe {

namespace {

// The entries of one frame and the bytes they are read from: the file
// itself for a cursor group, a copy of the frame for an animation.
struct FrameEntries {
    // These members build on each other in this order: bytes, source, table. Members are destroyed
    // in reverse, so the table goes before the source it was opened on.
    std::optional<ImageBytes> frameBytes;
    std::unique_ptr<ImageSource> frameSource;
    std::unique_ptr<ResourceTable> frameTable;
    // Not owned: it points to the source in Opened or to frameSource above. It survives a move of
    // this struct, because moving a unique_ptr does not relocate the object it owns.
    const ImageSource* source = nullptr;
    std::vector<GroupEntryRef> entries;
};

// An animation's frame is a CUR file or, now and then, an ICO file, whose
// images have no hot spot: theirs is the top left corner.
std::unique_ptr<ResourceTable> OpenFrame(const ImageSource& source) {
    // Cursors are tried first because only that reading brings stored hot spots; the result is
    // null when neither kind opens.
    if (auto cursor = OpenIcoFile(source, ResourceKind::kCursors))
        return cursor;
    return OpenIcoFile(source, ResourceKind::kIcons);
}

HotSpot ScaledHotSpot(HotSpot hot, const EntryHeader& from, int width, int height) {
    // The point is brought inside the stored image before scaling, and inside the shown one again
    // afterwards. A hot spot of (10, 4) in a 32 x 32 image shown at 48 x 48 becomes 10 * 48 / 32 =
    // 15 and 4 * 48 / 32 = 6.
    const HotSpot inside = InsideImage(hot, from.width, from.height);
    const auto scale = [](int v, int stored, int shown) {
        // The product is taken in 64 bits so it cannot overflow, and a stored size of 0 gives 0
        // instead of a division by zero.
        return stored <= 0 ? 0 : static_cast<int>(std::int64_t{v} * shown / stored);
    };
    return InsideImage({scale(inside.x, from.width, width), scale(inside.y, from.height, height)},
                       width, height);
}

} // namespace

struct CursorResources::Opened {
    // Declared before the table so that it is destroyed after it: the table is opened on this
    // source.
    std::unique_ptr<ImageSource> source;
    std::unique_ptr<ResourceTable> table; // cursor groups; null for an animation
    bool animation = false;
    std::optional<AniLayout> ani;
    std::string problem;
    std::vector<std::string> notes;
    // Spent as frames are decoded, so one object serves one thread at a time.
    mutable DecodeBudget budget{0};

    std::optional<FrameEntries> frame(std::uint16_t index, std::uint32_t frame) const {
        FrameEntries out;
        if (table) {
            // A cursor group has a single frame, number 0.
            if (frame != 0)
                return std::nullopt;
            auto entries = table->groupEntries(index);
            if (!entries)
                return std::nullopt;
            out.source = source.get();
            out.entries = std::move(*entries);
            return out;
        }
        // An animation counts as one cursor, index 0. The layout is unset when the source did not
        // open, the animation could not be played or no table was found.
        if (!ani || index != 0 || frame >= ani->frames.size())
            return std::nullopt;
        out.frameBytes = source->readDirect(ani->frames[frame]);
        if (!out.frameBytes)
            return std::nullopt;
        out.frameSource = MemorySource(out.frameBytes->view().bytes());
        out.frameTable = OpenFrame(*out.frameSource);
        if (!out.frameTable)
            return std::nullopt;
        auto entries = out.frameTable->groupEntries(0);
        if (!entries)
            return std::nullopt;
        for (GroupEntryRef& entry : *entries)
            if (!entry.hotSpot)
                entry.hotSpot = HotSpot{};
        // The entries' offsets count from the start of the frame, not of the file, so they must be
        // read through the frame's own source.
        out.source = out.frameSource.get();
        out.entries = std::move(*entries);
        return out;
    }
};

// The constructor, moves and destructor are defined here, below Opened, because destroying a
// unique_ptr needs the complete type. A moved-from object has no Opened left and may only be
// assigned to or destroyed.
CursorResources::CursorResources(std::unique_ptr<Opened> opened) : opened_(std::move(opened)) {}
CursorResources::CursorResources(CursorResources&&) noexcept = default;
CursorResources& CursorResources::operator=(CursorResources&&) noexcept = default;
CursorResources::~CursorResources() = default;

namespace {

std::unique_ptr<CursorResources::Opened> OpenCursors(std::unique_ptr<ImageSource> source) {
    auto opened = std::make_unique<CursorResources::Opened>();
    opened->source = std::move(source);
    // A source that did not open still gives an Opened, so the accessors can use opened_ without
    // testing it.
    if (!opened->source)
        return opened;
    opened->budget = DecodeBudget(opened->source->size());
    if (IsAniFile(*opened->source)) {
        opened->animation = true;
        auto layout = ReadAniLayout(*opened->source);
        if (auto* problem = std::get_if<std::string>(&layout)) {
            // Only the reason is kept: animation stays true while the layout stays unset, so
            // IsAnimation answers true and Count 0.
            opened->problem = std::move(*problem);
        } else {
            opened->ani = std::move(std::get<AniLayout>(layout));
            opened->notes = opened->ani->notes;
        }
        return opened;
    }
    // The table is opened on the object owned by the pointer in Opened, whose address stays the
    // same when the CursorResources is moved.
    opened->table = OpenResourceTable(*opened->source, ResourceKind::kCursors);
    return opened;
}

} // namespace

CursorResources CursorResources::Open(const std::filesystem::path& path) {
    return CursorResources(OpenCursors(OpenFileSource(path)));
}

CursorResources CursorResources::FromBytes(std::span<const std::uint8_t> bytes) {
    return CursorResources(OpenCursors(MemorySource(bytes)));
}

bool CursorResources::IsOpen() const {
    // True once the bytes could be opened, even if they hold no cursor; Count tells that.
    return opened_->source != nullptr;
}

bool CursorResources::IsAnimation() const {
    return opened_->animation;
}

const std::string& CursorResources::Problem() const {
    return opened_->problem;
}

const std::vector<std::string>& CursorResources::Notes() const {
    return opened_->notes;
}

int CursorResources::Count() const {
    if (opened_->table)
        return static_cast<int>(opened_->table->groupCount());
    return opened_->ani ? 1 : 0;
}

std::optional<ResourceName> CursorResources::Name(std::uint16_t index) const {
    if (!opened_->table)
        return std::nullopt;
    return opened_->table->groupName(index);
}

std::optional<std::vector<CursorEntryInfo>>
CursorResources::ListEntries(std::uint16_t index) const {
    const auto frame = opened_->frame(index, 0);
    if (!frame)
        return std::nullopt;
    std::vector<CursorEntryInfo> infos;
    infos.reserve(frame->entries.size());
    for (const GroupEntryRef& entry : frame->entries) {
        // Only the start of each image is read, and no more than the image holds, so listing
        // decodes nothing.
        const auto head =
            frame->source->read(entry.image.offset, std::min(entry.image.size, kImageHeadBytes));
        CursorEntryInfo info;
        // An unreadable head is passed on as an empty view, so the entry is still listed and
        // positions match the group's entries.
        info.entry = EntryInfoOf(entry.fields, head ? head->view() : ByteView(), entry.image.size,
                                 ResourceKind::kCursors);
        const HotSpot stored = entry.hotSpot.value_or(HotSpot{});
        info.hotSpot = InsideImage(stored, info.entry.width, info.entry.height);
        // Set when the stored point had to be changed to lie inside the image, so a caller can
        // tell the two apart.
        info.hotSpotClamped = info.hotSpot != stored;
        infos.push_back(info);
    }
    return infos;
}

int CursorResources::FrameCount(std::uint16_t index) const {
    if (opened_->table)
        return index < opened_->table->groupCount() ? 1 : 0;
    return opened_->ani && index == 0 ? static_cast<int>(opened_->ani->frames.size()) : 0;
}

std::vector<CursorStep> CursorResources::Steps(std::uint16_t index) const {
    // A group's only step shows frame 0 for 0 jiffies. The steps of an animation last at least 1,
    // so 0 marks a still cursor.
    if (opened_->table)
        return index < opened_->table->groupCount() ? std::vector<CursorStep>{{0, 0}}
                                                    : std::vector<CursorStep>{};
    return opened_->ani && index == 0 ? opened_->ani->steps : std::vector<CursorStep>{};
}

std::optional<CursorImage> CursorResources::DecodeFrame(std::uint16_t index, std::uint32_t frame,
                                                        int size, bool allowEnlarge) const {
    if (size <= 0 || size > kMaxEntryDimension)
        return std::nullopt;
    const auto entries = opened_->frame(index, frame);
    if (!entries)
        return std::nullopt;
    std::vector<std::optional<EntryHeader>> headers;
    headers.reserve(entries->entries.size());
    for (const GroupEntryRef& entry : entries->entries) {
        const auto head =
            entries->source->read(entry.image.offset, std::min(entry.image.size, kImageHeadBytes));
        // A failed probe adds an empty header instead of being skipped, which keeps headers and
        // entries at the same indices for the ranking below.
        headers.push_back(head ? ProbeIconImage(head->view(), entry.image.size) : std::nullopt);
    }
    // Entries are tried in ranked order: one that cannot be read or decoded gives way to the next,
    // and only when all fail is the result empty.
    for (const std::size_t i : RankForSize(headers, size)) {
        const auto [width, height] = SizeForPicture(*headers[i], size, allowEnlarge);
        const GroupEntryRef& entry = entries->entries[i];
        const auto bytes = entries->source->readDirect(entry.image);
        if (!bytes)
            continue;
        if (auto icon = DecodeScaled(bytes->view(), width, height, opened_->budget)) {
            // The hot spot is scaled to the size the decoded picture really has, not to the size
            // asked for.
            const HotSpot hot = ScaledHotSpot(entry.hotSpot.value_or(HotSpot{}), *headers[i],
                                              icon->width, icon->height);
            return CursorImage{std::move(*icon), hot};
        }
    }
    return std::nullopt;
}

std::vector<CursorImage> CursorResources::DecodeFrameEntries(std::uint16_t index,
                                                             std::uint32_t frame) const {
    std::vector<CursorImage> images;
    const auto entries = opened_->frame(index, frame);
    if (!entries)
        return images;
    for (const GroupEntryRef& entry : entries->entries) {
        const auto bytes = entries->source->readDirect(entry.image);
        const auto header = bytes ? ProbeIconImage(bytes->view()) : std::nullopt;
        // Entries that cannot be read or decoded are left out, so positions in the result may
        // differ from those in ListEntries.
        if (!header)
            continue;
        if (auto icon =
                DecodeScaled(bytes->view(), header->width, header->height, opened_->budget)) {
            // The picture is decoded at its own size, so the hot spot needs no scaling, only
            // keeping inside.
            const HotSpot hot =
                InsideImage(entry.hotSpot.value_or(HotSpot{}), icon->width, icon->height);
            images.push_back({std::move(*icon), hot});
        }
    }
    return images;
}

std::optional<std::vector<std::uint8_t>> CursorResources::StoredFile(std::uint16_t index) const {
    if (opened_->ani) {
        if (index != 0)
            return std::nullopt;
        // An animation is handed back byte for byte, including chunks the layout passed over; a
        // cursor group is encoded as a new file below.
        const auto bytes = opened_->source->readDirect(0, opened_->source->size());
        if (!bytes)
            return std::nullopt;
        return std::vector<std::uint8_t>(bytes->view().bytes().begin(),
                                         bytes->view().bytes().end());
    }
    if (!opened_->table)
        return std::nullopt;
    const auto group = ReadTableGroup(*opened_->table, index);
    if (!group)
        return std::nullopt;
    return EncodeIcoFile(*group);
}

DecodedIcon ShowInvertedPixels(DecodedIcon icon, std::uint64_t* inverted) {
    // Zeroed first, so that the early returns report 0 as well.
    if (inverted != nullptr)
        *inverted = 0;
    const std::size_t pixels = icon.mask.size();
    // The loops index both buffers by pixel, so an icon whose colour data does not match its mask
    // is returned unchanged.
    if (icon.bgra.size() != pixels * kBgraBytes)
        return icon;
    for (std::size_t i = 0; i < pixels; ++i)
        if (icon.bgra[i * kBgraBytes + 3] != 0)
            return icon; // an alpha channel says it all
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t* p = icon.bgra.data() + i * kBgraBytes;
        // A set mask bit with black leaves the screen as it is, and with another colour inverts
        // it. Only the second kind is changed here.
        if (icon.mask[i] == 0 || (p[0] | p[1] | p[2]) == 0)
            continue;
        // The screen's colour is not known here, so the pixel gets the opposite of its stored
        // colour and a cleared mask: white, 255 in each channel, becomes solid black.
        p[0] = static_cast<std::uint8_t>(255 - p[0]);
        p[1] = static_cast<std::uint8_t>(255 - p[1]);
        p[2] = static_cast<std::uint8_t>(255 - p[2]);
        icon.mask[i] = 0;
        ++count;
    }
    if (inverted != nullptr)
        *inverted = count;
    return icon;
}

} // namespace morvane::pe
