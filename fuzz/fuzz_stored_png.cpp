// Drives the one-pass check of a stored PNG entry over arbitrary bytes,
// beside the slower way it stands in for: whatever the check takes must
// decode at the size it was checked for, and give the very file a copy made
// after that decode gives. Each input is tried as it is and with every
// chunk's CRC made right, so mutations get past the CRCs to what they guard.
#include "pe/IconImage.h"
#include "pe/IconReader.h"
#include "tools/StoredPng.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include <zlib.h>

using namespace morvane;

namespace {

// `png` with the CRC of each whole chunk after the signature recomputed.
std::vector<std::uint8_t> WithCrcsMadeRight(std::span<const std::uint8_t> png) {
    std::vector<std::uint8_t> out(png.begin(), png.end());
    const pe::ByteView view(png);
    constexpr std::uint64_t kSignature = 8;
    for (std::uint64_t at = kSignature;;) {
        const std::optional<std::uint32_t> length = view.u32be(at);
        if (!length || !view.contains(at + 4, std::uint64_t{*length} + 8))
            break;
        const std::uint64_t crcAt = at + 8 + *length;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0L, out.data() + at + 4, static_cast<uInt>(*length + 4)));
        for (int i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(crcAt) + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at = crcAt + 4;
    }
    return out;
}

void Check(std::span<const std::uint8_t> stored) {
    // The size the stream says it is, and one it is not.
    const auto header = pe::ProbeIconImage(pe::ByteView(stored));
    const int width = header ? header->width : 16;
    const int height = header ? header->height : 16;
    if (!tools::CheckedStoredPngFile(stored, width + 1, height).empty())
        __builtin_trap();
    const std::vector<std::uint8_t> checked = tools::CheckedStoredPngFile(stored, width, height);
    const auto decoded = pe::DecodeIconEntry(stored);
    if (!checked.empty()) {
        if (!decoded || decoded->width != width || decoded->height != height ||
            tools::StoredPngAsFile(stored, *decoded) != checked)
            __builtin_trap();
        // A checked copy checks out again, as it is.
        if (tools::CheckedStoredPngFile(checked, width, height) != checked)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> stored(data, size);
    Check(stored);
    Check(WithCrcsMadeRight(stored));
    return 0;
}
