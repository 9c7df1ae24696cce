// Writes a small seed corpus for each fuzz target into its own subfolder of
// the directory given (named after the target).
//
// fuzz_pe: PE32 and PE32+ images with icon groups of every entry format and
// named groups, NE images, ICO files, lone entry images (DIBs of every depth,
// PNG streams plain, compressed, interlaced, with text chunks, damaged after
// or inside their image data), and small versions of the structures hostile
// files use (one language directory shared by every icon, overlapping
// directories, many groups sharing one directory).
//
// fuzz_ico_file_group: ICO files whole and broken (entries past the end,
// overlapping, wrapping offsets, a directory longer than the file).
//
// fuzz_icon_facts: PE and NE images whose groups store the same images in
// other places and at one place, groups agreeing at one size and not at
// another, ICO files with an entry past the end, and cursor groups.
//
// fuzz_ani: animated cursors with and without sequence and rate tables,
// monochrome, colour and PNG frames, an icon frame, and broken ones (a
// frame cut short, a sequence past the frames, nested lists, odd sizes);
// .cur files and a PE image with cursor groups.
//
// fuzz_stored_png: PNG entries plain, compressed, interlaced, grey and alpha, in many image
// data chunks, with text around the image, and damaged (a CRC, a filter
// type, data past the last row, no end).
//
// fuzz_form_reader: the app's own form description when its path is given,
// whole and damaged, and small descriptions of every value kind.
//
// fuzz_wine_registry: a user.reg of the usual shape (key lines, strings with
// escapes, dwords, hex continued on the next line) and damaged ones.
#include "tests/support/PeWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

using namespace morvane::testing;

namespace {

// Opening for output truncates, so a second run into the same directory replaces the seeds instead
// of adding to them.
void Write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The length comes from the view and not from a terminator, so text with zero bytes inside is
// written whole when the caller gives its length.
void Write(const std::filesystem::path& dir, const std::string& name, std::string_view text) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Alpha is x * 8 + y cut to a byte; the colour is a sum that differs from pixel to pixel. (2, 3)
// gives alpha 0x13 and colour 0x273141, so 0x13273141. In larger pictures the sum outgrows 24 bits
// and its top is ORed into the alpha: (0, 24) gives 0x18 | 0x01 = 0x19.
std::uint32_t Gradient(int x, int y) {
    return (static_cast<std::uint32_t>(x * 8 + y) & 0xFF) << 24 |
           static_cast<std::uint32_t>(x * 0x030507 + y * 0x0B0D11);
}

// The order is relied on, since the callers pick entries by index: 0 to 2 are 16 px with 1, 4 and
// 8 bits, 3 is 16 px with bit fields, 4 is 24 px, 5 is 32 px, 6 is 48 px with alpha, 7 is the 64
// px PNG and 8 is 20 px with the long header. Add new formats at the end, or the seeds built from
// picked entries change their meaning.
std::vector<IconEntry> EveryFormat() {
    std::vector<IconEntry> entries;
    for (int bits : {1, 4, 8}) {
        DibSpec spec;
        spec.width = 16;
        spec.height = 16;
        spec.bitCount = bits;
        spec.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        spec.pixel = [bits](int x, int y) {
            // The value is a palette index, so it must fit the depth: one bit holds 0 and 1, the
            // deeper images use all four colours. (1, 2) gives 1 at one bit and 3 at four or
            // eight.
            return static_cast<std::uint32_t>((x + y) % (bits == 1 ? 2 : 4));
        };
        spec.transparent = [](int x, int) { return x < 2; };
        entries.push_back(EntryFor(MakeDib(spec)));
    }
    // The masks split the 16 bits into 5, 6 and 5, unlike the next entry, which has the same depth
    // but names no masks.
    DibSpec fields = SolidDib(16, 16, 16, 0x00F800);
    fields.bitfields = std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F};
    entries.push_back(EntryFor(MakeDib(fields)));
    entries.push_back(EntryFor(MakeDib(SolidDib(24, 24, 16, 0x123456))));
    entries.push_back(EntryFor(MakeDib(SolidDib(32, 32, 24, 0x654321))));
    // With the mask left out, the alpha byte, 0x80 here, is what remains to tell how transparent a
    // pixel is.
    DibSpec alpha = SolidDib(48, 48, 32, 0x80FF8000);
    alpha.withMask = false;
    entries.push_back(EntryFor(MakeDib(alpha)));
    entries.push_back(
        EntryFor(MakePng(64, 64, [](int x, int y) { return (x + y) % 3 ? 0xFF336699u : 0u; })));
    // 124 bytes is the size of BITMAPV5HEADER, which has the channel masks among its own fields.
    DibSpec v5 = SolidDib(20, 20, 32, 0xFF102030);
    v5.headerSize = 124;
    v5.bitfields = std::array<std::uint32_t, 3>{0x00FF0000, 0x0000FF00, 0x000000FF};
    entries.push_back(EntryFor(MakeDib(v5)));
    return entries;
}

