// How many device pixels `size` logical pixels cover on a display of pixel
// ratio `ratio`: the size a picture is read at to be drawn sharp there.
#pragma once

#include <QtGlobal>
#include <cmath>

namespace morvane {

inline int DevicePixels(int size, qreal ratio) {
    return static_cast<int>(std::lround(size * ratio));
}

} // namespace morvane
