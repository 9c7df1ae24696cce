// A folder of generated files for the benchmarks, kept in the temporary
// directory across runs: made again only when no complete one is there (a
// run stopped half-way leaves no marker, so the next one starts afresh).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace morvane::bench {

// The folder `name` in the temporary directory, filled by `fill(folder)`
// unless an earlier run completed it.
template <typename Fill> std::filesystem::path MadeOnce(const std::string& name, Fill&& fill) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / name;
    const fs::path done = root / ".complete";
    if (fs::exists(done)) {
        return root;
    }
    fs::remove_all(root);
    fs::create_directories(root);
    fill(root);
    std::ofstream(done.string()) << "ok\n";
    return root;
}

} // namespace morvane::bench