// The names matter beyond the file names: WritePeSeeds also packs the streams whose name starts
// with "interlaced" into one ICO file.
std::vector<std::pair<std::string, Bytes>> PngStreams() {
    PngSpec base;
    base.width = 24;
    base.height = 20;
    base.argb = Gradient;
    std::vector<std::pair<std::string, Bytes>> streams;
    const auto add = [&](const std::string& name, auto change) {
        // A fresh copy of the base for each stream, so one change never carries over into the
        // next.
        PngSpec spec = base;
        change(spec);
        streams.push_back({name, MakePng(spec)});
    };
    add("compressed", [](PngSpec& s) { s.compressed = true; });
    add("interlaced", [](PngSpec& s) { s.interlaced = s.compressed = true; });
    add("interlaced-16bit", [](PngSpec& s) {
        s.interlaced = s.compressed = true;
        s.bitDepth = 16;
    });
    // Larger than 256 px: a pass's row once overran a buffer sized for it.
    add("interlaced-300x260", [](PngSpec& s) {
        s.width = 300;
        s.height = 260;
        s.interlaced = s.compressed = true;
    });
    // 513 is one more than a multiple of 8, so the first interlace pass, which takes columns 0, 8
    // and so on to 512, has 65 columns and the last stands for a block cut to one pixel.
    add("interlaced-16bit-513x513", [](PngSpec& s) {
        s.width = s.height = 513;
        s.interlaced = s.compressed = true;
        s.bitDepth = 16;
    });
    // A PNG's image data is one zlib stream that may be cut at any byte, so a reader has to join
    // these chunks before or while unpacking.
    add("split", [](PngSpec& s) { s.idatChunkSize = 40; });
    add("no-end", [](PngSpec& s) { s.withEnd = false; });
    // The usual end is switched off so that the one IEND in the stream is the chunk made here,
    // with false as its last argument.
    add("bad-end", [](PngSpec& s) {
        s.withEnd = false;
        s.afterImage = PngChunk("IEND", {}, false);
    });
    add("text", [](PngSpec& s) {
        s.compressed = true;
        // A zTXt body is the keyword, a zero that ends it, a zero for the deflate method, and then
        // the packed text, here 4096 equal bytes that pack very small.
        Bytes ztxt = {'k', 0, 0};
        const Bytes text = Deflate(Bytes(4096, 'a'));
        ztxt.insert(ztxt.end(), text.begin(), text.end());
        s.beforeImage = PngChunk("zTXt", ztxt);
        const Bytes t = PngChunk("tEXt", {'k', 0, 'v'}, false);
        s.beforeImage.insert(s.beforeImage.end(), t.begin(), t.end());
        // The lower-case first letter marks the chunk as ancillary, so a decoder that does not
        // know it may skip it and still show the image.
        const Bytes u = PngChunk("abCd", Bytes(10, 1));
        s.afterImage = u;
    });
    // Row 7 lies well inside the 20 rows, so good rows come before the bad one.
    add("bad-filter", [](PngSpec& s) {
        s.compressed = true;
        s.badFilterRow = 7;
    });
    return streams;
}

// Eight 1 px icons (ids 1 to 8), then `between`, then group 1 naming them all.
std::vector<Resource> EightOnePixelIcons(std::vector<Resource> between = {}) {
    std::vector<Resource> resources;
    std::vector<std::uint16_t> ids;
    const Bytes pixel = MakeDib(SolidDib(1, 1, 24, 0x336699));
    for (int id = 1; id <= 8; ++id) {
        resources.push_back({kRtIcon, id, 0x409, pixel});
        ids.push_back(static_cast<std::uint16_t>(id));
    }
    for (Resource& resource : between)
        resources.push_back(std::move(resource));
    // The directory lists the same 1 px entry eight times, but under eight different ids, so each
    // line leads to an icon resource of its own.
    resources.push_back(
        {kRtGroupIcon, 1, 0x409, GroupDirectory(std::vector<IconEntry>(8, EntryFor(pixel)), ids)});
    return resources;
}

