// The files of a directory the catalogue reads, listed as the window lists
// them: "*.exe" and then "*.dll", each in the file system's order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace morvane::tools {

class CatalogueListing {
public:
    // `name` is the directory as entries name it, `local` where it is.
    CatalogueListing(std::string name, std::filesystem::path local)
        : name_(std::move(name)), local_(std::move(local)) {}

    std::size_t size() const { return files_.size(); }
    // Directory name, one separator, file name ("C:\Windows\system32\x.dll").
    std::string nameOf(std::size_t i) const;
    // File i's own name in the directory `local()`.
    const std::string& fileNameOf(std::size_t i) const { return files_[i]; }
    const std::filesystem::path& local() const { return local_; }

    void add(std::string fileName) { files_.push_back(std::move(fileName)); }

private:
    std::string name_;
    std::filesystem::path local_;
    // Bare file names: most fit a string's own storage, so a listing of
    // hundreds of files costs a few allocations, not a path object each.
    std::vector<std::string> files_;
};

// Regular files only (a link counts as what it points to), not descending,
// names matching "*.exe" then "*.dll" with ASCII letters in either case.
// Throws std::runtime_error("The specified path was not found") when the
// directory does not exist, or another message when it cannot be listed.
CatalogueListing CatalogueFiles(const std::string& name, const std::filesystem::path& local);

} // namespace morvane::tools
