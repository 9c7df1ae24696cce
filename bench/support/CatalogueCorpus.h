// A directory shaped like a Windows system directory for the catalogue
// benchmark: every PE file of Wine's library directory (hard-linked, or
// linked symbolically across file systems) plus synthetic resource-only
// libraries and executables made with the tests' PE writer. Like a real
// system32, most files carry no icon, many carry a few and some carry dozens,
// and the icon groups hold every entry format: DIBs of 1, 4, 8, 16, 24 and 32
// bits in sizes from 16 to 64 pixels and 256 x 256 PNG images.
#pragma once

#include "tests/support/PeWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace morvane::bench {

namespace fs = std::filesystem;

inline const fs::path kWineLibraryDirectory = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
// Bump when the corpus changes, so an old one on disk is rebuilt.
inline constexpr const char* kCorpusVersion = "catalogue-corpus-v1";

struct CorpusSummary {
    std::size_t files = 0;
    std::size_t wineFiles = 0;
    std::size_t syntheticGroups = 0;
};

namespace detail {

using testing::Bytes;
using testing::DibSpec;
using testing::IconEntry;

// A round icon with a soft edge: straight alpha ramps down at the rim, the
// mask is set outside the circle.
inline bool Outside(int x, int y, int size) {
    const int c = size - 1;
    const int dx = 2 * x - c;
    const int dy = 2 * y - c;
    return dx * dx + dy * dy > size * size;
}

inline Bytes Dib(int size, int bits, int seed) {
    DibSpec spec;
    spec.width = size;
    spec.height = size;
    spec.bitCount = bits;
    if (bits <= 8) {
        const int colours = 1 << bits;
        for (int i = 0; i < colours; ++i) {
            spec.palette.push_back(static_cast<std::uint32_t>(((i * 37 + seed * 11) & 0xFF) << 16 |
                                                              ((i * 91) & 0xFF) << 8 |
                                                              ((i * 53 + seed) & 0xFF)));
        }
        spec.pixel = [colours, size](int x, int y) {
            return static_cast<std::uint32_t>((x * 7 + y * 3) * colours / (10 * size)) %
                   static_cast<std::uint32_t>(colours);
        };
    } else if (bits == 16) {
        spec.pixel = [](int x, int y) {
            return static_cast<std::uint32_t>(((x & 31) << 10) | ((y & 31) << 5) | 15);
        };
    } else if (bits == 24) {
        spec.pixel = [seed](int x, int y) {
            return static_cast<std::uint32_t>((x * 8) << 16 | (y * 8) << 8 | (seed * 40 & 0xFF)) &
                   0xFFFFFFu;
        };
    } else {
        spec.pixel = [size, seed](int x, int y) {
            const std::uint32_t alpha = Outside(x, y, size) ? 0u : (x == 0 || y == 0) ? 128u : 255u;
            return alpha << 24 |
                   static_cast<std::uint32_t>((x * 255 / size) << 16 | (y * 255 / size) << 8 |
                                              (seed * 30 & 0xFF));
        };
    }
    spec.transparent = [size](int x, int y) { return Outside(x, y, size); };
    return testing::MakeDib(spec);
}

// A 256 x 256 PNG as icon editors write them: compressed, with alpha.
inline Bytes Png256(int seed) {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(128, 100, 140);
    gradient.setColorAt(0, QColor::fromHsv(seed * 45 % 360, 120, 255));
    gradient.setColorAt(1, QColor::fromHsv(seed * 45 % 360, 255, 120));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 6));
    painter.drawEllipse(12, 12, 232, 232);
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

