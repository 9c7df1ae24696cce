#include "pe/SystemResources.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>

namespace morvane::pe {

namespace {

// A catalogue reads one directory (or two) at a time, so a few slots are
// plenty. An answer is trusted for a few seconds: long enough for a whole
// directory, short enough that a folder made since is seen at the next load.
constexpr std::size_t kRememberedDirectories = 8;
constexpr std::chrono::seconds kTrusted{5};

struct Remembered {
    std::filesystem::path directory;
    bool hasSystemResources = false;
    std::chrono::steady_clock::time_point askedAt;
};

bool HasSystemResources(const std::filesystem::path& directory) {
    static std::mutex mutex;
    static std::array<Remembered, kRememberedDirectories> remembered;
    static std::size_t next = 0;

    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard lock(mutex);
    auto slot = std::find_if(remembered.begin(), remembered.end(),
                             [&](const Remembered& r) { return r.directory == directory; });
    if (slot != remembered.end() && now - slot->askedAt < kTrusted)
        return slot->hasSystemResources;
    if (slot == remembered.end()) {
        slot = remembered.begin() + static_cast<std::ptrdiff_t>(next);
        next = (next + 1) % remembered.size();
    }
    const bool exists = HasSystemResourcesBeside(directory);
    *slot = {directory, exists, now};
    return exists;
}

} // namespace

bool HasSystemResourcesBeside(const std::filesystem::path& directory) {
    std::error_code error;
    return std::filesystem::is_directory(directory / ".." / "SystemResources", error);
}

std::filesystem::path MunFileBeside(const std::filesystem::path& directory,
                                    const std::string& name) {
    return directory / ".." / "SystemResources" / (name + ".mun");
}

std::optional<std::filesystem::path> MunFileFor(const std::filesystem::path& file) {
    if (!file.has_filename() || !HasSystemResources(file.parent_path()))
        return std::nullopt;
    return MunFileBeside(file.parent_path(), file.filename().string());
}

} // namespace morvane::pe
