// Whole-file writes for the exporters (ICO files, PNG files made elsewhere).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace morvane {

// Writes bytes to a file, replacing it; throws EMorvaneError naming the file
// and the reason when it cannot be written.
void WriteFileBytes(const QString& fileName, const std::vector<std::uint8_t>& bytes);

} // namespace morvane
