// Writes a small seed corpus for fuzz_pe into the directory given: PE32 and
// PE32+ images with icon groups of every entry format, an NE image, and lone
// entry images.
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
    return entries;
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
    Write(dir, "groups.pe32", BuildPe(PeKind::Pe32, resources).bytes);
    Write(dir, "groups.pe32plus", BuildPe(PeKind::Pe32Plus, resources).bytes);
    Write(dir, "groups.ne", BuildNe(resources));
    for (std::size_t i = 0; i < entries.size(); ++i)
        Write(dir, "entry" + std::to_string(i), entries[i].image);
    return 0;
}
