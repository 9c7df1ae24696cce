// A PNG icon entry written out as it is stored, without decoding and
// encoding it again: the entry's own compressed pixels in a clean file.
#pragma once

#include "pe/IconReader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace morvane::tools {

// The file for `stored` (a PNG entry) when it can be written without a new
// encode: an 8-bit RGBA or grey-and-alpha stream of `decoded`'s size (the
// picture the reader took from it; grey is its equal red, green and blue), whose chunks are whole
// up to IEND and whose image data inflates to exactly the image's rows, no more. The copy holds
// only IHDR, the image data and IEND, each with a fresh CRC, so nothing else of the entry (text,
// profiles, unknown chunks) reaches the output. Empty when any of that does not hold: then the
// caller encodes the decoded pixels.
std::vector<std::uint8_t> StoredPngAsFile(std::span<const std::uint8_t> stored,
                                          const pe::DecodedIcon& decoded);

// Whether StoredPngAsFile could give a file for `stored` and a picture of
// width × height: the stream starts as an 8-bit RGBA or grey-and-alpha one
// of that size. Only the header is read.
bool MayCopyAsStored(std::span<const std::uint8_t> stored, int width, int height);

// The same file as StoredPngAsFile(stored, picture) for the picture the PNG
// decoder would take from `stored` at width × height, found in one pass
// without decoding it: the stream is taken only when the decoder could not
// refuse it and nothing in it is left unchecked (every CRC, chunk types and
// lengths, the rows' filter types, the image data ending with the last row,
// IEND ending the entry). Empty when any of that does not hold; the entry
// may still be copied after a decode.
std::vector<std::uint8_t> CheckedStoredPngFile(std::span<const std::uint8_t> stored, int width,
                                               int height);

// The PNG file of a picture decoded from the entry `stored`: StoredPngAsFile
// where it can be, the decoded pixels encoded otherwise.
std::vector<std::uint8_t> EntryPng(std::span<const std::uint8_t> stored,
                                   const pe::DecodedIcon& decoded);

} // namespace morvane::tools
