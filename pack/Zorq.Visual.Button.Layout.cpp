/*
 * Computes positions for a button's caption, glyph box and sub-text from sizes measured
 * beforehand. The first switch sets the vertical places, the second the horizontal ones, and the
 * sub-text is then placed from the caption. An empty caption overrides the glyph position at the
 * end, so that step must follow both switches. Nothing is clipped, so content larger than the
 * button can get negative coordinates.
 */
#include "pack/Zorq.Visual.Button.Layout.h"

namespace morvane {

namespace {
// The width of the drawing pen at layout time, kept off the edge.
constexpr int kPen = 1;
} // namespace

ButtonLayout ComputeButtonLayout(const ButtonLayoutInput& in) {
    ButtonLayout out;
    const int S = in.Spacing;
    const int M = in.WallSpacing;
    const int W = in.Width;

    switch (in.Layout) {
    case cpLeft:
    case cpRight:
        // Half the sub-text height is taken off to lift the caption and make room below it.
        out.TextY = in.Height / 2 - in.TH / 2 - in.SH / 2;
        out.GlyphY = out.TextY;
        break;
    case cpTop:
        // Height 100, TH 20, GH 30, S 5 and no sub-text give TextY 55 and GlyphY 20: glyph 20 to
        // 50, gap, caption 55 to 75.
        out.TextY = in.Height / 2 - in.TH / 2 + in.GH / 2 - in.SH / 2;
        out.GlyphY = out.TextY - S - in.GH;
        break;
    case cpBottom:
        // The mirror of cpTop: the glyph box starts below the caption and
        // the sub-text.
        out.TextY = in.Height / 2 - in.TH / 2 - in.GH / 2 - in.SH / 2;
        out.GlyphY = out.TextY + in.TH + in.SH + S;
        break;
    }

    switch (in.Layout) {
    case cpLeft:
        switch (in.Align) {
        case taLeftJustify:
            // One S lies before the glyph box and one after it. With M 10, S 5 and GW 20 the glyph
            // starts at 16 and the caption at 41.
            out.TextX = kPen + M + 2 * S + in.GW;
            out.GlyphX = kPen + M + S;
            break;
        case taRightJustify:
            out.TextX = W - kPen - M - S - in.TW;
            out.GlyphX = out.TextX - in.GW - S;
            break;
        case taCenter:
            // The caption shifts right by half the glyph width. W 200, TW 60, GW 20 and S 5 give
            // TextX 80 and GlyphX 55.
            out.TextX = W / 2 - in.TW / 2 + in.GW / 2;
            out.GlyphX = out.TextX - in.GW - S;
            break;
        }
        break;
    case cpRight:
        switch (in.Align) {
        case taLeftJustify:
            out.TextX = kPen + M + S;
            out.GlyphX = out.TextX + in.TW + S;
            break;
        case taRightJustify:
            // Leaves room for the glyph box at the wall, so the caption ends S before it.
            out.TextX = W - kPen - M - 2 * S - in.TW - in.GW;
            out.GlyphX = W - kPen - M - S - in.GW;
            break;
        case taCenter:
            out.TextX = W / 2 - in.TW / 2 - in.GW / 2;
            out.GlyphX = out.TextX + in.TW + S;
            break;
        }
        break;
    case cpTop:
    case cpBottom:
        switch (in.Align) {
        case taLeftJustify:
            out.TextX = kPen + M + S;
            out.GlyphX = kPen + M + S;
            break;
        case taRightJustify:
            out.TextX = W - kPen - M - S - in.TW;
            out.GlyphX = W - kPen - M - S - in.GW;
            break;
        case taCenter:
            out.TextX = W / 2 - in.TW / 2;
            out.GlyphX = W / 2 - in.GW / 2;
            break;
        }
        break;
    }

    out.SubY = out.TextY + in.SH;
    switch (in.Align) {
    case taLeftJustify:
        out.SubX = out.TextX;
        break;
    case taRightJustify:
        // Lines up the right edges of sub-text and caption.
        out.SubX = out.TextX + in.TW - in.SW;
        break;
    case taCenter:
        // Centred on the button, not on the caption, which a glyph at its side may have shifted.
        out.SubX = W / 2 - in.SW / 2;
        break;
    }

    // Alignment and image side no longer matter for the glyph; the caption and sub-text positions
    // stay as computed.
    if (in.CaptionEmpty) {
        out.GlyphX = W / 2 - in.GW / 2;
        out.GlyphY = in.Height / 2 - in.GH / 2;
    }
    return out;
}

} // namespace morvane
