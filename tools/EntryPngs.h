// The PNG files of one input's stored entry images, each made once. Every one
// of a file's 65,536 groups may name the same large image; each distinct
// image is decoded (and its PNG made) once however many groups name it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace morvane::tools {

// A stored image's PNG file and its size, or nothing when it cannot be
// decoded or encoded.
struct EntryPngFile {
    std::vector<std::uint8_t> png;
    int width = 0;
    int height = 0;
};

class EntryPngs {
public:
    // The PNG file of `image` (a DIB or PNG entry as stored), made on first
    // use; std::nullopt when it cannot be decoded or encoded.
    const std::optional<EntryPngFile>& Of(std::span<const std::uint8_t> image);

private:
    struct Made {
        std::vector<std::uint8_t> image;
        std::optional<EntryPngFile> file;
    };
    // Images and files kept at most: past that, new images are made each
    // time they are asked for (correct, only slower).
    static constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;

    std::unordered_map<std::size_t, std::vector<Made>> made_;
    std::size_t keptBytes_ = 0;
    std::optional<EntryPngFile> uncached_;
};

} // namespace morvane::tools
