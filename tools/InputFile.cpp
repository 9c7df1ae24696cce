/*
 * Turns a command-line argument into a local path and answers questions about the file there: why
 * it cannot be read, which file it is, and how large. ResolveInput comes first, since the other
 * functions take the path it yields and know nothing of URIs or drive letters.
 */
#include "tools/InputFile.h"

#include "core/WineDrives.h"
#include "tools/Console.h"
#include "tools/FileUri.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::tools {

std::optional<InputFile> ResolveInput(std::string_view argument, bool allowUri, std::string& why) {
    // The shown name is set before any mapping, so messages repeat what the user typed.
    InputFile input{std::string(argument), {}};
    if (allowUri && HasUriScheme(argument)) {
        const std::optional<std::string> path = FileUriPath(argument, why);
        if (!path) {
            return std::nullopt;
        }
        input.local = *path;
    } else if (const auto mapped = core::MapDrivePath(argument)) {
        input.local = *mapped;
    } else {
        input.local = std::string(argument);
    }
    return input;
}

std::string Unreadable(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return ErrnoText(errno);
    }
    // Opening a folder for reading succeeds on Linux, so the open below would not catch it.
    if (S_ISDIR(status.st_mode)) {
        return ErrnoText(EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        return std::string(kNotARegularFile);
    }
    // O_NONBLOCK: should the file be swapped for a FIFO meanwhile, the open
    // still returns at once.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return ErrnoText(errno);
    }
    // Only the permission to open was in question; the reader opens the file again itself.
    close(fd);
    return {};
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                        static_cast<std::uint64_t>(status.st_ino)};
}

std::uint64_t FileSize(const std::filesystem::path& path) {
    struct stat status {};
    // A zero size is also what an empty file gives, so 0 alone does not prove a failure.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

} // namespace morvane::tools
