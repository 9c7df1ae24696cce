// Icons out of Windows executables (PE32, PE32+, NE) and ICO files: our
// stand-in for ExtractIconW(…, -1) and ExtractAssociatedIconW. An ICO file is
// one icon group. Every file is untrusted; nothing here throws on bad input,
// it answers 0 / std::nullopt instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace morvane::pe {

// The platform's standard large icon size.
inline constexpr int kLargeIconSize = 32;

// What an icon handle holds: a colour bitmap and a 1-bit mask of the same size.
struct DecodedIcon {
    int width = 0;
    int height = 0;
    // width × height pixels, top row first, bytes B, G, R, A per pixel. Entries
    // below 32 bits carry alpha 0 here, as a colour bitmap made from them does.
    std::vector<std::uint8_t> bgra;
    // width × height bytes, top row first: 1 where the AND mask is set
    // (transparent, "white"), 0 where it is clear. PNG entries and 32-bit
    // entries stored without a mask get it from their alpha (1 where alpha is 0).
    std::vector<std::uint8_t> mask;
    // Bit depth of the entry the icon was decoded from (1, 4, 8, 16, 24 or 32;
    // 32 for PNG entries).
    int bitDepth = 0;
};

// Whether the icon's pixels and mask fill its size, which is inside the
// reader's entry limit: what every icon the reader gives holds.
bool IsWholeIcon(const DecodedIcon& icon);

// Whether the colour bitmap carries its own alpha (any alpha byte not 0). An
// icon draws with that alpha when it does, and through its mask otherwise.
bool HasColorAlpha(const DecodedIcon& icon);

// The alpha pixel `i` of a whole icon draws with; `colorAlpha` is
// HasColorAlpha(icon), asked once per icon.
inline std::uint8_t DrawnAlpha(const DecodedIcon& icon, bool colorAlpha, std::size_t i) {
    if (colorAlpha)
        return icon.bgra[4 * i + 3];
    return icon.mask[i] ? 0 : 255;
}

// At most this many icons of one file are read: their indices are 16-bit.
inline constexpr int kMaxIconsPerFile = 65536;

// Which groups of a file are read: its icons, or its cursors (RT_GROUP_CURSOR
// groups, a .cur file).
enum class ResourceKind { kIcons, kCursors };

// The point of a cursor image that is the pointer's position, in pixels from
// the image's top left corner.
struct HotSpot {
    int x = 0;
    int y = 0;

    friend bool operator==(const HotSpot&, const HotSpot&) = default;
};

// One entry of an icon group, as stored: the group directory's fields and the
// image bytes (a DIB with its AND mask, or a PNG stream).
struct RawIconEntry {
    std::uint8_t width = 0; // as in the directory: 0 means 256
    std::uint8_t height = 0;
    std::uint8_t colorCount = 0;
    std::uint8_t reserved = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::vector<std::uint8_t> image;
};

struct IconGroup {
    std::vector<RawIconEntry> entries;
    // A cursor group's hot spots, one an entry; empty for an icon group.
    std::vector<HotSpot> hotSpots;
};

// One entry of a group as a list of sizes shows it.
struct IconEntryInfo {
    int width = 0; // from the group directory, where 0 means 256
    int height = 0;
    // The directory's bit count or, where that is 0, the image header's
    // (32 for PNG entries); 0 when neither says.
    int bitDepth = 0;
    bool isPng = false; // the image is a PNG stream
};

