// Writes a small seed corpus for fuzz_pe into the directory given: PE32 and
// PE32+ images with icon groups of every entry format and named groups, NE
// images, ICO files, lone entry images (DIBs of every depth, PNG streams plain,
// compressed, interlaced, with text chunks, damaged after or inside their
// image data), and small versions of the structures hostile files use (one
// language directory shared by every icon, overlapping directories, many
// groups sharing one directory).
#include "tests/support/PeWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace morvane::testing;

namespace {

void Write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t Gradient(int x, int y) {
    return (static_cast<std::uint32_t>(x * 8 + y) & 0xFF) << 24 |
           static_cast<std::uint32_t>(x * 0x030507 + y * 0x0B0D11);
}

std::vector<IconEntry> EveryFormat() {
    std::vector<IconEntry> entries;
    for (int bits : {1, 4, 8}) {
        DibSpec spec;
        spec.width = 16;
        spec.height = 16;
        spec.bitCount = bits;
        spec.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        spec.pixel = [bits](int x, int y) {
            return static_cast<std::uint32_t>((x + y) % (bits == 1 ? 2 : 4));
        };
        spec.transparent = [](int x, int) { return x < 2; };
        entries.push_back(EntryFor(MakeDib(spec)));
    }
    DibSpec fields = SolidDib(16, 16, 16, 0x00F800);
    fields.bitfields = std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F};
    entries.push_back(EntryFor(MakeDib(fields)));
    entries.push_back(EntryFor(MakeDib(SolidDib(24, 24, 16, 0x123456))));
    entries.push_back(EntryFor(MakeDib(SolidDib(32, 32, 24, 0x654321))));
    DibSpec alpha = SolidDib(48, 48, 32, 0x80FF8000);
    alpha.withMask = false;
    entries.push_back(EntryFor(MakeDib(alpha)));
    entries.push_back(
        EntryFor(MakePng(64, 64, [](int x, int y) { return (x + y) % 3 ? 0xFF336699u : 0u; })));
    DibSpec v5 = SolidDib(20, 20, 32, 0xFF102030);
    v5.headerSize = 124;
    v5.bitfields = std::array<std::uint32_t, 3>{0x00FF0000, 0x0000FF00, 0x000000FF};
    entries.push_back(EntryFor(MakeDib(v5)));
    return entries;
}

std::vector<std::pair<std::string, Bytes>> PngStreams() {
    PngSpec base;
    base.width = 24;
    base.height = 20;
    base.argb = Gradient;
    std::vector<std::pair<std::string, Bytes>> streams;
    const auto add = [&](const std::string& name, auto change) {
        PngSpec spec = base;
        change(spec);
        streams.push_back({name, MakePng(spec)});
    };
    add("compressed", [](PngSpec& s) { s.compressed = true; });
    add("interlaced", [](PngSpec& s) { s.interlaced = s.compressed = true; });
    add("split", [](PngSpec& s) { s.idatChunkSize = 40; });
    add("no-end", [](PngSpec& s) { s.withEnd = false; });
    add("bad-end", [](PngSpec& s) {
        s.withEnd = false;
        s.afterImage = PngChunk("IEND", {}, false);
    });
    add("text", [](PngSpec& s) {
        s.compressed = true;
        Bytes ztxt = {'k', 0, 0};
        const Bytes text = Deflate(Bytes(4096, 'a'));
        ztxt.insert(ztxt.end(), text.begin(), text.end());
        s.beforeImage = PngChunk("zTXt", ztxt);
        const Bytes t = PngChunk("tEXt", {'k', 0, 'v'}, false);
        s.beforeImage.insert(s.beforeImage.end(), t.begin(), t.end());
        const Bytes u = PngChunk("abCd", Bytes(10, 1));
        s.afterImage = u;
    });
    add("bad-filter", [](PngSpec& s) {
        s.compressed = true;
        s.badFilterRow = 7;
    });
    return streams;
}