// Every icon id leads to one language directory whose only data entry is last.
Bytes SharedLanguageDirectory() {
    // 64 languages of a single resource make BuildPe lay out one language directory with 64
    // entries, whose targets are rewritten below.
    std::vector<Resource> languages;
    for (int language = 1; language <= 64; ++language)
        languages.push_back({10, 1, static_cast<std::uint16_t>(language), {0}});
    const std::vector<Resource> resources = EightOnePixelIcons(std::move(languages));
    PeImage pe = BuildPe(PeKind::Pe32, resources);
    // The second part of the key is a position and not an id: 0 is the first resource of that
    // type, though its id is 1.
    const std::uint32_t huge = pe.languageDirectory.at({10, 0});
    // Entries 0 to 62 are pointed back at the root as subdirectories. Each entry is 8 bytes, the
    // id first and the target 4 bytes in, hence the + 4.
    for (std::size_t i = 0; i + 1 < 64; ++i)
        PutU32(pe.bytes, PeImage::Entry(huge, i) + 4, pe.SubdirectoryRef(pe.root));
    // The last entry takes over the data reference of the first icon. It is read from that icon's
    // own language directory, whose bytes stay in place even though the loop below leads the icon
    // ids elsewhere.
    PutU32(pe.bytes, PeImage::Entry(huge, 63) + 4,
           GetU32(pe.bytes, PeImage::Entry(pe.languageDirectory.at({kRtIcon, 0}), 0) + 4));
    // All eight icon ids now lead to the one directory, so a reader looking for data passes 63
    // useless entries for each icon unless it remembers what it found.
    for (std::size_t i = 0; i < 8; ++i)
        PutU32(pe.bytes, PeImage::Entry(pe.nameDirectory.at(kRtIcon), i) + 4,
               pe.SubdirectoryRef(huge));
    return pe.bytes;
}

// Icon ids lead to directories 8 bytes apart over one array, each claiming
// far more entries than are there.
Bytes OverlappingDirectories() {
    const std::vector<Resource> resources = EightOnePixelIcons();
    PeImage pe = BuildPe(PeKind::Pe32Plus, resources);
    // The old end of the image, taken before the loop adds to it, is where the array starts.
    const auto arrayAt = static_cast<std::uint32_t>(pe.bytes.size());
    for (std::uint32_t j = 0; j < 64; ++j) {
        PutU32(pe.bytes, arrayAt + 8 * j, j);
        // The high bit marks a subdirectory and the rest is its offset. Read as a directory
        // header, the same value also gives the counts: a directory that starts at entry i finds
        // them 12 bytes in, in the second half of entry i + 1, as 0x4000 named and 0x8000 numbered
        // entries, 49152 in all, over an array of 64.
        PutU32(pe.bytes, arrayAt + 8 * j + 4, 0x80004000u);
    }
    // Computed after the array is added, so that the section takes it in. The two fields set are
    // the section's virtual size (+ 8) and raw size (+ 16); with the old sizes the array would lie
    // outside the section.
    const auto sectionSize = static_cast<std::uint32_t>(pe.bytes.size()) - pe.sectionStart;
    PutU32(pe.bytes, pe.sectionHeader + 8, sectionSize);
    PutU32(pe.bytes, pe.sectionHeader + 16, sectionSize);
    // A directory header is 16 bytes, but the starts are 8 apart, so the header of one overlaps
    // the next and their entries are nearly all the same bytes.
    for (std::uint32_t i = 0; i < 8; ++i)
        PutU32(pe.bytes, PeImage::Entry(pe.nameDirectory.at(kRtIcon), i) + 4,
               pe.SubdirectoryRef(arrayAt + 8 * i));
    return pe.bytes;
}

// Many groups, one directory, one entry.
Bytes GroupsSharingADirectory() {
    const IconEntry entry = EntryFor(MakePng(40, 40, Gradient));
    std::vector<Resource> resources = {{kRtIcon, 1, 0x409, entry.image}};
    // Sixteen groups is more than the eight that fuzz_pe works through for one input, so its limit
    // is reached as well.
    for (int g = 1; g <= 16; ++g)
        resources.push_back({kRtGroupIcon, g, 0x409, GroupDirectory({entry}, {1})});
    return BuildPe(PeKind::Pe32, resources).bytes;
}

void WritePeSeeds(const std::filesystem::path& dir, const std::vector<IconEntry>& entries) {
    std::vector<Resource> resources;
    // One counter runs through all the groups, so the images of a later group get ids that no
    // earlier group has used.
    std::uint16_t nextId = 1;
    AddIconGroup(resources, std::u16string(u"APP"), {entries[0], entries[5]}, nextId);
    AddIconGroup(resources, 1, entries, nextId);
    AddIconGroup(resources, 2, {entries[7]}, nextId);
    AddIconGroup(resources, std::u16string(u"SECOND"), {entries[8], entries[2]}, nextId);
    Write(dir, "groups.pe32", BuildPe(PeKind::Pe32, resources).bytes);
    Write(dir, "groups.pe32plus", BuildPe(PeKind::Pe32Plus, resources).bytes);
    Write(dir, "groups.ne", BuildNe(resources));
    // With an alignment shift of 0, the offsets and lengths in an NE resource table count single
    // bytes instead of larger units.
    Write(dir, "groups-shift0.ne", BuildNe(resources, 0));
    Write(dir, "every-format.ico", BuildIco(entries));
    Write(dir, "one.ico", BuildIco({entries[7]}));
    // The images alone, without a directory around them, are what fuzz_pe hands to DecodeIconEntry
    // when it takes the whole input as one image.
    for (std::size_t i = 0; i < entries.size(); ++i)
        Write(dir, "entry" + std::to_string(i), entries[i].image);
    // Four streams end up here. Two are wider than 256 px, a size the one-byte width of an ICO
    // entry cannot state, so the real size is found only in the stream.
    std::vector<IconEntry> interlacedGroup;
    for (const auto& [name, png] : PngStreams()) {
        Write(dir, "png-" + name, png);
        if (name.starts_with("interlaced"))
            interlacedGroup.push_back(EntryFor(png));
    }
    Write(dir, "interlaced.ico", BuildIco(interlacedGroup));
    Write(dir, "shared-language.pe32", SharedLanguageDirectory());
    Write(dir, "overlapping.pe32plus", OverlappingDirectories());
    Write(dir, "shared-directory.pe32", GroupsSharingADirectory());
}

