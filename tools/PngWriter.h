// PNG files written straight through libpng, so the tool needs no GUI
// library to save an image.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace morvane::tools {

// A width × height image, top row first, bytes R, G, B, A per pixel, encoded
// as an 8-bit truecolour PNG with alpha. Empty when the size is not positive
// or the pixels do not fill it.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, std::span<const std::uint8_t> rgba);

} // namespace morvane::tools
