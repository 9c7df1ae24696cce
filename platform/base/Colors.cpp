/*
 * Translates colour values in two independent ways: to plain RGB through a table of system
 * colours, and to and from constant names through a list searched from the start. Both tables are
 * compile-time constants, so the functions share no changing state.
 */
#include "platform/base/Colors.h"

#include <array>
#include <cstring>
#include <iterator>

namespace morvane {
namespace {

// Windows' default system colours (as RGB triples), by index.
constexpr std::array<TColor, 31> kSystemColors = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
    RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
    RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
    RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
    RGB(255, 255, 225), RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234),
    RGB(215, 228, 242), RGB(51, 153, 255),  RGB(240, 240, 240),
};

// The name points to a string literal, so the pointer ColorName hands out stays valid for the
// whole run.
struct NamedColor {
    const char* name;
    TColor color;
};

// Each value occurs once here, so a name turned into a colour turns back into the same name.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
};

} // namespace

TColor GetSysColor(int index) {
    // Indexes outside 0 to 30 give 0, which is black. Index 25 has a table entry but no named
    // constant.
    if (index < 0 || index >= static_cast<int>(kSystemColors.size()))
        return 0;
    return kSystemColors[static_cast<std::size_t>(index)];
}

TColor ColorToRGB(TColor color) {
    // The sign bit marks a system colour. clBtnFace is 0xFF00000F, so its low byte gives index 15
    // and the result is 0xF0F0F0; clNone and clDefault are positive and pass through as they are.
    return color < 0 ? GetSysColor(color & 0xFF) : color;
}

bool ColorFromName(const char* name, TColor& color) {
    for (const auto& entry : kNamedColors) {
        // The match is case-sensitive, and an unknown name leaves color untouched.
        if (std::strcmp(entry.name, name) == 0) {
            color = entry.color;
            return true;
        }
    }
    return false;
}

const char* ColorName(TColor color) {
    for (const auto& entry : kNamedColors) {
        // Raw values are compared, not resolved ones: clWindow and clWhite both resolve to
        // 0xFFFFFF yet keep their own names.
        if (entry.color == color)
            return entry.name;
    }
    return nullptr;
}

} // namespace morvane