// Groups 1 and 2 store copies of one image set apart; group 3 shares their
// 16 px image and stores another at 32 px; group 4 names group 1's images.
Bytes CopiedGroups(PeKind kind, const std::vector<IconEntry>& entries) {
    std::vector<Resource> resources;
    // The ids handed out are 1 and 2 for group 1, 3 and 4 for group 2, and 5 to 7 for the named
    // group.
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 1, {entries[0], entries[6]}, nextId);
    AddIconGroup(resources, 2, {entries[0], entries[6]}, nextId);
    AddIconGroup(resources, std::u16string(u"OTHER"), {entries[0], entries[7], entries[5]}, nextId);
    // Written by hand because AddIconGroup would store the images again; naming ids 1 and 2 makes
    // this group use the very resources of group 1.
    resources.push_back({kRtGroupIcon, 4, 0x409, GroupDirectory({entries[0], entries[6]}, {1, 2})});
    return BuildPe(kind, resources).bytes;
}

void WriteFactsSeeds(const std::filesystem::path& dir, const std::vector<IconEntry>& entries) {
    Write(dir, "copies.pe32", CopiedGroups(PeKind::Pe32, entries));
    Write(dir, "copies.pe32plus", CopiedGroups(PeKind::Pe32Plus, entries));
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 1, {entries[0], entries[6]}, nextId);
    AddIconGroup(resources, 2, {entries[0], entries[6]}, nextId);
    Write(dir, "copies.ne", BuildNe(resources));
    Write(dir, "shared-directory.pe32", GroupsSharingADirectory());
    Write(dir, "every-format.ico", BuildIco(entries));
    Bytes pastEnd = BuildIco({entries[0], entries[6]});
    // 6 + 16 + 12 = 34 is the offset field of the second entry, past the header and the first
    // entry. The new offset leaves 4 bytes up to the end of the file, far fewer than the entry's
    // size.
    PutU32(pastEnd, 6 + 16 + 12, static_cast<std::uint32_t>(pastEnd.size()) - 4);
    Write(dir, "entry-past-end.ico", pastEnd);
    std::vector<Resource> cursors;
    std::uint16_t next = 1;
    // The second group repeats the 16 px image of the first with the same hot spot but has no 48
    // px one, so the two agree at one size and not at the other.
    AddCursorGroup(cursors, 32512, {{entries[0], 1, 2}, {entries[6], 3, 4}}, next);
    AddCursorGroup(cursors, 32513, {{entries[0], 1, 2}}, next);
    Write(dir, "cursors.pe32", BuildPe(PeKind::Pe32, cursors).bytes);
    Write(dir, "cursor.cur", BuildCur({{entries[2], 5, 6}, {entries[7], 7, 8}}));
}

// Where entry `i` of an ICO directory keeps its size and offset.
constexpr std::size_t IcoSizeAt(std::size_t i) {
    // The header is 6 bytes and an entry 16, with the size 8 bytes into it: entry 1 keeps its size
    // at 30 and its offset at 34.
    return 6 + 16 * i + 8;
}
constexpr std::size_t IcoOffsetAt(std::size_t i) {
    return 6 + 16 * i + 12;
}

