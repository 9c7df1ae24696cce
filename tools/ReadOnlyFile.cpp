/*
 * Opens a path once and answers each later call from that descriptor: fstat for the size, pread
 * for the bytes. A failed open raises nothing in the constructor; it shows later, as an empty size
 * or a failed read.
 */
#include "tools/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::tools {

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
    // O_NONBLOCK: a FIFO put in the file's place cannot make the open wait.
    : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

std::optional<std::uint64_t> ReadOnlyFile::RegularSize() const {
    struct stat status {};
    if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

bool ReadOnlyFile::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t length) const {
    std::size_t done = 0;
    while (done < length) {
        // pread may return fewer bytes than asked: if 6 of 10 arrive, the next turn asks for 4 at
        // offset + 6.
        const ssize_t n = pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ends before `length` bytes, so what was read so far does not count.
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> ReadOnlyFile::Read(std::uint64_t offset,
                                                            std::size_t length) const {
    std::vector<std::uint8_t> bytes(length);
    if (!ReadAt(offset, bytes.data(), length)) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace morvane::tools