// Every icon id leads to one language directory whose only data entry is last.
Bytes SharedLanguageDirectory() {
    std::vector<Resource> resources;
    std::vector<std::uint16_t> ids;
    const Bytes pixel = MakeDib(SolidDib(1, 1, 24, 0x336699));
    for (int id = 1; id <= 8; ++id) {
        resources.push_back({kRtIcon, id, 0x409, pixel});
        ids.push_back(static_cast<std::uint16_t>(id));
    }
    for (int language = 1; language <= 64; ++language)
        resources.push_back({10, 1, static_cast<std::uint16_t>(language), {0}});
    resources.push_back(
        {kRtGroupIcon, 1, 0x409, GroupDirectory(std::vector<IconEntry>(8, EntryFor(pixel)), ids)});
    PeImage pe = BuildPe(PeKind::Pe32, resources);
    const std::uint32_t huge = pe.languageDirectory.at({10, 0});
    for (std::size_t i = 0; i + 1 < 64; ++i)
        PutU32(pe.bytes, PeImage::Entry(huge, i) + 4, pe.SubdirectoryRef(pe.root));
    PutU32(pe.bytes, PeImage::Entry(huge, 63) + 4,
           GetU32(pe.bytes, PeImage::Entry(pe.languageDirectory.at({kRtIcon, 0}), 0) + 4));
    for (std::size_t i = 0; i < 8; ++i)
        PutU32(pe.bytes, PeImage::Entry(pe.nameDirectory.at(kRtIcon), i) + 4,
               pe.SubdirectoryRef(huge));
    return pe.bytes;
}

// Icon ids lead to directories 8 bytes apart over one array, each claiming
// far more entries than are there.
Bytes OverlappingDirectories() {
    std::vector<Resource> resources;
    std::vector<std::uint16_t> ids;
    const Bytes pixel = MakeDib(SolidDib(1, 1, 24, 0x336699));
    for (int id = 1; id <= 8; ++id) {
        resources.push_back({kRtIcon, id, 0x409, pixel});
        ids.push_back(static_cast<std::uint16_t>(id));
    }
    resources.push_back(
        {kRtGroupIcon, 1, 0x409, GroupDirectory(std::vector<IconEntry>(8, EntryFor(pixel)), ids)});
    PeImage pe = BuildPe(PeKind::Pe32Plus, resources);
    const auto arrayAt = static_cast<std::uint32_t>(pe.bytes.size());
    for (std::uint32_t j = 0; j < 64; ++j) {
        PutU32(pe.bytes, arrayAt + 8 * j, j);
        PutU32(pe.bytes, arrayAt + 8 * j + 4, 0x80004000u);
    }
    const auto sectionSize = static_cast<std::uint32_t>(pe.bytes.size()) - pe.sectionStart;
    PutU32(pe.bytes, pe.sectionHeader + 8, sectionSize);
    PutU32(pe.bytes, pe.sectionHeader + 16, sectionSize);
    for (std::uint32_t i = 0; i < 8; ++i)
        PutU32(pe.bytes, PeImage::Entry(pe.nameDirectory.at(kRtIcon), i) + 4,
               pe.SubdirectoryRef(arrayAt + 8 * i));
    return pe.bytes;
}

// Many groups, one directory, one entry.
Bytes GroupsSharingADirectory() {
    const IconEntry entry = EntryFor(MakePng(40, 40, Gradient));
    std::vector<Resource> resources = {{kRtIcon, 1, 0x409, entry.image}};
    for (int g = 1; g <= 16; ++g)
        resources.push_back({kRtGroupIcon, g, 0x409, GroupDirectory({entry}, {1})});
    return BuildPe(PeKind::Pe32, resources).bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto entries = EveryFormat();

    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, std::u16string(u"APP"), {entries[0], entries[5]}, nextId);
    AddIconGroup(resources, 1, entries, nextId);
    AddIconGroup(resources, 2, {entries[7]}, nextId);
    AddIconGroup(resources, std::u16string(u"SECOND"), {entries[8], entries[2]}, nextId);
    Write(dir, "groups.pe32", BuildPe(PeKind::Pe32, resources).bytes);
    Write(dir, "groups.pe32plus", BuildPe(PeKind::Pe32Plus, resources).bytes);
    Write(dir, "groups.ne", BuildNe(resources));
    Write(dir, "groups-shift0.ne", BuildNe(resources, 0));
    Write(dir, "every-format.ico", BuildIco(entries));
    Write(dir, "one.ico", BuildIco({entries[7]}));
    for (std::size_t i = 0; i < entries.size(); ++i)
        Write(dir, "entry" + std::to_string(i), entries[i].image);
    for (const auto& [name, png] : PngStreams())
        Write(dir, "png-" + name, png);
    Write(dir, "shared-language.pe32", SharedLanguageDirectory());
    Write(dir, "overlapping.pe32plus", OverlappingDirectories());
    Write(dir, "shared-directory.pe32", GroupsSharingADirectory());
    return 0;
}
