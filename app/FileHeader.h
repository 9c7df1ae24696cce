// The header row above a file's tiles when they are grouped by file: the
// file's name and its icon count on a light band, the full path in its
// tooltip. Names are escaped: a newline or a stray byte must not break the
// row or hide what follows.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <cstddef>

namespace morvane {

// Header rows are this high, in the list's pixels.
constexpr int kFileHeaderHeight = 24;

// "shell32.dll · 12 icons" for a catalogue file name.
QString FileHeaderText(const QString& fileName, std::size_t icons);

// The full path and the count, for the tooltip.
QString FileHeaderHint(const QString& fileName, std::size_t icons);

// Draws the header's band, its lower rule and its text (elided at the end).
void PaintFileHeader(QPainter& painter, const QRect& row, const QString& text, const QFont& font);

} // namespace morvane
