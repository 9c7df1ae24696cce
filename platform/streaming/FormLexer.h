// Splits a form description into tokens: identifiers (dotted paths join into
// one), numbers, strings (quoted parts and #codes joined) and one-character
// symbols. A malformed number or string raises EReadError with its line.
#pragma once

#include <QString>

namespace morvane {

struct FormToken {
    enum class Kind { End, Identifier, Integer, Float, String, Symbol };
    Kind kind = Kind::End;
    QString text; // identifier, symbol, or string contents
    qint64 integer = 0;
    double real = 0;
    int line = 1;
};

// How an error message names a token: "a string", "a number", 'end', …
QString DescribeToken(const FormToken& token);

class FormLexer {
public:
    explicit FormLexer(const QString& text) : s_(text) {}

    // The next token; Kind::End, again and again, once the text is used up.
    FormToken Next();

private:
    void SkipSpace();
    FormToken Number(FormToken t);
    FormToken String(FormToken t);
    static bool IsHex(QChar c);

    const QString& s_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

} // namespace morvane
