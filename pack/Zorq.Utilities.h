// Colour, geometry and string helpers shared by the custom controls.
#pragma once

#include "platform/base/Colors.h"
#include "platform/base/Geometry.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace morvane {

// One pixel as four bytes: red, green, blue, alpha.
struct TRGBAPixel {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;

    // The colour resolved (system colours through the table), its low three
    // bytes as R, G, B, and the given alpha.
    static TRGBAPixel Create(TColor color, std::uint8_t alpha);
    // $00BBGGRR; alpha plays no part.
    TColor ToColor() const { return RGB(R, G, B); }
};

// A rectangle with a corner size for each corner. A corner size is the width
// (and height) of the ellipse that rounds it. Every way of building one sets
// all four alike; readers use their average.
struct TRoundRect {
    TRect Rect;
    std::int32_t RoundTL = 0;
    std::int32_t RoundTR = 0;
    std::int32_t RoundBR = 0;
    std::int32_t RoundBL = 0;

    void Create(const TRect& rect, std::int32_t radius);
    void SetRoundness(std::int32_t value);
    // The four corner sizes averaged, ties to even.
    std::int32_t GetRoundness() const;
    std::int32_t RoundX() const { return GetRoundness(); }
    std::int32_t RoundY() const { return GetRoundness(); }
    // Plain differences; may be zero or negative.
    std::int32_t Width() const { return Rect.Right - Rect.Left; }
    std::int32_t Height() const { return Rect.Bottom - Rect.Top; }
    std::int32_t Bottom() const { return Rect.Bottom; }
};

// A TRoundRect of rect with all corners (radiusX + radiusY) div 2.
TRoundRect MakeRoundRect(const TRect& rect, std::int32_t radiusX, std::int32_t radiusY);

// Each channel of the resolved colour plus amount, clamped to 0..255.
TColor ChangeColorLight(TColor color, std::int32_t amount);
// c1 + (c2 - c1) * weight / 255 per channel of the resolved colours:
// weight 0 gives color1, 255 gives color2.
TColor ColorBlend(TColor color1, TColor color2, std::uint8_t weight);
// Mean of the three low bytes of the colour as passed (not resolved), mapped
// onto 0..scale and truncated.
std::int32_t GetColorBrightness(TColor color, std::int32_t scale);

// The value, or the nearest end of the int range when it lies outside.
constexpr int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Exact, case-sensitive comparison with each element.
bool StringInArray(const QString& value, const QStringList& strings);

// Visual styles under which a control takes its form's colour.
extern const QStringList FormColorStyles;

} // namespace morvane
