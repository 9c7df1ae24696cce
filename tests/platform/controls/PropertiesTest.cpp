/*
 * Checks the layer that lists, reads and writes an object's published properties by name. The
 * fixture classes publish one property of each kind and log calls to most of their writers, so a
 * test can see both the resulting value and whether a writer ran. The tests go from listing and
 * classifying to reading, converting writes, exact error texts, and finally the rules on stored
 * and default values. Names are matched without regard to case.
 */
#include "platform/base/Properties.h"

#include "PropertyFixtures.h"
#include "QtTestApplication.h"
#include "platform/base/Errors.h"

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

// Keeps the order of the list, because the tests compare order as well as content.
QStringList Names(const std::vector<TPropInfo>& list) {
    QStringList names;
    for (const TPropInfo& p : list) {
        names << p.Name;
    }
    return names;
}

// Runs the action and compares the message of the error it raises. Only E and types derived from
// it are caught; another exception leaves this function and fails the test. A missing error is
// recorded as a failure, but the calling test goes on with its next check.
template <typename E>
void ExpectMessage(const std::function<void()>& action, const QString& message) {
    try {
        action();
        ADD_FAILURE() << "no error raised, expected: " << message.toStdString();
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

TEST(PropertyList, DeclarationOrderWithoutQtsOwnProperties) {
    SampleGroup g;
    // The unfiltered call includes the event OnChange; objectName, which each QObject has, must be
    // absent.
    EXPECT_EQ(Names(GetPropList(&g)),
              (QStringList{"beta", "Alpha", "Flag", "Color", "Kind", "Edges", "Text", "OnChange",
                           "Sub", "Version", "Hidden", "Tested"}));
}

TEST(PropertyList, SortedByNameIgnoringCaseAndWithoutEvents) {
    SampleGroup g;
    // The filter drops OnChange, leaving 11 of the 12 names. Ignoring case puts beta between Alpha
    // and Color; a plain character comparison would put it last.
    EXPECT_EQ(Names(GetPropList(&g, tkProperties, true)),
              (QStringList{"Alpha", "beta", "Color", "Edges", "Flag", "Hidden", "Kind", "Sub",
                           "Tested", "Text", "Version"}));
}

TEST(PropertyList, ARedeclaredPropertyKeepsItsPlaceOnce) {
    SampleGroupEx g;
    const QStringList names = Names(GetPropList(&g));
    EXPECT_EQ(names.count(QStringLiteral("Alpha")), 1);
    // Index 1 is the place Alpha has in the base class, right after beta. The newly declared Omega
    // follows all inherited names.
    EXPECT_EQ(names.indexOf(QStringLiteral("Alpha")), 1);
    EXPECT_EQ(names.last(), QStringLiteral("Omega"));
    // The base writer stores 4, and the redeclared reader multiplies by 10. Getting 40 shows that
    // the derived accessor is the one in use.
    g.SetAlpha(4);
    EXPECT_EQ(GetPropValue(&g, QStringLiteral("Alpha")), QVariant(40));
}

TEST(PropertyList, KindsOfEachProperty) {
    SampleGroup g;
    // Dereferences the lookup result unchecked, so it may be called just with names that exist.
    const auto kind = [&](const char* name) {
        return GetPropInfo(&g, QString::fromLatin1(name))->Kind;
    };
    EXPECT_EQ(kind("Alpha"), TTypeKind::tkInteger);
    // A boolean counts as an enumeration and is told apart by IsBoolean. In the same way a colour
    // is an integer property that carries an extra mark.
    EXPECT_EQ(kind("Flag"), TTypeKind::tkEnumeration);
    EXPECT_TRUE(GetPropInfo(&g, QStringLiteral("Flag"))->IsBoolean);
    EXPECT_TRUE(GetPropInfo(&g, QStringLiteral("Color"))->IsColor);
    EXPECT_FALSE(GetPropInfo(&g, QStringLiteral("Alpha"))->IsColor);
    EXPECT_EQ(kind("Kind"), TTypeKind::tkEnumeration);
    EXPECT_EQ(kind("Edges"), TTypeKind::tkSet);
    EXPECT_EQ(kind("Text"), TTypeKind::tkUString);
    EXPECT_EQ(kind("OnChange"), TTypeKind::tkMethod);
    EXPECT_EQ(kind("Sub"), TTypeKind::tkClass);
    // Qt's own property is treated like a name that does not exist.
    EXPECT_FALSE(GetPropInfo(&g, QStringLiteral("objectName")).has_value());
    EXPECT_FALSE(GetPropInfo(&g, QStringLiteral("Missing")).has_value());
    // The result carries the spelling of the declaration, not that of the request.
    EXPECT_EQ(GetPropInfo(&g, QStringLiteral("alpha"))->Name, QStringLiteral("Alpha"));
}

TEST(PropertyValues, ReadWithNamesPreferred) {
    SampleGroup g;
    g.SetKind(alRight);
    g.SetEdges(TAnchors(akLeft | akBottom));
    g.SetFlag(true);
    g.SetColor(clBtnFace);
    // Names are preferred unless the third argument is false, which gives the number.
    EXPECT_EQ(GetPropValue(&g, QStringLiteral("Kind")), QVariant(QStringLiteral("alRight")));
    EXPECT_EQ(GetPropValue(&g, QStringLiteral("Kind"), false), QVariant(int(alRight)));
    // A set reads back as names joined by commas, without the brackets that the writer also
    // accepts.
    EXPECT_EQ(GetPropValue(&g, QStringLiteral("Edges")),
              QVariant(QStringLiteral("akLeft,akBottom")));
    // Preferring names does not touch these two: a boolean stays a boolean, and a colour stays a
    // number even though clBtnFace is a known name.
    EXPECT_EQ(GetPropValue(&g, QStringLiteral("Flag")), QVariant(true));
    EXPECT_EQ(GetPropValue(&g, QStringLiteral("Color")), QVariant(int(clBtnFace)));
    EXPECT_EQ(GetPropValue(&g, QStringLiteral("Sub")).value<QObject*>(), g.Sub());
}

// The value to write may be text or a number; the expected one is always in the raw form, so the
// two often differ in type.
struct WriteCase {
    const char* property;
    QVariant value;
    QVariant expected; // read back without names preferred
};

class PropertyWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PropertyWrites, ConvertThroughTheWriter) {
    SampleGroup g;
    const WriteCase& c = GetParam();
    SetPropValue(&g, QString::fromLatin1(c.property), c.value);
    EXPECT_EQ(GetPropValue(&g, QString::fromLatin1(c.property), false), c.expected);
    // Conversion has to be finished before the writer is called, and the writer runs once.
    EXPECT_EQ(g.writes.size(), 1);
}

// Blanks around a number are ignored, and $ marks hexadecimal, so $FF becomes 255. Member names
// match in any case, as altop does. A set may come with or without brackets, and an empty pair
// gives 0. A plain number is accepted for an enumeration, as 3 is for alLeft.
INSTANTIATE_TEST_SUITE_P(
    Properties, PropertyWrites,
    ::testing::Values(
        WriteCase{"Alpha", QVariant(12), QVariant(12)},
        WriteCase{"Alpha", QVariant(QStringLiteral(" -5 ")), QVariant(-5)},
        WriteCase{"Alpha", QVariant(QStringLiteral("$FF")), QVariant(255)},
        // The lowest 64-bit value (negating it must not overflow), cut to the int's low bits.
        WriteCase{"Alpha", QVariant(QStringLiteral("-$8000000000000000")), QVariant(0)},
        WriteCase{"Color", QVariant(QStringLiteral("clBtnFace")), QVariant(int(clBtnFace))},
        WriteCase{"Color", QVariant(QStringLiteral("clRed")), QVariant(0x0000FF)},
        WriteCase{"Kind", QVariant(QStringLiteral("altop")), QVariant(int(alTop))},
        WriteCase{"Kind", QVariant(3), QVariant(int(alLeft))},
        WriteCase{"Edges", QVariant(QStringLiteral("[akRight, akBottom]")),
                  QVariant(int(akRight | akBottom))},
        WriteCase{"Edges", QVariant(QStringLiteral("akTop")), QVariant(int(akTop))},
        WriteCase{"Edges", QVariant(QStringLiteral("[]")), QVariant(0)},
        WriteCase{"Flag", QVariant(QStringLiteral("TRUE")), QVariant(true)},
        WriteCase{"Flag", QVariant(true), QVariant(true)},
        WriteCase{"Text", QVariant(QStringLiteral("héllo")), QVariant(QStringLiteral("héllo"))},
        WriteCase{"Text", QVariant(42), QVariant(QStringLiteral("42"))}));

TEST(PropertyErrors, MessagesOfTheFramework) {
    SampleGroup g;
    RecordHolder r;
    OtherSub other;
    ExpectMessage<EPropertyError>(
        [&] { SetPropValue(&g, QStringLiteral("Kind"), QStringLiteral("alSideways")); },
        QStringLiteral("Invalid property element: alSideways"));
    // One unknown member rejects the whole set; the valid akLeft before it is not written either.
    ExpectMessage<EPropertyError>(
        [&] { SetPropValue(&g, QStringLiteral("Edges"), QStringLiteral("[akLeft, akNowhere]")); },
        QStringLiteral("Invalid property element: akNowhere"));
    // A number for an enumeration must name one of its members.
    ExpectMessage<EConvertError>([&] { SetPropValue(&g, QStringLiteral("Kind"), 8); },
                                 QStringLiteral("8 is not a valid value of TAlign"));
    // The digits at the front are not used on their own: one stray letter makes the whole text
    // invalid.
    ExpectMessage<EConvertError>(
        [&] { SetPropValue(&g, QStringLiteral("Alpha"), QStringLiteral("12x")); },
        QStringLiteral("'12x' is not a valid integer value"));
    ExpectMessage<EConvertError>(
        [&] { SetPropValue(&g, QStringLiteral("Flag"), QStringLiteral("maybe")); },
        QStringLiteral("'maybe' is not a valid boolean value"));
    ExpectMessage<EPropertyError>([&] { GetPropValue(&r, QStringLiteral("Area")); },
                                  QStringLiteral("Invalid property type: QRect"));
    // The value here is empty, yet the message is about the type, so the type is judged before the
    // value.
    ExpectMessage<EPropertyError>([&] { SetPropValue(&r, QStringLiteral("Area"), QVariant()); },
                                  QStringLiteral("Invalid property type: QRect"));
    // Events can be listed, but their value cannot be read this way.
    ExpectMessage<EPropertyError>(
        [&] { GetPropValue(&g, QStringLiteral("OnChange")); },
        QStringLiteral("Invalid property type: function<void(QObject*)>"));
    ExpectMessage<EPropertyError>(
        [&] { SetPropValue(&g, QStringLiteral("Version"), QStringLiteral("2")); },
        QStringLiteral("Property Version is read-only"));
    ExpectMessage<EPropertyError>([&] { SetPropValue(&g, QStringLiteral("Nope"), 1); },
                                  QStringLiteral("Property Nope does not exist"));
    // The message names the class of the object passed and the class the property wants.
    ExpectMessage<EConvertError>(
        [&] { SetPropValue(&g, QStringLiteral("Sub"), QVariant::fromValue<QObject*>(&other)); },
        QStringLiteral("Cannot assign a OtherSub to a SampleSub"));
    // None of the failed writes reached a logged writer, so each error came before the object
    // could change.
    EXPECT_TRUE(g.writes.isEmpty());
}

TEST(PropertyValues, ClassTypedPropertiesTakeTheObjectReference) {
    SampleGroup g;
    SampleSub replacement;
    SetPropValue(&g, QStringLiteral("Sub"), QVariant::fromValue<QObject*>(&replacement));
    EXPECT_EQ(g.Sub(), &replacement);
    // An empty variant is accepted for a class property and sets the reference to null.
    SetPropValue(&g, QStringLiteral("Sub"), QVariant());
    EXPECT_EQ(g.Sub(), nullptr);
}

TEST(StoredAndDefaults, StoredFlagTestAndDeclaredDefaults) {
    SampleGroup g;
    // Looks the property up on each call and dereferences the result unchecked, so the name must
    // exist.
    const auto info = [&](const char* name) { return *GetPropInfo(&g, QString::fromLatin1(name)); };
    // Hidden is declared with STORED false; Tested has no such clause and is decided by the method
    // IsTestedStored, which answers false at 42.
    EXPECT_FALSE(IsStoredProp(&g, info("Hidden")));
    EXPECT_TRUE(IsStoredProp(&g, info("Tested")));
    g.SetTested(42);
    EXPECT_FALSE(IsStoredProp(&g, info("Tested")));
    // Both questions about Tested reached the method, so the first answer was not kept for the
    // second.
    EXPECT_EQ(g.storedAsked, 2);
    EXPECT_EQ(DeclaredDefault(&g, info("Kind")), QStringLiteral("alClient"));
    // No default is declared for beta. It therefore does not count as being at its default further
    // down, although it still holds its initial 0.
    EXPECT_FALSE(DeclaredDefault(&g, info("beta")).has_value());
    EXPECT_TRUE(IsDefaultValue(&g, info("Alpha")));
    EXPECT_TRUE(IsDefaultValue(&g, info("Kind")));
    // The declared text has brackets and a blank while a set reads back without them, so the two
    // must be compared as sets rather than as strings.
    EXPECT_TRUE(IsDefaultValue(&g, info("Edges")));
    EXPECT_FALSE(IsDefaultValue(&g, info("beta")));
    g.SetKind(alTop);
    g.SetEdges(TAnchors(akLeft));
    EXPECT_FALSE(IsDefaultValue(&g, info("Kind")));
    EXPECT_FALSE(IsDefaultValue(&g, info("Edges")));
}

TEST(Persistent, AssignWithoutAnOverrideRaisesTheAssignError) {
    SampleGroup g;
    SampleSub s;
    // A null source gets the same kind of message, with nil in place of a class name.
    ExpectMessage<EConvertError>([&] { g.Assign(nullptr); },
                                 QStringLiteral("Cannot assign a nil to a SampleGroup"));
    ExpectMessage<EConvertError>([&] { g.Assign(&s); },
                                 QStringLiteral("Cannot assign a SampleSub to a SampleGroup"));
}

} // namespace
} // namespace morvane::test
