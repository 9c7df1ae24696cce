#include "tools/OutputFile.h"

#include "tools/Console.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvane::tools {

namespace {

// The temporary file being written, for the signal handler: a fixed buffer,
// since a handler may only touch what needs no allocation.
std::array<char, 8192> pendingPath{};
volatile std::sig_atomic_t pending = 0;

void RemovePendingAndReraise(int signal) {
    if (pending) {
        unlink(pendingPath.data());
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

mode_t CreationMode() {
    // What open(…, 0666) would give: the caller's umask applies.
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void RemoveTemporaryFilesOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        std::signal(signal, RemovePendingAndReraise);
    }
    // A write beyond the file-size limit then fails with EFBIG, which is
    // reported for that file, instead of killing the process mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string WriteOutputFile(const std::filesystem::path& target,
                            std::span<const std::uint8_t> bytes) {
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // A hidden name beside the target: the same file system, so the rename
    // is atomic, and file managers pass it over while it is written.
    std::string name = (directory / ("." + target.filename().string())).string() + ".XXXXXX";
    if (name.size() >= pendingPath.size()) {
        return ErrnoText(ENAMETOOLONG);
    }
    std::vector<char> temporary(name.begin(), name.end());
    temporary.push_back('\0');

    // Blocked while the name is recorded, so a signal sees it whole.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    const int openError = errno;
    if (fd >= 0) {
        std::memcpy(pendingPath.data(), temporary.data(), temporary.size());
        pending = 1;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0) {
        return ErrnoText(openError);
    }

    int error = 0;
    if (fchmod(fd, CreationMode()) != 0 || !WriteAll(fd, bytes)) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.data(), target.c_str()) != 0) {
        error = errno;
    }
    sigprocmask(SIG_BLOCK, &all, &previous);
    if (error != 0) {
        unlink(temporary.data());
    }
    pending = 0;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return error == 0 ? std::string() : ErrnoText(error);
}

} // namespace morvane::tools