// The entries of one icon group of kind `variant`.
inline std::vector<IconEntry> GroupEntries(int variant, int seed) {
    static std::map<std::array<int, 3>, Bytes> cache;
    const auto entry = [&](int size, int bits) {
        const std::array<int, 3> key{size, bits, seed};
        auto found = cache.find(key);
        if (found == cache.end()) {
            found = cache.emplace(key, size == 256 ? Png256(seed) : Dib(size, bits, seed)).first;
        }
        return testing::EntryFor(found->second);
    };
    switch (variant) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return {entry(16, 32), entry(32, 32), entry(48, 32)};
    case 9:
    case 10:
    case 11:
        return {entry(16, 32), entry(32, 32), entry(48, 32), entry(256, 32)};
    case 12:
        return {entry(16, 4), entry(32, 4)};
    case 13:
        return {entry(32, 1)};
    case 14:
        return {entry(16, 8), entry(32, 8), entry(48, 8)};
    case 15:
        return {entry(32, 16)};
    case 16:
        return {entry(16, 24), entry(32, 24)};
    case 17:
        return {entry(256, 32)};
    case 18:
        return {entry(48, 32)};
    default:
        return {entry(24, 32), entry(64, 32)};
    }
}

// Icon groups carried by synthetic file j: half carry none, 40 % a few and
// every tenth dozens.
inline int GroupsOfFile(std::size_t j) {
    switch (j % 10) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return 0;
    case 9:
        return 25 + static_cast<int>(j * 7 % 30);
    default:
        return 1 + static_cast<int>(j % 4);
    }
}

inline void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace detail

// Builds the corpus in `directory` (created; existing files replaced) with at
// least `minimumFiles` files.
inline CorpusSummary WriteCatalogueCorpus(const fs::path& directory,
                                          std::size_t minimumFiles = 3000) {
    fs::create_directories(directory);
    CorpusSummary summary;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(kWineLibraryDirectory, error)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".dll" && ext != ".exe")) {
            continue;
        }
        const fs::path target = directory / entry.path().filename();
        fs::remove(target, error);
        fs::create_hard_link(entry.path(), target, error);
        if (error) {
            fs::create_symlink(entry.path(), target, error);
        }
        ++summary.wineFiles;
    }
    const std::size_t synthetic =
        minimumFiles > summary.wineFiles ? minimumFiles - summary.wineFiles : 0;
    int serial = 0;
    for (std::size_t j = 0; j < synthetic; ++j) {
        std::vector<testing::Resource> resources;
        // Every file carries a version-like blob, as resource-only libraries do.
        resources.push_back(
            {16, 1, 0x0409, detail::Bytes(256 + j % 512, static_cast<std::uint8_t>(j))});
        std::uint16_t nextId = 1;
        const int groups = detail::GroupsOfFile(j);
        for (int g = 0; g < groups; ++g, ++serial) {
            testing::AddIconGroup(resources, static_cast<std::uint16_t>(100 + g),
                                  detail::GroupEntries(serial % 20, serial % 4), nextId);
        }
        summary.syntheticGroups += static_cast<std::size_t>(groups);
        char name[32];
        std::snprintf(name, sizeof name, "%s%05zu.%s", j % 5 == 0 ? "tool" : "lib", j,
                      j % 5 == 0 ? "exe" : "dll");
        const auto kind = j % 3 == 0 ? testing::PeKind::Pe32 : testing::PeKind::Pe32Plus;
        detail::WriteFile(directory / name, testing::BuildPe(kind, resources).bytes);
    }
    summary.files = summary.wineFiles + synthetic;
    detail::WriteFile(directory / (std::string(".") + kCorpusVersion), {});
    return summary;
}

// The corpus in `directory`, built first unless a complete one of this
// version is already there.
inline fs::path EnsureCatalogueCorpus(const fs::path& directory) {
    if (!fs::exists(directory / (std::string(".") + kCorpusVersion))) {
        WriteCatalogueCorpus(directory);
    }
    return directory;
}

// The benchmarks' corpus: in $MORVANE_CORPUS_DIR, or in the temporary
// directory; built on first use.
inline fs::path CatalogueCorpusDirectory() {
    const char* configured = std::getenv("MORVANE_CORPUS_DIR");
    return EnsureCatalogueCorpus(configured && *configured
                                     ? fs::path(configured)
                                     : fs::temp_directory_path() / kCorpusVersion);
}

} // namespace morvane::bench