void WriteIcoSeeds(const std::filesystem::path& dir, const std::vector<IconEntry>& entries) {
    const Bytes every = BuildIco(entries);
    Write(dir, "every-format.ico", every);
    Write(dir, "one-png.ico", BuildIco({entries[7]}));
    Write(dir, "one-dib.ico", BuildIco({entries[2]}));

    const Bytes pair = BuildIco({entries[0], entries[6]});
    Bytes pastEnd = pair;
    PutU32(pastEnd, IcoOffsetAt(1), static_cast<std::uint32_t>(pastEnd.size()) - 4);
    Write(dir, "entry-past-end.ico", pastEnd);
    Bytes overlapping = pair;
    // The second entry gets both the place and the size of the first, so the two name exactly the
    // same bytes.
    PutU32(overlapping, IcoOffsetAt(1), GetU32(overlapping, IcoOffsetAt(0)));
    PutU32(overlapping, IcoSizeAt(1), GetU32(overlapping, IcoSizeAt(0)));
    Write(dir, "overlapping.ico", overlapping);
    Bytes wrapping = pair;
    // In 32 bits, 0xFFFFFFF0 + 0x20 wraps round to 0x10, so a bounds check that adds before it
    // compares would find this entry inside the file.
    PutU32(wrapping, IcoOffsetAt(1), 0xFFFFFFF0u);
    PutU32(wrapping, IcoSizeAt(1), 0x20);
    Write(dir, "wrapping-offset.ico", wrapping);
    Bytes empty = pair;
    PutU32(empty, IcoSizeAt(0), 0);
    Write(dir, "empty-entry.ico", empty);
    Bytes longDirectory = pair;
    // The count says 300 where there are two entries, a directory of 6 + 16 * 300 = 4806 bytes, so
    // from the third entry on a reader would take image bytes for entries.
    PutU16(longDirectory, 4, 300);
    Write(dir, "long-directory.ico", longDirectory);
    // The directory of nine entries is the first 150 bytes and survives the cut; images stored
    // behind the middle are lost or cut short.
    Write(dir, "truncated.ico",
          Bytes(every.begin(), every.begin() + static_cast<std::ptrdiff_t>(every.size() / 2)));
    Bytes cursor = pair;
    // The type field at 2 turns from icon to cursor and nothing else changes. In a cursor the
    // planes and bit count fields hold the hot spot, so the icon's values are now read as one.
    PutU16(cursor, 2, 2);
    Write(dir, "cursor.cur", cursor);
}

// Binary mode leaves the line ends as they are in the file.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `text` with the first `from` replaced by `to`; empty when it has no `from`.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        return {};
    return text.replace(at, from.size(), to);
}

// The object `name` of `form` with its properties and children, from its
// "object" line to its "end"; empty when there is none.
std::string ObjectBlock(const std::string& form, const std::string& name) {
    // The colon ends the name, so looking for Edit1 does not stop at Edit10.
    const std::size_t at = form.find("object " + name + ":");
    if (at == std::string::npos)
        return {};
    const std::size_t lineStart = form.rfind('\n', at) + 1; // 0 on the first line
    // The end line is matched with the object's own indent: for an object two blanks in it is "\n
    // end\n", which the deeper "end" of a child cannot match. This needs plain \n line ends; in a
    // form with \r\n nothing is found and the result is empty.
    const std::string endLine = "\n" + form.substr(lineStart, at - lineStart) + "end\n";
    const std::size_t end = form.find(endLine, at);
    if (end == std::string::npos)
        return {};
    return form.substr(lineStart, end + endLine.size() - lineStart);
}

