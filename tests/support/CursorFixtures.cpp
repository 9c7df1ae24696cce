// Cursor resources, .cur files and animated cursors for tests and seeds.
#include "tests/support/PeWriter.h"

namespace morvane::testing {

namespace {

// The old size is taken before growing the buffer, as it is the offset at which the four new bytes
// start.
void AppendU32(Bytes& out, std::uint32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    PutU32(out, at, value);
}

// The array type accepts a literal of exactly four characters plus its terminator, and the loop
// leaves the terminator out.
void AppendId(Bytes& out, const char (&id)[5]) {
    for (std::size_t i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}

} // namespace

// Colour splits the image left and right, transparency splits it by rows, giving four quarters.
// With side 32, pixels from x = 16 are white and rows from y = 16 are transparent. White and
// transparent together is the combination that inverts the screen.
Bytes InvertingMonochromeDib(int side) {
    DibSpec spec;
    spec.width = side;
    spec.height = side;
    spec.bitCount = 1;
    spec.palette = {0x000000, 0xFFFFFF};
    spec.pixel = [side](int x, int) { return x >= side / 2 ? 1u : 0u; };
    spec.transparent = [side](int, int y) { return y >= side / 2; };
    return MakeDib(spec);
}

// A cursor resource starts with its hot spot, two 16-bit values, followed by the image.
Bytes CursorResourceData(const CursorEntry& cursor) {
    Bytes out(4, 0);
    PutU16(out, 0, cursor.hotX);
    PutU16(out, 2, cursor.hotY);
    Append(out, cursor.entry.image);
    return out;
}

// Writes a 6-byte header, whose type 2 means cursors, and 14 bytes per cursor, so the second entry
// starts at 6 + 14 = 20.
Bytes CursorGroupDirectory(const std::vector<CursorEntry>& cursors,
                           const std::vector<std::uint16_t>& ids, bool doubledHeight) {
    Bytes out(6, 0);
    PutU16(out, 2, 2);
    PutU16(out, 4, static_cast<std::uint32_t>(cursors.size()));
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        const IconEntry& e = cursors[i].entry;
        const std::size_t at = 6 + 14 * i;
        out.resize(at + 14, 0);
        // Zero stands for 256 in the entry; these fields are 16 bits wide and can hold the real
        // number.
        const std::uint32_t width = e.width == 0 ? 256 : e.width;
        const std::uint32_t height = e.height == 0 ? 256 : e.height;
        PutU16(out, at, width);
        // With doubledHeight a 32-pixel cursor is listed as 64, counting image and mask rows
        // together.
        PutU16(out, at + 2, doubledHeight ? 2 * height : height);
        PutU16(out, at + 4, 1);
        PutU16(out, at + 6, e.bitCount);
        // The extra 4 bytes are the hot spot that CursorResourceData puts before the image.
        PutU32(out, at + 8, static_cast<std::uint32_t>(e.image.size() + 4));
        // A list of ids shorter than the cursors is allowed; the remaining entries get id 0.
        PutU16(out, at + 12, i < ids.size() ? ids[i] : 0);
    }
    return out;
}

// Adds the images first, then the group that refers to them by id. The counter is the caller's, so
// several groups can share one list without reusing ids.
void AddCursorGroup(std::vector<Resource>& resources, ResName group,
                    const std::vector<CursorEntry>& cursors, std::uint16_t& nextCursorId) {
    std::vector<std::uint16_t> ids;
    for (const CursorEntry& c : cursors) {
        ids.push_back(nextCursorId);
        resources.push_back({kRtCursor, nextCursorId, 0x0409, CursorResourceData(c)});
        ++nextCursorId;
    }
    resources.push_back(
        {kRtGroupCursor, std::move(group), 0x0409, CursorGroupDirectory(cursors, ids)});
}

Bytes BuildCur(const std::vector<CursorEntry>& cursors) {
    std::vector<IconEntry> entries;
    for (const CursorEntry& c : cursors) {
        IconEntry e = c.entry;
        // A .cur file keeps the hot spot where an .ico file has planes and bit count. The entry is
        // a copy, so the caller's cursor stays unchanged.
        e.planes = c.hotX;
        e.bitCount = c.hotY;
        entries.push_back(std::move(e));
    }
    Bytes out = BuildIco(entries);
    PutU16(out, 2, 2);
    return out;
}

// A given size replaces the number in the header but not the data, so the two can disagree.
// Padding is not counted: 5 bytes of data give size 5 and 14 bytes in total.
Bytes RiffChunk(const char (&id)[5], const Bytes& data, std::optional<std::uint32_t> size,
                bool pad) {
    Bytes out;
    AppendId(out, id);
    AppendU32(out, size.value_or(static_cast<std::uint32_t>(data.size())));
    Append(out, data);
    if (pad && data.size() % 2 == 1)
        out.push_back(0);
    return out;
}

Bytes RiffList(const char (&type)[5], const Bytes& chunks) {
    Bytes data;
    AppendId(data, type);
    Append(data, chunks);
    return RiffChunk("LIST", data);
}

// The size covers the form type and the chunks, but not the 8 bytes before them.
Bytes RiffFile(const char (&form)[5], const Bytes& chunks, std::optional<std::uint32_t> size) {
    Bytes out;
    AppendId(out, "RIFF");
    AppendU32(out, size.value_or(static_cast<std::uint32_t>(4 + chunks.size())));
    AppendId(out, form);
    Append(out, chunks);
    return out;
}

Bytes AniHeaderData(std::uint32_t frames, std::uint32_t steps, std::uint32_t displayRate,
                    std::uint32_t flags) {
    Bytes out;
    // The header begins with its own length: nine values of 4 bytes make 36.
    for (const std::uint32_t v : {36u, frames, steps, 0u, 0u, 0u, 0u, displayRate, flags})
        AppendU32(out, v);
    return out;
}

Bytes U32Values(const std::vector<std::uint32_t>& values) {
    Bytes out;
    for (const std::uint32_t v : values)
        AppendU32(out, v);
    return out;
}

// Without a sequence, every frame is one step. Two frames with the sequence 0, 1, 0 give 3 steps
// and flags 3, since bit 2 announces the "seq " chunk.
Bytes BuildAni(const AniSpec& spec) {
    const auto frames = static_cast<std::uint32_t>(spec.frames.size());
    const auto steps = static_cast<std::uint32_t>(spec.sequence.empty() ? spec.frames.size()
                                                                        : spec.sequence.size());
    std::uint32_t flags = 1;
    if (!spec.sequence.empty())
        flags |= 2;
    Bytes chunks = RiffChunk("anih", AniHeaderData(frames, steps, spec.displayRate, flags));
    if (!spec.rates.empty())
        Append(chunks, RiffChunk("rate", U32Values(spec.rates)));
    if (!spec.sequence.empty())
        Append(chunks, RiffChunk("seq ", U32Values(spec.sequence)));
    Bytes icons;
    for (const Bytes& frame : spec.frames)
        Append(icons, RiffChunk("icon", frame));
    Append(chunks, RiffList("fram", icons));
    return RiffFile("ACON", chunks);
}

} // namespace morvane::testing
