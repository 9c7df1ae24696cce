/*
 * Flattens a decoded icon into one byte string that serves both as the key the pool interns and as
 * the hash's input, so number and hash rest on the same data.
 */
#include "core/PictureIdentity.h"

#include <vector>

namespace morvane::core {

namespace {

std::vector<std::uint8_t> PictureBytes(const pe::DecodedIcon& icon) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(4 + icon.bgra.size() + icon.mask.size());
    // Low byte first: 300 becomes 0x2C, 0x01. Without the sides, 16x32 and 32x16 pictures with
    // equal bytes would match.
    for (const int side : {icon.width, icon.height}) {
        bytes.push_back(static_cast<std::uint8_t>(side & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((side >> 8) & 0xFF));
    }
    bytes.insert(bytes.end(), icon.bgra.begin(), icon.bgra.end());
    bytes.insert(bytes.end(), icon.mask.begin(), icon.mask.end());
    return bytes;
}

} // namespace

std::uint32_t PictureNumber(const pe::DecodedIcon& icon, ExactBytesPool& pool) {
    return pool.Intern(PictureBytes(icon));
}

std::uint64_t PictureHash(const pe::DecodedIcon& icon) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : PictureBytes(icon)) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace morvane::core