void WriteFormSeeds(const std::filesystem::path& dir, const std::filesystem::path& appForm) {
    if (!appForm.empty()) {
        const std::string form = ReadText(appForm);
        Write(dir, "app.dfm", form);
        Write(dir, "app-half.dfm", std::string_view(form).substr(0, form.size() / 2));
        std::string crlf;
        for (const char c : form)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        Write(dir, "app-crlf.dfm", crlf);
        // A variant whose text is not in the form is left out without a message, so these strings
        // must be kept in step with the form for the seeds to be written.
        const auto variant = [&](const std::string& name, std::string_view from,
                                 std::string_view to) {
            if (const std::string text = Replaced(form, from, to); !text.empty())
                Write(dir, name, text);
        };
        // The line end is part of the search, so that a longer class name starting the same way is
        // not taken.
        variant("app-unknown-class.dfm", ": CButton\n", ": CBotton\n");
        variant("app-unknown-handler.dfm", "= CButton4Click", "= CButton9Click");
        variant("app-unknown-property.dfm", "ShowCaption = False", "ShowCaptions = False");
        variant("app-as-tform.dfm", ": TForm1\n", ": TForm\n");
        // Pieces of the app's form in a form of its own: small enough for the
        // fuzzer to build, with the pack's controls and the window's handlers.
        for (const char* name :
             {"CButton4", "CProgress1", "CSizeRow1", "ControlList2", "Edit1", "CheckBox4"}) {
            if (const std::string block = ObjectBlock(form, name); !block.empty())
                Write(dir, std::string("app-") + name + ".dfm",
                      "object Form1: TForm1\n" + block + "end\n");
        }
    }
    // Some values sit at limits: character 128512 is above 0xFFFF and takes two UTF-16 units, and
    // -$8000000000000000 is the lowest 64-bit integer, whose magnitude alone does not fit a signed
    // one. Buddy names Label1 before that object appears, so the reference can be settled only
    // later.
    Write(dir, "values.dfm", R"(object Panel1: TPanel
  Left = -12
  Top = $10
  Width = 200
  Height = 120
  Align = alNone
  Anchors = [akLeft, akTop, akRight]
  Caption = 'it''s'#13#10'two'#$263A + ' lines'#128512
  Color = clBtnFace
  Font.Style = [fsBold, fsItalic]
  Font.Height = -16
  Hint = ''
  ShowHint = True
  object Timer1: TTimer
    Interval = 250
    Enabled = False
  end
  object Values1: TValuesPanel
    Lines = ('one' 'two'#33 '')
    Ratio = 1.5E-3
    Big = -$8000000000000000
    Buddy = Label1
  end
  inline Label1: TLabel
    Caption = 'inline'
  end
end
)");
    Write(dir, "handlers.dfm", R"(object Form1: TForm1
  Caption = 'handlers'
  object CheckBox1: TCheckBox
    Caption = 'check'
    OnClick = CheckBox1Click
  end
  object ControlList1: TControlList
    OnBeforeDrawItem = ControlList1BeforeDrawItem
  end
  object DelayLoad: TTimer
    OnTimer = DelayLoadTimer
  end
end
)");
    Write(dir, "inherited.dfm", "inherited Form1: TForm\n  Tag = 7\n  object TPanel\n  end\nend\n");
    // 2.5E1 is a whole number, 25, written as a float; the list mixes kinds and holds an empty
    // list; and Buddy names an object that does not exist.
    Write(dir, "float-and-list.dfm",
          "object P: TValuesPanel\n  Tag = 2.5E1\n  Lines = ('a' 12 -3.5 ident [x, y] ())\n"
          "  Buddy = Nobody\nend\n");
    Write(dir, "unterminated.dfm", "object P: TPanel\n  Caption = 'open\nend\n");
    // 0x110000 is one past the last Unicode code point, 0x10FFFF.
    Write(dir, "bad-char-code.dfm", "object P: TPanel\n  Caption = #$110000\nend\n");
    Write(dir, "binary.dfm", "object I: TImage\n  Picture.Data = {0A0B0C}\nend\n");
    // Two objects are opened but only the inner one is closed.
    Write(dir, "no-end.dfm", "object P: TPanel\n  object Q: TPanel\n  end\n");
    Write(dir, "dotted-name.dfm", "object P.Q: TPanel\nend\n");
    std::string deep;
    // Every object has its "end", so the depth of 70 is the one unusual thing about this form.
    for (int i = 0; i < 70; ++i)
        deep += "object P" + std::to_string(i) + ": TPanel\n";
    for (int i = 0; i < 70; ++i)
        deep += "end\n";
    Write(dir, "deep.dfm", deep);
}

// As a raw string, this reaches the file with its backslashes as typed: the doubled ones and
// \x263a are escapes for the registry reader to undo. The DWM key is the one fuzz_wine_registry
// looks up; its subkey repeats the name AccentColor with another value, which shows up a reader
// that matches keys by their beginning.
const char* const kUserReg = R"(WINE REGISTRY Version 2
;; All keys relative to \\User\\S-1-5-21-0-0-0-1000

#arch=win64

[Control Panel\\Colors] 1700000000
#time=1d9f0c2a4b5e6f0
"ActiveBorder"="212 208 200"
"Window"="255 255 255"

[Control Panel\\Desktop] 1700000000
#time=1d9f0c2a4b5e6f0
"DragFullWindows"="0"
"FontSmoothing"="2"
"FontSmoothingType"=dword:00000002
"LogPixels"=dword:00000060
"UserPreferencesMask"=hex:10,00,02,80,10,00,00,00
"Wallpaper"=""
"WheelScrollLines"="3"

[Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders] 1700000001
"Desktop"="C:\\users\\me\\Desktop"
"Personal"=str(2):"%USERPROFILE%\\Documents"

[Software\\Microsoft\\Windows\\DWM] 1700000002
#time=1d9f0c2a4b5e6f1
"AccentColor"=dword:ff0078d4
"ColorizationColor"=dword:c40078d7
"ColorPrevalence"=dword:00000000
"Name \"quoted\""="tab\there \"quotes\" \\ backslash \x263a nul\0end"
"Blob"=hex:01,02,03,\
  04,05
"Multi"=str(7):"a\0b\0"
"Big"=hex(b):00,00,00,00,01,00,00,00
@="default"

[Software\\Microsoft\\Windows\\DWM\\Sub] 1700000003
"AccentColor"="not here"
)";

