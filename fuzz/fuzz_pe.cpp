// Drives the icon reader over arbitrary bytes, taken as an executable or ICO
// image both in memory and as a file: count, choice and decoding of every
// group, entry lists, names and pictures at several sizes, the raw group read
// and its ICO encoding, and the bytes taken as one icon image. Every decoded
// icon must have the buffers its size says.
#include "fuzz/WholeIcon.h"
#include "pe/IconReader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace morvane::pe;

// Enough groups to reach every code path; more would only slow the fuzzer.
constexpr int kMaxGroupsPerInput = 8;

void Check(const std::optional<DecodedIcon>& icon) {
    morvane::fuzz::TrapUnlessWhole(icon);
}

void CheckLarge(const std::optional<DecodedIcon>& icon) {
    Check(icon);
    if (icon && (icon->width != kLargeIconSize || icon->height != kLargeIconSize))
        __builtin_trap();
}

// A picture `size` wide, or narrower only when not enlarged.
void CheckPicture(const std::optional<DecodedIcon>& icon, int size, bool enlarge) {
    Check(icon);
    if (icon && (icon->width > size || (enlarge && icon->width != size)))
        __builtin_trap();
}

// Everything IconResources answers; `pictures`: also the pictures of each
// group at two sizes and what the group read gives.
void Exercise(const IconResources& resources, bool pictures) {
    const int count = resources.GroupCount();
    for (int k = 0; k < count && k < kMaxGroupsPerInput; ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        CheckLarge(resources.ExtractIcon(index));
        (void)resources.GroupName(index);
        const auto listed = resources.ListEntries(index);
        if (!pictures) {
            (void)resources.ReadIconGroup(index);
            continue;
        }
        for (const auto& [size, enlarge] : {std::pair{16, false}, std::pair{48, true}})
            CheckPicture(resources.DecodeBestEntry(index, size, enlarge), size, enlarge);
        if (const auto group = resources.ReadIconGroup(index)) {
            if (listed && ListIconEntries(*group).size() != listed->size())
                __builtin_trap();
            (void)EncodeIcoFile(*group);
            Check(DecodeIconGroup(*group, 48));
            CheckPicture(DecodeBestEntry(*group, 24, true), 24, true);
        }
    }
    (void)resources.ExtractIcon(static_cast<std::uint16_t>(count)); // one past the end
}

// The bytes as a file read piece by piece (an anonymous memory file): what
// differs from memory is how bytes are read, so the pictures are left to the
// pass in memory.
void ExerciseAsFile(std::span<const std::uint8_t> bytes) {
    const int fd = ::memfd_create("fuzz_pe", MFD_CLOEXEC);
    if (fd < 0)
        return;
    if (::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()))
        Exercise(IconResources::Open("/proc/self/fd/" + std::to_string(fd)), false);
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const int count = IconGroupCount(bytes);
    for (int k = 0; k < count && k < kMaxGroupsPerInput; ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        CheckLarge(ExtractIcon(bytes, index));
        (void)ReadIconGroup(bytes, index);
    }
    Exercise(IconResources::FromBytes(bytes), true);
    ExerciseAsFile(bytes);
    Check(DecodeIconEntry(bytes));
    return 0;
}
