// The directory of one icon group (GRPICONDIR): for each entry the stored
// fields and the icon resource it names; and which entry an icon of a given
// size is made from.
#pragma once

#include "pe/IconImage.h"
#include "pe/IconReader.h"
#include "pe/ResourceTable.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace morvane::pe {

// Real groups hold a handful of sizes (rarely more than a dozen); a directory
// claiming more is broken, and capping it bounds the id look-ups per group.
inline constexpr std::uint16_t kMaxGroupEntries = 256;

// A group may name one icon image many times; copying it out for an ICO file
// stops at this many bytes, so a small file cannot demand gigabytes.
inline constexpr std::uint64_t kMaxGroupBytes = 32u << 20;

// Where the icon resource with this id lies; std::nullopt when there is none.
using IconLookup = std::function<std::optional<Extent>(std::uint16_t id)>;

// Entries of the group directory at `directory` whose image `lookup` finds
// (and is not empty), in stored order; std::nullopt when the directory cannot
// be read or is broken. A cursor resource starts with its hot spot, which
// goes into the entry's fields; the image is the rest.
std::optional<std::vector<GroupEntryRef>>
ReadGroupDirectory(const ImageSource& source, Extent directory, const IconLookup& lookup,
                   ResourceKind kind = ResourceKind::kIcons);

// A table whose group directories name their entries by icon id (PE and NE
// images): a group's entries are its directory's ids looked up among the
// table's icons (or cursors).
class IconIdTable : public ResourceTable {
public:
    IconIdTable(const ImageSource& source, ResourceKind kind)
        : ResourceTable(source), kind_(kind) {}

    std::optional<std::vector<GroupEntryRef>> groupEntries(std::size_t index) const final;

protected:
    ResourceKind kind() const { return kind_; }

    // Where the icon resource with this id lies; std::nullopt when there is none.
    virtual std::optional<Extent> iconData(std::uint16_t id) const = 0;

private:
    ResourceKind kind_;
};

// Group `index` of `table` with every entry as stored (see ReadIconGroup);
// a cursor group's sizes are its images' and its hot spots lie inside them.
std::optional<IconGroup> ReadTableGroup(const ResourceTable& table, std::size_t index);

// The pixel of a width × height image nearest to a hot spot.
HotSpot InsideImage(HotSpot hot, int width, int height);

// How a list of sizes shows an entry with these directory fields, whose
// image of `size` bytes starts with `head` (its first kImageHeadBytes).
IconEntryInfo EntryInfoOf(const RawIconEntry& fields, ByteView head, std::uint64_t size,
                          ResourceKind kind = ResourceKind::kIcons);

// Which entry the platform takes for a size × size icon: exact size first,
// deepest colour among those; otherwise the smallest entry larger than the
// size; otherwise the largest. Headers that could not be read are passed over.
std::optional<std::size_t> ChooseIconEntry(const std::vector<std::optional<EntryHeader>>& headers,
                                           int size);

// The order in which entries are tried for a picture `size` pixels wide: the
// entries at least that wide, narrowest first, then the narrower ones, widest
// first; among equal sizes the deepest colour, then the first stored. Headers
// that could not be read are left out.
std::vector<std::size_t> RankForSize(const std::vector<std::optional<EntryHeader>>& headers,
                                     int size);

// The size an entry of `header` is shown at for a picture `size` wide (see
// DecodeBestEntry): `size` wide when wider, or narrower and `allowEnlarge`;
// as stored otherwise. Height follows in proportion, within 1..1024.
std::pair<int, int> SizeForPicture(const EntryHeader& header, int size, bool allowEnlarge);

} // namespace morvane::pe
