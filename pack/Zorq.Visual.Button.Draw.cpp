#include "pack/Zorq.Visual.Button.Draw.h"

#include "pack/Zorq.Canvas.h"
#include "pack/Zorq.GDI.h"
#include "pack/Zorq.Round.h"
#include "pack/Zorq.Visual.Button.Layout.h"
#include "platform/base/Errors.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Screen.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace morvane {

namespace {

const QString kFluentIcons = QStringLiteral("Segoe Fluent Icons");
const QString kMdl2Assets = QStringLiteral("Segoe MDL2 Assets");
const QString kIconFont = QStringLiteral("FontAwesome");
constexpr char32_t kNoEntrySign = 0x1F6AB;

// A layout computation that cannot give a size (a division by zero, a result
// out of range) abandons the glyph step.
class EGlyphLayoutError : public EMorvaneError {
public:
    using EMorvaneError::EMorvaneError;
};

double Divide(double a, double b) {
    if (b == 0.0) {
        throw EGlyphLayoutError("Floating point division by zero");
    }
    return a / b;
}

int RoundChecked(double value) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<int>::max()) {
        throw EGlyphLayoutError("Invalid floating point operation");
    }
    return Round(value);
}

// Built-in symbols the default face may lack, and the icon-font glyph that
// draws the same thing.
struct SymbolStandIn {
    char32_t symbol;
    char16_t icon;
};
constexpr SymbolStandIn kSymbolStandIns[] = {
    {0x2714, 0xF00C}, {0x274C, 0xF00D},  {0x2705, 0xF14A},  {0x1F6AB, 0xF05E}, {0x2754, 0xF128},
    {0x26A0, 0xF071}, {0x27A4, 0xF0DA},  {0x1405, 0xF0DA},  {0x140A, 0xF0D9},  {0x1403, 0xF0D8},
    {0x1401, 0xF0D7}, {0x279C, 0xF061},  {0x27A5, 0xF064},  {0x1F501, 0xF01E}, {0x25BC, 0xF0D7},
    {0x25B2, 0xF0D8}, {0x1F50E, 0xF002}, {0x1F50D, 0xF002},
};

// When the canvas font has no glyph for the symbol, switch it to the icon
// font and return the icon-font glyph; otherwise return the glyph unchanged.
QString GlyphInAvailableFont(TFont& font, const QString& glyph) {
    const QList<uint> codes = glyph.toUcs4();
    if (codes.isEmpty()) {
        return glyph;
    }
    const QFontMetrics metrics(font.ToQFont());
    if (metrics.inFontUcs4(codes.front())) {
        return glyph;
    }
    for (const SymbolStandIn& s : kSymbolStandIns) {
        if (s.symbol == codes.front() && Screen::HasFont(kIconFont)) {
            font.SetName(kIconFont);
            return QString(QChar(s.icon));
        }
    }
    return glyph;
}

// Text extent of a caption; an empty caption takes no room.
TSize CaptionExtent(const Canvas& canvas, const QString& text) {
    return text.isEmpty() ? TSize{} : canvas.TextExtent(text);
}

} // namespace

