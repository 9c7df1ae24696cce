// Where a button puts its caption, glyph box and sub-text: a pure function of
// the measured sizes, the image layout and the alignment.
#pragma once

#include "pack/Zorq.Visual.Button.Types.h"
#include "platform/base/ControlTypes.h"

namespace morvane {

struct ButtonLayoutInput {
    int Width = 0;
    int Height = 0;
    int TW = 0; // caption width and height
    int TH = 0;
    int SW = 0; // sub-text width and height
    int SH = 0;
    int GW = 0; // glyph box width and height
    int GH = 0;
    int Spacing = 0;     // between glyph box and caption
    int WallSpacing = 0; // TextWallSpacing: from the edge
    CPosition Layout = cpLeft;
    TAlignment Align = taCenter;
    bool CaptionEmpty = false; // the glyph box is then centred
};

struct ButtonLayout {
    int TextX = 0;
    int TextY = 0;
    int GlyphX = 0;
    int GlyphY = 0;
    int SubX = 0;
    int SubY = 0;
};

ButtonLayout ComputeButtonLayout(const ButtonLayoutInput& in);

} // namespace morvane
