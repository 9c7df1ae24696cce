#include "imaging/IconSources.h"

#include "imaging/PngFunctions.h"
#include "platform/ShellIcon.h"
#include "platform/SystemDirectory.h"
#include "platform/pe/IconReader.h"

#include <QFile>
#include <fcntl.h>
#include <filesystem>
#include <span>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(ToLocalPath(path)).toStdString());
}

// What stands in when the file promised an icon it cannot deliver: nothing
// visible, at the standard size.
pe::DecodedIcon TransparentIcon() {
    constexpr int size = pe::kLargeIconSize;
    pe::DecodedIcon icon;
    icon.width = size;
    icon.height = size;
    icon.bitDepth = 32;
    icon.bgra.assign(static_cast<std::size_t>(size * size * 4), 0);
    icon.mask.assign(static_cast<std::size_t>(size * size), 1);
    return icon;
}

// The decoded icon, or the transparent stand-in when there is none.
Icon IconOrTransparent(std::optional<pe::DecodedIcon> decoded, bool* usable) {
    Icon icon;
    if (decoded) {
        icon.SetHandle(std::move(*decoded));
    }
    const bool ok = icon.HandleAllocated();
    if (!ok) {
        icon.SetHandle(TransparentIcon());
    }
    if (usable) {
        *usable = ok;
    }
    return icon;
}

bool ConvertIcon(const Icon& icon, PngImage* image, bool usable) {
    GraphicToAlphaPng(&icon, image);
    return usable;
}

} // namespace

// A regular file mapped read-only; empty when it is not one or cannot be
// mapped. Opened without blocking, so a FIFO never stalls the caller.
class IconFile::Mapping {
public:
    explicit Mapping(const std::filesystem::path& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            return;
        }
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            const auto size = static_cast<std::size_t>(info.st_size);
            void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                data_ = static_cast<const std::uint8_t*>(data);
                size_ = size;
            }
        }
        close(fd);
    }
    ~Mapping() {
        if (data_) {
            munmap(const_cast<std::uint8_t*>(data_), size_);
        }
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

IconFile::IconFile(const QString& path) : path_(FileSystemPath(path)) {
    auto mapping = std::make_unique<Mapping>(path_);
    count_ = pe::IconGroupCount(mapping->bytes());
    if (count_ > 0) {
        mapping_ = std::move(mapping);
    } else {
        // No groups of its own: the path-based reader knows where else to look.
        count_ = pe::IconGroupCount(path_);
    }
}

IconFile::~IconFile() = default;

Icon IconFile::Extract(std::uint16_t index, bool* usable) const {
    return IconOrTransparent(mapping_ ? pe::ExtractIcon(mapping_->bytes(), index)
                                      : pe::ExtractIcon(path_, index),
                             usable);
}

bool IconFile::ExtractPng(PngImage* image, std::uint16_t index) const {
    bool usable = false;
    const Icon icon = Extract(index, &usable);
    return ConvertIcon(icon, image, usable);
}

int GetFileIconCount(const QString& path) {
    return pe::IconGroupCount(FileSystemPath(path));
}

Icon ExtractFileIcon(const QString& path, std::uint16_t index, bool* usable) {
    return IconOrTransparent(pe::ExtractIcon(FileSystemPath(path), index), usable);
}

bool ExtractFileIconPng(const QString& path, PngImage* image, std::uint16_t index) {
    // A copy of the index: the caller's is never changed.
    const std::uint16_t local = index;
    bool usable = false;
    const Icon icon = ExtractFileIcon(path, local, &usable);
    return ConvertIcon(icon, image, usable);
}

void GetShellIconPng(const QString& path, PngImage* image, bool small) {
    const Icon icon = GetShellIcon(path, small);
    GraphicToAlphaPng(&icon, image);
}

} // namespace morvane
