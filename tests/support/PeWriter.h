// Builds small Windows executable images for tests, fuzz seeds and benchmark
// corpora: PE32 and PE32+ images with chosen resources, 16-bit NE images, and
// the icon pieces that go in them (DIB and PNG entries, icon groups).
//
// Typical use:
//   std::vector<Resource> resources;
//   std::uint16_t nextId = 1;
//   AddIconGroup(resources, 1, {EntryFor(MakeDib(SolidDib(32, 32, 32, 0xFF0000FF)))}, nextId);
//   PeImage pe = BuildPe(PeKind::Pe32Plus, resources);
//   // pe.bytes is a complete image; the offsets in PeImage let a test break it on purpose.
//
// Everything is little-endian and written byte by byte; nothing here checks
// that its input is sensible, so broken images are easy to make.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace morvane::testing {

using Bytes = std::vector<std::uint8_t>;

// Bytes one after the other.
inline void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
inline Bytes operator+(Bytes a, const Bytes& b) {
    Append(a, b);
    return a;
}

void PutU16(Bytes& bytes, std::size_t at, std::uint32_t value);
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value);
std::uint32_t GetU32(const Bytes& bytes, std::size_t at);

// A resource type or name: an integer id or a string.
struct ResName {
    ResName(std::uint16_t id) : value(id) {} // NOLINT: ids read naturally as numbers
    ResName(int id) : value(static_cast<std::uint16_t>(id)) {} // NOLINT
    ResName(std::u16string name) : value(std::move(name)) {}   // NOLINT
    using Value = std::variant<std::uint16_t, std::u16string>;
    Value value;
    bool isId() const { return value.index() == 0; }
    std::uint16_t id() const { return std::get<0>(value); }
};

struct Resource {
    ResName type;
    ResName name;
    std::uint16_t language = 0x0409;
    Bytes data;
};

inline constexpr std::uint16_t kRtCursor = 1;
inline constexpr std::uint16_t kRtIcon = 3;
inline constexpr std::uint16_t kRtGroupCursor = 12;
inline constexpr std::uint16_t kRtGroupIcon = 14;

// ---- PE images -------------------------------------------------------------

enum class PeKind { Pe32, Pe32Plus };

// A built image and where its parts landed (all offsets are file offsets).
struct PeImage {
    Bytes bytes;
    std::uint32_t sectionHeader = 0; // the .rsrc section header (VirtualSize at +8)
    std::uint32_t sectionStart = 0;  // .rsrc section data
    std::uint32_t sectionRva = 0;
    std::uint32_t sectionSize = 0;   // the file ends right after the section
    std::uint32_t dataDirectory = 0; // the resource data directory entry (RVA, size)
    std::uint32_t root = 0;          // root resource directory
    // Level-2 (name) directory of each type id, and level-3 (language)
    // directory of each (type id, name index in stored order).
    std::map<std::uint16_t, std::uint32_t> nameDirectory;
    std::map<std::pair<std::uint16_t, std::size_t>, std::uint32_t> languageDirectory;

    // What a directory entry stores to point at a directory at `fileOffset`.
    std::uint32_t SubdirectoryRef(std::uint32_t fileOffset) const {
        return (fileOffset - root) | 0x80000000u;
    }
    // File offset of entry `index` of the directory at `directory`.
    static std::uint32_t Entry(std::uint32_t directory, std::size_t index) {
        return directory + 16 + static_cast<std::uint32_t>(index) * 8;
    }
};

// A PE image whose only section, .rsrc, holds `resources`. Within each
// directory, named entries come before id entries, each in the order given.
// Section layout: the data blobs, then the root directory, the language
// directories, the data entries and name strings, and last the name
// directories in type order, so the last type's name directory ends exactly
// at the end of the section and of the file.
PeImage BuildPe(PeKind kind, const std::vector<Resource>& resources);

// Makes names 1 .. count - 1 of resource type `type` point at the data of
// name 0: a small image whose every group is one large group.
void ShareFirstResourceData(PeImage& pe, std::uint16_t type, std::size_t count);

// ---- NE images -------------------------------------------------------------

// A 16-bit NE image with integer-typed resources (string types are left out),
// named by integer or (ASCII) string. Resources are placed at multiples of
// 1 << alignShift.
Bytes BuildNe(const std::vector<Resource>& resources, std::uint16_t alignShift = 4);

// ---- Icon images -----------------------------------------------------------

// A DIB icon image: header, palette or masks, colour rows bottom-up, AND mask.
struct DibSpec {
    int width = 32;
    int height = 32;
    int bitCount = 32;
    // The stored value of pixel (x, y), top row first: a palette index for 1, 4
    // and 8 bits, the 16-bit word for 16 bits, 0x00RRGGBB for 24 bits,
    // 0xAARRGGBB (or the raw word with bit fields) for 32 bits.
    std::function<std::uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
    // The AND mask bit of (x, y): true = transparent. Null: all clear.
    std::function<bool(int x, int y)> transparent;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB entries, written for <= 8 bits
    // Red, green, blue masks: written as BI_BITFIELDS after a 40-byte header
    // (or inside a longer header).
    std::optional<std::array<std::uint32_t, 3>> bitfields;
    std::uint32_t headerSize = 40;
    std::optional<std::uint32_t> colorsUsed; // default: palette size
    std::optional<std::int32_t> heightField; // default: 2 × height
    bool withMask = true;
};
Bytes MakeDib(const DibSpec& spec);

// A width × height DIB of one colour: 0xAARRGGBB for 32 bits, 0x00RRGGBB for 24.
DibSpec SolidDib(int width, int height, int bitCount, std::uint32_t colour);

