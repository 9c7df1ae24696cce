/*
 * Turns one catalogue entry into the text of one column's cell. DetailsCellText picks the value by
 * column and leaves those that need more work to the helpers before it. Facts the entry lacks give
 * an empty string, so the cell stays blank.
 */
#include "app/DetailsCells.h"

#include "app/EscapedText.h"
#include "app/catalogue/CatalogueFilter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace morvane {

namespace {

QString ResourceText(const core::IconFacts& facts) {
    if (!facts.name) {
        return {};
    }
    // A resource is named by a number or by text, and only the text needs escaping.
    if (const auto* id = std::get_if<std::uint16_t>(&*facts.name)) {
        return QString::number(*id);
    }
    const auto& name = std::get<std::u16string>(*facts.name);
    return EscapedFileName(QString::fromStdU16String(name));
}

QString SizesText(const TDataItems& e) {
    if (e.Unreadable) {
        // A free function has no tr() of its own, so the view's translation context is spelled
        // out.
        return QCoreApplication::translate("morvane::TDetailsView", "Cannot be read");
    }
    QStringList sizes;
    for (const int w : core::StoredWidths(e.Facts)) {
        sizes << QString::number(w);
    }
    return sizes.join(u' ');
}

QString FormatsText(const core::IconFacts& facts) {
    QStringList formats;
    if (core::HasBmpEntry(facts)) {
        formats << QStringLiteral("BMP");
    }
    if (core::HasPngEntry(facts)) {
        formats << QStringLiteral("PNG");
    }
    return formats.join(QStringLiteral(", "));
}

} // namespace

QString DetailsCellText(const TDataItems& e, DetailsColumn column, std::uint32_t copies) {
    switch (column) {
    case DetailsColumn::Picture:
        return {};
    case DetailsColumn::File:
        return EscapedFileName(CatalogueFileName(e.FileName));
    case DetailsColumn::Index:
        return QString::number(e.Index);
    case DetailsColumn::Resource:
        return ResourceText(e.Facts);
    case DetailsColumn::Sizes:
        return SizesText(e);
    case DetailsColumn::Depth: {
        const int depth = core::DeepestDepth(e.Facts);
        return depth > 0 ? QString::number(depth) : QString();
    }
    case DetailsColumn::Formats:
        return FormatsText(e.Facts);
    case DetailsColumn::Bytes:
        // Blank, not 0, when Facts holds no entries. The locale is fixed to English, so 1234567
        // reads 1,234,567 whatever the user's settings.
        return e.Facts.entries.empty()
                   ? QString()
                   : QLocale(QLocale::English).toString(qulonglong{e.Facts.groupBytes});
    case DetailsColumn::Copies:
        return copies > 0 ? QString::number(copies) : QString();
    }
    // Reached only by a value that has no case above, as each case returns.
    return {};
}

} // namespace morvane