void WriteRegistrySeeds(const std::filesystem::path& dir) {
    const std::string reg = kUserReg;
    Write(dir, "user.reg", reg);
    std::string crlf;
    for (const char c : reg)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Write(dir, "user-crlf.reg", crlf);
    Write(dir, "user-half.reg", std::string_view(reg).substr(0, reg.size() / 2));
    Write(dir, "header-only.reg", "WINE REGISTRY Version 2\n");
    // The first line lacks its closing bracket; the second opens the key properly, so the damaged
    // values after it belong to a key the fuzz target reads. Among them are dwords with no digits,
    // with ten, and with letters that are not hexadecimal.
    Write(dir, "damaged.reg",
          "[Software\\\\Microsoft\\\\Windows\\\\DWM\n"
          "[Software\\\\Microsoft\\\\Windows\\\\DWM]\n"
          "\"Open=\"value\n"
          "\"Short\"=dword:\n"
          "\"Long\"=dword:0123456789\n"
          "\"Bad\"=dword:xyz\n"
          "\"Escape\"=\"\\x\"\n"
          "\"Trailing\"=\"\\\n"
          "\"NoEquals\"\"x\"\n"
          "@\n"
          "=\"\"\n");
    // One key in two spellings, with a separator at the end and then one at the start in lower
    // case, holding one value name in two cases. The second value has the same letter twice, as an
    // escape and as raw UTF-8.
    Write(dir, "escaped-key.reg",
          "[Software\\\\Microsoft\\\\Windows\\\\DWM\\\\]\n\"AccentColor\"=dword:00ff00ff\n"
          "[\\\\Software\\\\microsoft\\\\windows\\\\dwm]\n\"accentcolor\"=\"\\x00e9\xc3\xa9\"\n");
}

void WriteDesktopEntrySeeds(const std::filesystem::path& dir) {
    // Nothing here is a format string, so %%u goes into the file with both percent signs.
    Write(dir, "launcher.desktop",
          "[Desktop Entry]\nType=Application\nName=My \"Game\" 100%\n"
          "Exec=env WINEPREFIX=/home/me/.wine wine \"/games/My \\\\$Game/app.exe\" %%u\n"
          "Path=/games/My $Game\nIcon=morvane-my-game\nStartupWMClass=app.exe\n"
          "X-Morvane-Launcher=true\nX-Morvane-Icon-Sizes=16;32;\n");
    // Icon appears in the groups before and after the main one but not in it, so a reader that
    // ignores the group headers would pick up a wrong value. The last line has no line end.
    Write(dir, "groups.desktop",
          "# comment\r\n[Desktop Action new]\r\nIcon=a\r\n[Desktop Entry]\r\nName=x\r\n"
          "[Other]\r\nIcon=b");
    // The length is needed because the text has zeros in it; without it the string would stop
    // after "a b". The 14 bytes are four arguments, each with its closing zero, and the literal's
    // own terminator is not counted.
    Write(dir, "arguments", std::string("a b\0\"q\"\0%%\0\\\n\0", 14));
}

} // namespace

Bytes CursorFrame(const IconEntry& entry, std::uint16_t hot) {
    return BuildCur({{entry, hot, hot}});
}

void WriteAniSeeds(const std::filesystem::path& dir, const std::vector<IconEntry>& entries) {
    std::vector<Bytes> frames;
    // The frame's index doubles as its hot spot, so frames can be told apart by it.
    for (std::size_t i = 0; i < entries.size(); ++i)
        frames.push_back(CursorFrame(entries[i], static_cast<std::uint16_t>(i)));
    AniSpec plain;
    plain.frames = {frames[0], frames[3], frames[7]};
    Write(dir, "plain.ani", BuildAni(plain));
    AniSpec sequenced = plain;
    // Five steps over three frames, with one rate for each step; the last rate is 0.
    sequenced.sequence = {0, 1, 2, 1, 0};
    sequenced.rates = {1, 2, 3, 4, 0};
    Write(dir, "sequenced.ani", BuildAni(sequenced));
    AniSpec iconFrame;
    iconFrame.frames = {BuildIco({entries[4]}), frames[5]};
    Write(dir, "icon-frame.ani", BuildAni(iconFrame));
    AniSpec pastFrames = plain;
    // With three frames the valid indices are 0 to 2, so the middle step names none.
    pastFrames.sequence = {0, 9, 2};
    Write(dir, "sequence-past-frames.ani", BuildAni(pastFrames));
    Bytes cut = BuildAni(plain);
    // The lengths written in the chunks stay as they were and now claim 30 bytes more than the
    // file has.
    cut.resize(cut.size() - 30);
    Write(dir, "cut.ani", cut);
    // The same two icons are put both in the inner list and directly after it in the outer one, so
    // a reader that goes into nested lists meets four.
    const Bytes icons = RiffChunk("icon", frames[1]) + RiffChunk("icon", frames[2]);
    Write(dir, "nested.ani",
          RiffFile("ACON", RiffChunk("anih", AniHeaderData(2, 2, 5)) +
                               RiffList("fram", RiffList("fram", icons) + icons)));
    // One byte more makes the chunk's length odd, and RIFF pads such a chunk to an even length
    // without counting the pad.
    Bytes odd = frames[6];
    odd.push_back(0);
    Write(dir, "odd.ani",
          RiffFile("ACON", RiffChunk("anih", AniHeaderData(1, 1, 5)) +
                               RiffList("fram", RiffChunk("icon", odd))));
    std::vector<CursorEntry> cursors;
    // The vertical hot spot of 40 lies inside the 48 and 64 px images and below the bottom edge of
    // the smaller ones.
    for (std::size_t i = 0; i < entries.size(); ++i)
        cursors.push_back({entries[i], static_cast<std::uint16_t>(i), 40});
    Write(dir, "every-format.cur", BuildCur(cursors));
    std::vector<Resource> resources;
    std::uint16_t next = 1;
    AddCursorGroup(resources, 32512, {cursors[0], cursors[7]}, next);
    AddCursorGroup(resources, 32513, {cursors[2]}, next);
    Write(dir, "cursors.pe32plus", BuildPe(PeKind::Pe32Plus, resources).bytes);
    Write(dir, "cursors.ne", BuildNe(resources));
}

