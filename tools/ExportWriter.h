// Where an export's files go, behind an interface so tests can make the
// destination fail (a full disk, a folder that vanishes). Every file is
// written aside and named only once whole: a failure or a cancel never
// leaves a partial file, nor replaces one with a truncated one.
#pragma once

#include "tools/ExportReason.h"
#include "tools/InputFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace morvane::tools {

// What to do about a file that is already there.
enum class ExistingFiles { Replace, Skip, KeepBoth };

struct WriteOutcome {
    enum class Kind { Written, Skipped, Failed };
    Kind kind = Kind::Failed;
    std::filesystem::path path; // where it went (KeepBoth may number it)
    std::string reason;         // why it failed
    // The failure is the destination's, not this file's (full, gone, read
    // only): the files after it would fail the same way.
    bool destinationFailed = false;
    // The reason as a kind, where it is more than the system's `reason`.
    ExportReason why;
};

class ExportWriter {
public:
    virtual ~ExportWriter() = default;
    // Writes `bytes` as `target`. `source` is the file the icons come from:
    // it is never replaced.
    virtual WriteOutcome Write(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes, ExistingFiles existing,
                               const std::optional<FileIdentity>& source) = 0;
    // Whether something is at `target` already (a skipped file need not be made).
    virtual bool Exists(const std::filesystem::path& target) = 0;
    // Makes `folder` (and its parents); an empty string, or why not.
    virtual std::string MakeFolder(const std::filesystem::path& folder) = 0;
};

// The real file system.
class DiskWriter final : public ExportWriter {
public:
    WriteOutcome Write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                       ExistingFiles existing, const std::optional<FileIdentity>& source) override;
    bool Exists(const std::filesystem::path& target) override;
    std::string MakeFolder(const std::filesystem::path& folder) override;
};

} // namespace morvane::tools
