// What a catalogue scan prints, whether the tool builds the catalogue itself
// or its GUI helper does (for the shell's icons): the progress bar on a
// terminal and the summary, as a line or as JSON.
#pragma once

#include "tools/IconInput.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane::tools {

struct BlankIcon {
    std::string file; // as the catalogue names it
    std::uint16_t index = 0;
};

// A file of the directory that could not be read, and why.
struct UnreadableFile {
    std::string file; // as the catalogue names it
    std::string reason;
};

// One icon as scan --icons prints it.
struct IconRecord {
    std::string file; // as the catalogue names it
    std::uint16_t index = 0;
    GroupIdentity identity;
    std::vector<int> sizes; // stored entry widths, ascending
    // The 32 px picture's hash; none for an icon that could not be read.
    std::optional<std::uint64_t> hash;
    // Position (in the records) of the first icon identical to this one: its
    // own when none before it is.
    std::size_t firstIdentical = 0;
};

struct ScanSummary {
    std::string directory;
    std::size_t files = 0;
    std::size_t icons = 0;
    double seconds = 0;
    std::vector<BlankIcon> blankIcons;
    std::vector<UnreadableFile> unreadableFiles;
    // Distinct pictures, when the scan identified them.
    std::optional<std::size_t> distinct;
    std::vector<IconRecord> iconRecords;
};

// The progress bar on standard error, redrawn in place: only when that is a
// terminal, where a person watches it.
class ScanProgress {
public:
    ScanProgress();
    void Set(int percent);
    // Ends the bar's line, if one was drawn.
    void Finish();

private:
    bool terminal_;
    bool drawn_ = false;
};

// The process's peak resident memory so far, in megabytes.
double PeakMegabytes();

// Reports each file that could not be read and each blank icon on standard
// error, then prints the summary on standard output: "files=N icons=M
// seconds=S peak_mb=P", or the same as a JSON object.
void PrintScanSummary(const ScanSummary& summary, bool json);

} // namespace morvane::tools
