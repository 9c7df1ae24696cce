// Executables with chosen icons, written into a test's directory.
#pragma once

#include "pe/IconReader.h"
#include "tests/support/PeWriter.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace morvane::testing {

// A PE image with one icon group per colour, each a 32 × 32 32-bit entry of
// that colour (0xAARRGGBB); no colours gives an image without icons.
inline Bytes PeWithIcons(const std::vector<std::uint32_t>& colours,
                         PeKind kind = PeKind::Pe32Plus) {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    std::uint16_t group = 1;
    for (std::uint32_t colour : colours) {
        AddIconGroup(resources, group++, {EntryFor(MakeDib(SolidDib(32, 32, 32, colour)))}, nextId);
    }
    return BuildPe(kind, resources).bytes;
}

// A PE image with one icon group whose only entry cannot be decoded.
inline Bytes PeWithBrokenIcon() {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    IconEntry broken;
    broken.image = {0xDE, 0xAD, 0xBE, 0xEF};
    broken.width = 32;
    broken.height = 32;
    broken.bitCount = 32;
    AddIconGroup(resources, 1, {broken}, nextId);
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

inline bool WriteBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

} // namespace morvane::testing
