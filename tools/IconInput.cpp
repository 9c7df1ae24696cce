#include "tools/IconInput.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::tools {

namespace {

constexpr std::size_t kIcoHeaderSize = 6;
constexpr std::size_t kIcoEntrySize = 16;
constexpr std::uint16_t kMaxIcoEntries = 256;
constexpr std::uint64_t kMaxIcoBytes = 32u << 20;

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path)
        : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The size of a regular file; std::nullopt for anything else.
    std::optional<std::uint64_t> RegularSize() const {
        struct stat status {};
        if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(status.st_size);
    }

    // Exactly `length` bytes at `offset`, or false.
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t length) const {
        std::size_t done = 0;
        while (done < length) {
            const ssize_t n =
                pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

std::optional<pe::IconGroup> ReadIcoFile(const std::filesystem::path& path) {
    const ReadOnlyFile file(path);
    const std::optional<std::uint64_t> size = file.RegularSize();
    std::array<std::uint8_t, kIcoHeaderSize> header{};
    if (!size || *size < kIcoHeaderSize || !file.ReadAt(0, header.data(), header.size())) {
        return std::nullopt;
    }
    const std::uint16_t count = U16(header.data() + 4);
    if (U16(header.data()) != 0 || U16(header.data() + 2) != 1 || count == 0 ||
        count > kMaxIcoEntries) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> directory(count * kIcoEntrySize);
    if (!file.ReadAt(kIcoHeaderSize, directory.data(), directory.size())) {
        return std::nullopt;
    }
    pe::IconGroup group;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* d = directory.data() + i * kIcoEntrySize;
        const std::uint64_t length = U32(d + 8);
        const std::uint64_t offset = U32(d + 12);
        total += length;
        if (length == 0 || offset + length > *size || total > kMaxIcoBytes) {
            return std::nullopt;
        }
        pe::RawIconEntry entry;
        entry.width = d[0];
        entry.height = d[1];
        entry.colorCount = d[2];
        entry.reserved = d[3];
        entry.planes = U16(d + 4);
        entry.bitCount = U16(d + 6);
        entry.image.resize(static_cast<std::size_t>(length));
        if (!file.ReadAt(offset, entry.image.data(), entry.image.size())) {
            return std::nullopt;
        }
        group.entries.push_back(std::move(entry));
    }
    return group;
}

IconInput::IconInput(std::optional<pe::IconResources> resources,
                     std::optional<pe::IconGroup> icoFile)
    : resources_(std::move(resources)), icoFile_(std::move(icoFile)) {}

IconInput IconInput::Open(const std::filesystem::path& path) {
    if (std::optional<pe::IconGroup> ico = ReadIcoFile(path)) {
        return IconInput(std::nullopt, std::move(ico));
    }
    return IconInput(pe::IconResources::Open(path), std::nullopt);
}

int IconInput::GroupCount() const {
    if (icoFile_) {
        return 1;
    }
    return resources_ ? resources_->GroupCount() : 0;
}

std::optional<pe::DecodedIcon> IconInput::ExtractIcon(std::uint16_t index) const {
    if (icoFile_) {
        return index == 0 ? pe::DecodeIconGroup(*icoFile_) : std::nullopt;
    }
    return resources_ ? resources_->ExtractIcon(index) : std::nullopt;
}

std::optional<pe::IconGroup> IconInput::ReadGroup(std::uint16_t index) const {
    if (icoFile_) {
        return index == 0 ? icoFile_ : std::nullopt;
    }
    return resources_ ? resources_->ReadIconGroup(index) : std::nullopt;
}

GroupIdentity IconInput::Identity(std::uint16_t) const {
    return {};
}

} // namespace morvane::tools
