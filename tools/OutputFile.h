// Every output is written aside, in a temporary file of the target's
// directory, and renamed into place: an error or a signal never leaves a
// partly written file under the output's name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace morvane::tools {

// Writes `bytes` to `target`, replacing a file there. Returns an empty
// string on success, else the reason (the target is then untouched).
std::string WriteOutputFile(const std::filesystem::path& target,
                            std::span<const std::uint8_t> bytes);

// On SIGINT, SIGTERM, SIGHUP or SIGPIPE the temporary file being written is
// removed before the signal ends the process as it would have; a write past
// the file-size limit (SIGXFSZ) fails like any other write.
void RemoveTemporaryFilesOnSignals();

} // namespace morvane::tools
