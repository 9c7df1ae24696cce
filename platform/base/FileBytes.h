// Whole-file writes for the window (saved and exported ICO files, PNG files
// made elsewhere): the one place a file is written aside and renamed.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace morvane {

// Writes bytes to a file, replacing it; throws EMorvaneError naming the file
// and the reason when it cannot be written.
void WriteFileBytes(const QString& fileName, const std::vector<std::uint8_t>& bytes);

} // namespace morvane
