/*
 * Paints a container from the outside in: outer bevel, optional fill, border gap, inner bevel,
 * then the caption in what is left. The setters store a value and ask for a repaint; those that
 * alter a bevel or the border also realign the children. PaintControl and AdjustClientRect work
 * out the same insets separately, so a change to one needs the same change in the other.
 */
#include "platform/controls/Panel.h"

namespace morvane {

namespace {
// Draws a bevel of `width` lines inside rect and shrinks rect by it.
void Frame3D(Canvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    canvas.Pen().Width = 1;
    canvas.Pen().Style = psSolid;
    // Each pass draws a ring one pixel thick and moves rect in by a pixel per side: 10 x 10 with
    // width 2 comes back as 6 x 6.
    for (int i = 0; i < width && !rect.IsEmpty(); ++i) {
        const int right = rect.Right - 1;
        const int bottom = rect.Bottom - 1;
        canvas.Pen().Color = topColor;
        canvas.MoveTo(rect.Left, bottom);
        canvas.LineTo(rect.Left, rect.Top);
        canvas.LineTo(right, rect.Top);
        canvas.Pen().Color = bottomColor;
        canvas.LineTo(right, bottom);
        canvas.LineTo(rect.Left - 1, bottom);
        rect = TRect{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
    }
}

// Only bvLowered puts the shadow on top; any other value is drawn as raised, so callers test for
// bvNone first.
void BevelColors(TBevelCut cut, TColor& top, TColor& bottom) {
    top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
}
} // namespace

TPanel::TPanel(QObject* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    UpdateFrameFormat();
}

void TPanel::Changed() {
    Invalidate();
    Realign();
}

void TPanel::SetAlignment(TAlignment value) {
    FAlignment = value;
    Invalidate();
}

void TPanel::SetVerticalAlignment(TVerticalAlignment value) {
    FVerticalAlignment = value;
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut value) {
    FBevelInner = value;
    Changed();
}

void TPanel::SetBevelOuter(TBevelCut value) {
    FBevelOuter = value;
    Changed();
}

void TPanel::SetBevelWidth(int value) {
    // A width of 0 becomes 1: a bevel is removed with bvNone, not through its width.
    FBevelWidth = std::max(1, value);
    Changed();
}

void TPanel::SetBorderWidth(int value) {
    FBorderWidth = std::max(0, value);
    Changed();
}

void TPanel::SetCaption(const QString& value) {
    FCaption = value;
    Invalidate();
}

void TPanel::SetShowCaption(bool value) {
    FShowCaption = value;
    Invalidate();
}

void TPanel::SetParentBackground(bool value) {
    FParentBackground = value;
    UpdateFrameFormat();
    Invalidate();
}

QRect TPanel::AdjustClientRect() const {
    // With border 2, bevel width 3 and both bevels the inset is 2 + 3 + 3 = 8, which leaves 169 x
    // 25 of 185 x 41.
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone) {
        inset += FBevelWidth;
    }
    if (FBevelInner != bvNone) {
        inset += FBevelWidth;
    }
    return rect().adjusted(inset, inset, -inset, -inset);
}

void TPanel::PaintControl() {
    morvane::Canvas& canvas = *Canvas();
    TRect r{0, 0, Width(), Height()};
    TColor top = clBtnHighlight;
    TColor bottom = clBtnShadow;
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, top, bottom);
        Frame3D(canvas, r, top, bottom, FBevelWidth);
    }
    // Filled after the outer bevel has shrunk r, so the fill leaves those lines alone but covers
    // the border gap.
    if (!FParentBackground) {
        canvas.Brush().Style = bsSolid;
        canvas.Brush().Color = Color();
        const TRect inner{r.Left, r.Top, r.Right, r.Bottom};
        canvas.FillRect(inner);
    }
    r = TRect{r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth,
              r.Bottom - FBorderWidth};
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, top, bottom);
        Frame3D(canvas, r, top, bottom, FBevelWidth);
    }
    if (!FShowCaption || FCaption.isEmpty()) {
        return;
    }
    canvas.SetFont(Font());
    canvas.Brush().Style = bsClear;
    const int tw = canvas.TextWidth(FCaption);
    const int th = canvas.TextHeight(FCaption);
    // Centred unless a case below matches: r.Left 1, width 183 and a 50 px text give 1 + 133 / 2 =
    // 67.
    int x = r.Left + (r.Width() - tw) / 2;
    if (FAlignment == taLeftJustify) {
        x = r.Left;
    } else if (FAlignment == taRightJustify) {
        x = r.Right - tw;
    }
    int y = r.Top + (r.Height() - th) / 2;
    if (FVerticalAlignment == taAlignTop) {
        y = r.Top;
    } else if (FVerticalAlignment == taAlignBottom) {
        y = r.Bottom - th;
    }
    canvas.TextOut(x, y, FCaption);
}

} // namespace morvane
