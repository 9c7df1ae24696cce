// Small shared pieces of the PE reader tests.
#pragma once

#include "pe/IconReader.h"
#include "tests/support/PeWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace morvane::pe::test {

using testing::Bytes;

// Pixel (x, y) of a decoded icon as 0xAARRGGBB.
inline std::uint32_t Argb(const DecodedIcon& icon, int x, int y) {
    // Rows follow one another without padding, four bytes a pixel, so pixel (1, 2) of a 32 wide
    // icon starts at byte (2 * 32 + 1) * 4 = 260. The casts make the multiplication run in
    // std::size_t. Coordinates are not checked against the icon's size.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    const auto* p = icon.bgra.data() + at;
    // The bytes lie in the order blue, green, red, alpha: 11 22 33 FF becomes 0xFF332211.
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           p[0];
}

inline int Mask(const DecodedIcon& icon, int x, int y) {
    // The mask has one element per pixel, so the index lacks the factor 4 used for the colours.
    return icon.mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.width) +
                     static_cast<std::size_t>(x)];
}

// A PE image with one group per colour: a 32 × 32 32-bit entry filled with it.
inline Bytes ImageWithGroups(testing::PeKind kind, const std::vector<std::uint32_t>& colours) {
    std::vector<testing::Resource> resources;
    // Groups are numbered from 1 in the order of the colours, while nextId is handed through the
    // successive calls.
    std::uint16_t nextId = 1;
    std::uint16_t group = 1;
    for (std::uint32_t colour : colours)
        testing::AddIconGroup(
            resources, group++,
            {testing::EntryFor(testing::MakeDib(testing::SolidDib(32, 32, 32, colour)))}, nextId);
    return testing::BuildPe(kind, resources).bytes;
}

// A fresh empty directory under the system temporary directory, removed with the object.
class TempDir {
public:
    TempDir() {
        // The object's address keeps two live objects of one process apart. An address can come
        // back after an object is gone, so leftovers under the same name are removed first.
        path_ = std::filesystem::temp_directory_path() /
                ("morvane-pe-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    // A copy would share the directory, and the first destructor to run would delete it under the
    // other object.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::filesystem::path& relative, const Bytes& bytes) const {
        // Missing parent folders are created, so a nested name such as "a/b.dll" works. The stream
        // is closed on return, before the caller opens the file.
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
};

} // namespace morvane::pe::test