void WriteStoredPngSeeds(const std::filesystem::path& dir) {
    // Each call starts from a fresh 8 px spec, small enough for mutations to reach all parts of
    // the stream often.
    const auto spec = [](auto change) {
        PngSpec s;
        s.width = s.height = 8;
        s.argb = [](int x, int y) {
            return static_cast<std::uint32_t>(x * 0x1F3A5 ^ y * 0x7F00FF);
        };
        change(s);
        return s;
    };
    Write(dir, "plain.png", MakePng(spec([](PngSpec&) {})));
    Write(dir, "compressed.png", MakePng(spec([](PngSpec& s) { s.compressed = true; })));
    Write(dir, "interlaced.png", MakePng(spec([](PngSpec& s) {
              s.compressed = true;
              s.interlaced = true;
          })));
    Write(dir, "chunks.png", MakePng(spec([](PngSpec& s) { s.idatChunkSize = 5; })));
    // The zTXt chunk stops right after its method byte, so it has no packed text at all.
    Write(dir, "text.png", MakePng(spec([](PngSpec& s) {
              s.beforeImage = PngChunk("tEXt", Bytes{'k', 0, 'v'});
              s.afterImage = PngChunk("zTXt", Bytes{'k', 0, 0});
          })));
    Write(dir, "grey-alpha.png", MakePng(spec([](PngSpec& s) {
              // Colour type 4 is grey with alpha, two samples for a pixel.
              s.colourType = 4;
              s.compressed = true;
          })));
    Write(dir, "grey-alpha-interlaced.png", MakePng(spec([](PngSpec& s) {
              s.colourType = 4;
              s.interlaced = true;
          })));
    Write(dir, "bad-filter.png", MakePng(spec([](PngSpec& s) { s.badFilterRow = 2; })));
    Write(dir, "past-last-row.png", MakePng(spec([](PngSpec& s) { s.extraImageBytes = 3; })));
    Write(dir, "no-end.png", MakePng(spec([](PngSpec& s) { s.withEnd = false; })));
    // One flipped bit spoils the CRC and leaves the data intact, so the input differs between the
    // two tries of fuzz_stored_png: the second recomputes the CRC and gets a sound chunk.
    Bytes badCrc = MakePng(spec([](PngSpec& s) { s.compressed = true; }));
    badCrc[badCrc.size() - 13] ^= 1; // the image data's CRC, before IEND's 12 bytes
    Write(dir, "bad-crc.png", badCrc);
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr,
                     "usage: %s DIRECTORY [FORM]\n"
                     "  FORM: the app's form description (app/MainForm.dfm)\n",
                     argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::filesystem::path appForm = argc == 3 ? argv[2] : "";
    // Checked before any folder is made, so a mistyped path ends the run instead of giving a
    // corpus that lacks the form seeds.
    if (!appForm.empty() && !std::filesystem::is_regular_file(appForm)) {
        std::fprintf(stderr, "%s: no form description at %s\n", argv[0], argv[2]);
        return 1;
    }
    const auto entries = EveryFormat();
    // The folder must exist before the writers run, since opening a file for output does not
    // create it. A folder left from an earlier run is no error.
    const auto seeds = [&](const char* target) {
        const std::filesystem::path sub = dir / target;
        std::filesystem::create_directories(sub);
        return sub;
    };
    WritePeSeeds(seeds("fuzz_pe"), entries);
    WriteAniSeeds(seeds("fuzz_ani"), entries);
    WriteFactsSeeds(seeds("fuzz_icon_facts"), entries);
    WriteIcoSeeds(seeds("fuzz_ico_file_group"), entries);
    WriteStoredPngSeeds(seeds("fuzz_stored_png"));
    WriteFormSeeds(seeds("fuzz_form_reader"), appForm);
    WriteRegistrySeeds(seeds("fuzz_wine_registry"));
    WriteDesktopEntrySeeds(seeds("fuzz_desktop_entry"));
    return 0;
}