void DrawButtonImage(const TButtonPaintOption& option, Canvas& c) {
    const int W = option.Width;
    const int H = option.Height;
    const int PW = option.PenWidth;
    const bool enabled = option.Enabled;

    // The pen colour of the state around everything.
    c.Brush().Style = bsSolid;
    c.Brush().Color = option.StatePenColor;
    c.FillRect(Rect(0, 0, W, H));

    // Face and caption colours.
    c.SetFont(option.Font);
    c.Brush().Color = option.BackColor(false, false);
    c.Font().SetColor(option.Fade.TextColor(option.PreviousState, option.State, option.FadeStep));
    if (option.FlatButton) {
        c.Font().SetColor(c.Brush().Color);
        c.Brush().Color = option.BackColor(true, false);
    }

    // The face, greyed when disabled.
    const TRect face = Rect(PW, PW, W - PW, H - PW);
    if (!enabled) {
        if (option.FlatButton) {
            c.Font().SetColor(option.DisabledTextColor);
        } else {
            c.Brush().Color = GrayscaleColor(c.Brush().Color);
        }
    }
    if (option.GradientEnabled) {
        DrawHorizontalGradient(c, face, c.Brush().Color, option.BackColor(false, true));
    } else {
        c.FillRect(face);
    }

    // Caption size fitted to the width, for this paint only.
    if (option.FontAutoSize && !option.Text.isEmpty()) {
        const int textWidth = c.TextWidth(option.Text);
        if (textWidth > 0) {
            int size = static_cast<int>(std::trunc(static_cast<double>(W - 1) / textWidth * 7.0));
            if (option.FontAutoSizeMax != -1 && size > option.FontAutoSizeMax) {
                size = option.FontAutoSizeMax;
            }
            if (option.FontAutoSizeMin != -1 && size < option.FontAutoSizeMin) {
                size = option.FontAutoSizeMin;
            }
            c.Font().SetSize(size);
        }
    }

    // Caption and sub-text sizes, both measured in the caption font.
    QString caption = option.Text;
    int spacing = 5;
    if (!option.ShowCaption) {
        caption.clear();
        spacing = 0;
    }
    const TSize captionSize = CaptionExtent(c, caption);
    const int TW = captionSize.cx;
    const int TH = captionSize.cy;
    int SW = 0;
    int SH = 0;
    if (option.SubTextEnabled) {
        const TSize sub = CaptionExtent(c, option.SubText);
        SW = sub.cx;
        SH = sub.cy;
    }

    c.Brush().Style = bsClear;
    if (!enabled) {
        c.Font().SetColor(GrayscaleColor(c.Font().Color()));
    }

    // Layout and glyph box, guarded: a failure keeps what was computed.
    ButtonLayout pos;
    bool glyphFailed = false;
    try {
        const Graphic* picture = option.Picture;
        int GH = TH;
        int GW = 0;
        if (GH == 0) {
            GH = Round(H / 1.2);
        }
        if (picture != nullptr) {
            const double IW = picture->Width();
            const double IH = picture->Height();
            GW = RoundChecked(Divide(IW, Divide(IH, GH)));
            if (GW > W - 2 * PW) {
                GW = Round(W / 1.2);
                GH = RoundChecked(Divide(IH, Divide(IW, GW)));
            }
        }
        if (GW == 0) {
            GW = GH;
        }
        if ((option.ImageLayout == cpTop || option.ImageLayout == cpBottom) && picture == nullptr &&
            !caption.isEmpty()) {
            GW += GW / 2;
            GH += GH / 2;
        }
        if (option.Icon == cicNone && picture == nullptr) {
            GW = 0;
            GH = 0;
            spacing = 0;
        }
        ButtonLayoutInput in;
        in.Width = W;
        in.Height = H;
        in.TW = TW;
        in.TH = TH;
        in.SW = SW;
        in.SH = SH;
        in.GW = GW;
        in.GH = GH;
        in.Spacing = spacing;
        in.WallSpacing = option.TextWallSpacing;
        in.Layout = option.ImageLayout;
        in.Align = option.Alignment;
        in.CaptionEmpty = caption.isEmpty();
        pos = ComputeButtonLayout(in);

        if (picture != nullptr) {
            std::unique_ptr<Graphic> drawn = picture->Clone();
            if (auto* bitmap = dynamic_cast<Bitmap*>(drawn.get())) {
                bitmap->SetTransparent(true);
            }
            DrawGraphicOpacity(c, Rect(pos.GlyphX, pos.GlyphY, pos.GlyphX + GW, pos.GlyphY + GH),
                               *drawn, enabled ? 255 : 100, false);
        } else if (!option.Glyph.isEmpty()) {
            const TFont kept = c.Font();
            c.SetFont(TFont());
            if (option.Icon == cicSegoeFluent) {
                c.Font().SetName(!option.SegoeMetro && Screen::HasFont(kFluentIcons) ? kFluentIcons
                                                                                     : kMdl2Assets);
            }
            const QString drawnGlyph = option.Icon == cicSegoeFluent
                                           ? option.Glyph
                                           : GlyphInAvailableFont(c.Font(), option.Glyph);
            c.Font().SetColor(kept.Color());
            // Measured with the glyph's own font, so the glyph fills its box.
            GetMaxFontSize(c, drawnGlyph, GW, GH);
            if (caption.isEmpty()) {
                pos.GlyphX = W / 2 - c.TextWidth(drawnGlyph) / 2;
            } else {
                pos.GlyphX += (GW - c.TextWidth(drawnGlyph)) / 2;
            }
            pos.GlyphY += (GH - c.TextHeight(drawnGlyph)) / 2;
            c.TextOut(pos.GlyphX, pos.GlyphY, drawnGlyph);
            c.SetFont(kept);
        }
    } catch (const EMorvaneError&) {
        glyphFailed = true;
    }

    // A failed glyph step shows a no-entry sign before the caption.
    if (glyphFailed) {
        caption = QString::fromUcs4(&kNoEntrySign, 1) + caption;
    }

    c.TextOut(pos.TextX, pos.TextY, caption);
    if (option.SubTextEnabled) {
        c.SetFont(option.SubTextFont);
        c.TextOut(pos.SubX, pos.SubY, option.SubText);
    }

    if (option.UnderLine) {
        c.Brush().Style = bsSolid;
        c.Brush().Color = option.LineColor;
        const int T = option.UnderLineThicknes;
        if (option.UnderLineRound) {
            c.Pen().Color = enabled ? option.LineColor : GrayscaleColor(option.LineColor);
            c.Pen().Width = T;
            c.Brush().Style = bsClear;
            c.Pen().Style = psSolid;
            c.RoundRect((-T) / 2, -T, W + T / 2, H - PW, option.RoundAmount,
                        3 * option.RoundAmount);
        } else {
            const int thick = static_cast<int>(std::trunc(H / 50.0 * T));
            c.FillRect(Rect(PW, H - thick, W - PW, H - PW));
        }
    }

    // Everything outside the rounded face in the pen colour. Past the
    // button's size a corner ellipse is cut to it, so larger corners repeat
    // the same outline and are not drawn again.
    if (option.RoundTransparent) {
        c.Brush().Style = bsClear;
        c.Pen().Color = option.StatePenColor;
        c.Pen().Width = 1;
        c.Pen().Style = psSolid;
        const int outlines = std::min(option.RoundAmount, std::max(W, H) + 2);
        for (int i = 0; i <= outlines; ++i) {
            c.RoundRect(0, 0, W, H, i, i);
        }
    }
}

void DrawButton(const TButtonPaintOption& option, Canvas& target) {
    const int W = option.Width;
    const int H = option.Height;
    // Both surfaces at the target's scale: the button is drawn for the screen.
    const int scale = target.Scale();
    Bitmap image(std::max(W, 1) * scale, std::max(H, 1) * scale, pf24bit);
    image.Canvas().SetScale(scale);
    DrawButtonImage(option, image.Canvas());

    // Shrunk toward the centre by the press animation.
    const int shX = option.ShrinkX;
    const int shY = option.ShrinkY;
    const TRect dest = Rect(shX / 2, shY / 2, W - Round(shX / 2.0), H - Round(shY / 2.0));
    Bitmap output(std::max(W, 1) * scale, std::max(H, 1) * scale, pf24bit);
    Canvas& out = output.Canvas();
    out.SetScale(scale);
    out.Brush().Style = bsSolid;
    out.Brush().Color = option.BackgroundColor;
    out.FillRect(Rect(0, 0, W, H));
    DrawBitmapOpacity(out, dest, image, 255, false);
    target.CopyRect(Rect(0, 0, W, H), out, Rect(0, 0, W, H));
}

} // namespace morvane
