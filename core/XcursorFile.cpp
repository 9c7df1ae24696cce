/*
 * Turns a decoded Windows cursor into the bytes of an X cursor file. CursorToXcursor takes the
 * sizes from the first step's frame, decodes the steps' frames at those sizes, and adds up the
 * file's length as it goes, so an oversized result is refused before encoding. PremultipliedArgb
 * prepares the pixels and JiffiesToMilliseconds the delays. EncodeXcursor then writes header,
 * table and image chunks in one pass, working out the chunk positions beforehand from the image
 * sizes, so the layout constants must match the fields it writes.
 */
#include "core/XcursorFile.h"

#include <map>
#include <set>

namespace morvane::core {

namespace {

// The file's header, each table entry and each image chunk's header: 32-bit
// little-endian fields.
struct XcursorLayout {
    static constexpr std::uint32_t kMagic = 0x72756358; // "Xcur"
    static constexpr std::uint32_t kFileHeaderBytes = 16;
    static constexpr std::uint32_t kFileVersion = 0x10000;
    static constexpr std::uint32_t kTocEntryBytes = 12;
    static constexpr std::uint32_t kImageType = 0xFFFD0002;
    // Nine 32-bit fields, the ones EncodeXcursor writes before the pixels; adding a field there
    // means changing this too, or the table's positions go wrong.
    static constexpr std::uint32_t kImageHeaderBytes = 36;
    static constexpr std::uint32_t kImageVersion = 1;
    // libXcursor refuses larger images.
    static constexpr std::uint32_t kMaxImageSide = 0x7FFF;
};

// Lowest byte first whatever the host's byte order: 0x10000 goes out as 00 00 01 00.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// What one image adds to the file, its table entry included: 32 × 32 takes 12 + 36 + 4096 = 4144
// bytes. The 64-bit parameters keep the product from wrapping at 32 bits.
std::uint64_t ImageBytes(std::uint64_t width, std::uint64_t height) {
    return XcursorLayout::kTocEntryBytes + XcursorLayout::kImageHeaderBytes + width * height * 4;
}

} // namespace

std::vector<std::uint8_t> EncodeXcursor(const std::vector<XcursorChunk>& images) {
    std::vector<std::uint8_t> out;
    const auto count = static_cast<std::uint32_t>(images.size());
    Put(out, XcursorLayout::kMagic);
    Put(out, XcursorLayout::kFileHeaderBytes);
    Put(out, XcursorLayout::kFileVersion);
    Put(out, count);
    // The first chunk follows the whole table: with two images it starts at 16 + 2 × 12 = 40.
    std::uint64_t position =
        XcursorLayout::kFileHeaderBytes + std::uint64_t{count} * XcursorLayout::kTocEntryBytes;
    for (const XcursorChunk& image : images) {
        Put(out, XcursorLayout::kImageType);
        Put(out, image.nominalSize);
        Put(out, static_cast<std::uint32_t>(position));
        // Must advance by exactly what the loop below writes for this image, which holds only if
        // argb has width × height pixels.
        position +=
            XcursorLayout::kImageHeaderBytes + std::uint64_t{image.width} * image.height * 4;
    }
    for (const XcursorChunk& image : images) {
        Put(out, XcursorLayout::kImageHeaderBytes);
        Put(out, XcursorLayout::kImageType);
        Put(out, image.nominalSize);
        Put(out, XcursorLayout::kImageVersion);
        Put(out, image.width);
        Put(out, image.height);
        Put(out, static_cast<std::uint32_t>(image.hotSpot.x));
        Put(out, static_cast<std::uint32_t>(image.hotSpot.y));
        Put(out, image.delayMs);
        for (const std::uint32_t pixel : image.argb)
            Put(out, pixel);
    }
    return out;
}

std::uint32_t JiffiesToMilliseconds(std::uint32_t jiffies) {
    // Adding half the divisor rounds to nearest: 1 jiffy gives (1000 + 30) / 60 = 17 ms. The
    // product is taken in 64 bits because it can exceed 32.
    return static_cast<std::uint32_t>((std::uint64_t{jiffies} * 1000 + pe::kJiffiesPerSecond / 2) /
                                      pe::kJiffiesPerSecond);
}

std::vector<std::uint32_t> PremultipliedArgb(const pe::DecodedIcon& stored) {
    const pe::DecodedIcon icon = pe::ShowInvertedPixels(stored);
    const std::size_t pixels = icon.mask.size();
    std::vector<std::uint32_t> argb(pixels, 0);
    // Colour bytes that don't match the mask's length are not read; the result is fully
    // transparent, one pixel per mask entry.
    if (icon.bgra.size() != pixels * 4)
        return argb;
    // One nonzero alpha byte makes the whole image use its alpha channel; the mask counts only
    // when all of them are zero.
    bool alpha = false;
    for (std::size_t i = 0; i < pixels && !alpha; ++i)
        alpha = icon.bgra[i * 4 + 3] != 0;
    // Scales a channel by alpha, rounded: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    const auto times = [](std::uint32_t c, std::uint32_t a) { return (c * a + 127) / 255; };
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = icon.bgra.data() + i * 4;
        // A set mask entry means transparent, a clear one opaque.
        const std::uint32_t a = alpha ? p[3] : icon.mask[i] ? 0u : 255u;
        argb[i] = a << 24 | times(p[2], a) << 16 | times(p[1], a) << 8 | times(p[0], a);
    }
    return argb;
}

