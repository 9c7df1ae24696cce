// Icons out of files, each handed back as a PNG image with alpha: how many a
// file carries, icon number k of a file, and the icon the desktop shows for a
// file name. Paths may be drive-letter paths ("C:\Windows\system32\x.dll"),
// which are read from where Wine keeps them, or local paths.
#pragma once

#include "pe/IconReader.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/PngImage.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace morvane {

// Number of icons in the file; 0 for a file without icons, that cannot be
// read or that is not an executable image.
int GetFileIconCount(const QString& path);

// Icon `index` of the file at the standard large size. An index that yields
// no usable icon (none there, or it cannot be decoded) gives a fully
// transparent 32 × 32 icon, and `usable`, when given, is set to false.
Icon ExtractFileIcon(const QString& path, std::uint16_t index, bool* usable = nullptr);

// The decoded icon, or a fully transparent 32 × 32 icon when there is none
// or it has no pixels; `usable`, when given, says which.
Icon IconOrTransparent(std::optional<pe::DecodedIcon> decoded, bool* usable = nullptr);

// Fills `image` in place with icon `index` of the file, converted with its
// transparency. Returns false when the file gave no usable icon for that
// index and the image is the fully transparent 32 × 32 stand-in.
bool ExtractFileIconPng(const QString& path, PngImage* image, std::uint16_t index);

// Fills `image` in place with the desktop's small (16 px) or large (32 px)
// icon for a file of that name; the file itself is not read.
void GetShellIconPng(const QString& path, PngImage* image, bool small);

// One file opened once to count and extract all its icons, as a catalogue
// build does file by file. Answers exactly as GetFileIconCount and
// ExtractFileIcon(Png) do for the same path, without mapping and parsing the
// file again for every icon.
class IconFile {
public:
    explicit IconFile(const QString& path);
    ~IconFile();
    IconFile(const IconFile&) = delete;
    IconFile& operator=(const IconFile&) = delete;

    int Count() const { return count_; }
    Icon Extract(std::uint16_t index, bool* usable = nullptr) const;
    bool ExtractPng(PngImage* image, std::uint16_t index) const;
    // Icon group `index` with every entry as stored, for a multi-size ICO.
    std::optional<pe::IconGroup> ReadGroup(std::uint16_t index) const {
        return resources_.ReadIconGroup(index);
    }

private:
    // The file's resource table, read once for all its icons.
    pe::IconResources resources_;
    int count_ = 0;
};

} // namespace morvane