// One stored entry of a group and where its image lies in the file.
struct PlacedEntry {
    IconEntryInfo info;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

class SharedPictures;
class OpenDirectory;

// A picture and where in its file the stored image it came from lies: two
// pictures of one image at one size are the same.
struct PlacedPicture {
    DecodedIcon icon;
    std::uint64_t imageOffset = 0;
    std::uint64_t imageSize = 0;
};

// A resource's name: an integer id or a string.
using ResourceName = std::variant<std::uint16_t, std::u16string>;

// Number of icon groups in the file (RT_GROUP_ICON for PE, icon groups of the
// resource table for NE); 0 for a file without icons or that is not an
// executable image. Falls back to ..\SystemResources\NAME.mun when the file
// has no icon groups and that file exists.
int IconGroupCount(const std::filesystem::path& path);

// Icon `index` (group `index` in resource-directory order), its entry chosen
// and scaled for the standard large size and decoded to 32 × 32.
// std::nullopt when there is no such group or it cannot be decoded.
std::optional<DecodedIcon> ExtractIcon(const std::filesystem::path& path, std::uint16_t index);

// The whole group `index` with every entry byte for byte as stored, for a
// complete multi-size ICO file. Entries naming an icon the file lacks are left
// out. std::nullopt when there is no such group, none of its entries exists,
// or the group is broken (an entry count or total size beyond what any real
// group has).
std::optional<IconGroup> ReadIconGroup(const std::filesystem::path& path, std::uint16_t index);

// Writes a complete ICO file image (directory + entries) for a group; a CUR
// file, with each entry's hot spot, when the group has them.
std::vector<std::uint8_t> EncodeIcoFile(const IconGroup& group);
// Writes an ICO file of one 32-bit entry holding `icon` (its mask as the AND
// mask, and as its alpha where the colours carry none); empty when `icon` is
// not a whole image.
std::vector<std::uint8_t> EncodeIcoFile(const DecodedIcon& icon);

// The icon groups of one file, its resource table read once for all of them:
// the way to extract every icon of a file. (The one-call functions above read
// the table anew each time, which a file with many groups makes expensive.)
// The file is kept open, not mapped, and read as needed: if it shrinks or
// goes away meanwhile, what can no longer be read gives std::nullopt. What is
// decoded is kept (within bounds) for the next question, and a file may spend
// only so much on decoding, in proportion to its size; so one object serves
// one thread at a time.
class IconResources {
public:
    // The file at `path`, with the same .mun fall-back as IconGroupCount.
    // `shared`, when given, holds pictures decoded from large entry images
    // for the other files reading through it (see SharedPictures).
    static IconResources Open(const std::filesystem::path& path,
                              std::shared_ptr<SharedPictures> shared = nullptr);
    // The file `name` of a directory held open, the same way.
    static IconResources Open(const OpenDirectory& directory, const std::string& name,
                              std::shared_ptr<SharedPictures> shared = nullptr);
    // An image in memory; the bytes must outlive this object.
    static IconResources FromBytes(std::span<const std::uint8_t> image);
    // The cursor groups of the file at `path` (or of a .cur file), read the
    // same way as its icon groups: no .mun fall-back, no shared pictures.
    static IconResources OpenCursors(const std::filesystem::path& path);
    static IconResources CursorsFromBytes(std::span<const std::uint8_t> image);

    IconResources(IconResources&&) noexcept;
    IconResources& operator=(IconResources&&) noexcept;
    ~IconResources();

    // Whether the file could be opened as a regular file to read: a file
    // that is no executable at all is open, with no groups.
    bool IsOpen() const;
    int GroupCount() const;
    std::optional<DecodedIcon> ExtractIcon(std::uint16_t index) const;
    std::optional<IconGroup> ReadIconGroup(std::uint16_t index) const;

