// The I/O floor of a catalogue: list a directory, open every .exe and .dll
// and read its first 4 KiB - what any reader of these files must do at least.
// Benchmarks print their figures beside it, measured in the same run.
#pragma once

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cctype>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace morvane::bench {

inline bool IsExecutableOrLibrary(const char* name) {
    const std::string_view n(name);
    if (n.size() < 4) {
        return false;
    }
    std::string ext(n.substr(n.size() - 4));
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext == ".exe" || ext == ".dll";
}

// One pass of the floor; the bytes read.
inline std::size_t ReadFloorOnce(const std::string& directory) {
    std::size_t bytes = 0;
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) {
        return 0;
    }
    std::array<char, 4096> buffer{};
    while (const dirent* entry = readdir(dir)) {
        if (!IsExecutableOrLibrary(entry->d_name)) {
            continue;
        }
        const int fd = openat(dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        const ssize_t got = pread(fd, buffer.data(), buffer.size(), 0);
        bytes += got > 0 ? static_cast<std::size_t>(got) : 0;
        close(fd);
    }
    closedir(dir);
    return bytes;
}

// The floor's time in seconds: the best of a few passes.
inline double FloorSeconds(const std::string& directory) {
    double best = 1e9;
    for (int pass = 0; pass < 5; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadFloorOnce(directory));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace morvane::bench
