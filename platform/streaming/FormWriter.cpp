/*
 * Walks a tree of live objects and prints it in the form the parser reads. WriteObject() prints
 * the header, then the properties, then the children by calling itself. WriteProperties() filters
 * the properties, gets plain values from FormatValue(), and goes through WriteObjectProperty() for
 * class-typed ones, which may call it back with a longer dotted prefix. The methods share the
 * growing text out_ and the set visiting_, which stops loops among objects that refer to each
 * other.
 */
#include "platform/streaming/FormWriter.h"

#include "platform/base/Colors.h"
#include "platform/base/Component.h"
#include "platform/base/Persistent.h"
#include "platform/base/Properties.h"
#include "platform/controls/Controls.h"
#include "platform/streaming/FormReader.h"

#include <QSet>

namespace morvane {

namespace {

constexpr int kIndent = 2;
// Longer strings are split into 'a' + 'b' continuation lines.
constexpr qsizetype kMaxLiteralChars = 64;

// Printable ASCII, 32 to 126. The rest goes out as #codes, so a line break does not land inside
// quotes, where the lexer would refuse it.
bool IsPlainChar(QChar c) {
    return c.unicode() >= 32 && c.unicode() < 127;
}

class Writer {
public:
    explicit Writer(QObject* root) : root_(root) {}

    QString Result() const { return out_; }

    void WriteObject(QObject* obj, int level) {
        Line(level, obj->objectName().isEmpty()
                        ? QStringLiteral("object %1").arg(ClassName(obj))
                        : QStringLiteral("object %1: %2").arg(obj->objectName(), ClassName(obj)));
        visiting_.insert(obj);
        WriteProperties(obj, QString(), level + 1);
        for (QObject* child : Children(obj)) {
            WriteObject(child, level + 1);
        }
        visiting_.remove(obj);
        Line(level, QStringLiteral("end"));
    }

private:
    void Line(int level, const QString& text) {
        out_ += QString(level * kIndent, QLatin1Char(' ')) + text + QLatin1Char('\n');
    }

    // Controls under their parent; the root also gets owned components that
    // have no parent control.
    QList<QObject*> Children(QObject* obj) const {
        QList<QObject*> children;
        if (auto* control = qobject_cast<TControl*>(obj)) {
            for (TControl* c : control->Controls()) {
                // An unnamed control that the root does not own is left out, with everything under
                // it.
                if (!c->objectName().isEmpty() || c->Owner() == root_) {
                    children << c;
                }
            }
        }
        if (obj == root_) {
            if (const ComponentCore* core = AsComponent(obj)) {
                for (QObject* c : core->Components()) {
                    auto* control = qobject_cast<TControl*>(c);
                    // A control with a parent is left to that parent's list; adding it here too
                    // could write it twice.
                    if (control == nullptr || control->Parent() == nullptr) {
                        children << c;
                    }
                }
            }
        }
        return children;
    }

    void WriteProperties(QObject* obj, const QString& prefix, int level) {
        const QVariantMap events = BoundEventHandlers(obj);
        for (const TPropInfo& prop : GetPropList(obj)) {
            // The text for an event comes from the names the reader bound, not from the property's
            // value; with no recorded name it gets no line.
            if (prop.Kind == TTypeKind::tkMethod) {
                const auto it = events.constFind(prop.Name);
                if (it != events.cend()) {
                    Line(level, prefix + prop.Name + QStringLiteral(" = ") + it->toString());
                }
                continue;
            }
            if (!prop.Meta.isReadable() || !prop.Writable() || !IsStoredProp(obj, prop) ||
                IsDefaultValue(obj, prop)) {
                continue;
            }
            if (prop.Kind == TTypeKind::tkClass) {
                WriteObjectProperty(obj, prop, prefix, level);
                continue;
            }
            const QString value = FormatValue(obj, prop);
            // Null means no line. An empty set is not null: it comes back as [] and is written.
            if (!value.isNull()) {
                Line(level, prefix + prop.Name + QStringLiteral(" = ") + value);
            }
        }
    }

    void WriteObjectProperty(QObject* obj, const TPropInfo& prop, const QString& prefix,
                             int level) {
        QObject* value = prop.Meta.read(obj).value<QObject*>();
        if (value == nullptr) {
            return;
        }
        // This decides the form: a component other than obj is written by name, any other object
        // is spelled out through dotted properties such as Font.Name.
        const ComponentCore* core = AsComponent(value);
        if (core != nullptr && value != obj) {
            // Another component: a reference by name.
            if (!value->objectName().isEmpty()) {
                Line(level, prefix + prop.Name + QStringLiteral(" = ") + value->objectName());
            }
            return;
        }
        if (visiting_.contains(value)) {
            return;
        }
        visiting_.insert(value);
        // level stays the same, since dotted lines belong to the block of the enclosing object.
        // The prefix "Font." makes Font.Name, and a deeper object adds another part.
        WriteProperties(value, prefix + prop.Name + QLatin1Char('.'), level);
        visiting_.remove(value);
    }

