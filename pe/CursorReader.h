// Cursors: the cursor groups of executables (RT_GROUP_CURSOR → RT_CURSOR,
// PE and NE), .cur files (one group) and animated cursors (.ani, one cursor
// of many frames). Untrusted like every input: nothing here throws on bad
// input; a broken file has no cursors, or (an .ani) says why it has none.
#pragma once

#include "pe/AniFile.h"
#include "pe/IconReader.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane::pe {

// One image of a cursor frame with its hot spot (inside the image, scaled
// with it).
struct CursorImage {
    DecodedIcon icon;
    HotSpot hotSpot;
};

// One entry of a cursor as a list shows it, with its hot spot inside the
// image: one stored outside it is moved to the nearest pixel, and
// `hotSpotClamped` says so.
struct CursorEntryInfo {
    IconEntryInfo entry;
    HotSpot hotSpot;
    bool hotSpotClamped = false;
};

// What an X cursor or a screen without an inverting mode can show for a
// monochrome cursor's inverted-screen pixels (AND mask set, XOR colour not
// black): each becomes opaque in the inverse of its XOR colour, which is how
// it looks over a white background (an I-beam turns black). Images with an
// alpha channel are returned as they are. `inverted`, when given, gets the
// number of pixels so replaced.
DecodedIcon ShowInvertedPixels(DecodedIcon icon, std::uint64_t* inverted = nullptr);

class CursorResources {
public:
    // The file at `path`: an executable's cursor groups, a .cur file or an
    // animated cursor.
    static CursorResources Open(const std::filesystem::path& path);
    // The same from memory; the bytes must outlive this object.
    static CursorResources FromBytes(std::span<const std::uint8_t> bytes);

    CursorResources(CursorResources&&) noexcept;
    CursorResources& operator=(CursorResources&&) noexcept;
    ~CursorResources();

    // Whether the file could be opened as a regular file to read.
    bool IsOpen() const;
    // Whether the file is an animated cursor (even one that cannot be played).
    bool IsAnimation() const;
    // Why an animated cursor cannot be played; empty otherwise.
    const std::string& Problem() const;
    // What was mended reading an animated cursor, one sentence each.
    const std::vector<std::string>& Notes() const;

    // Cursor groups of an executable or .cur file; 1 for an animated cursor
    // that can be played.
    int Count() const;
    // The resource id or name of cursor `index` (none for .cur and .ani).
    std::optional<ResourceName> Name(std::uint16_t index) const;
    // The entries of cursor `index` (an animation: those of its first frame).
    std::optional<std::vector<CursorEntryInfo>> ListEntries(std::uint16_t index) const;
    // Frames of cursor `index`: 1 for a static cursor, 0 when there is none.
    int FrameCount(std::uint16_t index) const;
    // Its steps in order: a static cursor's one step shows frame 0 for 0 jiffies.
    std::vector<CursorStep> Steps(std::uint16_t index) const;

    // Frame `frame` of cursor `index`, its entry chosen and scaled for a
    // picture `size` wide as DecodeBestEntry does; std::nullopt when the
    // frame is not a cursor or icon image, or the file's decoding budget
    // (linear in its size) is spent.
    std::optional<CursorImage> DecodeFrame(std::uint16_t index, std::uint32_t frame, int size,
                                           bool allowEnlarge) const;
    // Every entry of that frame at its own size, in stored order; entries
    // that cannot be decoded are left out.
    std::vector<CursorImage> DecodeFrameEntries(std::uint16_t index, std::uint32_t frame) const;

    // Cursor `index` as a file of its own: a .cur file of the group with its
    // hot spots, or the animated cursor's bytes as stored.
    std::optional<std::vector<std::uint8_t>> StoredFile(std::uint16_t index) const;

    struct Opened;

private:
    explicit CursorResources(std::unique_ptr<Opened> opened);
    std::unique_ptr<Opened> opened_;
};

} // namespace morvane::pe
