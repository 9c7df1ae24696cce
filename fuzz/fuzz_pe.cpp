// Drives the icon reader over arbitrary bytes: count, choice and decoding of
// every group, the raw group read and its ICO encoding, and the bytes taken as
// one icon image.
#include "pe/IconReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {
// Enough groups to reach every code path; more would only slow the fuzzer.
constexpr int kMaxGroupsPerInput = 8;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane::pe;
    const std::span<const std::uint8_t> bytes(data, size);
    const int count = IconGroupCount(bytes);
    for (int k = 0; k < count && k < kMaxGroupsPerInput; ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        if (const auto icon = ExtractIcon(bytes, index)) {
            if (icon->bgra.size() != 32u * 32u * 4u || icon->mask.size() != 32u * 32u)
                __builtin_trap();
        }
        if (const auto group = ReadIconGroup(bytes, index)) {
            const auto ico = EncodeIcoFile(*group);
            (void)DecodeIconGroup(*group, 48);
            (void)ico;
        }
    }
    (void)DecodeIconEntry(bytes);
    return 0;
}
