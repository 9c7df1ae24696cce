// Drives the cursor reader over arbitrary bytes the way the window and the
// tool use it: every cursor's entries and steps, every frame at two sizes and
// at each entry's own size, inverted pixels shown, and the cursor written out
// as a file of its own, which must read back with as many entries.
#include "fuzz/WholeIcon.h"
#include "pe/CursorReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace morvane;

void CheckImage(const pe::CursorImage& image) {
    fuzz::TrapUnlessWhole(image.icon);
    if (image.hotSpot.x < 0 || image.hotSpot.y < 0 || image.hotSpot.x >= image.icon.width ||
        image.hotSpot.y >= image.icon.height)
        __builtin_trap();
    fuzz::TrapUnlessWhole(pe::ShowInvertedPixels(image.icon));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const pe::CursorResources cursors = pe::CursorResources::FromBytes(bytes);
    if (cursors.IsAnimation() && cursors.Problem().empty() != (cursors.Count() == 1))
        __builtin_trap();
    const int count = cursors.Count();
    for (int k = 0; k < count && k < 64; ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        const auto entries = cursors.ListEntries(index);
        const int frames = cursors.FrameCount(index);
        const auto steps = cursors.Steps(index);
        if (frames < 1 || steps.empty() || steps.size() > pe::kMaxAniSteps)
            __builtin_trap();
        for (const pe::CursorStep& step : steps)
            if (step.frame >= static_cast<std::uint32_t>(frames) ||
                (cursors.IsAnimation() && step.jiffies == 0))
                __builtin_trap();
        for (int f = 0; f < frames && f < 64; ++f) {
            const auto frame = static_cast<std::uint32_t>(f);
            for (const int pictureSize : {16, 48}) {
                if (const auto image = cursors.DecodeFrame(index, frame, pictureSize, false)) {
                    CheckImage(*image);
                    if (image->icon.width > pictureSize)
                        __builtin_trap();
                }
            }
            for (const pe::CursorImage& image : cursors.DecodeFrameEntries(index, frame))
                CheckImage(image);
        }
        const auto stored = cursors.StoredFile(index);
        if (stored && !cursors.IsAnimation()) {
            const pe::CursorResources again = pe::CursorResources::FromBytes(*stored);
            const auto copied = again.ListEntries(0);
            if (!entries || !copied || copied->size() != entries->size())
                __builtin_trap();
        }
    }
    return 0;
}
