// Tile images for a display of a higher pixel ratio: the group entry of the
// device size (64 px at 2x) of each tile drawn, read from its file when the
// tile is first drawn. The catalogue keeps only its 32 px images; this keeps
// a bounded number of the larger ones, and forgets them all at each load.
#pragma once

#include "app/catalogue/Catalogue.h"
#include "app/catalogue/SourceFile.h"

#include <QByteArray>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace morvane {

class SharpTiles {
public:
    // The image of catalogue entry `entry` from its group's entry exactly
    // `deviceSize` wide; nullptr when the group has none, it does not decode,
    // or the tile shows a shell icon.
    std::shared_ptr<const PngImage> Get(std::size_t entry, const TDataItems& item, int deviceSize);
    void Clear();

private:
    // Enough for several screens of tiles.
    static constexpr std::size_t kMaxImages = 512;

    std::map<std::pair<std::size_t, int>, std::shared_ptr<const PngImage>> images_;
    // Tiles come from few files at a time: the last one stays open.
    std::optional<std::pair<QByteArray, SourceFile>> lastFile_;
};

} // namespace morvane
