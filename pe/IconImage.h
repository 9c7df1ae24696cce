// Decoding of one stored icon image: a DIB (colour rows followed by the AND
// mask, height field twice the height) or a PNG stream.
#pragma once

#include "pe/ByteView.h"
#include "pe/IconReader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace morvane::pe {

// Icons are at most 256 × 256; a little headroom covers larger PNG entries some
// files carry, while a header claiming more (up to 65535 × 65535 from a
// few hundred bytes) is refused before anything is allocated.
inline constexpr int kMaxEntryDimension = 1024;

// The eight bytes every PNG stream starts with.
inline constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P',  'N',  'G',
                                                              '\r', '\n', 0x1A, '\n'};

// The longest chunk other than image data the PNG decoder is sure to take;
// past it, a libpng may refuse the whole stream.
inline constexpr std::uint64_t kMaxPngChunkBytes = 64 << 10;

// What the image header says, which wins over the group directory's fields.
struct EntryHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0; // 32 for PNG
    bool isPng = false;
};

// Every field a probe reads lies in this many first bytes of an image.
inline constexpr std::uint64_t kImageHeadBytes = 64;

// The header of an image, or std::nullopt when it is not a supported DIB or PNG,
// exceeds the size limit, or (for a DIB) its colour rows do not fit the data.
// `head` is the start of the image (at least kImageHeadBytes of it, or all of
// a shorter one) and `size` the size of the whole image.
std::optional<EntryHeader> ProbeIconImage(ByteView head, std::uint64_t size);
inline std::optional<EntryHeader> ProbeIconImage(ByteView image) {
    return ProbeIconImage(image, image.size());
}

// Bytes per pixel of a decoded colour bitmap (B, G, R, A).
inline constexpr std::size_t kBgraBytes = 4;

// The image at its own size; std::nullopt when it cannot be decoded. When
// `allocated` is given, every byte the decode allocated (pixels, mask, the
// PNG decoder's own memory), freed or not, is added to it. A decode that
// fails early allocates little: never the whole image before its data has
// been seen to be there.
std::optional<DecodedIcon> DecodeIconImage(ByteView image, std::uint64_t* allocated = nullptr);

// DIB images alone (the two steps above, without the PNG case).
std::optional<EntryHeader> ProbeDibImage(ByteView head, std::uint64_t size);
std::optional<DecodedIcon> DecodeDibImage(ByteView image, std::uint64_t* allocated = nullptr);

// PNG streams, decoded through libpng; colour BGRA with the stream's alpha.
bool IsPngStream(ByteView image);
std::optional<EntryHeader> ProbePngImage(ByteView image);
std::optional<DecodedIcon> DecodePngImage(ByteView image, std::uint64_t* allocated = nullptr);

// Resamples colour and mask to width × height by area averaging (each target
// pixel the weighted mean of the source area it covers). Colours of pixels
// with alpha are weighted by it when the icon has an alpha channel.
DecodedIcon ScaleIcon(const DecodedIcon& icon, int width, int height);

// ScaleIcon for an image that arrives a row at a time, top to bottom, scaled
// to a size no larger on either axis: the same pixels, while only the sums of
// the (at most two) target rows the current source row falls in are held,
// never the image itself.
class ShrinkingScaler {
public:
    // 0 < width <= sourceWidth and 0 < height <= sourceHeight.
    ShrinkingScaler(int sourceWidth, int sourceHeight, int width, int height);
    ShrinkingScaler(const ShrinkingScaler&) = delete;
    ShrinkingScaler& operator=(const ShrinkingScaler&) = delete;
    ~ShrinkingScaler();

    // The next source row: sourceWidth BGRA pixels and as many mask bytes.
    void AddRow(const std::uint8_t* bgra, const std::uint8_t* mask);
    // Once every source row is in: the scaled icon; std::nullopt before.
    std::optional<DecodedIcon> Finish(int bitDepth);
    // Every byte the scaler allocated.
    std::uint64_t allocatedBytes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The PNG stream decoded and scaled to width × height: the pixels
// ScaleIcon(DecodePngImage(image)) gives. A plain (not interlaced) stream
// shrunk on both axes goes row by row through a ShrinkingScaler, so the whole
// image is never held. `allocated` as for DecodePngImage, scaling included.
std::optional<DecodedIcon> DecodePngImageScaled(ByteView image, int width, int height,
                                                std::uint64_t* allocated = nullptr);

} // namespace morvane::pe
