/*
 * Reads the icons of one file through a reader that the constructor opens once, and hands them out
 * as decoded pictures, Icon objects, PNG images or facts. Decode feeds Extract, which feeds
 * ExtractPng; DecodeBestPng takes its own way through the best fitting entry and a square frame.
 * OpenProblem and LocalPathExists instead look at the path anew, so they describe the disk at the
 * time of the call, which may differ from what the reader saw when it opened. UnreadableIconReason
 * combines both views.
 */
#include "app/catalogue/SourceFile.h"

#include "imaging/IconSources.h"
#include "imaging/PngFunctions.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace morvane {

std::filesystem::path FileSystemPath(const QByteArray& localPath) {
    return std::filesystem::path(localPath.toStdString());
}

// The class declares resources_ before count_, and members are initialised in that order, so the
// reader is open by the time GroupCount is asked.
SourceFile::SourceFile(const QByteArray& localPath, std::shared_ptr<pe::SharedPictures> shared)
    : resources_(pe::IconResources::Open(FileSystemPath(localPath), std::move(shared))),
      count_(resources_.GroupCount()) {}

SourceFile::SourceFile(SourceFile&&) noexcept = default;
SourceFile& SourceFile::operator=(SourceFile&&) noexcept = default;
SourceFile::~SourceFile() = default;

std::optional<pe::DecodedIcon> SourceFile::Decode(std::uint16_t index) const {
    return resources_.ExtractIcon(index);
}

std::optional<pe::IconGroup> SourceFile::ReadGroup(std::uint16_t index) const {
    return resources_.ReadIconGroup(index);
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
    return resources_.ListEntries(index);
}

bool SourceFile::DecodeBestPng(PngImage* image, std::uint16_t index, int size) const {
    std::optional<pe::DecodedIcon> decoded = resources_.DecodeBestEntry(index, size, false);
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

void SourceFile::ReadFacts(int count, core::ExactBytesPool* pool,
                           const std::function<void(core::IconFacts)>& read) const {
    core::IconFactsReader reader(resources_, pool);
    // The index is narrowed to 16 bits, so count must not exceed 65536: a k of 65536 would read
    // icon 0 again.
    for (int k = 0; k < count; ++k) {
        read(reader.Read(static_cast<std::uint16_t>(k)));
    }
}

bool SourceFile::Opened() const {
    return resources_.IsOpen();
}

QString OpenProblem(const QByteArray& localPath) {
    // Without O_NONBLOCK, opening a FIFO for reading would wait until some process opened it for
    // writing.
    const int fd = ::open(localPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved first, because building the strings below may overwrite it.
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
    // The checks run from the outermost cause inwards, and each one assumes that those before it
    // passed, so their order decides which reason is given.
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
