/*
 * Builds the text and tooltip of a file's header row from its escaped name and icon count, and
 * paints the row.
 */
#include "app/FileHeader.h"

#include "app/EscapedText.h"
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueFilter.h"

#include <QFontMetrics>

namespace morvane {

namespace {

// A light band with a rule, as the pack's panels separate their parts.
const QColor kBand(243, 243, 243);
const QColor kRule(214, 214, 214);
const QColor kText(51, 51, 51);
constexpr int kTextIndent = 8;

} // namespace

QString FileHeaderText(const QString& fileName, std::size_t icons) {
    return EscapedFileName(CatalogueFileName(fileName)) + QStringLiteral(" \u00B7 ") +
           IconCountText(icons);
}

QString FileHeaderHint(const QString& fileName, std::size_t icons) {
    return EscapedFileName(fileName) + u'\n' + IconCountText(icons);
}

void PaintFileHeader(QPainter& painter, const QRect& row, const QString& text, const QFont& font) {
    painter.save();
    // The band leaves the bottom pixel row to the rule: in a row 24 high from 0 it covers 0 to 22
    // and the rule 23.
    painter.fillRect(row.adjusted(0, 0, 0, -1), kBand);
    painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), kRule);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(kText);
    const QRect area = row.adjusted(kTextIndent, 0, -kTextIndent, -1);
    // Measured in bold, the font it is drawn in; the plain font's widths could let the text run
    // past the area.
    const QString shown = QFontMetrics(bold).elidedText(text, Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace morvane
