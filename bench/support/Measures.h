// What the benchmarks report beside their times: the median of a run's
// samples and the process's memory.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace morvane::bench {

// The middle sample (the upper of the two middle ones); 0 without samples.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The most memory the process has held so far, in MB.
inline double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The memory the process holds now, in KiB; 0 when it cannot be read.
inline long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

} // namespace morvane::bench
