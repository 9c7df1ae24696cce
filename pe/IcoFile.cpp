// ICO files: read as one icon group, whose directory names its images by file
// offset; and written from a group.
#include "pe/DibLayout.h"
#include "pe/IconGroupDirectory.h"
#include "pe/IconImage.h"
#include "pe/IconLayout.h"
#include "pe/IconReader.h"
#include "pe/ResourceTable.h"

#include <limits>

namespace morvane::pe {

namespace {

class IcoFileTable final : public ResourceTable {
public:
    IcoFileTable(const ImageSource& source, std::uint16_t count, ResourceKind kind)
        : ResourceTable(source), count_(count), kind_(kind) {}

    std::size_t groupCount() const override { return 1; }

    std::optional<Extent> groupDirectory(std::size_t index) const override {
        if (index != 0)
            return std::nullopt;
        return Extent{0, IconDirHeader::kSize + std::uint64_t{count_} * IconDirEntry::kSize};
    }

    std::optional<ResourceName> groupName(std::size_t) const override { return std::nullopt; }

    // Entries whose image lies in the file and is not empty, as for a group
    // whose entries name icons the file lacks.
    std::optional<std::vector<GroupEntryRef>> groupEntries(std::size_t index) const override {
        const auto directory = groupDirectory(index);
        if (!directory)
            return std::nullopt;
        const auto bytes = source().read(*directory);
        if (!bytes)
            return std::nullopt;
        const ByteView entries =
            *bytes->view().sub(IconDirHeader::kSize, directory->size - IconDirHeader::kSize);
        std::vector<GroupEntryRef> result;
        for (std::uint64_t i = 0; i < count_; ++i) {
            const std::uint64_t at = i * IconDirEntry::kSize;
            const Extent image{*entries.u32(at + IconDirEntry::kImageOffsetAt),
                               *entries.u32(at + IconDirEntry::kBytesInResAt)};
            if (image.size == 0 || image.offset > source().size() ||
                image.size > source().size() - image.offset)
                continue;
            GroupEntryRef entry{IconDirEntry::Read(entries, at), image, std::nullopt};
            if (kind_ == ResourceKind::kCursors) {
                // A cursor's directory holds the hot spot where an icon's has
                // planes and bit count; the depth comes from the image.
                entry.hotSpot = HotSpot{entry.fields.planes, entry.fields.bitCount};
                entry.fields.planes = 0;
                entry.fields.bitCount = 0;
            }
            result.push_back(entry);
        }
        return result;
    }

private:
    std::uint16_t count_;
    ResourceKind kind_;
};

constexpr std::size_t kHeaderSize = IconDirHeader::kSize;
constexpr std::size_t kEntrySize = IconDirEntry::kSize;

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
    for (std::size_t i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

std::unique_ptr<ResourceTable> OpenIcoFile(const ImageSource& source, ResourceKind kind) {
    // The header says icon (cursor, for cursors) and a count a real file can
    // have, and the file holds the whole directory.
    const auto head = source.read(0, std::min<std::uint64_t>(source.size(), IconDirHeader::kSize));
    const auto header = head ? IconDirHeader::Read(head->view()) : std::nullopt;
    const std::uint16_t type =
        kind == ResourceKind::kCursors ? IconDirHeader::kTypeCursor : IconDirHeader::kTypeIcon;
    if (!header || header->reserved != 0 || header->type != type || header->count == 0 ||
        header->count > kMaxGroupEntries ||
        IconDirHeader::kSize + std::uint64_t{header->count} * IconDirEntry::kSize > source.size())
        return nullptr;
    return std::make_unique<IcoFileTable>(source, header->count, kind);
}

std::vector<std::uint8_t> EncodeIcoFile(const IconGroup& group) {
    // The directory counts entries in 16 bits.
    const std::size_t count =
        std::min<std::size_t>(group.entries.size(), std::numeric_limits<std::uint16_t>::max());
    std::size_t total = kHeaderSize + count * kEntrySize;
    for (std::size_t i = 0; i < count; ++i)
        total += group.entries[i].image.size();
    std::vector<std::uint8_t> out(total, 0);
    const bool cursor = count > 0 && group.hotSpots.size() >= count;
    PutU16(out, IconDirHeader::kTypeAt,
           cursor ? IconDirHeader::kTypeCursor : IconDirHeader::kTypeIcon);
    PutU16(out, IconDirHeader::kCountAt, static_cast<std::uint32_t>(count));
    std::size_t offset = kHeaderSize + count * kEntrySize;
    for (std::size_t i = 0; i < count; ++i) {
        const RawIconEntry& e = group.entries[i];
        const std::size_t at = kHeaderSize + i * kEntrySize;
        out[at + IconDirEntry::kWidthAt] = e.width;
        out[at + IconDirEntry::kHeightAt] = e.height;
        out[at + IconDirEntry::kColorCountAt] = e.colorCount;
        out[at + IconDirEntry::kReservedAt] = e.reserved;
        const HotSpot hot = cursor ? group.hotSpots[i] : HotSpot{};
        PutU16(out, at + IconDirEntry::kPlanesAt,
               cursor ? static_cast<std::uint32_t>(hot.x) : e.planes);
        PutU16(out, at + IconDirEntry::kBitCountAt,
               cursor ? static_cast<std::uint32_t>(hot.y) : e.bitCount);
        PutU32(out, at + IconDirEntry::kBytesInResAt, e.image.size());
        PutU32(out, at + IconDirEntry::kImageOffsetAt, offset);
        std::copy(e.image.begin(), e.image.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += e.image.size();
    }
    return out;
}

namespace {

// A 32-bit DIB of `icon` as an icon entry stores it: the header (its height
// counts the colour and the mask rows), the colour rows bottom-up, then the
// 1-bit mask rows. A colour bitmap without alpha gets the mask as its alpha:
// Windows draws a 32-bit image whose alpha is all 0 through its mask, but
// other readers take that alpha as it is and would show nothing.
std::vector<std::uint8_t> Dib32Entry(const DecodedIcon& icon) {
    const auto w = static_cast<std::size_t>(icon.width);
    const auto h = static_cast<std::size_t>(icon.height);
    const std::size_t colourBytes = w * h * kBgraBytes;
    const std::size_t maskStride = (w + 31) / 32 * 4;
    const std::size_t maskBytes = maskStride * h;
    std::vector<std::uint8_t> out(BitmapInfoHeader::kSize + colourBytes + maskBytes, 0);
    PutU32(out, BitmapInfoHeader::kSizeAt, BitmapInfoHeader::kSize);
    PutU32(out, BitmapInfoHeader::kWidthAt, w);
    PutU32(out, BitmapInfoHeader::kHeightAt, 2 * h);
    PutU16(out, BitmapInfoHeader::kPlanesAt, 1);
    PutU16(out, BitmapInfoHeader::kBitCountAt, 32);
    PutU32(out, BitmapInfoHeader::kSizeImageAt, colourBytes + maskBytes);

    bool alpha = false;
    for (std::size_t i = 3; i < icon.bgra.size() && !alpha; i += kBgraBytes)
        alpha = icon.bgra[i] != 0;
    std::uint8_t* colour = out.data() + BitmapInfoHeader::kSize;
    std::uint8_t* mask = colour + colourBytes;
    for (std::size_t row = 0; row < h; ++row) {
        const std::size_t y = h - 1 - row;
        const std::uint8_t* source = icon.bgra.data() + y * w * kBgraBytes;
        const std::uint8_t* transparent = icon.mask.data() + y * w;
        std::uint8_t* to = colour + row * w * kBgraBytes;
        std::copy(source, source + w * kBgraBytes, to);
        for (std::size_t x = 0; x < w; ++x) {
            if (!alpha)
                to[x * kBgraBytes + 3] = transparent[x] ? 0 : 255;
            if (transparent[x])
                mask[row * maskStride + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodeIcoFile(const DecodedIcon& icon) {
    const auto pixels =
        static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
    if (icon.width <= 0 || icon.height <= 0 || icon.width > kMaxEntryDimension ||
        icon.height > kMaxEntryDimension || icon.bgra.size() != pixels * kBgraBytes ||
        icon.mask.size() != pixels)
        return {};
    constexpr int kDirectoryZero = 256; // a directory's 0 means 256
    IconGroup group;
    RawIconEntry& entry = group.entries.emplace_back();
    entry.width = static_cast<std::uint8_t>(icon.width >= kDirectoryZero ? 0 : icon.width);
    entry.height = static_cast<std::uint8_t>(icon.height >= kDirectoryZero ? 0 : icon.height);
    entry.planes = 1;
    entry.bitCount = 32;
    entry.image = Dib32Entry(icon);
    return EncodeIcoFile(group);
}

} // namespace morvane::pe
