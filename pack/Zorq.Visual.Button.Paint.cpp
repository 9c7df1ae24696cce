// CButton painting: the whole button is drawn into an off-screen image, which
// is then drawn (shrunk by the press animation) into a second image that is
// copied onto the control. Nothing is cached between paints.
#include "pack/Zorq.Canvas.h"
#include "pack/Zorq.GDI.h"
#include "pack/Zorq.Round.h"
#include "pack/Zorq.Utilities.h"
#include "pack/Zorq.Visual.Button.Layout.h"
#include "pack/Zorq.Visual.Button.h"
#include "platform/base/Errors.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/VisualStyle.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>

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

QString FromCodePoint(char32_t cp) {
    return QString::fromUcs4(&cp, 1);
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

TColor CButton::GrayscaleColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    const int a = (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3;
    return RGB(a, a, a);
}

QString CButton::GlyphOf(CButtonIcon icon) const {
    switch (icon) {
    case cicNone:
        return {};
    case cicSegoeFluent:
        return FSegoeIcon;
    case cicYes:
        return FromCodePoint(0x2714);
    case cicNo:
        return FromCodePoint(0x274C);
    case cicTrueYes:
        return FromCodePoint(0x2705);
    case cicNoAllow:
        return FromCodePoint(0x1F6AB);
    case cicQuestion:
        return FromCodePoint(0x2754) + QLatin1Char(' ');
    case cicWarning:
        return FromCodePoint(0x26A0);
    case cicStart:
        return FromCodePoint(0x27A4);
    case cicNext:
        return FromCodePoint(0x1405);
    case cicBack:
        return FromCodePoint(0x140A);
    case cicUp:
        return FromCodePoint(0x1403);
    case cicDown:
        return FromCodePoint(0x1401);
    case cicArrow:
        return FromCodePoint(0x279C);
    case cicEnter:
        return FromCodePoint(0x27A5);
    case cicRetry:
        return FromCodePoint(0x1F501);
    case cicDownload:
        return FromCodePoint(0x25BC) + QLatin1Char(' ');
    case cicUpload:
        return FromCodePoint(0x25B2);
    case cicSearch:
        return FromCodePoint(0x1F50E);
    case cicSearchL:
        return FromCodePoint(0x1F50D);
    }
    return {};
}

namespace {
int FadeWeight(const CButtonAnimations& a, int step) {
    const int weight = (255 / a.FadeSteps()) * step;
    return weight < 0 ? 0 : (weight > 255 ? 255 : weight);
}
} // namespace

TColor CButton::GetBackColor(CButtonState FromState, CButtonState ToState, int Step, bool Flat,
                             bool Gradient) const {
    const int m = FFlatComplete ? 0 : 1;
    auto colorOf = [&](CButtonState state) -> TColor {
        if (Gradient) {
            return FGradientSet->ForState(state);
        }
        if (Flat) {
            const int amount = state == mbsDown ? -15 : (state == mbsEnter ? -5 : -3);
            return ChangeColorLight(FPen->Color(), amount * m);
        }
        return FColors->ForState(state);
    };
    if (FAnimations->FadeAnimation()) {
        return ColorBlend(colorOf(FromState), colorOf(ToState),
                          static_cast<std::uint8_t>(FadeWeight(*FAnimations, Step)));
    }
    return colorOf(ToState);
}

TColor CButton::GetTextColor(CButtonState FromState, CButtonState ToState, int Step) const {
    if (FAnimations->FadeAnimation()) {
        return ColorBlend(FTextColors->ForState(FromState), FTextColors->ForState(ToState),
                          static_cast<std::uint8_t>(FadeWeight(*FAnimations, Step)));
    }
    return FTextColors->ForState(ToState);
}

void CButton::PaintControl() {
    // 1. Nothing to draw on or for.
    if (parentWidget() == nullptr || Destroying()) {
        return;
    }
    // 2. Derived settings.
    ApplyGlobalPreset();
    ApplyAccentColor();
    SetPreset(FPreset);

    // 3. The colour around the face.
    const VisualStyle& style = TStyleManager::ActiveStyle();
    if (FPen->FormSyncedColor()) {
        if (StringInArray(style.Name(), FormColorStyles)) {
            if (TForm* form = GetParentForm(this)) {
                FPen->SetColor(form->Color());
            }
        } else {
            FPen->SetColor(style.GetSystemColor(clBtnFace));
        }
    } else if (ParentColor()) {
        FPen->SetColor(style.GetSystemColor(Color()));
    }

    const int W = Width();
    const int H = Height();
    const int PW = FPen->Width();
    const bool enabled = Enabled();
    const int step = FAnimations->TimeProg;

    // 4. The button image, filled with the pen colour of the state.
    Bitmap image(std::max(W, 1), std::max(H, 1), pf24bit);
    morvane::Canvas& c = image.Canvas();
    c.Brush().Style = bsSolid;
    c.Brush().Color = FPen->ForState(FState);
    c.FillRect(Rect(0, 0, W, H));

    // 5. Face and caption colours.
    c.SetFont(FFont);
    c.Brush().Color = GetBackColor(FPreviousState, FState, step, false, false);
    c.Font().SetColor(GetTextColor(FPreviousState, FState, step));
    if (FFlatBT) {
        c.Font().SetColor(c.Brush().Color);
        c.Brush().Color = GetBackColor(FPreviousState, FState, step, true, false);
    }

    // 6. Face, greyed when disabled.
    const TRect face = Rect(PW, PW, W - PW, H - PW);
    if (!enabled) {
        if (FFlatBT) {
            c.Font().SetColor(FTextColors->BLine());
        } else {
            c.Brush().Color = GrayscaleColor(c.Brush().Color);
        }
    }

    // 7. Fill it.
    if (FGradientSet->Enabled()) {
        DrawHorizontalGradient(c, face, c.Brush().Color,
                               GetBackColor(FPreviousState, FState, step, false, true));
    } else {
        c.FillRect(face);
    }

    // 8. Caption size fitted to the width, for this paint only.
    if (FFontAutoSize->Enabled() && !FText.isEmpty()) {
        const int textWidth = c.TextWidth(FText);
        if (textWidth > 0) {
            int size = static_cast<int>(std::trunc(static_cast<double>(W - 1) / textWidth * 7.0));
            if (FFontAutoSize->Max() != -1 && size > FFontAutoSize->Max()) {
                size = FFontAutoSize->Max();
            }
            if (FFontAutoSize->Min() != -1 && size < FFontAutoSize->Min()) {
                size = FFontAutoSize->Min();
            }
            c.Font().SetSize(size);
        }
    }

    // 9. Caption and sub-text sizes.
    QString caption = FText;
    int spacing = 5;
    if (!FEnableCaption) {
        caption.clear();
        spacing = 0;
    }
    const TSize captionSize = CaptionExtent(c, caption);
    const int TW = captionSize.cx;
    const int TH = captionSize.cy;
    int SW = 0;
    int SH = 0;
    if (FEnableSubText) {
        FSubTextFont.SetColor(c.Font().Color());
        const TSize sub = CaptionExtent(c, FSubText);
        SW = sub.cx;
        SH = sub.cy;
    }

    // 10.
    c.Brush().Style = bsClear;
    if (!enabled) {
        c.Font().SetColor(GrayscaleColor(c.Font().Color()));
    }

    // 11.
    const QString glyph = GlyphOf(FCIcon);

    // 12. Layout and glyph box, guarded: a failure keeps what was computed.
    ButtonLayout pos;
    bool glyphFailed = false;
    try {
        const Graphic* picture = FBitmap->Get().Empty() ? nullptr : FBitmap->Get().GetGraphic();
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
        if ((FImageLayout == cpTop || FImageLayout == cpBottom) && picture == nullptr &&
            !caption.isEmpty()) {
            GW += GW / 2;
            GH += GH / 2;
        }
        if (FCIcon == cicNone && picture == nullptr) {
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
        in.WallSpacing = FTxtWSpace;
        in.Layout = FImageLayout;
        in.Align = FAlign;
        in.CaptionEmpty = caption.isEmpty();
        pos = ComputeButtonLayout(in);

        if (picture != nullptr) {
            std::unique_ptr<Graphic> drawn = picture->Clone();
            if (auto* bitmap = dynamic_cast<Bitmap*>(drawn.get())) {
                bitmap->SetTransparent(true);
            }
            DrawGraphicOpacity(c, Rect(pos.GlyphX, pos.GlyphY, pos.GlyphX + GW, pos.GlyphY + GH),
                               *drawn, enabled ? 255 : 100, false);
        } else if (!glyph.isEmpty()) {
            const TFont kept = c.Font();
            c.SetFont(TFont());
            if (FCIcon == cicSegoeFluent) {
                c.Font().SetName(!FSegoeMetro && Screen::HasFont(kFluentIcons) ? kFluentIcons
                                                                               : kMdl2Assets);
            }
            const QString drawnGlyph =
                FCIcon == cicSegoeFluent ? glyph : GlyphInAvailableFont(c.Font(), glyph);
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

    // 13. A failed glyph step shows a no-entry sign before the caption.
    if (glyphFailed) {
        caption = FromCodePoint(kNoEntrySign) + caption;
    }

    // 14. Caption and sub-text.
    c.TextOut(pos.TextX, pos.TextY, caption);
    if (FEnableSubText) {
        c.SetFont(FSubTextFont);
        c.TextOut(pos.SubX, pos.SubY, FSubText);
    }

    // 15. Underline.
    if (FUnderLine->Enable()) {
        c.Brush().Style = bsSolid;
        c.Brush().Color = FColors->BLine();
        const int T = FUnderLine->UnderLineThicknes();
        if (FUnderLine->UnderLineRound()) {
            c.Pen().Color = enabled ? FColors->BLine() : GrayscaleColor(FColors->BLine());
            c.Pen().Width = T;
            c.Brush().Style = bsClear;
            c.Pen().Style = psSolid;
            c.RoundRect((-T) / 2, -T, W + T / 2, H - PW, FRoundAmount, 3 * FRoundAmount);
        } else {
            const int thick = static_cast<int>(std::trunc(H / 50.0 * T));
            c.FillRect(Rect(PW, H - thick, W - PW, H - PW));
        }
    }

    // 16. Everything outside the rounded face in the pen colour.
    if (FTransparent) {
        c.Brush().Style = bsClear;
        c.Pen().Color = FPen->ForState(FState);
        c.Pen().Width = 1;
        c.Pen().Style = psSolid;
        for (int i = 0; i <= FRoundAmount; ++i) {
            c.RoundRect(0, 0, W, H, i, i);
        }
    }

    // 17. Output, shrunk toward the centre by the press animation.
    const TRect dest = Rect(ShX / 2, ShY / 2, W - Round(ShX / 2.0), H - Round(ShY / 2.0));
    Bitmap output(std::max(W, 1), std::max(H, 1), pf24bit);
    morvane::Canvas& out = output.Canvas();
    out.Brush().Style = bsSolid;
    out.Brush().Color = style.GetSystemColor(Color());
    out.FillRect(Rect(0, 0, W, H));
    DrawBitmapOpacity(out, dest, image, 255, false);
    Canvas()->CopyRect(Rect(0, 0, W, H), out, Rect(0, 0, W, H));
}

} // namespace morvane
