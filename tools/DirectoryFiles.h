// The files of a directory the catalogue reads, listed as the window lists
// them: "*.exe" and then "*.dll", each in the file system's order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace morvane::tools {

struct DirectoryFile {
    // Directory name, one separator, file name ("C:\Windows\system32\x.dll").
    std::string name;
    // Where it is read: the listing's own bytes, never re-encoded.
    std::filesystem::path local;
};

// Regular files only (a link counts as what it points to), not descending,
// names matching "*.exe" then "*.dll" with ASCII letters in either case.
// `name` is the directory as entries name it, `local` where it is. Throws
// std::runtime_error("The specified path was not found") when it does not
// exist, or another message when it cannot be listed.
std::vector<DirectoryFile> CatalogueFiles(const std::string& name,
                                          const std::filesystem::path& local);

} // namespace morvane::tools