// A PNG stream (8-bit RGBA, stored deflate blocks) of argb(x, y) = 0xAARRGGBB.
Bytes MakePng(int width, int height, const std::function<std::uint32_t(int x, int y)>& argb);

// One PNG chunk: length, type, data and CRC (deliberately wrong when !goodCrc).
Bytes PngChunk(const char (&type)[5], const Bytes& data, bool goodCrc = true);

// zlib-compressed bytes, as IDAT, zTXt and iCCP hold them.
Bytes Deflate(const Bytes& raw);

// A PNG stream with more say over how it is written.
struct PngSpec {
    int width = 32;
    int height = 32;
    std::function<std::uint32_t(int x, int y)> argb = [](int, int) { return 0xFF000000u; };
    bool compressed = false;         // deflate the image data (stored blocks otherwise)
    bool interlaced = false;         // Adam7
    int bitDepth = 8;                // 8 or 16 bits a sample
    int colourType = 6;              // 6 RGBA, or 4 grey and alpha (grey: the colour's blue)
    Bytes beforeImage;               // whole chunks between IHDR and IDAT
    Bytes afterImage;                // whole chunks between IDAT and IEND
    bool withEnd = true;             // write IEND
    std::size_t idatChunkSize = 0;   // split the image data into chunks of this size (0: one)
    int badFilterRow = -1;           // this scan line gets an invalid filter type
    std::size_t extraImageBytes = 0; // zero bytes inflated after the last row
    // The image data's zlib stream made of its rows (else as `compressed` says).
    std::function<Bytes(const Bytes& rows)> imageStream;
};
Bytes MakePng(const PngSpec& spec);

// ---- Icon groups -----------------------------------------------------------

// One entry of a group: the image and the directory's fields for it.
struct IconEntry {
    Bytes image;
    std::uint8_t width = 0; // 0 means 256
    std::uint8_t height = 0;
    std::uint8_t colorCount = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
};

// An entry whose directory fields are taken from the image's own header.
IconEntry EntryFor(Bytes image);

// The group directory (GRPICONDIR) naming icon ids `ids` for `entries`.
Bytes GroupDirectory(const std::vector<IconEntry>& entries, const std::vector<std::uint16_t>& ids);

// An ICO file of these entries: directory, then the images in order.
Bytes BuildIco(const std::vector<IconEntry>& entries);

// An ICO file with one 32-bit entry per (size, colour), as stored on disk.
Bytes IcoWithEntries(const std::vector<std::pair<int, std::uint32_t>>& sizes);

// Adds one icon resource per entry (ids nextIconId, nextIconId + 1, ...) and
// the icon group `group` naming them; advances nextIconId.
void AddIconGroup(std::vector<Resource>& resources, ResName group,
                  const std::vector<IconEntry>& entries, std::uint16_t& nextIconId);

// ---- Cursors ---------------------------------------------------------------

// One image of a cursor and its hot spot.
struct CursorEntry {
    IconEntry entry;
    std::uint16_t hotX = 0;
    std::uint16_t hotY = 0;
};

// A monochrome side × side image: the left half black, the right half
// white, the bottom half masked, so its white pixels invert the screen and
// its black ones are transparent.
Bytes InvertingMonochromeDib(int side);

// A cursor resource (RT_CURSOR): the hot spot, then the image.
Bytes CursorResourceData(const CursorEntry& cursor);

// The directory of a cursor group (16-bit width and height, the height
// doubled unless `doubledHeight` is false, as some resource compilers write it).
Bytes CursorGroupDirectory(const std::vector<CursorEntry>& cursors,
                           const std::vector<std::uint16_t>& ids, bool doubledHeight = true);

// Adds one cursor resource per entry (ids nextCursorId, ...) and the cursor
// group `group` naming them; advances nextCursorId.
void AddCursorGroup(std::vector<Resource>& resources, ResName group,
                    const std::vector<CursorEntry>& cursors, std::uint16_t& nextCursorId);

// A .cur file: an ICO directory of type 2 with the hot spots where planes and
// bit count would be, then the images in order.
Bytes BuildCur(const std::vector<CursorEntry>& cursors);

// ---- RIFF files (animated cursors) -------------------------------------------

// A chunk: id, the size (`size` when given, else the data's), the data and a
// pad byte after odd data (none when !pad).
Bytes RiffChunk(const char (&id)[5], const Bytes& data, std::optional<std::uint32_t> size = {},
                bool pad = true);
// A LIST chunk of `type` holding `chunks` (whole chunks, concatenated).
Bytes RiffList(const char (&type)[5], const Bytes& chunks);
// "RIFF", the size (`size` when given, else what follows it), the form type
// and the chunks.
Bytes RiffFile(const char (&form)[5], const Bytes& chunks, std::optional<std::uint32_t> size = {});

// The anih chunk's data (36 bytes) with these fields.
Bytes AniHeaderData(std::uint32_t frames, std::uint32_t steps, std::uint32_t displayRate,
                    std::uint32_t flags = 1);
// 32-bit values, as "rate" and "seq " hold them.
Bytes U32Values(const std::vector<std::uint32_t>& values);

// A whole animated cursor of these frames (each a .cur file), shown in
// `sequence` order (every frame in turn when empty) for `rates` jiffies a step
// (the display rate `displayRate` when empty).
struct AniSpec {
    std::vector<Bytes> frames;
    std::vector<std::uint32_t> sequence;
    std::vector<std::uint32_t> rates;
    std::uint32_t displayRate = 10;
};
Bytes BuildAni(const AniSpec& spec);

} // namespace morvane::testing
