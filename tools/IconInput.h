// The icons of one input file: the icon groups of an executable or library
// (PE or NE, through the reader), or an .ico file read as one icon group.
#pragma once

#include "pe/IconReader.h"
#include "tools/GroupNames.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvane::tools {

class IconInput {
public:
    // The file at `path`; a file that is neither has no groups.
    static IconInput Open(const std::filesystem::path& path);

    int GroupCount() const;
    // Icon `index` as the catalogue makes it: 32 × 32 from the entry the
    // platform takes for that size.
    std::optional<pe::DecodedIcon> ExtractIcon(std::uint16_t index) const;
    // Group `index` with every entry as stored. Whole groups copied out of
    // one file stop at 16 times its size (at least 64 MiB): later ones give
    // std::nullopt and ReadsSpent() turns true.
    std::optional<pe::IconGroup> ReadGroup(std::uint16_t index) const;
    bool ReadsSpent() const { return readSpent_; }
    // The resource ID or name of group `index` (after ReadIdentities);
    // neither for an ICO file, or when they cannot be read.
    GroupIdentity Identity(std::uint16_t index) const;
    void ReadIdentities();

private:
    IconInput(std::optional<pe::IconResources> resources, std::optional<pe::IconGroup> icoFile,
              std::filesystem::path path);
    std::optional<pe::IconResources> resources_;
    std::optional<pe::IconGroup> icoFile_;
    std::filesystem::path path_;
    std::optional<std::vector<GroupIdentity>> identities_;
    mutable std::uint64_t readLeft_;
    mutable bool readSpent_ = false;
};

// The entries of an ICO file (its directory and the images it points to) as
// one icon group. std::nullopt when the file is not an ICO file or its
// directory is broken: no entries, more than 256, an image outside the file,
// or more image bytes in all than any real icon has.
std::optional<pe::IconGroup> ReadIcoFile(const std::filesystem::path& path);

} // namespace morvane::tools
