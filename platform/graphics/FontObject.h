// A TFont seen through the property system: the published sub-properties
// (Font.Name, Font.Height, Font.Style, ...) that form descriptions hold. The
// object does not own the font; the control that owns both keeps them alive.
#pragma once

#include "platform/base/Colors.h"
#include "platform/base/Persistent.h"
#include "platform/graphics/Font.h"

#include <QObject>

namespace morvane {

namespace fontstyles {
Q_NAMESPACE
// The font style set under the names a form description uses.
enum TFontStyleFlag { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyleSet, TFontStyleFlag)
Q_FLAG_NS(TFontStyleSet)
} // namespace fontstyles

using fontstyles::TFontStyleSet;

class TFontObject : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(morvane::TFontStyleSet Style READ Style WRITE SetStyle)
    Q_CLASSINFO("ColorProperties", "Color")
public:
    explicit TFontObject(TFont* font, QObject* parent = nullptr);

    TFont* Font() const { return FFont; }

    int Charset() const { return FFont->Charset(); }
    void SetCharset(int value) { FFont->SetCharset(value); }
    int Color() const { return FFont->Color(); }
    void SetColor(int value) { FFont->SetColor(value); }
    int Height() const { return FFont->Height(); }
    void SetHeight(int value) { FFont->SetHeight(value); }
    QString Name() const { return FFont->Name(); }
    void SetName(const QString& value) { FFont->SetName(value); }
    int Size() const { return FFont->Size(); }
    void SetSize(int value) { FFont->SetSize(value); }
    TFontStyleSet Style() const;
    void SetStyle(TFontStyleSet value);

    // From another TFontObject: the font's attributes.
    void Assign(TPersistent* Source) override;

private:
    TFont* FFont;
};

} // namespace morvane

Q_DECLARE_OPERATORS_FOR_FLAGS(morvane::fontstyles::TFontStyleSet)
