#include "tools/OutputFile.h"

#include "tools/Console.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <random>
#include <stdlib.h>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace morvane::tools {

namespace {

// The temporary files being written, for the signal handler: a slot per
// writing thread, each a fixed buffer (a handler may only touch what needs no
// allocation) and a lock-free state the handler may read. An export writes
// from several threads at once, so one shared buffer would be overwritten
// while another file is still pending.
enum SlotState : int { kFree, kClaimed, kReady, kRemoving };
struct PendingFile {
    std::atomic<int> state{kFree};
    std::array<char, 8192> path{};
};
constexpr std::size_t kPendingSlots = 64; // the export's most threads
std::array<PendingFile, kPendingSlots> pendingFiles;

void RemovePendingAndReraise(int signal) {
    for (PendingFile& file : pendingFiles) {
        // Taken for good: its writer never reuses it while it is removed.
        int ready = kReady;
        if (file.state.compare_exchange_strong(ready, kRemoving)) {
            unlink(file.path.data());
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

PendingFile& ClaimPendingFile() {
    for (;;) {
        for (PendingFile& file : pendingFiles) {
            int expected = kFree;
            if (file.state.compare_exchange_strong(expected, kClaimed)) {
                return file;
            }
        }
        std::this_thread::yield();
    }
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

namespace {

// Writes into what is already there (a device, a FIFO, or a regular file in
// place), without replacing it.
std::string WriteInto(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                      bool truncate) {
    // O_NONBLOCK: a FIFO no process reads fails at once instead of waiting.
    const int fd = open(target.c_str(),
                        O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (truncate ? O_TRUNC : 0));
    if (fd < 0) {
        return errno == ENXIO ? std::string("no process reads it") : ErrnoText(errno);
    }
    int error = 0;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !WriteAll(fd, bytes)) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? std::string() : ErrnoText(error);
}

// A hidden name beside the target: the same file system, so the rename is
// atomic, and file managers pass it over while it is written. The target's
// name is shortened where needed so the temporary one still fits a name's
// limit.
std::string TemporaryNameFor(const std::filesystem::path& target) {
    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    constexpr std::string_view kPrefix = ".";
    constexpr std::string_view kSuffix = ".XXXXXX";
    std::string name = target.filename().string();
    const long limit = pathconf(directory.c_str(), _PC_NAME_MAX);
    const std::size_t maxName = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    if (maxName > kPrefix.size() + kSuffix.size()) {
        name.resize(std::min(name.size(), maxName - kPrefix.size() - kSuffix.size()));
    }
    return (directory / (std::string(kPrefix) + name + std::string(kSuffix))).string();
}

// Moves the finished temporary file to `target`; without `replace`, fails
// with EEXIST when something is there, however late it came.
int MoveIntoPlace(const char* temporary, const char* target, bool replace) {
    if (replace) {
        return rename(temporary, target) == 0 ? 0 : errno;
    }
    if (renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the flag: a hard link is just as exclusive.
    if (link(temporary, target) != 0) {
        return errno;
    }
    unlink(temporary);
    return 0;
}

// An unnamed file of a directory with bytes written into it, closed (and so
// gone, unless it was given a name) when it goes.
class UnnamedFile {
public:
    // `bytes` written whole into a new unnamed file of the target's
    // directory; none where the file system or kernel offers no unnamed
    // files or a write failed.
    UnnamedFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
        const std::filesystem::path directory =
            target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
        // Created as open(…, 0666) creates a file: the caller's umask applies.
        fd_ = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0 && !WriteAll(fd_, bytes)) {
            close(fd_);
            fd_ = -1;
        }
    }
    UnnamedFile() = default;
    UnnamedFile(UnnamedFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UnnamedFile& operator=(UnnamedFile&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;
    // Once named the file is whole; a failing close loses nothing of it.
    ~UnnamedFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    bool IsOpen() const { return fd_ >= 0; }

    // Gives the file the name `name` (through /proc/self/fd: naming a
    // descriptor directly needs a privilege normal users lack): 0, or the
    // errno value, EEXIST when something has that name.
    int LinkAs(const char* name) const {
        std::array<char, 32> self{};
        std::snprintf(self.data(), self.size(), "/proc/self/fd/%d", fd_);
        return linkat(AT_FDCWD, self.data(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }

private:
    int fd_ = -1;
};

// Writes `bytes` as an unnamed file of the target's directory and gives it
// the target's name once it is whole: nothing is ever under a temporary
// name, so a signal leaves nothing behind, and a name that came meanwhile is
// never replaced. 0, or EEXIST for such a name; std::nullopt for anything
// else (the file system or kernel offers no unnamed files, /proc is not
// there, a write failed): the named way then does it, or tells why not.
// With `kept`, the file is kept there when the name is taken.
std::optional<int> WriteUnnamed(const std::filesystem::path& target,
                                std::span<const std::uint8_t> bytes, UnnamedFile* kept = nullptr) {
    UnnamedFile file(target, bytes);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    const int linked = file.LinkAs(target.c_str());
    if (linked == EEXIST && kept != nullptr) {
        *kept = std::move(file);
    }
    return linked == 0 || linked == EEXIST ? std::optional<int>(linked) : std::nullopt;
}

// Makes a file under a temporary name beside `target` with `create` (given
// the name, whose last six characters it fills, with signals blocked: 0 or
// an errno value), completes it with `fill` (0 or an errno value) and moves
// it into place. The name is recorded for the signal handler while signals
// are blocked, so a signal at any point removes it, and it is removed on
// any failure.
template <typename Create, typename Fill>
int ThroughTemporaryName(const std::filesystem::path& target, bool replace, Create&& create,
                         Fill&& fill) {
    const std::string name = TemporaryNameFor(target);
    if (name.size() >= PendingFile{}.path.size()) {
        return ENAMETOOLONG;
    }
    std::vector<char> temporary(name.begin(), name.end());
    temporary.push_back('\0');

    // Blocked while the name is recorded, so a signal sees it whole.
    PendingFile& pending = ClaimPendingFile();
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
    const int created = create(temporary.data());
    if (created == 0) {
        std::memcpy(pending.path.data(), temporary.data(), temporary.size());
        pending.state.store(kReady);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (created != 0) {
        pending.state.store(kFree);
        return created;
    }

    int error = fill();
    if (error == 0) {
        error = MoveIntoPlace(temporary.data(), target.c_str(), replace);
    }
    sigprocmask(SIG_BLOCK, &all, &previous);
    if (error != 0) {
        unlink(temporary.data());
    }
    // Not freed when a handler is removing it: the process is ending.
    int ready = kReady;
    pending.state.compare_exchange_strong(ready, kFree);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

// Writes `bytes` under a temporary name of the target's directory and
// renames it into place.
int WriteRenamed(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                 bool replace) {
    int fd = -1;
    const auto create = [&](char* name) {
        fd = mkostemp(name, O_CLOEXEC);
        return fd >= 0 ? 0 : errno;
    };
    const auto fill = [&] {
        int error = 0;
        if (fchmod(fd, CreationMode()) != 0 || !WriteAll(fd, bytes)) {
            error = errno;
        }
        if (close(fd) != 0 && error == 0) {
            error = errno;
        }
        return error;
    };
    return ThroughTemporaryName(target, replace, create, fill);
}

// Gives the whole unnamed file `file`, made in the target's directory, a
// temporary name there and renames it over the target: the bytes are
// written once however the name was found taken.
int RenameUnnamed(const UnnamedFile& file, const std::filesystem::path& target) {
    // Names mkostemp would pick, tried until one is free.
    constexpr int kMaxTries = 100;
    constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t kRandomLetters = 6;
    const auto create = [&](char* name) {
        // Seeded by the clock and the thread, never failing: this runs
        // with signals blocked.
        thread_local std::minstd_rand random(static_cast<std::minstd_rand::result_type>(
            static_cast<std::size_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            std::hash<std::thread::id>{}(std::this_thread::get_id())));
        std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
        char* suffix = name + std::strlen(name) - kRandomLetters;
        int error = EEXIST;
        for (int attempt = 0; attempt < kMaxTries && error == EEXIST; ++attempt) {
            std::generate_n(suffix, kRandomLetters, [&] { return kLetters[letter(random)]; });
            error = file.LinkAs(name);
        }
        return error;
    };
    return ThroughTemporaryName(target, true, create, [] { return 0; });
}

// A target that is not there (yet) is written unnamed; one that came
// meanwhile, or a file system without unnamed files, takes the named way.
int WriteAside(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
               bool replace) {
    if (const std::optional<int> unnamed = WriteUnnamed(target, bytes);
        unnamed && (*unnamed == 0 || !replace)) {
        return *unnamed;
    }
    return WriteRenamed(target, bytes, replace);
}

std::string Reason(int error) {
    return error == 0 ? std::string() : ErrnoText(error);
}

} // namespace

std::string WriteOutputFile(const std::filesystem::path& target,
                            std::span<const std::uint8_t> bytes, const OutputRules& rules) {
    // Nothing there at all, the usual case: written unnamed and named, which
    // never takes a name something has, so nothing is looked up first. When
    // the name is taken, the file is kept to replace a regular file there.
    UnnamedFile unnamed;
    if (!rules.inPlace) {
        if (const std::optional<int> written = WriteUnnamed(target, bytes, &unnamed);
            written && *written == 0) {
            return {};
        }
    }
    // A link is followed.
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0) {
        const int error = errno;
        // Gone since, or no unnamed file could be made here.
        return error == ENOENT ? Reason(WriteAside(target, bytes, true)) : ErrnoText(error);
    }
    const bool link = S_ISLNK(status.st_mode);
    if (link && stat(target.c_str(), &status) != 0) {
        const int error = errno;
        return error == ENOENT ? std::string(kDanglingLink) : ErrnoText(error);
    }
    if (rules.input && *rules.input == FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                                                    static_cast<std::uint64_t>(status.st_ino)}) {
        return std::string(kIsTheInput);
    }
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
        return WriteInto(target, bytes, false);
    }
    if (!S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? ErrnoText(EISDIR) : std::string(kNotAFileDeviceOrFifo);
    }
    if (rules.inPlace) {
        return WriteInto(target, bytes, true);
    }
    if (!link && unnamed.IsOpen()) {
        return Reason(RenameUnnamed(unnamed, target));
    }
    // A link is followed: the file it names is replaced, the link kept, from
    // beside that file (it may be on another file system).
    std::error_code error;
    const std::filesystem::path resolved =
        link ? std::filesystem::canonical(target, error) : target;
    return error ? error.message() : Reason(WriteRenamed(resolved, bytes, true));
}

int WriteNewOutputFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    return WriteAside(target, bytes, false);
}

} // namespace morvane::tools
