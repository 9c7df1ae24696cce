/*
 * Turns a QObject class's meta-object into a list of classified properties and moves their values
 * in and out as QVariant. PublishedProperties builds that list once per class with MakeInfo and
 * keeps it in a cache guarded by a mutex; GetPropList and GetPropInfo hand out copies of its
 * entries. Reading goes through GetPropValue, which picks the variant's form by kind. Writing goes
 * through ConvertToPropertyType first, so a value that cannot be converted raises before the
 * property is touched. IsDefaultValue uses the same conversion for declared defaults, so a
 * default's text and a form's text follow the same spelling rules.
 */
#include "platform/base/Properties.h"

#include "platform/base/Colors.h"
#include "platform/base/Errors.h"
#include "platform/base/Persistent.h"

#include <QMetaClassInfo>
#include <QMutex>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace morvane {

namespace {

// Scans for identifier segments and drops the one before each colon. For "QFlags<ns::X>" the '<'
// flushes "QFlags<", the colons move segmentStart past "ns", and '>' flushes "X>", giving
// "QFlags<X>".
QString StripNamespace(QString name) {
    // "QFlags<ns::X>" keeps its template spelling but loses the namespaces inside.
    QString result;
    qsizetype segmentStart = 0;
    // Runs one step past the last character so the final segment is flushed too; `end` keeps
    // name[i] from being read at that index.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool end = i == name.size();
        if (!end && name[i] == QLatin1Char(':')) {
            segmentStart = i + 1;
            continue;
        }
        if (end || !(name[i].isLetterOrNumber() || name[i] == QLatin1Char('_'))) {
            result += name.mid(segmentStart, i - segmentStart);
            if (!end) {
                result += name[i];
            }
            segmentStart = i + 1;
        }
    }
    return result;
}

// The class in the object's chain that declares property `index`.
const QMetaObject* DeclaringClass(const QMetaObject* meta, int index) {
    // propertyOffset is the index of a class's first own property, so walking up from the most
    // derived class, the first offset not above `index` marks the declaring class. With offsets
    // 10, 4 and 0, index 6 belongs to the class at offset 4.
    for (const QMetaObject* m = meta; m != nullptr; m = m->superClass()) {
        if (m->propertyOffset() <= index) {
            return m;
        }
    }
    return nullptr;
}

// Goes by the first letter of the class name, which includes any namespace: "QWidget" counts as
// Qt's, "morvane::TCheckBox" does not. A null meta counts as Qt's too, so a property without a
// declaring class is left out of the published list.
bool IsQtClass(const QMetaObject* meta) {
    return meta == nullptr || meta->className()[0] == 'Q';
}

QStringList ColorPropertyNames(const QMetaObject* meta) {
    QStringList names;
    // classInfoCount includes inherited entries, so a descendant's ColorProperties list adds to
    // its base's list and does not replace it.
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const QMetaClassInfo info = meta->classInfo(i);
        if (std::strcmp(info.name(), "ColorProperties") == 0) {
            for (const QString& n :
                 QString::fromLatin1(info.value()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                names << n.trimmed();
            }
        }
    }
    return names;
}

// Finds the QMetaEnum behind an enumeration or QFlags type by its unqualified name in the
// meta-object that declares it. An invalid QMetaEnum comes back when the type has no such
// meta-object or no enumerator matches, and isSet is then false.
QMetaEnum FindEnum(const QMetaType& type, bool& isSet) {
    isSet = false;
    const QMetaObject* owner = type.metaObject();
    if (owner == nullptr) {
        return {};
    }
    QString name = QString::fromLatin1(type.name());
    const bool flags = name.startsWith(QLatin1String("QFlags<"));
    if (flags) {
        // Cuts the 7 characters of "QFlags<" and the closing '>': "QFlags<ns::X>" has 13
        // characters, so 5 remain, "ns::X".
        name = name.mid(7, name.size() - 8);
    }
    // Adding 1 to the position of "::" lands on its second colon, which remove() then drops:
    // "ns::X" gives ":X", then "X". Without a "::" the index is -1 + 1 = 0 and the whole name
    // stays.
    const QString shortName = name.mid(name.lastIndexOf(QLatin1String("::")) + 1).remove(u':');
    for (int i = 0; i < owner->enumeratorCount(); ++i) {
        const QMetaEnum e = owner->enumerator(i);
        const QString candidate =
            QString::fromLatin1(flags ? e.enumName() : e.name()); // Q_FLAG: enumName is the enum
        // The isFlag test keeps a plain enumeration and a flags type built on it apart, as both
        // can be reached under the same enum name.
        if (candidate == shortName && e.isFlag() == flags) {
            isSet = flags;
            return e;
        }
    }
    return {};
}

