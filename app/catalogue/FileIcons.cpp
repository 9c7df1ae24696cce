#include "app/catalogue/FileIcons.h"

#include "app/catalogue/SourceFile.h"

#include <algorithm>

namespace morvane {

namespace {
constexpr int kMaxIconsPerFile = 65536;
} // namespace

FileIcons ReadFileIcons(const QByteArray& localPath,
                        const std::shared_ptr<pe::SharedPictures>& shared) {
    FileIcons result;
    const SourceFile icons(localPath, shared);
    result.count = std::min(icons.Count(), kMaxIconsPerFile);
    result.images.reserve(static_cast<std::size_t>(result.count));
    result.usable.reserve(static_cast<std::size_t>(result.count));
    for (int k = 0; k < result.count; ++k) {
        auto png = std::make_unique<PngImage>();
        result.usable.push_back(icons.ExtractPng(png.get(), static_cast<std::uint16_t>(k)));
        result.images.push_back(std::move(png));
    }
    return result;
}

} // namespace morvane
