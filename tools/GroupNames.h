// How each icon group of an executable is named in its resources: an
// integer ID or a string. The reader does not say, so the tool reads it
// itself, the same directories in the same order, bounded like the reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvane::tools {

struct GroupIdentity {
    std::optional<std::uint32_t> id;
    std::optional<std::string> name; // UTF-8
};

// One identity per icon group of a PE or NE file, in the reader's order
// (resource-directory order, a directory named twice counted once); empty
// when the file is neither, its resource table cannot be read, or it has
// more than `limit` groups.
std::vector<GroupIdentity> ReadGroupIdentities(const std::filesystem::path& path,
                                               std::size_t limit);

} // namespace morvane::tools