// Sorts a property into a kind, first by built-in type id, then by type flags for everything else.
// The kind decides later how GetPropValue and ConvertToPropertyType treat the value, so a type
// moved to another case here must be handled there as well.
TPropInfo MakeInfo(const QMetaProperty& meta, const QStringList& colorNames) {
    TPropInfo info;
    info.Meta = meta;
    info.Name = QString::fromLatin1(meta.name());
    const QMetaType type = meta.metaType();
    switch (type.id()) {
    case QMetaType::Bool:
        info.Kind = TTypeKind::tkEnumeration;
        info.IsBoolean = true;
        return info;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        info.Kind = TTypeKind::tkInteger;
        // The colour list is matched with exact case here, unlike property lookup by name, so an
        // entry in ColorProperties must be spelled as in Q_PROPERTY.
        info.IsColor = colorNames.contains(info.Name);
        return info;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        info.Kind = TTypeKind::tkInt64;
        return info;
    case QMetaType::Double:
    case QMetaType::Float:
        info.Kind = TTypeKind::tkFloat;
        return info;
    case QMetaType::QString:
        info.Kind = TTypeKind::tkUString;
        return info;
    case QMetaType::QChar:
        info.Kind = TTypeKind::tkWChar;
        return info;
    case QMetaType::QStringList:
        info.Kind = TTypeKind::tkStrings;
        return info;
    case QMetaType::QVariant:
        info.Kind = TTypeKind::tkVariant;
        return info;
    default:
        break;
    }
    const auto flags = type.flags();
    // Pointers to QObject classes are tested ahead of plain pointers; in the other order an option
    // group would end up as tkPointer, which cannot be read or written as a variant.
    if (flags.testFlag(QMetaType::PointerToQObject)) {
        info.Kind = TTypeKind::tkClass;
    } else if (flags.testFlag(QMetaType::IsEnumeration)) {
        bool isSet = false;
        info.Enum = FindEnum(type, isSet);
        // An enumeration the meta-object system has no member names for becomes tkUnknown. It is
        // then left out of tkProperties, and reading or converting it raises EPropertyError.
        info.Kind = !info.Enum.isValid() ? TTypeKind::tkUnknown
                    : isSet              ? TTypeKind::tkSet
                                         : TTypeKind::tkEnumeration;
    } else if (QByteArray(type.name()).startsWith("std::function")) {
        info.Kind = TTypeKind::tkMethod;
    } else if (flags.testFlag(QMetaType::IsPointer)) {
        info.Kind = TTypeKind::tkPointer;
    } else if (type.isValid()) {
        info.Kind = TTypeKind::tkRecord;
    }
    return info;
}

// Shared end for kinds that do not travel as a variant. As it does not return, callers need no
// value after it.
[[noreturn]] void InvalidType(const TPropInfo& prop) {
    throw EPropertyError(QStringLiteral("Invalid property type: %1").arg(prop.TypeName()));
}

// Builds a variant of the enumeration or set type itself from a number. QVariant reads as many
// bytes as the type has from the address it gets, so the local must have exactly that width; a
// pointer to a narrower one would be read past its end.
QVariant FromInteger(const QMetaType& type, qint64 value) {
    switch (type.sizeOf()) {
    case 1: {
        // Signedness does not matter here, only the bits: 200 becomes -56 as qint8, the same byte
        // as an unsigned 200.
        const auto v = static_cast<qint8>(value);
        return QVariant(type, &v);
    }
    case 2: {
        const auto v = static_cast<qint16>(value);
        return QVariant(type, &v);
    }
    case 8:
        return QVariant(type, &value);
    default: {
        const auto v = static_cast<qint32>(value);
        return QVariant(type, &v);
    }
    }
}

