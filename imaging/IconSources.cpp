/*
 * Fetches icons by index out of executable images and returns them as Icon objects or PNG images.
 * Each extraction ends in IconOrTransparent, which puts a blank icon in place of a missing one and
 * reports that through `usable`; the PNG variants return the same flag once GraphicToAlphaPng has
 * filled the image. The free functions go back to the file on each call, while IconFile keeps its
 * parsed resources between calls.
 */
#include "imaging/IconSources.h"

#include "imaging/PngFunctions.h"
#include "pe/IconReader.h"
#include "platform/host/ShellIcon.h"
#include "platform/host/SystemDirectory.h"

#include <QFile>
#include <filesystem>

namespace morvane {

namespace {

std::filesystem::path FileSystemPath(const QString& path) {
    // ToLocalPath has to come first: encodeName only turns the characters into the file system's
    // bytes and knows nothing of drive letters.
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
    // A mask byte of 1 means transparent: CopyIcon turns it into alpha 0. At size 32 that is 1024
    // mask bytes beside 4096 colour bytes.
    icon.mask.assign(static_cast<std::size_t>(size * size), 1);
    return icon;
}

} // namespace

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

namespace {

bool ConvertIcon(const Icon& icon, PngImage* image, bool usable) {
    GraphicToAlphaPng(&icon, image);
    return usable;
}

} // namespace

// count_ is computed from resources_, so resources_ must stay declared before count_ in the class.
IconFile::IconFile(const QString& path)
    : resources_(pe::IconResources::Open(FileSystemPath(path))), count_(resources_.GroupCount()) {}

IconFile::~IconFile() = default;

Icon IconFile::Extract(std::uint16_t index, bool* usable) const {
    return IconOrTransparent(resources_.ExtractIcon(index), usable);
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
