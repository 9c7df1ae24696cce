/*
 * Walks a name character by character and writes control characters as visible escapes, so the
 * result stays on one line.
 */
#include "app/EscapedText.h"

namespace morvane {

QString EscapedFileName(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            out += QStringLiteral("\\n");
        } else if (u == u'\t') {
            out += QStringLiteral("\\t");
        } else if (u == u'\r') {
            out += QStringLiteral("\\r");
        } else if (u < 0x20 || u == 0x7F) {
            // Two hex digits, padded with a zero: 0x1B becomes \x1b and 0x07 becomes \x07.
            out += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace morvane