// Reads decimal, "$1F" and "0x1F", each with an optional minus, and returns whether the text was a
// number. `out` is written even on failure, so callers must look at the result first.
bool ParseInteger(QString text, qint64& out) {
    text = text.trimmed();
    bool ok = false;
    bool negative = false;
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text = text.mid(1).trimmed();
    }
    if (text.startsWith(QLatin1Char('$'))) {
        // Parsed as unsigned so that all 64 bits can be given: "$FFFFFFFFFFFFFFFF" becomes -1,
        // where a signed parse would report an overflow.
        out = static_cast<qint64>(text.mid(1).toULongLong(&ok, 16));
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        out = static_cast<qint64>(text.mid(2).toULongLong(&ok, 16));
    } else {
        out = text.toLongLong(&ok, 10);
    }
    if (negative) {
        // Negated unsigned: -$8000000000000000 is the lowest value, not an overflow.
        out = static_cast<qint64>(0 - static_cast<quint64>(out));
    }
    return ok;
}

// Looks a member up by name without regard to case; of keys that differ only in case, the first
// declared wins. An unknown name raises, so a misspelled element cannot silently become 0.
int EnumValue(const QMetaEnum& meta, const QString& name) {
    for (int i = 0; i < meta.keyCount(); ++i) {
        if (name.compare(QLatin1String(meta.key(i)), Qt::CaseInsensitive) == 0) {
            return meta.value(i);
        }
    }
    throw EPropertyError(QStringLiteral("Invalid property element: %1").arg(name));
}

// Integer constants a form description may name (font character sets).
bool IntegerIdentifier(const QString& name, qint64& value) {
    static const struct {
        const char* name;
        int value;
    } kIdentifiers[] = {
        {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},   {"SYMBOL_CHARSET", 2},
        {"SHIFTJIS_CHARSET", 128},    {"HANGEUL_CHARSET", 129}, {"GB2312_CHARSET", 134},
        {"CHINESEBIG5_CHARSET", 136}, {"OEM_CHARSET", 255},     {"GREEK_CHARSET", 161},
        {"TURKISH_CHARSET", 162},     {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},
        {"BALTIC_CHARSET", 186},      {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},
        {"EASTEUROPE_CHARSET", 238},  {"MAC_CHARSET", 77}};
    // `value` is set only on a match, so a failed lookup leaves the caller's variable as it was.
    for (const auto& id : kIdentifiers) {
        if (name.compare(QLatin1String(id.name), Qt::CaseInsensitive) == 0) {
            value = id.value;
            return true;
        }
    }
    return false;
}

// The one route from a variant to an integer. Text is tried as a number, then as a colour name,
// then as a character set name, and raises EConvertError if none fits: "$10" gives 16 and
// "GREEK_CHARSET" gives 161. Other variants rely on Qt's own conversion.
qint64 ToInteger(const TPropInfo& prop, const QVariant& value) {
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        qint64 result = 0;
        if (ParseInteger(text, result)) {
            return result;
        }
        TColor color = 0;
        if (ColorFromName(text.trimmed().toLatin1().constData(), color)) {
            return color;
        }
        if (IntegerIdentifier(text.trimmed(), result)) {
            return result;
        }
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    bool ok = false;
    // Qt signals failure only through `ok`; the 0 it returns then would look like a real value.
    const qint64 result = value.toLongLong(&ok);
    if (!ok) {
        throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                .arg(QString::fromLatin1(value.typeName()), prop.TypeName()));
    }
    return result;
}

} // namespace

QString TPropInfo::TypeName() const {
    return StripNamespace(QString::fromLatin1(Meta.metaType().name()));
}

