/*
 * Turns a finished scan into text. Problems and the progress bar go to standard error, so standard
 * output holds just the one-line summary or the JSON object. The bar is redrawn on one line and
 * needs Finish before other messages, or they would run on from it.
 */
#include "tools/ScanReport.h"

#include "tools/Console.h"
#include "tools/Json.h"
#include "tools/TerminalText.h"

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace morvane::tools {

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string IconRecordJson(const IconRecord& record) {
    // Sixteen hex digits and the terminating null; filled and read under the same condition, that
    // the record has a hash.
    char hash[17];
    if (record.hash) {
        // Padded with zeros to a fixed width, so 0x2a becomes 000000000000002a. It is printed as a
        // JSON string because many readers hold numbers as doubles, which are exact only up to
        // 2^53.
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(*record.hash));
    }
    std::string sizes;
    for (std::size_t i = 0; i < record.sizes.size(); ++i) {
        sizes += (i ? "," : "") + std::to_string(record.sizes[i]);
    }
    return "{\"file\":" + JsonString(record.file) + ",\"index\":" + std::to_string(record.index) +
           ",\"id\":" + (record.identity.id ? std::to_string(*record.identity.id) : "null") +
           ",\"name\":" + (record.identity.name ? JsonString(*record.identity.name) : "null") +
           ",\"sizes\":[" + sizes +
           "],\"hash\":" + (record.hash ? "\"" + std::string(hash) + "\"" : "null") +
           ",\"identicalTo\":" + std::to_string(record.firstIdentical) + "}";
}

} // namespace

ScanProgress::ScanProgress() : terminal_(isatty(STDERR_FILENO) == 1) {}

void ScanProgress::Set(int percent) {
    if (!terminal_) {
        return;
    }
    constexpr int width = 40;
    // Rounds down: 37 percent gives 14 marks and 26 dots. The percentage must stay within 0 to
    // 100, since both counts are cast to an unsigned size.
    const int filled = percent * width / 100;
    char number[16];
    std::snprintf(number, sizeof number, "%3d", percent);
    // The carriage return goes back to the line's start; bar and number keep a constant width, so
    // each drawing covers the last.
    PrintErr("\r[" + std::string(static_cast<std::size_t>(filled), '#') +
             std::string(static_cast<std::size_t>(width - filled), '.') + "] " + number + "%");
    drawn_ = true;
}

void ScanProgress::Finish() {
    // Clearing the flag makes a second call print nothing.
    if (drawn_) {
        PrintErr("\n");
        drawn_ = false;
    }
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void PrintScanSummary(const ScanSummary& summary, bool json) {
    for (const UnreadableFile& file : summary.unreadableFiles) {
        Error("cannot read " + PrintableText(file.file) + ": " + file.reason);
    }
    for (const BlankIcon& blank : summary.blankIcons) {
        Error(PrintableText(blank.file) + ": icon " + std::to_string(blank.index) +
              " has no usable image; its entry is transparent");
    }
    const std::string seconds = Fixed(summary.seconds, 3);
    const std::string peak = Fixed(PeakMegabytes(), 1);
    if (!json) {
        PrintOut("files=" + std::to_string(summary.files) + " icons=" +
                 std::to_string(summary.icons) + " seconds=" + seconds + " peak_mb=" + peak + "\n");
        return;
    }
    std::string out = "{\"directory\":" + JsonString(summary.directory) +
                      ",\"files\":" + std::to_string(summary.files) +
                      ",\"icons\":" + std::to_string(summary.icons) + ",\"seconds\":" + seconds +
                      ",\"peakMb\":" + peak + ",\"blankIcons\":[";
    for (std::size_t i = 0; i < summary.blankIcons.size(); ++i) {
        out += i ? "," : "";
        out += "{\"file\":" + JsonString(summary.blankIcons[i].file) +
               ",\"index\":" + std::to_string(summary.blankIcons[i].index) + "}";
    }
    out += "]";
    // Without a count the key is left out, not written as null.
    if (summary.distinct) {
        out += ",\"distinct\":" + std::to_string(*summary.distinct);
    }
    out += ",\"unreadableFiles\":[";
    for (std::size_t i = 0; i < summary.unreadableFiles.size(); ++i) {
        out += i ? "," : "";
        out += "{\"file\":" + JsonString(summary.unreadableFiles[i].file) +
               ",\"reason\":" + JsonString(summary.unreadableFiles[i].reason) + "}";
    }
    out += "]";
    // Records are printed one by one, each on its own line, so a long list is never built up as
    // one string. What was gathered so far must go out first; `out` then starts again with the
    // bracket that closes the list.
    if (!summary.iconRecords.empty()) {
        PrintOut(out + ",\"iconRecords\":[");
        for (std::size_t i = 0; i < summary.iconRecords.size(); ++i) {
            PrintOut((i ? ",\n" : "\n") + IconRecordJson(summary.iconRecords[i]));
        }
        out = "\n]";
    }
    out += "}\n";
    PrintOut(out);
}

} // namespace morvane::tools
