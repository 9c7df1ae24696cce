#include "app/catalogue/FileIcons.h"

#include "app/catalogue/ImagePool.h"
#include "app/catalogue/SourceFile.h"

#include <algorithm>

namespace morvane {

FileIcons ReadFileIcons(const QByteArray& localPath,
                        const std::shared_ptr<pe::SharedPictures>& shared,
                        core::ExactBytesPool* storedImages) {
    FileIcons result;
    const SourceFile icons(localPath, shared);
    result.count = std::min(icons.Count(), pe::kMaxIconsPerFile);
    if (result.count == 0 && !icons.Opened()) {
        result.problem = OpenProblem(localPath);
    }
    result.images.reserve(static_cast<std::size_t>(result.count));
    result.usable.reserve(static_cast<std::size_t>(result.count));
    ImagePool pool;
    std::shared_ptr<const PngImage> blank;
    for (int k = 0; k < result.count; ++k) {
        auto png = std::make_unique<PngImage>();
        const bool usable = icons.ExtractPng(png.get(), static_cast<std::uint16_t>(k));
        result.usable.push_back(usable);
        if (!usable && blank) {
            result.images.push_back(blank);
            continue;
        }
        result.images.push_back(pool.Share(std::move(png)));
        if (!usable)
            blank = result.images.back();
    }
    result.facts.reserve(static_cast<std::size_t>(result.count));
    icons.ReadFacts(result.count, storedImages,
                    [&result](core::IconFacts facts) { result.facts.push_back(std::move(facts)); });
    return result;
}

} // namespace morvane