namespace {

// The published properties of a class in declaration order, built once per
// class. A property redeclared by a descendant keeps its base's place and
// takes the descendant's declaration.
const std::vector<TPropInfo>& PublishedProperties(const QMetaObject* meta) {
    static QMutex mutex;
    // Node-based: references to entries stay valid as the map grows.
    static std::unordered_map<const QMetaObject*, std::vector<TPropInfo>> cache;
    // Held until return, so two threads asking for the same class cannot build or insert its list
    // at the same time. The reference returned is used after the lock is gone, which works because
    // entries are neither changed nor erased once inserted.
    QMutexLocker lock(&mutex);
    const auto found = cache.find(meta);
    if (found != cache.end()) {
        return found->second;
    }
    std::vector<TPropInfo> list;
    // Taken from the class being listed, not from each declaring class, so a descendant can also
    // mark an inherited property as a colour.
    const QStringList colorNames = ColorPropertyNames(meta);
    // propertyCount includes inherited properties, with base classes at the lower indexes; this
    // gives the order from the base down.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (IsQtClass(DeclaringClass(meta, i))) {
            continue;
        }
        TPropInfo info = MakeInfo(meta->property(i), colorNames);
        // Names are compared without case because lookups are as well: at most one entry can then
        // match a name, whatever its spelling.
        const auto same = std::find_if(list.begin(), list.end(), [&](const TPropInfo& p) {
            return p.Name.compare(info.Name, Qt::CaseInsensitive) == 0;
        });
        if (same != list.end()) {
            *same = std::move(info);
        } else {
            list.push_back(std::move(info));
        }
    }
    return cache.emplace(meta, std::move(list)).first->second;
}

} // namespace

// A null object gives an empty list, not an error. The filter is a mask of KindBit values, so
// several kinds can be asked for at once.
std::vector<TPropInfo> GetPropList(const QObject* object, TTypeKinds filter, bool sortList) {
    std::vector<TPropInfo> result;
    if (object == nullptr) {
        return result;
    }
    for (const TPropInfo& info : PublishedProperties(object->metaObject())) {
        if ((filter & KindBit(info.Kind)) != 0) {
            result.push_back(info);
        }
    }
    if (sortList) {
        std::stable_sort(result.begin(), result.end(), [](const TPropInfo& a, const TPropInfo& b) {
            const int c = a.Name.compare(b.Name, Qt::CaseInsensitive);
            // Names equal apart from case fall back to an exact comparison, which keeps the order
            // well defined.
            return c != 0 ? c < 0 : a.Name < b.Name;
        });
    }
    return result;
}

std::optional<TPropInfo> GetPropInfo(const QObject* object, const QString& name) {
    if (object == nullptr) {
        return std::nullopt;
    }
    for (const TPropInfo& info : PublishedProperties(object->metaObject())) {
        if (info.Name.compare(name, Qt::CaseInsensitive) == 0) {
            return info;
        }
    }
    return std::nullopt;
}

namespace {
// For callers that need the property to exist. A null object also ends here as "does not exist",
// since GetPropInfo finds nothing for it.
TPropInfo RequireProp(const QObject* object, const QString& name) {
    std::optional<TPropInfo> info = GetPropInfo(object, name);
    if (!info) {
        throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(name));
    }
    return *info;
}
} // namespace

// Narrows the raw value to one plain variant type per kind, so callers need not know whether a
// property is a short or an int, or which enumeration it has.
QVariant GetPropValue(const QObject* object, const TPropInfo& prop, bool preferStrings) {
    const QVariant raw = prop.Meta.read(object);
    switch (prop.Kind) {
    case TTypeKind::tkInteger:
        return raw.toInt();
    case TTypeKind::tkInt64:
        return raw.toLongLong();
    case TTypeKind::tkFloat:
        return raw.toDouble();
    case TTypeKind::tkEnumeration:
        if (prop.IsBoolean) {
            return raw.toBool();
        }
        if (preferStrings) {
            const char* key = prop.Enum.valueToKey(raw.toInt());
            // A value without a member name is given as its decimal number, so reading does not
            // fail on it.
            return key != nullptr ? QString::fromLatin1(key) : QString::number(raw.toInt());
        }
        return raw.toInt();
    case TTypeKind::tkSet:
        return preferStrings ? QVariant(SetToString(prop.Enum, raw.toInt()))
                             : QVariant(raw.toInt());
    case TTypeKind::tkUString:
    case TTypeKind::tkWChar:
        return raw.toString();
    case TTypeKind::tkStrings:
        return raw.toStringList();
    case TTypeKind::tkVariant:
        return raw;
    case TTypeKind::tkClass:
        return QVariant::fromValue(raw.value<QObject*>());
    // Events, records, plain pointers and unknown types end here.
    default:
        InvalidType(prop);
    }
}

