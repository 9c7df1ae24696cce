/*
 * Turns a font description held in Windows terms (face name, signed height, style, colour,
 * charset) into a QFont that the machine can show. The setters store attributes and call OnChange,
 * while nothing is resolved until ToQFont runs, which finds an installed family, then applies the
 * style, then the pixel size. When an icon face is replaced by another icon font, the text must go
 * through MapText as well, because the two fonts keep their pictures at different code points.
 */
#include "platform/graphics/Font.h"

#include "platform/graphics/Screen.h"

#include <QFontMetrics>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace morvane {
namespace {

constexpr int kDefaultHeight = -11; // 8 points at 96 dpi

// Windows UI faces and the misspelt name the main window stores.
constexpr std::array<const char*, 4> kUiFaces = {"Segoe UI", "Segoe UI Semibold", "Sefoe UI",
                                                 "Tahoma"};
// Tried in order, so the first installed one wins.
constexpr std::array<const char*, 2> kUiSubstitutes = {"DejaVu Sans", "Noto Sans"};
constexpr std::array<const char*, 2> kIconFaces = {"Segoe Fluent Icons", "Segoe MDL2 Assets"};
constexpr const char* kIconSubstitute = "FontAwesome";

struct IconMapping {
    char16_t segoe;
    char16_t awesome;
};
constexpr std::array<IconMapping, 6> kIconMappings = {{
    {u'\uE8B9', u'\uF03E'}, // picture
    {u'\uE713', u'\uF013'}, // settings
    {u'\uE72C', u'\uF021'}, // refresh
    {u'\uE91B', u'\uF1C5'}, // photo
    {u'\uE734', u'\uF006'}, // star
    {u'\uE838', u'\uF07C'}, // open folder
}};

template <std::size_t N>
bool IsOneOf(const QString& name, const std::array<const char*, N>& names) {
    for (const char* candidate : names) {
        if (name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An installed face is kept as it is. An icon face never falls back to a text face: without its
// substitute, the name comes back unchanged, as any unknown name does.
QString Resolve(const QString& name) {
    if (Screen::HasFont(name))
        return name;
    if (IsOneOf(name, kIconFaces) && Screen::HasFont(QLatin1String(kIconSubstitute)))
        return QLatin1String(kIconSubstitute);
    if (IsOneOf(name, kUiFaces)) {
        for (const char* substitute : kUiSubstitutes) {
            if (Screen::HasFont(QLatin1String(substitute)))
                return QLatin1String(substitute);
        }
    }
    return name;
}

} // namespace

// Computes a * b / c rounded to nearest, halves away from zero, and gives -1 when c is 0. It works
// on magnitudes and puts the sign back last, so both signs round alike: 8 points at 96 dpi is (768
// + 36) / 72 = 11, and -8 gives -11.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const long long magnitude =
        (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    const bool negative = (product < 0) != (c < 0);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Entries are never dropped, so a font that becomes available after a name was first cached does
// not change the result for that name.
QString ResolveFontFamily(const QString& name) {
    // Painting resolves the same few names over and over.
    static QHash<QString, QString> cache;
    if (Screen::Fonts().isEmpty())
        return Resolve(name); // no font database yet: nothing to remember
    auto it = cache.constFind(name);
    if (it == cache.constEnd())
        it = cache.insert(name, Resolve(name));
    return *it;
}

// False when the real icon face is installed, since its own code points then apply.
bool UsesIconStandIn(const QString& name) {
    return IsOneOf(name, kIconFaces) && ResolveFontFamily(name) == QLatin1String(kIconSubstitute);
}

QString MapIconCodePoints(const QString& text) {
    QString mapped = text;
    for (QChar& ch : mapped) {
        for (const IconMapping& mapping : kIconMappings) {
            if (ch.unicode() == mapping.segoe) {
                ch = QChar(mapping.awesome);
                break;
            }
        }
    }
    return mapped;
}

TFont::TFont()
    : name_(QStringLiteral("Tahoma")), height_(kDefaultHeight), color_(clWindowText),
      charset_(DEFAULT_CHARSET) {}

// OnChange is not copied, here or in Assign: a listener belongs to one font object, not to its
// attributes.
TFont::TFont(const TFont& other)
    : name_(other.name_), height_(other.height_), style_(other.style_), color_(other.color_),
      charset_(other.charset_) {}

TFont& TFont::operator=(const TFont& other) {
    if (this != &other)
        Assign(other);
    return *this;
}

void TFont::SetName(const QString& name) {
    if (name_ == name)
        return;
    name_ = name;
    Changed();
}

// The sign is turned because a negative height is an em height: -11 gives 8 points, while a
// positive cell height gives a negative size.
int TFont::Size() const {
    return -MulDiv(height_, 72, kScreenPixelsPerInch);
}

void TFont::SetSize(int points) {
    SetHeight(-MulDiv(points, kScreenPixelsPerInch, 72));
}

void TFont::SetHeight(int pixels) {
    if (height_ == pixels)
        return;
    height_ = pixels;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style_ == style)
        return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color_ == color)
        return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(int charset) {
    if (charset_ == charset)
        return;
    charset_ = charset;
    Changed();
}

// Unlike the setters, this notifies once for all attributes, even if none differs.
void TFont::Assign(const TFont& source) {
    name_ = source.name_;
    height_ = source.height_;
    style_ = source.style_;
    color_ = source.color_;
    charset_ = source.charset_;
    Changed();
}

bool TFont::SameAttributes(const TFont& other) const {
    return name_ == other.name_ && height_ == other.height_ && style_ == other.style_ &&
           color_ == other.color_ && charset_ == other.charset_;
}

void TFont::Changed() {
    if (OnChange)
        OnChange(*this);
}

QFont TFont::ToQFont() const {
    QFont font(ResolveFontFamily(name_));
    // An installed Semibold face carries its weight in its name; only a substitute needs the
    // weight set, and fsBold takes precedence over it.
    const bool substituted = font.family().compare(name_, Qt::CaseInsensitive) != 0;
    if (style_.Contains(fsBold))
        font.setWeight(QFont::Bold);
    else if (substituted && name_.endsWith(QLatin1String(" Semibold"), Qt::CaseInsensitive))
        font.setWeight(QFont::DemiBold);
    font.setItalic(style_.Contains(fsItalic));
    font.setUnderline(style_.Contains(fsUnderline));
    font.setStrikeOut(style_.Contains(fsStrikeOut));

    // Height 0 means the default, 11 pixels. The size is kept at 1 or more because Qt rejects a
    // pixel size of 0.
    int pixels = height_ == 0 ? -kDefaultHeight : std::abs(height_);
    font.setPixelSize(std::max(1, pixels));
    if (height_ > 0) {
        // A positive height is the cell height (ascent + descent): scale the em
        // size so that the cell comes out at that height.
        const int cell = QFontMetrics(font).height();
        if (cell > 0) {
            // The font was measured at height_ pixels, so the em size shrinks by height_ / cell:
            // height 16 with a measured cell of 20 gives 256 / 20 = 12.8, so 13.
            pixels = static_cast<int>(std::lround(static_cast<double>(height_) * height_ / cell));
            font.setPixelSize(std::max(1, pixels));
        }
    }
    return font;
}

QString TFont::MapText(const QString& text) const {
    return UsesIconStandIn(name_) ? MapIconCodePoints(text) : text;
}

} // namespace morvane
