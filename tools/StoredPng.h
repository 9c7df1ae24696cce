// A PNG icon entry written out as it is stored, without decoding and
// encoding it again: the entry's own compressed pixels in a clean file.
#pragma once

#include "pe/IconReader.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace morvane::tools {

// The file for `stored` (a PNG entry) when it can be written without a new
// encode: an 8-bit RGBA stream of `decoded`'s size (the picture the reader
// took from it), whose chunks are whole up to IEND and whose image data
// inflates to exactly the image's rows, no more. The copy holds only IHDR, the image data and IEND,
// each with a fresh CRC, so nothing else of the entry (text, profiles, unknown chunks) reaches the
// output. Empty when any of that does not hold: then the caller encodes the decoded pixels.
std::vector<std::uint8_t> StoredPngAsFile(std::span<const std::uint8_t> stored,
                                          const pe::DecodedIcon& decoded);

// The PNG file of a picture decoded from the entry `stored`: StoredPngAsFile
// where it can be, the decoded pixels encoded otherwise.
std::vector<std::uint8_t> EntryPng(std::span<const std::uint8_t> stored,
                                   const pe::DecodedIcon& decoded);

// StoredPngAsFile made once per distinct entry image, for every thread of an
// export: an icon that many files carry (Wine's libraries share most of
// theirs) has its image data inflated once. Images are kept with their bytes,
// so a hit is the same image for certain; bounded in memory, past which an
// image is checked each time (correct, only slower). Thread-safe.
class StoredPngCopies {
public:
    static constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;

    std::shared_ptr<const std::vector<std::uint8_t>> Of(std::span<const std::uint8_t> stored,
                                                        const pe::DecodedIcon& decoded);

private:
    struct Kept {
        std::vector<std::uint8_t> image;
        int width = 0;
        int height = 0;
        std::shared_ptr<const std::vector<std::uint8_t>> file;
    };
    std::mutex mutex_;
    std::unordered_multimap<std::size_t, Kept> kept_;
    std::size_t keptBytes_ = 0;
};

} // namespace morvane::tools
