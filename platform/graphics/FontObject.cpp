/*
 * Adapts a borrowed TFont to the property system. Reads and writes go straight to that font, so it
 * must outlive the object. Only the style set needs translating, and one table of bit pairs serves
 * both directions.
 */
#include "platform/graphics/FontObject.h"

namespace morvane {

namespace {
struct StyleBit {
    TFontStyle Style;
    fontstyles::TFontStyleFlag Flag;
};
constexpr StyleBit kStyleBits[] = {{TFontStyle::fsBold, fontstyles::fsBold},
                                   {TFontStyle::fsItalic, fontstyles::fsItalic},
                                   {TFontStyle::fsUnderline, fontstyles::fsUnderline},
                                   {TFontStyle::fsStrikeOut, fontstyles::fsStrikeOut}};
} // namespace

TFontObject::TFontObject(TFont* font, QObject* parent) : TPersistent(parent), FFont(font) {}

TFontStyleSet TFontObject::Style() const {
    TFontStyleSet result;
    for (const StyleBit& bit : kStyleBits) {
        if (FFont->Style().Contains(bit.Style)) {
            result |= bit.Flag;
        }
    }
    return result;
}

void TFontObject::SetStyle(TFontStyleSet value) {
    // Starts empty and is set in one call, so styles absent from the value are cleared and the
    // font sees a single change.
    TFontStyles styles;
    for (const StyleBit& bit : kStyleBits) {
        if (value.testFlag(bit.Flag)) {
            styles.Include(bit.Style);
        }
    }
    FFont->SetStyle(styles);
}

void TFontObject::Assign(TPersistent* Source) {
    if (auto* other = qobject_cast<TFontObject*>(Source)) {
        FFont->Assign(*other->FFont);
        return;
    }
    TPersistent::Assign(Source);
}

} // namespace morvane
