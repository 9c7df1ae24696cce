// The icons of one input file: the icon groups of an executable or library
// (PE or NE, through the reader), or an .ico file read as one icon group.
#pragma once

#include "pe/IconReader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace morvane::tools {

// How a group is named in the file's resources: a number or a string.
struct GroupIdentity {
    std::optional<std::uint32_t> id;
    std::optional<std::string> name;
};

class IconInput {
public:
    // The file at `path`; a file that is neither has no groups.
    static IconInput Open(const std::filesystem::path& path);

    int GroupCount() const;
    // Icon `index` as the catalogue makes it: 32 × 32 from the entry the
    // platform takes for that size.
    std::optional<pe::DecodedIcon> ExtractIcon(std::uint16_t index) const;
    // Group `index` with every entry as stored.
    std::optional<pe::IconGroup> ReadGroup(std::uint16_t index) const;
    // The resource ID or name of group `index`; neither for an ICO file.
    GroupIdentity Identity(std::uint16_t index) const;

private:
    explicit IconInput(std::optional<pe::IconResources> resources,
                       std::optional<pe::IconGroup> icoFile);
    std::optional<pe::IconResources> resources_;
    std::optional<pe::IconGroup> icoFile_;
};

// The entries of an ICO file (its directory and the images it points to) as
// one icon group. std::nullopt when the file is not an ICO file or its
// directory is broken: no entries, more than 256, an image outside the file,
// or more image bytes in all than any real icon has.
std::optional<pe::IconGroup> ReadIcoFile(const std::filesystem::path& path);

} // namespace morvane::tools
