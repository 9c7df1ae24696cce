// Windows 10 and 11 keep the icons of many system files in
// ..\SystemResources\NAME.mun beside the system directory, and the loader
// answers from there when the file itself has no icon groups.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvane::pe {

// The .mun file that may hold the icons of `file`: NAME.mun in the
// SystemResources folder beside the file's directory, or std::nullopt when
// that folder does not exist. Whether it exists is asked once per directory
// (and again only after a few seconds), so a directory of icon-less files
// costs one look-up, not one per file.
std::optional<std::filesystem::path> MunFileFor(const std::filesystem::path& file);

// Whether a SystemResources folder lies beside `directory` (asked anew).
bool HasSystemResourcesBeside(const std::filesystem::path& directory);

// ..\SystemResources\NAME.mun for the file `name` of `directory`, whether
// or not it exists.
std::filesystem::path MunFileBeside(const std::filesystem::path& directory,
                                    const std::string& name);

} // namespace morvane::pe
