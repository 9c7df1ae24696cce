// An export: the icons of many files written as PNG files at chosen sizes
// and as ICO files, named by a pattern, on worker threads. Shared by the
// window's Export dialog and `morvane-icons extract`, so both write the same
// names and the same bytes. No Qt: the tool links it.
#pragma once

#include "tools/ExportName.h"
#include "tools/ExportWriter.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace morvane::tools {

// The sizes a window offers.
inline constexpr int kExportSizeChoices[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

struct ExportSettings {
    // PNG files at each of `sizes` and, with `eachStoredSize`, at every size
    // the group stores (as stored).
    bool png = true;
    std::vector<int> sizes;
    bool eachStoredSize = false;
    // An ICO file holding the icon at each of `sizes`.
    bool icoOfSizes = false;
    // An ICO file of the group with every image as stored.
    bool icoAsStored = false;
    std::string pattern = std::string(kDefaultExportPattern);
    // Each source file's icons in a folder of its file name.
    bool perFileFolders = false;
    ExistingFiles existing = ExistingFiles::Replace;
    std::filesystem::path folder;
};

// When the window loaded a file: a file that differs now has changed since.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

struct ExportSource {
    std::filesystem::path path;
    // The name messages and patterns use ({file}); the path's file name when empty.
    std::string fileName;
    // The icons to write; every icon of the file when empty.
    std::vector<std::uint16_t> icons;
    // As the file was when its icons were loaded; not checked when absent.
    std::optional<FileStamp> loaded;
};

struct ExportProblem {
    std::string source; // the source file as shown, or empty
    std::string target; // the file that was not written, or empty
    std::string reason; // in English
    ExportReason why;   // the same as a kind, for the window's language
    // The destination failed here and the export went no further.
    bool stoppedExport = false;
};

// Followed by another thread while the export runs.
struct ExportProgress {
    std::atomic<std::uint64_t> sourcesDone{0};
    std::atomic<std::uint64_t> written{0};
    std::atomic<std::uint64_t> skipped{0};
    std::atomic<std::uint64_t> problems{0};
    std::atomic<bool> cancel{false};
};

struct ExportReport {
    std::uint64_t written = 0;
    std::uint64_t skipped = 0;
    std::uint64_t problemCount = 0;
    // The first problems, each with its reason (all of them up to a bound).
    std::vector<ExportProblem> problems;
    bool cancelled = false;
    // The destination failed (full, gone): the export stopped there.
    bool stopped = false;
};

// What the settings ask for, for checking the pattern before starting.
ExportShape ShapeOf(const ExportSettings& settings, const std::vector<ExportSource>& sources);
// Why the export cannot start (no format, no size, a bad pattern), or none.
ExportReason SettingsReason(const ExportSettings& settings,
                            const std::vector<ExportSource>& sources);
// The same in English, or empty.
std::string SettingsProblem(const ExportSettings& settings,
                            const std::vector<ExportSource>& sources);

// Runs the export on `threads` workers (at least one; the caller's thread
// is one of them). Source files are taken in order, each by one worker;
// within a file the icons go in order.
ExportReport RunExport(const ExportSettings& settings, const std::vector<ExportSource>& sources,
                       ExportWriter& writer, ExportProgress& progress, int threads);

// The sizes text of an ICO file of `sizes` in a name ("16+32+48").
std::string SizesText(const std::vector<int>& sizes);

} // namespace morvane::tools
