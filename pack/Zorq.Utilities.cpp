/*
 * Does the arithmetic on colours and corner sizes that the controls draw with. The colour helpers
 * split a TColor into byte channels, work on each channel alone and, where the result is a colour,
 * pack them again. ChangeColorLight and ColorBlend resolve system colours first, while
 * GetColorBrightness takes the bytes as they come, so a system colour has to be resolved before it
 * is measured.
 */
#include "pack/Zorq.Utilities.h"

#include "pack/Zorq.Round.h"

#include <algorithm>
#include <cmath>

namespace morvane {

const QStringList FormColorStyles = {QStringLiteral("Windows"), QStringLiteral("Mountain_Mist")};

TRGBAPixel TRGBAPixel::Create(TColor color, std::uint8_t alpha) {
    const TColor rgb = ColorToRGB(color);
    return {static_cast<std::uint8_t>(GetRValue(rgb)), static_cast<std::uint8_t>(GetGValue(rgb)),
            static_cast<std::uint8_t>(GetBValue(rgb)), alpha};
}

void TRoundRect::Create(const TRect& rect, std::int32_t radius) {
    Rect = rect;
    SetRoundness(radius);
}

void TRoundRect::SetRoundness(std::int32_t value) {
    RoundTL = value;
    RoundTR = value;
    RoundBR = value;
    RoundBL = value;
}

std::int32_t TRoundRect::GetRoundness() const {
    // Summed wide so that four large corners cannot overflow.
    const long long sum = static_cast<long long>(RoundTL) + RoundTR + RoundBR + RoundBL;
    // Corners 4, 4, 5, 5 average 4.5 and give 4; 5, 5, 6, 6 average 5.5 and give 6.
    return Round(static_cast<double>(sum) / 4.0);
}

TRoundRect MakeRoundRect(const TRect& rect, std::int32_t radiusX, std::int32_t radiusY) {
    TRoundRect result;
    result.Create(rect, static_cast<std::int32_t>((static_cast<long long>(radiusX) + radiusY) / 2));
    return result;
}

TColor ChangeColorLight(TColor color, std::int32_t amount) {
    const TColor rgb = ColorToRGB(color);
    // A channel stops at the limit, so brightness may move by less than amount: 250 plus 20 gives
    // 255.
    const auto shift = [amount](int channel) {
        return static_cast<int>(
            std::clamp<long long>(static_cast<long long>(channel) + amount, 0, 255));
    };
    return RGB(shift(GetRValue(rgb)), shift(GetGValue(rgb)), shift(GetBValue(rgb)));
}

TColor ColorBlend(TColor color1, TColor color2, std::uint8_t weight) {
    const TRGBAPixel a = TRGBAPixel::Create(color1, 255);
    const TRGBAPixel b = TRGBAPixel::Create(color2, 255);
    // Division truncates towards c1 in both directions: 10 to 0 at weight 128 gives 10 - 5 = 5.
    const auto mix = [weight](int c1, int c2) { return c1 + (c2 - c1) * weight / 255; };
    return RGB(mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B));
}

std::int32_t GetColorBrightness(TColor color, std::int32_t scale) {
    const double r = GetRValue(color) / 255.0 * scale;
    const double g = GetGValue(color) / 255.0 * scale;
    const double b = GetBValue(color) / 255.0 * scale;
    // $00D77800 at scale 255: (0 + 120 + 215) / 3 = 111.67, so 111.
    return static_cast<std::int32_t>(std::trunc((r + g + b) / 3.0));
}

bool StringInArray(const QString& value, const QStringList& strings) {
    return std::any_of(strings.cbegin(), strings.cend(),
                       [&value](const QString& s) { return s == value; });
}

} // namespace morvane
