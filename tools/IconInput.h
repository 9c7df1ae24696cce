// The icons of one input file, through the reader: the icon groups of an
// executable or library (PE or NE), or an .ico file as one group. Adds what
// the tool needs on top: group names as text, and a bound on how much whole
// groups may be copied out of one file.
#pragma once

#include "pe/IconReader.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane::tools {

// How a group is named in the file's resources: a number or a string.
struct GroupIdentity {
    std::optional<std::uint32_t> id;
    std::optional<std::string> name; // UTF-8, at most 256 characters and a mark (…) after them
};

// A resource name as the tool shows it.
GroupIdentity IdentityOf(const std::optional<pe::ResourceName>& name);

class IconInput {
public:
    // `shared`, when given, holds the pictures of large entry images for
    // every input opened with it (see pe::SharedPictures).
    static IconInput Open(const std::filesystem::path& path,
                          std::shared_ptr<pe::SharedPictures> shared = nullptr);

    int GroupCount() const { return resources_.GroupCount(); }
    // Icon `index` as the catalogue makes it: 32 × 32 from the entry the
    // platform takes for that size.
    std::optional<pe::DecodedIcon> ExtractIcon(std::uint16_t index) const {
        return resources_.ExtractIcon(index);
    }
    // The entry of group `index` that best fits `size` (see pe::DecodeBestEntry).
    std::optional<pe::DecodedIcon> DecodeBestEntry(std::uint16_t index, int size,
                                                   bool allowEnlarge) const {
        return resources_.DecodeBestEntry(index, size, allowEnlarge);
    }
    std::optional<pe::PlacedPicture> DecodeBestEntryPlaced(std::uint16_t index, int size,
                                                           bool allowEnlarge) const {
        return resources_.DecodeBestEntryPlaced(index, size, allowEnlarge);
    }
    std::optional<std::vector<pe::IconEntryInfo>> ListEntries(std::uint16_t index) const {
        return resources_.ListEntries(index);
    }
    // The resource ID or name of group `index`; neither for an ICO file or
    // when it cannot be read.
    GroupIdentity Identity(std::uint16_t index) const;

    // Group `index` with every entry as stored. Every group may name the same
    // 32 MiB of images, so whole groups copied out of one file stop at 16
    // times its size (at least 64 MiB): later ones give std::nullopt and
    // ReadsSpent() turns true.
    std::optional<pe::IconGroup> ReadGroup(std::uint16_t index) const;
    bool ReadsSpent() const { return readSpent_; }

private:
    IconInput(pe::IconResources resources, std::uint64_t readBudget);
    pe::IconResources resources_;
    mutable std::uint64_t readLeft_;
    mutable bool readSpent_ = false;
};

} // namespace morvane::tools
