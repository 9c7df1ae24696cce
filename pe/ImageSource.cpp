#include "pe/ImageSource.h"

#include "pe/SystemResources.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/uio.h>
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
constexpr std::size_t kCachedBlocks = 32;
// A read-ahead takes at most this many blocks, so the blocks of the resource
// directory being walked stay cached beside it.
constexpr std::size_t kMaxReadAheadBlocks = 24;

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

    void readAhead(std::uint64_t, std::uint64_t) const override {}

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

// Reads up to `length` bytes at `offset`, retrying an interrupted read;
// fewer only when the file ends first or a read fails. Returns how many.
std::uint64_t ReadAt(int fd, std::uint8_t* out, std::uint64_t length, std::uint64_t offset) {
    std::uint64_t total = 0;
    while (total < length) {
        const auto chunk = static_cast<std::size_t>(std::min(length - total, kMaxReadChunk));
        const ssize_t got = ::pread(fd, out + total, chunk, static_cast<off_t>(offset + total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += static_cast<std::uint64_t>(got);
    }
    return total;
}

// Reads exactly `length` bytes at `offset`; false when the file ends first or
// a read fails.
bool ReadFully(int fd, std::uint8_t* out, std::uint64_t length, std::uint64_t offset) {
    return ReadAt(fd, out, length, offset) == length;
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
        if (!copyFromBlocks(offset, out, [this](std::uint64_t index) { return blockAt(index); }))
            return std::nullopt;
        return ImageBytes(std::move(out));
    }

    std::optional<ImageBytes> readDirect(std::uint64_t offset,
                                         std::uint64_t length) const override {
        if (!inside(offset, length))
            return std::nullopt;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
        if (length > 0 && length <= kCachedBlocks * kBlockSize &&
            copyFromBlocks(offset, out, [this](std::uint64_t index) { return cached(index); }))
            return ImageBytes(std::move(out));
        if (!ReadFully(fd_.get(), out.data(), length, offset))
            return std::nullopt;
        return ImageBytes(std::move(out));
    }

    void readAhead(std::uint64_t offset, std::uint64_t length) const override {
        if (length == 0 || !inside(offset, length))
            return;
        std::uint64_t first = offset / kBlockSize;
        std::uint64_t last = (offset + length - 1) / kBlockSize;
        // Blocks already cached at either end need no reading.
        while (first <= last && cached(first))
            ++first;
        while (last > first && cached(last))
            --last;
        if (first > last || last - first + 1 > kMaxReadAheadBlocks)
            return;
        ++clock_;
        std::array<Block*, kMaxReadAheadBlocks> slots{};
        std::array<iovec, kMaxReadAheadBlocks> pieces{};
        std::size_t count = 0;
        std::uint64_t total = 0;
        for (std::uint64_t index = first; index <= last; ++index, ++count) {
            Block* slot = cachedSlot(index);
            if (slot == nullptr)
                slot = leastRecentlyUsed();
            slot->index = kNoBlock;
            slot->lastUse = clock_;
            slot->bytes.resize(static_cast<std::size_t>(blockLength(index)));
            slots[count] = slot;
            pieces[count] = {slot->bytes.data(), slot->bytes.size()};
            total += slot->bytes.size();
        }
        const ssize_t got = ::preadv(fd_.get(), pieces.data(), static_cast<int>(count),
                                     static_cast<off_t>(first * kBlockSize));
        if (got < 0 || static_cast<std::uint64_t>(got) != total)
            return; // the slots stay empty; later reads go to the file
        for (std::size_t i = 0; i < count; ++i)
            slots[i]->index = first + i;
    }

private:
    static constexpr std::uint64_t kNoBlock = std::numeric_limits<std::uint64_t>::max();

    struct Block {
        std::uint64_t index = kNoBlock;
        std::uint64_t lastUse = 0;
        std::vector<std::uint8_t> bytes;
    };

    bool inside(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }

    // Block `index` is shorter at the end of the file.
    std::uint64_t blockLength(std::uint64_t index) const {
        return std::min(kBlockSize, size_ - index * kBlockSize);
    }

    // Fills `out` with the bytes from `offset` on, block by block, each got
    // from `blockFor`; false as soon as one cannot be had.
    template <typename BlockFor>
    static bool copyFromBlocks(std::uint64_t offset, std::span<std::uint8_t> out,
                               BlockFor&& blockFor) {
        std::uint64_t done = 0;
        while (done < out.size()) {
            const std::uint64_t at = offset + done;
            const Block* block = blockFor(at / kBlockSize);
            if (block == nullptr)
                return false;
            const std::uint64_t into = at - block->index * kBlockSize;
            const std::uint64_t n = std::min(out.size() - done, block->bytes.size() - into);
            std::memcpy(out.data() + done, block->bytes.data() + into, static_cast<std::size_t>(n));
            done += n;
        }
        return true;
    }

    Block* cachedSlot(std::uint64_t index) const {
        for (Block& block : blocks_) {
            if (block.index == index)
                return &block;
        }
        return nullptr;
    }

    // Block `index` if it is cached (marked as just used), else nullptr.
    const Block* cached(std::uint64_t index) const {
        Block* block = cachedSlot(index);
        if (block != nullptr)
            block->lastUse = ++clock_;
        return block;
    }

    Block* leastRecentlyUsed() const {
        Block* victim = &blocks_[0];
        for (Block& block : blocks_) {
            if (block.lastUse < victim->lastUse)
                victim = &block;
        }
        return victim;
    }

    // Block `index` of the file, from the cache or read into the least
    // recently used slot; nullptr when it cannot be read.
    const Block* blockAt(std::uint64_t index) const {
        if (const Block* block = cached(index))
            return block;
        Block* victim = leastRecentlyUsed();
        const std::uint64_t length = blockLength(index);
        victim->index = kNoBlock;
        victim->bytes.resize(static_cast<std::size_t>(length));
        if (!ReadFully(fd_.get(), victim->bytes.data(), length, index * kBlockSize))
            return nullptr;
        victim->index = index;
        victim->lastUse = ++clock_;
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

namespace {

struct RegularFile {
    FileDescriptor fd;
    std::uint64_t size = 0;
};

// `name` opened relative to the directory `directory` (AT_FDCWD: as a path)
// when it is a regular file of at most `maxBytes`.
std::optional<RegularFile> OpenRegular(int directory, const char* name, std::uint64_t maxBytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is rejected below.
    FileDescriptor fd(::openat(directory, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return std::nullopt;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxBytes)
        return std::nullopt;
    return RegularFile{std::move(fd), size};
}

std::unique_ptr<ImageSource> OpenRegularFile(int directory, const char* name) {
    auto file = OpenRegular(directory, name, kMaxFileBytes);
    if (!file)
        return nullptr;
    return std::make_unique<FileImage>(std::move(file->fd), file->size);
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& path,
                                                         std::uint64_t maxBytes) {
    auto file = OpenRegular(AT_FDCWD, path.c_str(), maxBytes);
    if (!file)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size));
    // A file that shrinks while read gives what was there.
    bytes.resize(static_cast<std::size_t>(ReadAt(file->fd.get(), bytes.data(), file->size, 0)));
    return bytes;
}

std::unique_ptr<ImageSource> OpenFileSource(const std::filesystem::path& path) {
    return OpenRegularFile(AT_FDCWD, path.c_str());
}

OpenDirectory::OpenDirectory(std::filesystem::path path)
    : path_(std::move(path)), fd_(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      systemResources_(HasSystemResourcesBeside(path_)) {}

OpenDirectory::~OpenDirectory() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::unique_ptr<ImageSource> OpenDirectory::openFile(const std::string& name) const {
    // A name that is not one plain entry of this directory goes by its path.
    if (fd_ < 0 || name.empty() || name.find('/') != std::string::npos)
        return OpenFileSource(path_ / name);
    return OpenRegularFile(fd_, name.c_str());
}

std::optional<std::filesystem::path> OpenDirectory::munFileFor(const std::string& name) const {
    if (!systemResources_ || name.empty())
        return std::nullopt;
    return MunFileBeside(path_, name);
}

} // namespace morvane::pe
