// Many copies of Wine's PE library directory, for the benchmarks of large
// catalogues: kWineCopies folders, each holding every .exe and .dll as a hard
// link (a symbolic link across file systems): 97,200 files, 33,750 icons of 66
// distinct pictures. Made once and kept in the temporary directory.
#pragma once

#include "bench/support/CatalogueCorpus.h"
#include "bench/support/MadeOnce.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace morvane::bench {

inline constexpr int kWineCopies = 150;

inline std::filesystem::path WineCopies() {
    namespace fs = std::filesystem;
    return MadeOnce("morvane-wine-copies-v1", [](const fs::path& root) {
        for (int c = 0; c < kWineCopies; ++c) {
            const fs::path copy = root / ("copy" + std::to_string(1000 + c));
            fs::create_directories(copy);
            for (const auto& entry : fs::directory_iterator(kWineLibraryDirectory)) {
                const std::string ext = entry.path().extension().string();
                if (!entry.is_regular_file() || (ext != ".exe" && ext != ".dll")) {
                    continue;
                }
                std::error_code error;
                fs::create_hard_link(entry.path(), copy / entry.path().filename(), error);
                if (error) {
                    fs::create_symlink(entry.path(), copy / entry.path().filename());
                }
            }
        }
    });
}

} // namespace morvane::bench
