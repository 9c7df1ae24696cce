// Small executables and icon files for the tool's tests.
#pragma once

#include "tests/support/PeWriter.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace morvane::testing {

// One solid square 32-bit DIB entry per (size, colour 0xAARRGGBB) pair.
std::vector<IconEntry> SolidEntries(const std::vector<std::pair<int, std::uint32_t>>& sizes);

// A PE image with one icon group per list of entries, groups named 1, 2, ...
Bytes PeWithGroups(const std::vector<std::vector<IconEntry>>& groups);

// An ICO file holding `entries`.
Bytes IcoFile(const std::vector<IconEntry>& entries);

// A 256 × 256 PNG entry whose colour and alpha change from pixel to pixel.
IconEntry GradientPngEntry(int size = 256);

// Writes bytes to a file named by raw bytes; false when it fails.
bool WriteRaw(const std::string& path, const Bytes& bytes);

} // namespace morvane::testing
