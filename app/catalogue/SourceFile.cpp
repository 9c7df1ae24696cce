#include "app/catalogue/SourceFile.h"

#include "app/catalogue/IcoFileGroup.h"
#include "imaging/IconSources.h"
#include "imaging/PngFunctions.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvane {

namespace {

std::filesystem::path FileSystemPath(const QByteArray& localPath) {
    return std::filesystem::path(localPath.toStdString());
}

bool HasIcoExtension(const QByteArray& localPath) {
    return localPath.toLower().endsWith(".ico");
}

// An ICO file is one group; a larger file is not an icon worth reading.
constexpr off_t kMaxIcoFileBytes = off_t{32} << 20;

// The whole file when it is a regular file of at most the limit; never blocks
// on a FIFO or device that only carries the name.
std::optional<std::vector<std::uint8_t>> ReadIcoBytes(const QByteArray& localPath) {
    const int fd = ::open(localPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxIcoFileBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n <= 0) {
            break; // shrunk while read: what was read is all there is
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

} // namespace

SourceFile::SourceFile(const QByteArray& localPath, std::shared_ptr<pe::SharedPictures> shared)
    : resources_(pe::IconResources::Open(FileSystemPath(localPath), std::move(shared))) {
    count_ = resources_->GroupCount();
    // An ICO file the reader does not open itself is read here, as one group.
    if (count_ == 0 && HasIcoExtension(localPath)) {
        resources_.reset();
        if (const auto bytes = ReadIcoBytes(localPath)) {
            icoGroup_ = ReadIcoGroup(*bytes);
        }
        count_ = icoGroup_ ? 1 : 0;
    }
}

SourceFile::SourceFile(SourceFile&&) noexcept = default;
SourceFile& SourceFile::operator=(SourceFile&&) noexcept = default;
SourceFile::~SourceFile() = default;

std::optional<pe::DecodedIcon> SourceFile::Decode(std::uint16_t index) const {
    if (icoGroup_) {
        return index == 0 ? pe::DecodeIconGroup(*icoGroup_) : std::nullopt;
    }
    return resources_ ? resources_->ExtractIcon(index) : std::nullopt;
}

std::optional<pe::IconGroup> SourceFile::ReadGroup(std::uint16_t index) const {
    if (icoGroup_) {
        return index == 0 ? icoGroup_ : std::nullopt;
    }
    return resources_ ? resources_->ReadIconGroup(index) : std::nullopt;
}

Icon SourceFile::Extract(std::uint16_t index, bool* usable) const {
    return IconOrTransparent(Decode(index), usable);
}

bool SourceFile::ExtractPng(PngImage* image, std::uint16_t index) const {
    bool usable = false;
    const Icon icon = Extract(index, &usable);
    GraphicToAlphaPng(&icon, image);
    return usable;
}

std::optional<std::vector<pe::IconEntryInfo>> SourceFile::ListEntries(std::uint16_t index) const {
    if (icoGroup_) {
        return index == 0 ? std::optional(pe::ListIconEntries(*icoGroup_)) : std::nullopt;
    }
    return resources_ ? resources_->ListEntries(index) : std::nullopt;
}

bool SourceFile::DecodeBestPng(PngImage* image, std::uint16_t index, int size) const {
    std::optional<pe::DecodedIcon> decoded;
    if (icoGroup_) {
        decoded = index == 0 ? pe::DecodeBestEntry(*icoGroup_, size, false) : std::nullopt;
    } else if (resources_) {
        decoded = resources_->DecodeBestEntry(index, size, false);
    }
    if (decoded) {
        // A non-square entry keeps its proportion inside a square picture.
        decoded = pe::SquareIcon(std::move(*decoded), size);
    }
    bool usable = false;
    const Icon icon = IconOrTransparent(std::move(decoded), &usable);
    if (usable) {
        GraphicToAlphaPng(&icon, image);
    }
    return usable;
}

bool SourceFile::Opened() const {
    return icoGroup_.has_value() || (resources_ && resources_->IsOpen());
}

QString OpenProblem(const QByteArray& localPath) {
    const int fd = ::open(localPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return error == ENOENT ? QStringLiteral("is no longer there")
                               : QStringLiteral("cannot be opened: %1")
                                     .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? QStringLiteral("cannot be read") : QStringLiteral("is not a regular file");
}

QString UnreadableIconReason(const SourceFile& file, const QByteArray& localPath,
                             std::uint16_t index) {
    if (!LocalPathExists(localPath)) {
        return QStringLiteral("the file is no longer there");
    }
    if (!file.Opened()) {
        return QStringLiteral("the file ") + OpenProblem(localPath);
    }
    if (index >= file.Count()) {
        return QStringLiteral("the file no longer has this icon");
    }
    if (!file.ListEntries(index)) {
        return QStringLiteral("the icon group cannot be read");
    }
    return QStringLiteral("none of the group's images can be decoded");
}

bool LocalPathExists(const QByteArray& localPath) {
    struct stat info {};
    return !localPath.isEmpty() && ::stat(localPath.constData(), &info) == 0;
}

} // namespace morvane