QVariant GetPropValue(const QObject* object, const QString& name, bool preferStrings) {
    return GetPropValue(object, RequireProp(object, name), preferStrings);
}

namespace {

// A number that names no member would make an enumeration hold a value it
// cannot have.
qint64 EnumMember(const TPropInfo& prop, qint64 number) {
    // The range test comes before the cast, which would otherwise wrap: 4294967297 would turn into
    // 1 and pass as a valid member.
    if (prop.Enum.isValid() && (number < INT_MIN || number > INT_MAX ||
                                prop.Enum.valueToKey(static_cast<int>(number)) == nullptr)) {
        throw EConvertError(QStringLiteral("%1 is not a valid value of %2")
                                .arg(number)
                                .arg(QString::fromLatin1(prop.Enum.name())));
    }
    return number;
}

} // namespace

// Makes a variant of the type the property declares, or raises; it does not touch any object. Text
// goes through the name and number parsers of this file, other variants through Qt's conversions
// plus the checks made here.
QVariant ConvertToPropertyType(const TPropInfo& prop, const QVariant& value) {
    const QMetaType type = prop.Meta.metaType();
    const bool isText = value.metaType().id() == QMetaType::QString;
    switch (prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64: {
        // ToInteger works in 64 bits for each integer kind; convert() then brings the result to
        // the declared type, such as short or unsigned int.
        QVariant result(ToInteger(prop, value));
        result.convert(type);
        return result;
    }
    case TTypeKind::tkFloat: {
        bool ok = false;
        const double d = isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok) {
            throw EConvertError(
                QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
        }
        QVariant result(d);
        result.convert(type);
        return result;
    }
    case TTypeKind::tkEnumeration:
        if (prop.IsBoolean) {
            if (isText) {
                const QString t = value.toString().trimmed();
                if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
                    return true;
                }
                if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
                    return false;
                }
                // Only the two words are accepted as text. Qt's own toBool would take almost any
                // other text, such as "No", as true.
                throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(t));
            }
            return value.toBool();
        }
        if (isText) {
            return FromInteger(type, EnumValue(prop.Enum, value.toString().trimmed()));
        }
        // Numbers must name a member, while the bits of a set below are taken as they are, since a
        // combination usually has no member of its own.
        return FromInteger(type, EnumMember(prop, ToInteger(prop, value)));
    case TTypeKind::tkSet:
        return FromInteger(type, isText ? StringToSet(prop.Enum, value.toString())
                                        : ToInteger(prop, value));
    case TTypeKind::tkUString:
        return value.toString();
    case TTypeKind::tkWChar: {
        const QString s = value.toString();
        // Only the first character is kept; empty text becomes the null character.
        return s.isEmpty() ? QVariant(QChar()) : QVariant(s.at(0));
    }
    case TTypeKind::tkStrings:
        return value.toStringList();
    case TTypeKind::tkVariant:
        return value;
    case TTypeKind::tkClass: {
        QObject* object = nullptr;
        // An invalid or null variant leaves `object` null, which skips the class check below and
        // clears the property.
        if (value.isValid() && !value.isNull()) {
            if (!value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
                throw EConvertError(
                    QStringLiteral("Cannot assign a %1 to a %2")
                        .arg(QString::fromLatin1(value.typeName()), prop.TypeName().remove(u'*')));
            }
            object = value.value<QObject*>();
        }
        const QMetaObject* target = type.metaObject();
        // Tests the object's actual class, not the pointer type in the variant: a QObject* is
        // accepted as long as the object behind it inherits the property's class.
        if (object != nullptr && target != nullptr && !object->metaObject()->inherits(target)) {
            throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                                    .arg(ClassName(object), ClassName(target)));
        }
        // Wraps the pointer in the property's own pointer type, so a null is still a typed value
        // that can be written.
        return QVariant(type, &object);
    }
    default:
        InvalidType(prop);
    }
}

