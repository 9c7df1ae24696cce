// PNG files written by the tool itself (libdeflate compresses the pixels),
// so it needs no GUI library to save an image.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace morvane::tools {

// A width × height image, top row first, bytes R, G, B, A per pixel, encoded
// as an 8-bit truecolour PNG with alpha. Empty when the size is not positive
// or the pixels do not fill it.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba);

// Appends the chunk of `type` (four letters) holding `data` to a PNG stream:
// its length, type, data and CRC.
void AppendPngChunk(std::vector<std::uint8_t>& out, std::string_view type,
                    std::span<const std::uint8_t> data);

} // namespace morvane::tools