    static QString FormatValue(QObject* obj, const TPropInfo& prop) {
        const QVariant v = prop.Meta.read(obj);
        switch (prop.Kind) {
        case TTypeKind::tkInteger: {
            const int n = v.toInt();
            if (prop.IsColor) {
                if (const char* name = ColorName(n)) {
                    return QString::fromLatin1(name);
                }
            }
            return QString::number(n);
        }
        case TTypeKind::tkInt64:
            return QString::number(v.toLongLong());
        case TTypeKind::tkFloat:
            // 17 significant digits are enough to get the same double back. A whole value such as
            // 2.0 prints as 2, which the lexer reads as an integer.
            return QString::number(v.toDouble(), 'g', 17);
        case TTypeKind::tkEnumeration:
            if (prop.IsBoolean) {
                return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            }
            if (const char* key = prop.Enum.valueToKey(v.toInt())) {
                return QString::fromLatin1(key);
            }
            return QString::number(v.toInt());
        case TTypeKind::tkSet: {
            QString names = SetToString(prop.Enum, v.toInt());
            names.replace(QLatin1Char(','), QLatin1String(", "));
            return QLatin1Char('[') + names + QLatin1Char(']');
        }
        case TTypeKind::tkUString:
        case TTypeKind::tkWChar: {
            const QString s = v.toString();
            return s.isEmpty() ? QString() : FormatStringLiteral(s);
        }
        case TTypeKind::tkStrings: {
            const QStringList list = v.toStringList();
            if (list.isEmpty()) {
                return QString();
            }
            QStringList parts;
            for (const QString& s : list) {
                parts << (s.isEmpty() ? QStringLiteral("''") : FormatStringLiteral(s));
            }
            // Joined by spaces because the parser takes no commas in lists: an "a" and an empty
            // string give ('a' ''). A long item keeps its + signs and still reads as one item.
            return QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
        }
        case TTypeKind::tkVariant:
            return v.isNull() ? QString() : FormatStringLiteral(v.toString());
        default:
            // Kinds without a text form are not stored.
            return QString();
        }
    }

    QObject* root_;
    QString out_;
    // The chain of objects being written now, not all objects seen: each is removed when done, so
    // a non-component object held by two properties is written under both.
    QSet<QObject*> visiting_;
};

// For example it's, a line feed and 5 give 'it''s'#10'5'. The digit is quoted, so it cannot run
// into the code before it. Codes are UTF-16 units, so a character above FFFF becomes two, which
// pair up again in the lexer.
QString QuoteRun(const QString& text) {
    QString out;
    bool inQuote = false;
    for (const QChar c : text) {
        if (IsPlainChar(c)) {
            if (!inQuote) {
                out += QLatin1Char('\'');
                inQuote = true;
            }
            out += c;
            if (c == QLatin1Char('\'')) {
                out += c;
            }
        } else {
            if (inQuote) {
                out += QLatin1Char('\'');
                inQuote = false;
            }
            out += QLatin1Char('#') + QString::number(c.unicode());
        }
    }
    if (inQuote) {
        out += QLatin1Char('\'');
    }
    return out;
}

} // namespace

QString FormatStringLiteral(const QString& text) {
    if (text.isEmpty()) {
        return QStringLiteral("''");
    }
    QStringList pieces;
    qsizetype i = 0;
    while (i < text.size()) {
        // Counted in UTF-16 units before quoting: 150 become 64, 64 and 22. A piece can come out
        // longer once quotes are doubled and #codes added.
        qsizetype n = std::min(kMaxLiteralChars, text.size() - i);
        // Keep a surrogate pair together.
        if (i + n < text.size() && text[i + n - 1].isHighSurrogate()) {
            ++n;
        }
        pieces << QuoteRun(text.mid(i, n));
        i += n;
    }
    // The parser joins strings across +, and the lexer skips the line break and spaces, so the
    // fixed indent carries no meaning.
    return pieces.join(QStringLiteral(" +\n    "));
}

QString WriteFormDescription(QObject* root) {
    // root is both the top object and the owner that Children() compares with.
    Writer writer(root);
    writer.WriteObject(root, 0);
    return writer.Result();
}

} // namespace morvane