void SetPropValue(QObject* object, const TPropInfo& prop, const QVariant& value) {
    if (!prop.Writable()) {
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(prop.Name));
    }
    // Converted before the write, so an unsuitable value raises while the property still holds its
    // old one.
    const QVariant converted = ConvertToPropertyType(prop, value);
    if (!prop.Meta.write(object, converted)) {
        throw EPropertyError(QStringLiteral("Cannot write property %1").arg(prop.Name));
    }
}

void SetPropValue(QObject* object, const QString& name, const QVariant& value) {
    SetPropValue(object, RequireProp(object, name), value);
}

// STORED false settles the matter at once; otherwise the class's test method decides, and without
// one the property is stored. For Caption the method looked up is "IsCaptionStored()".
bool IsStoredProp(QObject* object, const TPropInfo& prop) {
    if (!prop.Meta.isStored()) {
        return false;
    }
    const QByteArray test = "Is" + prop.Name.toLatin1() + "Stored()";
    const QMetaObject* meta = object->metaObject();
    // The signature must match exactly, case included. prop.Name carries the spelling of
    // Q_PROPERTY, so the method has to follow that spelling.
    const int index = meta->indexOfMethod(test.constData());
    if (index < 0) {
        return true;
    }
    bool stored = true;
    // A direct connection runs the method before invoke returns, which the return value needs. If
    // the call cannot be made, `stored` keeps its true and the property is written rather than
    // lost.
    meta->method(index).invoke(object, Qt::DirectConnection, Q_RETURN_ARG(bool, stored));
    return stored;
}

std::optional<QString> DeclaredDefault(const QObject* object, const TPropInfo& prop) {
    const QMetaObject* meta = object->metaObject();
    const QByteArray key = "Default." + prop.Name.toLatin1();
    // Entries of base classes come first, so searching from the end lets a descendant's default
    // override the inherited one.
    for (int i = meta->classInfoCount() - 1; i >= 0; --i) {
        const QMetaClassInfo info = meta->classInfo(i);
        if (key == info.name()) {
            return QString::fromLatin1(info.value());
        }
    }
    return std::nullopt;
}

// Compares the value read with the declared text after converting that text to the property's
// type. Without a declared default the answer is false, so the property is not left out; a default
// that cannot be converted raises, as a written value would.
bool IsDefaultValue(const QObject* object, const TPropInfo& prop) {
    const std::optional<QString> declared = DeclaredDefault(object, prop);
    if (!declared) {
        return false;
    }
    const QVariant expected = ConvertToPropertyType(prop, *declared);
    const QVariant actual = prop.Meta.read(object);
    switch (prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
        // Enumerations, sets and Booleans are compared as numbers: a declared "False" becomes
        // false and then 0, as does an unchecked property.
        return expected.toLongLong() == actual.toLongLong();
    case TTypeKind::tkFloat:
        // Exact comparison works for a float property too, because the declared text was rounded
        // to float on conversion, just like the stored value.
        return expected.toDouble() == actual.toDouble();
    default:
        return expected.toString() == actual.toString();
    }
}

QString SetToString(const QMetaEnum& meta, int value, bool brackets) {
    QStringList names;
    for (int i = 0; i < meta.keyCount(); ++i) {
        const int bit = meta.value(i);
        // A member counts only if all its bits are set, so one that combines bits is listed along
        // with its parts. A zero member is skipped, as it would match every value. With a = 1 and
        // b = 2, the value 3 gives "a,b".
        if (bit != 0 && (value & bit) == bit) {
            names << QString::fromLatin1(meta.key(i));
        }
    }
    const QString joined = names.join(QLatin1Char(','));
    return brackets ? QLatin1Char('[') + joined + QLatin1Char(']') : joined;
}

// Accepts text with or without brackets and ORs the members together: "[a, b]" with a = 1 and b =
// 2 gives 3. Empty text, "[]" and empty elements add nothing, so the first two give 0.
int StringToSet(const QMetaEnum& meta, QStringView text) {
    QStringView body = text.trimmed();
    if (body.startsWith(u'[') && body.endsWith(u']')) {
        body = body.mid(1, body.size() - 2);
    }
    int result = 0;
    for (QStringView part : body.split(u',')) {
        part = part.trimmed();
        if (!part.isEmpty()) {
            result |= EnumValue(meta, part.toString());
        }
    }
    return result;
}

} // namespace morvane
