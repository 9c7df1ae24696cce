#include "tools/DirectoryFiles.h"

#include "tools/Console.h"
#include "tools/WinePaths.h"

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
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat info {};
    return stat((directory / entry.d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void AppendMatching(const std::string& name, const std::filesystem::path& local,
                    std::string_view extension, std::vector<DirectoryFile>& files) {
    std::unique_ptr<DIR, DirCloser> dir(local.empty() ? nullptr : opendir(local.c_str()));
    if (!dir) {
        const int error = local.empty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR) {
            throw std::runtime_error("The specified path was not found");
        }
        throw std::runtime_error("Cannot list \"" + name + "\". " + ErrnoText(error));
    }
    const char separator = IsDrivePath(name) ? '\\' : '/';
    while (const dirent* entry = readdir(dir.get())) {
        if (EndsWithIgnoringCase(entry->d_name, extension) && IsRegularFile(local, *entry)) {
            files.push_back({name + separator + entry->d_name, local / entry->d_name});
        }
    }
}

} // namespace

std::vector<DirectoryFile> CatalogueFiles(const std::string& name,
                                          const std::filesystem::path& local) {
    std::vector<DirectoryFile> files;
    AppendMatching(name, local, ".exe", files);
    AppendMatching(name, local, ".dll", files);
    return files;
}

} // namespace morvane::tools
