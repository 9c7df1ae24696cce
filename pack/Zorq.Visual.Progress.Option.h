// What one paint of a progress bar draws, copied from the bar before drawing
// as a style option is copied from a widget: sizes, value and range, colours,
// corners, the band where it stands and the overlay text. Drawing reads only
// this, so it neither changes the bar nor sees it change half-way.
#pragma once

#include "pack/Zorq.Visual.Progress.Types.h"
#include "platform/base/Colors.h"

#include <QString>
#include <cstdint>

namespace morvane {

struct TProgressPaintOption {
    int Width = 0; // the control: the output surface and the text's centre
    int Height = 0;
    int WorkWidth = 0; // the work surface the bar is drawn on
    int WorkHeight = 0;
    int Position = 0;
    int Min = 0;
    int Max = 0;
    TColor Foreground = 0;
    TColor Background = 0;
    TColor BorderColor = 0;
    int BorderRadius = 0;
    bool TrueTransparency = false;

    bool BandEnabled = false;
    CProgressAnimTypes BandStyle = atyNone;
    int BandCentre = 0;    // currentp before this paint
    int BandHalfWidth = 0; // FadeSizing
    int BandSpeed = 0;     // AnimateIncSpeed

    bool TextEnabled = false;
    QString Text; // as drawn: the caption, fitted, with its percent suffix
    QString FontName;
    TColor FontColor = 0;
    int FontSize = 0;

    bool DrawsBand() const { return BandEnabled && BandStyle != atyNone; }
    // Width of the filled part of the work surface (may lie outside it).
    std::int64_t FilledWidth() const;
    // Right limit of the fade band on the work surface.
    std::int64_t BandLimit() const;
    // Where the band's centre stands after this paint: BandSpeed further on,
    // restarting at -BandHalfWidth once its trailing end has passed the fill
    // (fade) or the surface (solid); unchanged when no band is drawn.
    int NextBandCentre() const;
};

// Span of the range as the bar divides by: Max - Min, or 1 when they are equal.
std::int64_t ProgressSpan(int min, int max);
// Width of the filled part on a surface `width` pixels wide:
// (width * (position - min)) div span, truncated toward zero.
std::int64_t ProgressFilledWidth(int width, int position, int min, int max);
// Right limit of the band: Trunc((width / span) * (position - min)).
std::int64_t ProgressBandLimit(int width, int position, int min, int max);

} // namespace morvane
