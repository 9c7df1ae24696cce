/*
 * Builds the icon entries, executables and ICO files that the tool's tests feed in, on top of the
 * PE writer's helpers. Entries are made first, then passed to PeWithGroups or IcoFile to become
 * file bytes, which a test writes to disk.
 */
#include "ToolFixtures.h"

#include "pe/IconReader.h"

#include <fstream>

namespace morvane::testing {

std::vector<IconEntry> SolidEntries(const std::vector<std::pair<int, std::uint32_t>>& sizes) {
    std::vector<IconEntry> entries;
    for (const auto& [size, colour] : sizes) {
        entries.push_back(EntryFor(MakeDib(SolidDib(size, size, 32, colour))));
    }
    return entries;
}

Bytes PeWithGroups(const std::vector<std::vector<IconEntry>>& groups) {
    std::vector<Resource> resources;
    // Declared outside the loop, so all groups draw on one variable for their icon ids.
    std::uint16_t nextId = 1;
    std::uint16_t group = 1;
    for (const std::vector<IconEntry>& entries : groups) {
        AddIconGroup(resources, group++, entries, nextId);
    }
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

Bytes IcoFile(const std::vector<IconEntry>& entries) {
    return BuildIco(entries);
}

IconEntry GradientPngEntry(int size) {
    return EntryFor(MakePng(size, size, [](int x, int y) {
        // Masking keeps each channel within its byte. Pixel (2, 3) gives alpha 5, red 2, green 3
        // and blue 6, or 0x05020306.
        const auto a = static_cast<std::uint32_t>((x + y) & 0xFF);
        const auto r = static_cast<std::uint32_t>(x & 0xFF);
        const auto g = static_cast<std::uint32_t>(y & 0xFF);
        const auto b = static_cast<std::uint32_t>((x * y) & 0xFF);
        return (a << 24) | (r << 16) | (g << 8) | b;
    }));
}

bool WriteRaw(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    // If the path could not be opened, the stream has already failed, write does nothing and the
    // result is false.
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace morvane::testing
