/*
 * Makes the PNG file of a stored icon image and keeps it, so that the same bytes asked for again
 * get the kept result. Results past the memory bound go into one slot that the next such call
 * overwrites.
 */
#include "tools/EntryPngs.h"

#include "pe/IconReader.h"
#include "tools/StoredPng.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace morvane::tools {

namespace {

std::optional<EntryPngFile> MakeFile(std::span<const std::uint8_t> image) {
    const auto icon = pe::DecodeIconEntry(image);
    if (!icon) {
        return std::nullopt;
    }
    EntryPngFile file{EntryPng(image, *icon), icon->width, icon->height};
    if (file.png.empty()) {
        return std::nullopt;
    }
    return file;
}

} // namespace

const std::optional<EntryPngFile>& EntryPngs::Of(std::span<const std::uint8_t> image) {
    const std::size_t hash = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    std::vector<Made>& bucket = made_[hash];
    for (const Made& made : bucket) {
        // Different images can share a hash, so the bytes themselves decide.
        if (std::equal(made.image.begin(), made.image.end(), image.begin(), image.end())) {
            return made.file;
        }
    }
    // A failure is kept as well, as an empty result, so a bad image that fits the bound is not
    // decoded again.
    std::optional<EntryPngFile> file = MakeFile(image);
    const std::size_t bytes = image.size() + (file ? file->png.size() : 0);
    if (keptBytes_ + bytes > kMaxKeptBytes) {
        uncached_ = std::move(file);
        return uncached_;
    }
    keptBytes_ += bytes;
    return bucket.emplace_back(Made{{image.begin(), image.end()}, std::move(file)}).file;
}

} // namespace morvane::tools
