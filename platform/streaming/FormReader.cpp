#include "platform/streaming/FormReader.h"

#include "platform/base/ClassRegistry.h"
#include "platform/base/Component.h"
#include "platform/base/ControlTypes.h"
#include "platform/base/Errors.h"
#include "platform/base/EventTypes.h"
#include "platform/base/Persistent.h"
#include "platform/base/Properties.h"
#include "platform/controls/Controls.h"
#include "platform/controls/StandardClasses.h"

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace morvane {

namespace {

// ---------------------------------------------------------------------------
// Syntax tree

struct FormValue {
    enum class Kind { Integer, Float, String, Identifier, Set, List };
    Kind kind = Kind::Integer;
    qint64 integer = 0;
    double real = 0;
    QString text;           // string contents or identifier
    QStringList elements;   // set members
    QList<FormValue> items; // list items
    int line = 0;
};

struct FormProperty {
    QString path;
    FormValue value;
    int line = 0;
};

struct FormObject {
    QString name;
    QString className;
    QList<FormProperty> properties;
    QList<FormObject> children;
    int line = 0;
};

// ---------------------------------------------------------------------------
// Lexer

struct Token {
    enum class Kind { End, Identifier, Integer, Float, String, Symbol };
    Kind kind = Kind::End;
    QString text; // identifier, symbol, or string contents
    qint64 integer = 0;
    double real = 0;
    int line = 1;
};

QString Describe(const Token& t) {
    switch (t.kind) {
    case Token::Kind::End:
        return QStringLiteral("end of text");
    case Token::Kind::String:
        return QStringLiteral("a string");
    case Token::Kind::Integer:
    case Token::Kind::Float:
        return QStringLiteral("a number");
    default:
        return QLatin1Char('\'') + t.text + QLatin1Char('\'');
    }
}

[[noreturn]] void Fail(int line, const QString& message) {
    throw EReadError(QStringLiteral("Form description line %1: %2").arg(line).arg(message));
}

class Lexer {
public:
    explicit Lexer(const QString& text) : s_(text) {}

    Token Next() {
        SkipSpace();
        Token t;
        t.line = line_;
        if (pos_ >= s_.size()) {
            return t;
        }
        const QChar c = s_[pos_];
        if (c.isLetter() || c == QLatin1Char('_')) {
            t.kind = Token::Kind::Identifier;
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == u'_' ||
                                        (s_[pos_] == u'.' && pos_ + 1 < s_.size() &&
                                         (s_[pos_ + 1].isLetter() || s_[pos_ + 1] == u'_')))) {
                ++pos_;
            }
            t.text = s_.mid(start, pos_ - start);
            return t;
        }
        if (c.isDigit() || c == u'$' ||
            (c == u'-' && pos_ + 1 < s_.size() &&
             (s_[pos_ + 1].isDigit() || s_[pos_ + 1] == u'$'))) {
            return Number(t);
        }
        if (c == u'\'' || c == u'#') {
            return String(t);
        }
        t.kind = Token::Kind::Symbol;
        t.text = QString(c);
        ++pos_;
        return t;
    }

private:
    void SkipSpace() {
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

    Token Number(Token t) {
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
            const quint64 v = s_.mid(digits, pos_ - digits).toULongLong(&ok, 16);
            if (!ok) {
                Fail(t.line, QStringLiteral("expected hexadecimal digits after '$'"));
            }
            t.kind = Token::Kind::Integer;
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
            t.kind = Token::Kind::Float;
            t.real = text.toDouble(&ok);
        } else {
            t.kind = Token::Kind::Integer;
            t.integer = text.toLongLong(&ok);
        }
        if (!ok) {
            Fail(t.line, QStringLiteral("'%1' is not a valid number").arg(text));
        }
        return t;
    }

    static bool IsHex(QChar c) {
        return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }

    // Adjacent quoted parts and #codes form one string: 'a'#13'b'.
    Token String(Token t) {
        t.kind = Token::Kind::String;
        while (pos_ < s_.size()) {
            if (s_[pos_] == u'\'') {
                ++pos_;
                for (;;) {
                    if (pos_ >= s_.size() || s_[pos_] == u'\n') {
                        Fail(t.line, QStringLiteral("unterminated string"));
                    }
                    if (s_[pos_] == u'\'') {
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
                const uint code = s_.mid(start, pos_ - start).toUInt(&ok, hex ? 16 : 10);
                if (!ok || code > 0x10FFFF) {
                    Fail(line_, QStringLiteral("expected a character code after '#'"));
                }
                if (code <= 0xFFFF) {
                    // One UTF-16 unit; surrogate halves written apart pair up again.
                    t.text += QChar(static_cast<char16_t>(code));
                } else {
                    const char32_t ch = code;
                    t.text += QString::fromUcs4(&ch, 1);
                }
            } else {
                break;
            }
        }
        return t;
    }

    const QString& s_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

// ---------------------------------------------------------------------------
// Parser

class Parser {
public:
    explicit Parser(const QString& text) : lexer_(text) { Advance(); }

    FormObject ParseRoot() {
        FormObject root = ParseObject();
        if (tok_.kind != Token::Kind::End) {
            Fail(tok_.line,
                 QStringLiteral("expected end of text but found %1").arg(Describe(tok_)));
        }
        return root;
    }

private:
    void Advance() { tok_ = lexer_.Next(); }

    bool IsWord(const char* word) const {
        return tok_.kind == Token::Kind::Identifier &&
               tok_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(char16_t c) const {
        return tok_.kind == Token::Kind::Symbol && tok_.text.size() == 1 && tok_.text[0] == c;
    }
    [[noreturn]] void Expected(const QString& what) const {
        Fail(tok_.line, QStringLiteral("expected %1 but found %2").arg(what, Describe(tok_)));
    }
    QString ExpectIdentifier(const QString& what) {
        if (tok_.kind != Token::Kind::Identifier) {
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
        if (++depth_ > kMaxDepth) {
            Fail(tok_.line, QStringLiteral("objects nested too deeply"));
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
        if (obj.name.contains(u'.') || obj.className.contains(u'.')) {
            Fail(obj.line, QStringLiteral("expected a plain name but found '%1'")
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
            if (tok_.kind != Token::Kind::Identifier) {
                Expected(QStringLiteral("a property name, 'object' or 'end'"));
            }
            FormProperty prop;
            prop.line = tok_.line;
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
        case Token::Kind::Integer:
            v.kind = FormValue::Kind::Integer;
            v.integer = tok_.integer;
            Advance();
            return v;
        case Token::Kind::Float:
            v.kind = FormValue::Kind::Float;
            v.real = tok_.real;
            Advance();
            return v;
        case Token::Kind::String:
            v.kind = FormValue::Kind::String;
            v.text = tok_.text;
            Advance();
            // 'long' + 'er': the continuation of a string on the next line.
            while (IsSymbol(u'+')) {
                Advance();
                if (tok_.kind != Token::Kind::String) {
                    Expected(QStringLiteral("a string after '+'"));
                }
                v.text += tok_.text;
                Advance();
            }
            return v;
        case Token::Kind::Identifier:
            v.kind = FormValue::Kind::Identifier;
            v.text = tok_.text;
            Advance();
            return v;
        case Token::Kind::Symbol:
            if (IsSymbol(u'[')) {
                v.kind = FormValue::Kind::Set;
                Advance();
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
                    Fail(tok_.line, QStringLiteral("lists nested too deeply"));
                }
                Advance();
                while (!IsSymbol(u')')) {
                    if (tok_.kind == Token::Kind::End) {
                        Expected(QStringLiteral("')'"));
                    }
                    v.items.append(ParseValue());
                }
                Advance();
                --depth_;
                return v;
            }
            if (IsSymbol(u'{') || IsSymbol(u'<')) {
                Fail(tok_.line, QStringLiteral("binary data and collections are not supported"));
            }
            break;
        default:
            break;
        }
        Expected(QStringLiteral("a value"));
    }

    static constexpr int kMaxDepth = 64;
    Lexer lexer_;
    Token tok_;
    int depth_ = 0;
};

// ---------------------------------------------------------------------------
// Events

constexpr const char* kEventsProperty = "morvane.boundEvents";

// ---------------------------------------------------------------------------
// Builder

class Builder {
public:
    // root: the object the description's top object is (a form), or null
    // when the top object is created; owner: who owns created objects.
    Builder(QObject* root, QObject* owner) : root_(root), owner_(owner) {}

    void Build(const FormObject& desc, QObject* existing, QObject* owner, TControl* parent) {
        if (existing == nullptr && owner == nullptr) {
            owner = owner_;
        }
        QObject* obj = existing;
        if (obj == nullptr) {
            try {
                obj = CreateComponent(desc.className, owner);
            } catch (const EMorvaneError& e) {
                Fail(desc.line, e.Message());
            }
            created_.emplace_back(obj);
            if (root_ == nullptr) {
                root_ = obj;
            }
            if (owner_ == nullptr) {
                owner_ = obj;
            }
        } else if (!InheritsClass(obj, desc.className)) {
            Fail(desc.line, QStringLiteral("expected class %1 but found '%2'")
                                .arg(ClassName(obj), desc.className));
        }
        if (!desc.name.isEmpty()) {
            obj->setObjectName(desc.name);
        }
        ComponentCore* component = AsComponent(obj);
        if (component != nullptr) {
            component->BeginLoading();
            loaded_.emplace_back(obj);
        }
        auto* control = qobject_cast<TControl*>(obj);
        if (control != nullptr && parent != nullptr) {
            control->SetParent(parent);
        }
        for (const FormProperty* prop : InPublishedOrder(obj, desc)) {
            Apply(obj, *prop);
        }
        for (const FormObject& child : desc.children) {
            Build(child, nullptr, owner_, control != nullptr ? control : parent);
        }
    }

    void ResolveReferences() {
        for (const Fixup& f : fixups_) {
            QObject* target = nullptr;
            if (f.name.compare(QLatin1String("nil"), Qt::CaseInsensitive) != 0) {
                target = FindByName(f.name);
                if (target == nullptr) {
                    Fail(f.line, QStringLiteral("component '%1' not found").arg(f.name));
                }
            }
            SetChecked(f.object, f.prop, QVariant::fromValue(target), f.line);
        }
    }

    void CallLoaded() {
        for (const QPointer<QObject>& obj : loaded_) {
            if (ComponentCore* c = AsComponent(obj.data())) {
                c->Loaded();
            }
        }
    }

    // Frees what this read created, newest first (the root is never among them).
    void Abandon() {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            delete it->data();
        }
        created_.clear();
        for (const QPointer<QObject>& obj : loaded_) {
            if (ComponentCore* c = AsComponent(obj.data())) {
                c->Loaded();
            }
        }
    }

    QObject* Root() const { return root_; }

private:
    struct Fixup {
        QPointer<QObject> object;
        TPropInfo prop;
        QString name;
        int line;
    };

    static bool InheritsClass(const QObject* obj, const QString& className) {
        for (const QMetaObject* m = obj->metaObject(); m != nullptr; m = m->superClass()) {
            if (ClassName(m).compare(className, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    // Where a property path sorts: the published index of each segment.
    std::vector<const FormProperty*> InPublishedOrder(QObject* obj, const FormObject& desc) {
        struct Keyed {
            std::vector<int> key;
            const FormProperty* prop;
        };
        std::vector<Keyed> keyed;
        for (const FormProperty& p : desc.properties) {
            keyed.push_back({OrderKey(obj, p), &p});
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        std::vector<const FormProperty*> result;
        for (const Keyed& k : keyed) {
            result.push_back(k.prop);
        }
        return result;
    }

    std::vector<int> OrderKey(QObject* obj, const FormProperty& p) {
        std::vector<int> key;
        QObject* current = obj;
        const QStringList segments = p.path.split(u'.');
        for (qsizetype i = 0; i < segments.size(); ++i) {
            if (current == nullptr) {
                key.push_back(0);
                continue;
            }
            const std::vector<TPropInfo> list = GetPropList(current);
            const auto it = std::find_if(list.begin(), list.end(), [&](const TPropInfo& info) {
                return info.Name.compare(segments[i], Qt::CaseInsensitive) == 0;
            });
            if (it == list.end()) {
                Fail(p.line, QStringLiteral("property %1 does not exist in %2")
                                 .arg(segments[i], ClassName(current)));
            }
            key.push_back(static_cast<int>(it - list.begin()));
            current = (i + 1 < segments.size() && it->Kind == TTypeKind::tkClass)
                          ? it->Meta.read(current).value<QObject*>()
                          : nullptr;
        }
        return key;
    }

    void Apply(QObject* obj, const FormProperty& p) {
        const QStringList segments = p.path.split(u'.');
        QObject* target = obj;
        for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
            const std::optional<TPropInfo> group = GetPropInfo(target, segments[i]);
            if (!group || group->Kind != TTypeKind::tkClass) {
                Fail(p.line, QStringLiteral("%1 is not an object property of %2")
                                 .arg(segments[i], ClassName(target)));
            }
            QObject* next = group->Meta.read(target).value<QObject*>();
            if (next == nullptr) {
                Fail(
                    p.line,
                    QStringLiteral("%1 of %2 is not assigned").arg(segments[i], ClassName(target)));
            }
            target = next;
        }
        const std::optional<TPropInfo> info = GetPropInfo(target, segments.last());
        if (!info) {
            Fail(p.line, QStringLiteral("property %1 does not exist in %2")
                             .arg(segments.last(), ClassName(target)));
        }
        const FormValue& v = p.value;
        if (info->Kind == TTypeKind::tkMethod) {
            BindEvent(target, *info, v);
            return;
        }
        if (info->Kind == TTypeKind::tkClass) {
            if (v.kind != FormValue::Kind::Identifier) {
                Fail(v.line, QStringLiteral("expected a component name for %1").arg(p.path));
            }
            fixups_.push_back({target, *info, v.text, v.line});
            return;
        }
        SetChecked(target, *info, ToVariant(v), v.line);
    }

    static QVariant ToVariant(const FormValue& v) {
        switch (v.kind) {
        case FormValue::Kind::Integer:
            return v.integer;
        case FormValue::Kind::Float:
            return v.real;
        case FormValue::Kind::String:
        case FormValue::Kind::Identifier:
            return v.text;
        case FormValue::Kind::Set:
            return QLatin1Char('[') + v.elements.join(QLatin1Char(',')) + QLatin1Char(']');
        case FormValue::Kind::List: {
            QStringList list;
            for (const FormValue& item : v.items) {
                list << ToVariant(item).toString();
            }
            return list;
        }
        }
        return {};
    }

    static void SetChecked(QObject* target, const TPropInfo& info, const QVariant& value,
                           int line) {
        try {
            SetPropValue(target, info, value);
        } catch (const EReadError&) {
            throw;
        } catch (const EMorvaneError& e) {
            Fail(line, QStringLiteral("%1.%2: %3").arg(ClassName(target), info.Name, e.Message()));
        }
    }

    void BindEvent(QObject* target, const TPropInfo& info, const FormValue& v) {
        if (v.kind != FormValue::Kind::Identifier) {
            Fail(v.line, QStringLiteral("expected a method name for %1").arg(info.Name));
        }
        // Handlers are methods of the owner (the form), else of the top object.
        QObject* handlerOwner = owner_ != nullptr ? owner_ : root_;
        const QMetaObject* meta = handlerOwner->metaObject();
        QMetaMethod method;
        for (int i = 0; i < meta->methodCount(); ++i) {
            if (QString::fromLatin1(meta->method(i).name()).compare(v.text, Qt::CaseInsensitive) ==
                0) {
                method = meta->method(i);
                break;
            }
        }
        if (!method.isValid()) {
            Fail(v.line, QStringLiteral("method '%1' not found").arg(v.text));
        }
        const QVariant bound = BindEventHandler(info.Meta.metaType(), handlerOwner, method);
        if (!bound.isValid()) {
            Fail(v.line,
                 QStringLiteral("method '%1' does not match the event %2").arg(v.text, info.Name));
        }
        info.Meta.write(target, bound);
        QVariantMap names = target->property(kEventsProperty).toMap();
        names.insert(info.Name, method.name());
        target->setProperty(kEventsProperty, names);
    }

    QObject* FindByName(const QString& name) const {
        for (QObject* scope : {owner_, root_}) {
            if (scope == nullptr) {
                continue;
            }
            if (scope->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                return scope;
            }
            if (const ComponentCore* c = AsComponent(scope)) {
                if (QObject* found = c->FindComponent(name)) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    QObject* root_;
    QObject* owner_;
    std::vector<QPointer<QObject>> created_;
    std::vector<QPointer<QObject>> loaded_;
    std::vector<Fixup> fixups_;
};

void Run(Builder& builder, const FormObject& desc, QObject* existing, QObject* owner,
         TControl* parent) {
    try {
        builder.Build(desc, existing, owner, parent);
        builder.ResolveReferences();
    } catch (...) {
        builder.Abandon();
        throw;
    }
    builder.CallLoaded();
}

} // namespace

void ReadFormDescription(QObject* root, const QString& text) {
    RegisterStandardClasses();
    const FormObject desc = Parser(text).ParseRoot();
    Builder builder(root, root);
    Run(builder, desc, root, root, nullptr);
}

QObject* ReadComponentDescription(const QString& text, QObject* owner, TControl* parent) {
    RegisterStandardClasses();
    const FormObject desc = Parser(text).ParseRoot();
    Builder builder(nullptr, owner);
    Run(builder, desc, nullptr, owner, parent);
    return builder.Root();
}

QVariantMap BoundEventHandlers(const QObject* component) {
    return component != nullptr ? component->property(kEventsProperty).toMap() : QVariantMap();
}

} // namespace morvane
