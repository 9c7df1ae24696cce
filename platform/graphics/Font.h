// The font object of canvases and controls: a name, a size (points at 96 dpi,
// or pixels through Height), a style set, a colour and a character set, with a
// change notification. Names are resolved for this system by ResolveFontFamily:
// the Windows UI faces fall back to an installed sans face, and the Segoe icon
// faces to FontAwesome with their code points mapped (MapText).
#pragma once

#include "platform/base/Colors.h"

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace morvane {

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of TFontStyle values.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle style : styles)
            Include(style);
    }
    constexpr bool Contains(TFontStyle style) const { return (bits_ & Bit(style)) != 0; }
    constexpr TFontStyles& Include(TFontStyle style) {
        bits_ = static_cast<std::uint8_t>(bits_ | Bit(style));
        return *this;
    }
    constexpr TFontStyles& Exclude(TFontStyle style) {
        bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(style));
        return *this;
    }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr std::uint8_t Bit(TFontStyle style) {
        return static_cast<std::uint8_t>(1u << style);
    }
    std::uint8_t bits_ = 0;
};

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int kScreenPixelsPerInch = 96;

class TFont {
public:
    // The platform's default font: "Tahoma", 8 points (height -11), regular,
    // clWindowText, DEFAULT_CHARSET.
    TFont();
    // Copies the attributes; the new font has no OnChange handler.
    TFont(const TFont& other);
    // Same as Assign: copies the attributes, keeps this font's handler.
    TFont& operator=(const TFont& other);

    const QString& Name() const { return name_; }
    void SetName(const QString& name);
    // Points at 96 dpi: -Height * 72 / 96 rounded (so Height -16 is 12 points).
    int Size() const;
    void SetSize(int points);
    // Pixels: negative is the character (em) height, positive the cell height.
    int Height() const { return height_; }
    void SetHeight(int pixels);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Charset() const { return charset_; }
    void SetCharset(int charset);

    // Copies name, height, style, colour and charset; raises OnChange once.
    void Assign(const TFont& source);
    bool SameAttributes(const TFont& other) const;

    // Raised after every change of an attribute.
    std::function<void(TFont&)> OnChange;

    // The Qt font that draws this font on this system (resolved family,
    // pixel size, weight, italic, underline, strike-out).
    QFont ToQFont() const;
    // The text as it must be drawn in ToQFont(): icon code points are mapped
    // when the icon face is stood in for.
    QString MapText(const QString& text) const;

private:
    void Changed();

    QString name_;
    int height_;
    TFontStyles style_;
    TColor color_;
    int charset_;
};

// The installed family that draws the named font: the name itself when it is
// installed, a substitute for the Windows UI and icon faces, otherwise the
// name unchanged (fontconfig picks its own fall-back).
QString ResolveFontFamily(const QString& name);
// True when the named font is a Segoe icon face drawn by the FontAwesome stand-in.
bool UsesIconStandIn(const QString& name);
// The Segoe icon code points that have a FontAwesome counterpart, mapped.
QString MapIconCodePoints(const QString& text);

// Rounded a * b / c, halves away from zero (the Win32 MulDiv).
int MulDiv(int a, int b, int c);

} // namespace morvane
