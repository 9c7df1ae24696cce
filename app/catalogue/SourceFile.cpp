#include "app/catalogue/SourceFile.h"

#include "app/catalogue/IcoFileGroup.h"
#include "imaging/IconSources.h"
#include "imaging/PngFunctions.h"
#include "pe/MappedFile.h"

#include <filesystem>
#include <sys/stat.h>

namespace morvane {

namespace {

std::filesystem::path FileSystemPath(const QByteArray& localPath) {
    return std::filesystem::path(localPath.toStdString());
}

bool HasIcoExtension(const QByteArray& localPath) {
    return localPath.toLower().endsWith(".ico");
}

} // namespace

SourceFile::SourceFile(const QByteArray& localPath)
    : resources_(pe::IconResources::Open(FileSystemPath(localPath))) {
    count_ = resources_->GroupCount();
    // An ICO file the reader does not open itself is read here, as one group.
    if (count_ == 0 && HasIcoExtension(localPath)) {
        resources_.reset();
        if (const auto file = pe::MappedFile::Open(FileSystemPath(localPath))) {
            icoGroup_ = ReadIcoGroup(file->bytes());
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

bool LocalPathExists(const QByteArray& localPath) {
    struct stat info {};
    return !localPath.isEmpty() && ::stat(localPath.constData(), &info) == 0;
}

} // namespace morvane
