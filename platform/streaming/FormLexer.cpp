/*
 * Cuts the text into tokens, one per call. Next() skips white space, picks the kind of token from
 * its first character (or two after a minus sign) and hands numbers and strings to their own
 * methods, which carry on from the shared position pos_. Nothing is read ahead or put back, so the
 * caller holds the current token. Line breaks are counted in SkipSpace() alone, which is enough
 * because no token can contain one.
 */
#include "platform/streaming/FormLexer.h"

#include "platform/streaming/FormTree.h"

namespace morvane {

// Number() leaves text empty, so numbers are named by kind; the default case would print an empty
// pair of quotes.
QString DescribeToken(const FormToken& t) {
    switch (t.kind) {
    case FormToken::Kind::End:
        return QStringLiteral("end of text");
    case FormToken::Kind::String:
        return QStringLiteral("a string");
    case FormToken::Kind::Integer:
    case FormToken::Kind::Float:
        return QStringLiteral("a number");
    default:
        return QLatin1Char('\'') + t.text + QLatin1Char('\'');
    }
}

FormToken FormLexer::Next() {
    SkipSpace();
    FormToken t;
    // Taken after the skip, so errors name the line the token starts on, not the one the previous
    // token ended on.
    t.line = line_;
    if (pos_ >= s_.size()) {
        return t;
    }
    const QChar c = s_[pos_];
    if (c.isLetter() || c == QLatin1Char('_')) {
        t.kind = FormToken::Kind::Identifier;
        const qsizetype start = pos_;
        // A dot joins only when a letter or underscore follows: Font.Name is one token, while
        // Font.1 gives Font, a '.' symbol and the number 1.
        while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == u'_' ||
                                    (s_[pos_] == u'.' && pos_ + 1 < s_.size() &&
                                     (s_[pos_ + 1].isLetter() || s_[pos_ + 1] == u'_')))) {
            ++pos_;
        }
        t.text = s_.mid(start, pos_ - start);
        return t;
    }
    // A minus belongs to the number only when it touches it; in '- 5' it comes out as a symbol.
    if (c.isDigit() || c == u'$' ||
        (c == u'-' && pos_ + 1 < s_.size() && (s_[pos_ + 1].isDigit() || s_[pos_ + 1] == u'$'))) {
        return Number(t);
    }
    if (c == u'\'' || c == u'#') {
        return String(t);
    }
    t.kind = FormToken::Kind::Symbol;
    t.text = QString(c);
    ++pos_;
    return t;
}

void FormLexer::SkipSpace() {
    while (pos_ < s_.size()) {
        const QChar c = s_[pos_];
        if (c == u'\n') {
            ++line_;
        } else if (!c.isSpace()) {
            break;
        }
        ++pos_;
    }
}

FormToken FormLexer::Number(FormToken t) {
    const qsizetype start = pos_;
    bool negative = false;
    if (s_[pos_] == u'-') {
        negative = true;
        ++pos_;
    }
    bool ok = false;
    if (pos_ < s_.size() && s_[pos_] == u'$') {
        ++pos_;
        const qsizetype digits = pos_;
        while (pos_ < s_.size() && IsHex(s_[pos_])) {
            ++pos_;
        }
        // Fails on no digits and on values above 64 bits. All 64 bits may be used, so
        // $FFFFFFFFFFFFFFFF comes out as -1.
        const quint64 v = s_.mid(digits, pos_ - digits).toULongLong(&ok, 16);
        if (!ok) {
            FailAtLine(t.line, QStringLiteral("expected hexadecimal digits after '$'"));
        }
        t.kind = FormToken::Kind::Integer;
        // Negated unsigned: -$8000000000000000 is the lowest value, not an overflow.
        t.integer = static_cast<qint64>(negative ? 0 - v : v);
        return t;
    }
    bool isFloat = false;
    const auto digits = [this] {
        while (pos_ < s_.size() && s_[pos_].isDigit()) {
            ++pos_;
        }
    };
    digits();
    // The dot needs a digit after it: 1.5 is a float, but 1. is the integer 1 and a '.' symbol.
    if (pos_ + 1 < s_.size() && s_[pos_] == u'.' && s_[pos_ + 1].isDigit()) {
        isFloat = true;
        ++pos_;
        digits();
    }
    if (pos_ < s_.size() && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
        isFloat = true;
        ++pos_;
        if (pos_ < s_.size() && (s_[pos_] == u'-' || s_[pos_] == u'+')) {
            ++pos_;
        }
        digits();
    }
    const QString text = s_.mid(start, pos_ - start);
    if (isFloat) {
        t.kind = FormToken::Kind::Float;
        t.real = text.toDouble(&ok);
    } else {
        t.kind = FormToken::Kind::Integer;
        t.integer = text.toLongLong(&ok);
    }
    if (!ok) {
        FailAtLine(t.line, QStringLiteral("'%1' is not a valid number").arg(text));
    }
    return t;
}

bool FormLexer::IsHex(QChar c) {
    return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Adjacent quoted parts and #codes form one string: 'a'#13'b'.
FormToken FormLexer::String(FormToken t) {
    t.kind = FormToken::Kind::String;
    while (pos_ < s_.size()) {
        if (s_[pos_] == u'\'') {
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size() || s_[pos_] == u'\n') {
                    FailAtLine(t.line, QStringLiteral("unterminated string"));
                }
                if (s_[pos_] == u'\'') {
                    // Two quotes in a row stand for one, so 'it''s' gives it's, and '''' gives a
                    // single quote.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'\'') {
                        t.text += u'\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t.text += s_[pos_++];
            }
        } else if (s_[pos_] == u'#') {
            ++pos_;
            const bool hex = pos_ < s_.size() && s_[pos_] == u'$';
            if (hex) {
                ++pos_;
            }
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (hex ? IsHex(s_[pos_]) : s_[pos_].isDigit())) {
                ++pos_;
            }
            bool ok = false;
            // An empty run of digits leaves ok false. The greatest code accepted is the last
            // Unicode code point.
            const uint code = s_.mid(start, pos_ - start).toUInt(&ok, hex ? 16 : 10);
            if (!ok || code > 0x10FFFF) {
                FailAtLine(line_, QStringLiteral("expected a character code after '#'"));
            }
            if (code <= 0xFFFF) {
                // One UTF-16 unit; surrogate halves written apart pair up again.
                t.text += QChar(static_cast<char16_t>(code));
            } else {
                const char32_t ch = code;
                t.text += QString::fromUcs4(&ch, 1);
            }
        } else {
            // Anything else ends the string, white space included, so 'a' 'b' is two tokens.
            break;
        }
    }
    return t;
}

} // namespace morvane
