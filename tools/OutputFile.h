// Where the tool's outputs go. A new file, or one replacing a regular file,
// is written aside, as an unnamed file of the target's directory given the
// output's name once whole (one replacing a file: given a temporary name and
// renamed over it; where the file system has no unnamed files, written
// under a temporary name and renamed into place): an error or a signal
// never leaves a partly written file under the output's name. What is not a
// regular file is never replaced.
#pragma once

#include "tools/InputFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvane::tools {

struct OutputRules {
    // The file the output is made from: an output that is that very file
    // (the same device and inode, whatever its name) is refused.
    std::optional<FileIdentity> input;
    // Write into an existing regular file in place, keeping the file itself:
    // a caller that created the file and holds it open (a thumbnail service)
    // reads what it holds. A new file is still written aside.
    bool inPlace = false;
};

// WriteOutputFile's own reasons, beside the system's texts.
inline constexpr std::string_view kDanglingLink = "not writing through a dangling symbolic link";
inline constexpr std::string_view kIsTheInput = "it is the input file";
inline constexpr std::string_view kNotAFileDeviceOrFifo =
    "not a regular file, a character device or a FIFO";

// Writes `bytes` to `target`. A symbolic link is followed to the file it
// names, as cp does (a dangling one is refused); an existing character
// device or FIFO is written into, never replaced (a FIFO only while a
// process reads it); anything else that is not a regular file is refused.
// Returns an empty string on success, else the reason.
std::string WriteOutputFile(const std::filesystem::path& target,
                            std::span<const std::uint8_t> bytes, const OutputRules& rules = {});

// Writes `bytes` as the new file `target`, aside and renamed, never
// replacing anything: 0, or the errno value (EEXIST when something has that
// name, even if it came while the file was written).
int WriteNewOutputFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// On SIGINT, SIGTERM, SIGHUP or SIGPIPE the temporary file being written is
// removed before the signal ends the process as it would have; a write past
// the file-size limit (SIGXFSZ) fails like any other write.
void RemoveTemporaryFilesOnSignals();

} // namespace morvane::tools
