// Published properties on Qt's meta-object system, read and written by name.
//
// A class publishes a property with
//     Q_PROPERTY(Type Name READ Name WRITE SetName)
// Every Q_PROPERTY declared by one of our classes (not by Qt's own classes) is
// published, in declaration order from the base class down. Conventions:
//   - an enumeration or set travels by its member names; declare it with
//     Q_ENUM_NS / Q_FLAG_NS (see ControlTypes.h) or Q_ENUM / Q_FLAG;
//   - a property of a QObject-pointer type is class-typed (an option group,
//     a font): the form reader and writer treat its properties as nested
//     "Group.Property" values;
//   - a property of a std::function type is an event: never copied;
//   - colour properties (TColor is a plain int to Qt) are listed in
//     Q_CLASSINFO("ColorProperties", "Color,BorderColor") so the form writer
//     can give colour names such as clBtnFace;
//   - a declared default is Q_CLASSINFO("Default.Name", "value") with the value
//     as a form description would spell it ("taCenter", "0", "True",
//     "clWindow"); the form writer leaves out a value equal to it;
//   - a stored test is STORED false, or a member
//     Q_INVOKABLE bool IsNameStored() (it may have side effects, which run
//     each time the writer asks).
#pragma once

#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace morvane {

// The kind of a published property, after the framework's type kinds.
enum class TTypeKind : std::uint8_t {
    tkUnknown,
    tkInteger,
    tkInt64,
    tkFloat,
    tkEnumeration, // Booleans included
    tkSet,
    tkUString,
    tkWChar,
    tkStrings, // a list of strings
    tkVariant,
    tkClass,
    tkMethod,
    tkRecord, // any other value type: cannot travel as a variant
    tkPointer,
};

using TTypeKinds = std::uint32_t;
constexpr TTypeKinds KindBit(TTypeKind kind) {
    return 1u << static_cast<unsigned>(kind);
}
inline constexpr TTypeKinds tkAny = 0xFFFFFFFFu;
// Every kind but events and unclassified types: what option groups copy.
inline constexpr TTypeKinds tkProperties =
    tkAny & ~KindBit(TTypeKind::tkMethod) & ~KindBit(TTypeKind::tkUnknown);

struct TPropInfo {
    QMetaProperty Meta;
    QString Name;
    TTypeKind Kind = TTypeKind::tkUnknown;
    QMetaEnum Enum; // valid for enumerations and sets (not for Booleans)
    bool IsBoolean = false;
    bool IsColor = false;

    bool Writable() const { return Meta.isWritable(); }
    // The type's name without the C++ namespace ("TAlign", "CButtonColors").
    QString TypeName() const;
};

// Published properties of the object's class. With sortList, ordered by name
// (case-insensitive, like the framework's identifiers); otherwise in
// declaration order.
std::vector<TPropInfo> GetPropList(const QObject* object, TTypeKinds filter = tkAny,
                                   bool sortList = false);
// The published property with that name (case-insensitive), if any.
std::optional<TPropInfo> GetPropInfo(const QObject* object, const QString& name);

// Reads a property as a variant. With preferStrings an enumeration comes as
// its member name and a set as "akLeft,akTop"; a Boolean is always a bool and
// a class-typed property a QObject*. Kinds that cannot travel as a variant
// raise EPropertyError "Invalid property type: %s".
QVariant GetPropValue(const QObject* object, const TPropInfo& prop, bool preferStrings = true);
QVariant GetPropValue(const QObject* object, const QString& name, bool preferStrings = true);

// Writes a property through its writer, converting the variant: names or
// ordinals for enumerations, "[a,b]" / "a,b" / bits for sets, colour names for
// integers, numbers from strings, QObject* for class-typed properties.
// Conversion failures raise EConvertError or EPropertyError.
void SetPropValue(QObject* object, const TPropInfo& prop, const QVariant& value);
void SetPropValue(QObject* object, const QString& name, const QVariant& value);

// The variant converted to the property's own type (what SetPropValue writes).
QVariant ConvertToPropertyType(const TPropInfo& prop, const QVariant& value);

// Whether a form description should hold the property (STORED flag and the
// IsNameStored() test, if the class declares one).
bool IsStoredProp(QObject* object, const TPropInfo& prop);
// The declared default of the property as spelled in Q_CLASSINFO, if any.
std::optional<QString> DeclaredDefault(const QObject* object, const TPropInfo& prop);
// Whether the property currently holds its declared default.
bool IsDefaultValue(const QObject* object, const TPropInfo& prop);

// Set values as names: "akLeft,akTop" (no brackets) and back. Element names
// are case-insensitive; an unknown one raises EPropertyError.
QString SetToString(const QMetaEnum& meta, int value, bool brackets = false);
int StringToSet(const QMetaEnum& meta, QStringView text);

} // namespace morvane
