/*
 * Recursive descent with one token of look-ahead. tok_ holds the next token not yet used:
 * ParseObject() and ParseValue() start with it on the first token of their construct and leave it
 * on the one after. ParseObject() calls itself for child objects and ParseValue() for property
 * values, and ParseValue() calls itself for list items. The first error throws, so the half-built
 * tree is dropped along with the parser.
 */
#include "platform/streaming/FormParser.h"

#include "platform/streaming/FormLexer.h"

namespace morvane {

namespace {

class Parser {
public:
    // The lexer keeps a reference to text, so the string must outlive the parser. The first token
    // is read here, so a malformed one throws from the constructor.
    explicit Parser(const QString& text) : lexer_(text) { Advance(); }

    FormObject ParseRoot() {
        FormObject root = ParseObject();
        // One top object per text: a second one, or a stray 'end', is an error.
        if (tok_.kind != FormToken::Kind::End) {
            FailAtLine(
                tok_.line,
                QStringLiteral("expected end of text but found %1").arg(DescribeToken(tok_)));
        }
        return root;
    }

private:
    void Advance() { tok_ = lexer_.Next(); }

    // Keywords match in any case, and the kind check keeps a quoted 'end' from closing an object.
    bool IsWord(const char* word) const {
        return tok_.kind == FormToken::Kind::Identifier &&
               tok_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char16_t c) const {
        return tok_.kind == FormToken::Kind::Symbol && tok_.text.size() == 1 && tok_.text[0] == c;
    }
    [[noreturn]] void Expected(const QString& what) const {
        FailAtLine(tok_.line,
                   QStringLiteral("expected %1 but found %2").arg(what, DescribeToken(tok_)));
    }
    QString ExpectIdentifier(const QString& what) {
        if (tok_.kind != FormToken::Kind::Identifier) {
            Expected(what);
        }
        QString text = tok_.text;
        Advance();
        return text;
    }
    void ExpectSymbol(char16_t c) {
        if (!IsSymbol(c)) {
            Expected(QLatin1Char('\'') + QChar(c) + QLatin1Char('\''));
        }
        Advance();
    }

    FormObject ParseObject() {
        if (!IsWord("object") && !IsWord("inherited") && !IsWord("inline")) {
            Expected(QStringLiteral("'object'"));
        }
        // Objects and lists share this count. The 65th open level fails, and a list inside 64 open
        // objects is already that level.
        if (++depth_ > kMaxDepth) {
            FailAtLine(tok_.line, QStringLiteral("objects nested too deeply"));
        }
        FormObject obj;
        obj.line = tok_.line;
        Advance();
        obj.name = ExpectIdentifier(QStringLiteral("an object name"));
        if (IsSymbol(u':')) {
            Advance();
            obj.className = ExpectIdentifier(QStringLiteral("a class name"));
        } else {
            // "object TFoo" with no name: the identifier was the class.
            obj.className = obj.name;
            obj.name.clear();
        }
        // The lexer joins dotted words into one identifier, so a dotted name has to be turned down
        // here; property paths keep their dots.
        if (obj.name.contains(u'.') || obj.className.contains(u'.')) {
            FailAtLine(obj.line, QStringLiteral("expected a plain name but found '%1'")
                                     .arg(obj.name.contains(u'.') ? obj.name : obj.className));
        }
        for (;;) {
            if (IsWord("end")) {
                Advance();
                break;
            }
            if (IsWord("object") || IsWord("inherited") || IsWord("inline")) {
                obj.children.append(ParseObject());
                continue;
            }
            // An object with no 'end' stops here too, since the end of the text is not an
            // identifier.
            if (tok_.kind != FormToken::Kind::Identifier) {
                Expected(QStringLiteral("a property name, 'object' or 'end'"));
            }
            FormProperty prop;
            prop.line = tok_.line;
            // Kept whole, as in Font.Name. Repeated paths are not merged; each adds an entry in
            // text order.
            prop.path = tok_.text;
            Advance();
            ExpectSymbol(u'=');
            prop.value = ParseValue();
            obj.properties.append(prop);
        }
        --depth_;
        return obj;
    }

    FormValue ParseValue() {
        FormValue v;
        v.line = tok_.line;
        switch (tok_.kind) {
        case FormToken::Kind::Integer:
            v.kind = FormValue::Kind::Integer;
            v.integer = tok_.integer;
            Advance();
            return v;
        case FormToken::Kind::Float:
            v.kind = FormValue::Kind::Float;
            v.real = tok_.real;
            Advance();
            return v;
        case FormToken::Kind::String:
            v.kind = FormValue::Kind::String;
            v.text = tok_.text;
            Advance();
            // 'long' + 'er': the continuation of a string on the next line.
            while (IsSymbol(u'+')) {
                Advance();
                if (tok_.kind != FormToken::Kind::String) {
                    Expected(QStringLiteral("a string after '+'"));
                }
                v.text += tok_.text;
                Advance();
            }
            return v;
        case FormToken::Kind::Identifier:
            v.kind = FormValue::Kind::Identifier;
            v.text = tok_.text;
            Advance();
            return v;
        case FormToken::Kind::Symbol:
            if (IsSymbol(u'[')) {
                v.kind = FormValue::Kind::Set;
                Advance();
                // [] skips the loop. After a comma an element is required, so [akLeft,] fails.
                if (!IsSymbol(u']')) {
                    for (;;) {
                        v.elements << ExpectIdentifier(QStringLiteral("a set element"));
                        if (IsSymbol(u']')) {
                            break;
                        }
                        ExpectSymbol(u',');
                    }
                }
                Advance();
                return v;
            }
            if (IsSymbol(u'(')) {
                v.kind = FormValue::Kind::List;
                // Lists nest by recursion: a text of brackets must not exhaust the stack.
                if (++depth_ > kMaxDepth) {
                    FailAtLine(tok_.line, QStringLiteral("lists nested too deeply"));
                }
                Advance();
                while (!IsSymbol(u')')) {
                    // ParseValue() would refuse the end of the text as well; testing here makes
                    // the message ask for the missing ')'.
                    if (tok_.kind == FormToken::Kind::End) {
                        Expected(QStringLiteral("')'"));
                    }
                    // Items follow one another without commas: ('a' 'b') has two, ('a' + 'b') has
                    // one.
                    v.items.append(ParseValue());
                }
                Advance();
                --depth_;
                return v;
            }
            if (IsSymbol(u'{') || IsSymbol(u'<')) {
                FailAtLine(tok_.line,
                           QStringLiteral("binary data and collections are not supported"));
            }
            break;
        default:
            break;
        }
        // Reached by the end of the text and by stray symbols. Expected() does not return, so no
        // value is needed here.
        Expected(QStringLiteral("a value"));
    }

    static constexpr int kMaxDepth = 64;
    FormLexer lexer_;
    FormToken tok_;
    int depth_ = 0;
};

} // namespace

FormObject ParseFormDescription(const QString& text) {
    // The tree is returned by value and holds no reference to the text or the parser.
    return Parser(text).ParseRoot();
}

} // namespace morvane