    // The entries of group `index`, as ListIconEntries gives them for
    // ReadIconGroup(index) (without copying any image); std::nullopt when
    // there is no such group or it cannot be read.
    std::optional<std::vector<IconEntryInfo>> ListEntries(std::uint16_t index) const;
    // The same entries with where each image lies in the file.
    std::optional<std::vector<PlacedEntry>> ListPlacedEntries(std::uint16_t index) const;
    // Calls `use` with the stored image at `offset`, `size` bytes long (as
    // ListPlacedEntries names it), read afresh; false when it cannot be read
    // or is larger than any group may be.
    bool WithStoredImage(std::uint64_t offset, std::uint64_t size,
                         const std::function<void(std::span<const std::uint8_t>)>& use) const;
    // The size of the file as it was opened; 0 when it is not open.
    std::uint64_t SourceSize() const;
    // The resource id or name of group `index`; std::nullopt when there is no
    // such group, its name cannot be read, or the file has no names (an ICO
    // file's one group).
    std::optional<ResourceName> GroupName(std::uint16_t index) const;
    // DecodeBestEntry for group `index`: each entry decoded at most once per
    // size however often it is asked for.
    std::optional<DecodedIcon> DecodeBestEntry(std::uint16_t index, int size,
                                               bool allowEnlarge) const;
    // The same, with where the chosen entry's image lies in the file.
    std::optional<PlacedPicture> DecodeBestEntryPlaced(std::uint16_t index, int size,
                                                       bool allowEnlarge) const;

private:
    struct Opened;
    explicit IconResources(std::unique_ptr<Opened> opened);
    std::unique_ptr<Opened> opened_;
};

// The same three questions about an executable image already in memory (no
// .mun fall-back: that needs a path).
int IconGroupCount(std::span<const std::uint8_t> image);
std::optional<DecodedIcon> ExtractIcon(std::span<const std::uint8_t> image, std::uint16_t index);
std::optional<IconGroup> ReadIconGroup(std::span<const std::uint8_t> image, std::uint16_t index);

// The one group of an ICO file image in memory, exactly as the reader reads
// that file from disk: std::nullopt when it is not an ICO file (reserved 0,
// type 1, 1 to 256 entries, the directory inside), no entry lies inside it,
// or its entries together exceed the reader's group limit.
std::optional<IconGroup> ReadIcoGroup(std::span<const std::uint8_t> bytes);

// Chooses the entry of `group` the platform takes for a size × size icon and
// decodes it scaled to that size (what ExtractIcon does with a group it read).
// std::nullopt when no entry can be decoded.
std::optional<DecodedIcon> DecodeIconGroup(const IconGroup& group, int size = kLargeIconSize);

// One stored entry image (a DIB with its AND mask, or a PNG stream) decoded at
// its own size; std::nullopt when it cannot be decoded.
std::optional<DecodedIcon> DecodeIconEntry(std::span<const std::uint8_t> image);

// The entries of a group, in stored order.
std::vector<IconEntryInfo> ListIconEntries(const IconGroup& group);

// The entry of `group` to show at `size` pixels (a thumbnail, a preview): the
// smallest entry at least `size` wide (the deepest colour among equals),
// scaled down to `size` wide by area averaging when it is wider; otherwise
// the largest entry, as stored or, with `allowEnlarge`, scaled up to `size`
// wide. Height follows width in proportion. When the chosen entry cannot be
// decoded, the next best that can is taken. Sizes come from the image
// headers; std::nullopt when no entry decodes or `size` is not in 1..1024.
std::optional<DecodedIcon> DecodeBestEntry(const IconGroup& group, int size, bool allowEnlarge);

// `icon` made square, its picture kept in proportion and centred between
// transparent margins: a side of `size`, or of its longer side where that is
// shorter (never enlarged). A square icon is returned as it is.
DecodedIcon SquareIcon(DecodedIcon icon, int size);

// DecodeBestEntry's picture with the position in `group.entries` of the entry
// it came from, for a caller that can use the stored bytes themselves.
// `shared`, when given, holds the pictures of large entry images for every
// group decoded through it (see SharedPictures).
struct BestEntryPicture {
    DecodedIcon icon;
    std::size_t entry = 0;
};
std::optional<BestEntryPicture> DecodeBestEntryOf(const IconGroup& group, int size,
                                                  bool allowEnlarge,
                                                  SharedPictures* shared = nullptr);

// The entry DecodeBestEntryOf tries first for `size`, and the size it would
// decode it at: the one whose picture it gives whenever that entry decodes.
struct FirstTriedEntry {
    std::size_t entry = 0;
    int width = 0;
    int height = 0;
};
std::optional<FirstTriedEntry> FirstEntryTried(const IconGroup& group, int size, bool allowEnlarge);

} // namespace morvane::pe
