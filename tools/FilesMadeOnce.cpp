#include "tools/FilesMadeOnce.h"

namespace morvane::tools {

FilesMadeOnce::File FilesMadeOnce::Of(std::span<const std::uint8_t> input, int width, int height,
                                      const std::function<std::vector<std::uint8_t>()>& make) {
    if (File known = kept_.find(input, width, height)) {
        return known;
    }
    // Made outside any lock, so the other threads go on meanwhile.
    auto file = std::make_shared<const std::vector<std::uint8_t>>(make());
    kept_.store(input, width, height, file, file->size());
    return file;
}

} // namespace morvane::tools