XcursorResult CursorToXcursor(const pe::CursorResources& cursors, std::uint16_t index,
                              std::uint64_t maxBytes) {
    XcursorResult result;
    const std::vector<pe::CursorStep> steps = cursors.Steps(index);
    if (steps.empty()) {
        result.problem = cursors.Problem().empty() ? "there is no such cursor" : cursors.Problem();
        return result;
    }
    // The sizes: those the first step's frame stores.
    std::set<std::uint32_t> sizes;
    // Only the width names a size, and the set drops repeats, so a 32-pixel image stored at two
    // depths is one size.
    for (const pe::CursorImage& image : cursors.DecodeFrameEntries(index, steps[0].frame))
        if (image.icon.width > 0 &&
            static_cast<std::uint32_t>(image.icon.width) <= XcursorLayout::kMaxImageSide)
            sizes.insert(static_cast<std::uint32_t>(image.icon.width));
    if (sizes.empty()) {
        result.problem = "the cursor's first frame cannot be decoded";
        return result;
    }
    // Each frame at each size decoded once, however many steps show it.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::optional<XcursorChunk>> made;
    // Failed decodes are remembered as empty too. The returned reference stays good because a
    // std::map doesn't move its elements on insertion.
    const auto frameAt = [&](std::uint32_t frame,
                             std::uint32_t size) -> std::optional<XcursorChunk>& {
        const auto key = std::pair{frame, size};
        if (const auto known = made.find(key); known != made.end())
            return known->second;
        std::optional<XcursorChunk> image;
        if (const auto decoded = cursors.DecodeFrame(index, frame, static_cast<int>(size), true)) {
            image = XcursorChunk{size,
                                 static_cast<std::uint32_t>(decoded->icon.width),
                                 static_cast<std::uint32_t>(decoded->icon.height),
                                 decoded->hotSpot,
                                 0,
                                 PremultipliedArgb(decoded->icon)};
        }
        return made.emplace(key, std::move(image)).first->second;
    };
    std::vector<XcursorChunk> images;
    std::set<std::uint32_t> missing;
    // Starts at the header and grows by ImageBytes per image, so it equals the length
    // EncodeXcursor will produce.
    std::uint64_t total = XcursorLayout::kFileHeaderBytes;
    const bool animated = cursors.IsAnimation();
    for (const std::uint32_t size : sizes) {
        // Steps run inside sizes so that the images of one size stand in playing order.
        for (const pe::CursorStep& step : steps) {
            const std::optional<XcursorChunk>& image = frameAt(step.frame, size);
            if (!image) {
                missing.insert(step.frame);
                continue;
            }
            total += ImageBytes(image->width, image->height);
            if (total > maxBytes) {
                result.problem =
                    "the X cursor would be larger than " + std::to_string(maxBytes) + " bytes";
                return result;
            }
            images.push_back(*image);
            // Set on the copy, not on the remembered image, since steps that share a frame may
            // differ in length.
            images.back().delayMs = animated ? JiffiesToMilliseconds(step.jiffies) : 0;
        }
    }
    for (const std::uint32_t frame : missing)
        result.notes.push_back("frame " + std::to_string(frame) +
                               " cannot be decoded: its steps are left out");
    if (images.empty()) {
        result.problem = "no frame of the cursor can be decoded";
        return result;
    }
    result.bytes = EncodeXcursor(images);
    return result;
}

} // namespace morvane::core
