/*
 * Lists the .exe and .dll files of one directory, executables first. CatalogueFiles walks the
 * directory once, filters by suffix and then by file type, and fills a CatalogueListing, whose
 * nameOf later joins the directory's shown name to a bare file name. The directory is opened by
 * its local path, while messages use the name it was asked for by.
 */
#include "tools/DirectoryFiles.h"

#include "core/WineDrives.h"
#include "tools/Console.h"

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>

namespace morvane::tools {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Only `name` is folded to lower case ('D', 68, becomes 'd', 100), so `suffix` must be given in
// lower case.
bool EndsWithIgnoringCase(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] + 32) : tail[i];
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

bool IsRegularFile(const std::filesystem::path& directory, const dirent& entry) {
    if (entry.d_type == DT_REG) {
        return true;
    }
    // A link, or an entry whose type the file system does not report, needs a stat. That follows
    // links, so a dangling one fails and is left out.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat info {};
    return stat((directory / entry.d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string CatalogueListing::nameOf(std::size_t i) const {
    const char separator = core::IsDrivePath(name_) ? '\\' : '/';
    return name_ + separator + files_[i];
}

CatalogueListing CatalogueFiles(const std::string& name, const std::filesystem::path& local) {
    std::unique_ptr<DIR, DirCloser> dir(local.empty() ? nullptr : opendir(local.c_str()));
    if (!dir) {
        // An empty path never reaches opendir and leaves no errno, so it is treated as a missing
        // directory.
        const int error = local.empty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR) {
            throw std::runtime_error("The specified path was not found");
        }
        throw std::runtime_error("Cannot list \"" + name + "\". " + ErrnoText(error));
    }
    // One pass of the directory: libraries wait while the executables go first.
    CatalogueListing listing(name, local);
    std::vector<std::string> libraries;
    while (const dirent* entry = readdir(dir.get())) {
        const bool executable = EndsWithIgnoringCase(entry->d_name, ".exe");
        if ((executable || EndsWithIgnoringCase(entry->d_name, ".dll")) &&
            IsRegularFile(local, *entry)) {
            if (executable) {
                listing.add(entry->d_name);
            } else {
                libraries.emplace_back(entry->d_name);
            }
        }
    }
    for (std::string& library : libraries) {
        listing.add(std::move(library));
    }
    return listing;
}

} // namespace morvane::tools
