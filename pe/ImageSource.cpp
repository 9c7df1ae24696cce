#include "pe/ImageSource.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace morvane::pe {

namespace {

// PE offsets and sizes are 32-bit, so nothing past 4 GiB can be addressed by
// the file's own structures; larger files are not images we can read.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 32;

// Headers and resource directories are read a few bytes at a time, mostly
// close together; whole blocks of them are kept for the next read.
constexpr std::uint64_t kBlockSize = 4096;
constexpr std::size_t kCachedBlocks = 16;

// One pread asks for at most this much, well inside ssize_t.
constexpr std::uint64_t kMaxReadChunk = std::uint64_t{1} << 30;

class MemoryImage final : public ImageSource {
public:
    explicit MemoryImage(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const override { return bytes_.size(); }

    std::optional<ImageBytes> read(std::uint64_t offset, std::uint64_t length) const override {
        const auto view = ByteView(bytes_).sub(offset, length);
        if (!view)
            return std::nullopt;
        return ImageBytes(view->bytes());
    }

    std::optional<ImageBytes> readDirect(std::uint64_t offset,
                                         std::uint64_t length) const override {
        return read(offset, length);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads exactly `length` bytes at `offset`; false when the file ends first or
// a read fails.
bool ReadFully(int fd, std::uint8_t* out, std::uint64_t length, std::uint64_t offset) {
    while (length > 0) {
        const auto chunk = static_cast<std::size_t>(std::min(length, kMaxReadChunk));
        const ssize_t got = ::pread(fd, out, chunk, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        const auto done = static_cast<std::uint64_t>(got);
        out += done;
        length -= done;
        offset += done;
    }
    return true;
}

class FileImage final : public ImageSource {
public:
    FileImage(FileDescriptor fd, std::uint64_t size) : fd_(std::move(fd)), size_(size) {}

    std::uint64_t size() const override { return size_; }

    std::optional<ImageBytes> read(std::uint64_t offset, std::uint64_t length) const override {
        if (!inside(offset, length))
            return std::nullopt;
        if (length > kBlockSize)
            return readDirect(offset, length);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
        std::uint64_t done = 0;
        while (done < length) {
            const std::uint64_t at = offset + done;
            const Block* block = blockAt(at / kBlockSize);
            if (block == nullptr)
                return std::nullopt;
            const std::uint64_t into = at - block->index * kBlockSize;
            const std::uint64_t n = std::min(length - done, block->bytes.size() - into);
            std::memcpy(out.data() + done, block->bytes.data() + into, static_cast<std::size_t>(n));
            done += n;
        }
        return ImageBytes(std::move(out));
    }

    std::optional<ImageBytes> readDirect(std::uint64_t offset,
                                         std::uint64_t length) const override {
        if (!inside(offset, length))
            return std::nullopt;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
        if (!ReadFully(fd_.get(), out.data(), length, offset))
            return std::nullopt;
        return ImageBytes(std::move(out));
    }

private:
    struct Block {
        std::uint64_t index = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t lastUse = 0;
        std::vector<std::uint8_t> bytes;
    };

    bool inside(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }

    // Block `index` of the file (shorter at its end), from the cache or read
    // into the least recently used slot; nullptr when it cannot be read.
    const Block* blockAt(std::uint64_t index) const {
        ++clock_;
        Block* victim = &blocks_[0];
        for (Block& block : blocks_) {
            if (block.index == index) {
                block.lastUse = clock_;
                return &block;
            }
            if (block.lastUse < victim->lastUse)
                victim = &block;
        }
        const std::uint64_t start = index * kBlockSize;
        const std::uint64_t length = std::min(kBlockSize, size_ - start);
        victim->index = std::numeric_limits<std::uint64_t>::max();
        victim->bytes.resize(static_cast<std::size_t>(length));
        if (!ReadFully(fd_.get(), victim->bytes.data(), length, start))
            return nullptr;
        victim->index = index;
        victim->lastUse = clock_;
        return victim;
    }

    FileDescriptor fd_;
    std::uint64_t size_;
    // The cache makes reads non-const in substance: one source serves one
    // thread at a time.
    mutable std::array<Block, kCachedBlocks> blocks_;
    mutable std::uint64_t clock_ = 0;
};

} // namespace

std::unique_ptr<ImageSource> MemorySource(std::span<const std::uint8_t> bytes) {
    return std::make_unique<MemoryImage>(bytes);
}

std::unique_ptr<ImageSource> OpenFileSource(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is rejected below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return nullptr;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > kMaxFileBytes)
        return nullptr;
    return std::make_unique<FileImage>(std::move(fd), size);
}

} // namespace morvane::pe
