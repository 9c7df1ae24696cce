/*
 * Checks how registry values are read from a Wine registry file and where an accent colour comes
 * from when that file lacks one. The tests write registry text to a temporary file, wrap it in a
 * source and read it through TRegistry, which needs an opened key before values can be queried.
 * UserRegistry adds a callback to such a source, and the tests count its calls to show when the
 * desktop is asked. The last tests read the colour from a KDE settings file and from a session
 * without a bus.
 */
#include "platform/host/Registry.h"

#include "QtTestApplication.h"
#include "common/ScopedEnvironmentVariable.h"
#include "platform/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

// A raw string, so the doubled backslashes stand in the file as they do here and are unescaped by
// the reader. Blob continues on a second line after its trailing backslash. The Sub key holds an
// AccentColor of another type, which would show up if a longer key were mistaken for its parent.
const char* const kUserReg = R"(WINE REGISTRY Version 2
;; All keys relative to \\User\\S-1-5-21-0-0-0-1000

#arch=win64

[Control Panel\\Desktop] 1700000000
"Wallpaper"=""

[Software\\Microsoft\\Windows\\DWM] 1700000001
#time=1d9f0c2a4b5e6f0
"AccentColor"=dword:ff0078d4
"ColorPrevalence"=dword:00000000
"Name \"quoted\""="value with \"quotes\" and \\ backslash"
"Path"=str(2):"%SystemRoot%\\system32"
"Blob"=hex:01,02,03,\
  04,05
"Multi"=str(7):"a\0b\0"
@="default"

[Software\\Microsoft\\Windows\\DWM\\Sub] 1700000002
"AccentColor"="not here"
)";

class RegistryFile : public ::testing::Test {
protected:
    std::shared_ptr<const RegistrySource> SourceOf(const QByteArray& text) {
        const QString path = dir.filePath(QStringLiteral("user.reg"));
        QFile f(path);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
        // return one.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing flushes the text to disk before the source is given the path. Every call writes
        // the same user.reg and replaces what an earlier call stored there.
        f.close();
        return std::make_shared<WineRegistryFile>(path);
    }
    QTemporaryDir dir;
};

TEST_F(RegistryFile, OpensKeysCaseInsensitivelyAndReadsTheirValues) {
    TRegistry reg(SourceOf(kUserReg));
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("software\\microsoft\\windows\\dwm\\")));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("AccentColor")));
    // The cast compares bits: 0xFF0078D4 has its top bit set and would be negative as a signed
    // 32-bit number.
    EXPECT_EQ(static_cast<std::uint32_t>(reg.ReadInteger(QStringLiteral("AccentColor"))),
              0xFF0078D4u);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("colorprevalence")), 0);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Name \"quoted\"")),
              QStringLiteral("value with \"quotes\" and \\ backslash"));
    // The variable inside the text is returned as stored, not expanded.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Path")), QStringLiteral("%SystemRoot%\\system32"));
    // A null name reads the key's default value, the line that starts with "@".
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default"));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Blob")), TRegDataType::rdBinary);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Multi")), TRegDataType::rdUnknown);
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Wallpaper")));
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\Nothing")));
    // The same value existed before the failed open, so a failed OpenKeyReadOnly leaves no earlier
    // key selected.
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("AccentColor")));
}

struct TypeErrorCase {
    // A whole line of the registry file, value name included.
    const char* value;
    const char* message;
};

class RegistryTypeErrors : public RegistryFile,
                           public ::testing::WithParamInterface<TypeErrorCase> {};

TEST_P(RegistryTypeErrors, ReadIntegerAcceptsOnlyDwords) {
    // Four backslashes in this literal become two in the file, which stand for one in the key
    // name.
    const QByteArray text =
        QByteArray("[Software\\\\Microsoft\\\\Windows\\\\DWM]\n") + GetParam().value + "\n";
    TRegistry reg(SourceOf(text));
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM\\")));
    try {
        reg.ReadInteger(QStringLiteral("AccentColor"));
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(GetParam().message));
    }
}

// 4278221012 is 0xFF0078D4, and the hex bytes d4,78,00,ff are the same number in little-endian
// order. Neither is converted: the stored type decides, not the content. The last case has no
// AccentColor at all and gets a different message from a value of the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Registry, RegistryTypeErrors,
    ::testing::Values(
        TypeErrorCase{"\"AccentColor\"=\"4278221012\"", "Invalid data type for 'AccentColor'"},
        TypeErrorCase{"\"AccentColor\"=hex:d4,78,00,ff", "Invalid data type for 'AccentColor'"},
        TypeErrorCase{"\"AccentColor\"=hex(b):d4,78,00,ff,00,00,00,00",
                      "Invalid data type for 'AccentColor'"},
        TypeErrorCase{"\"AccentColor\"=dword:nothex", "Invalid data type for 'AccentColor'"},
        TypeErrorCase{"\"Other\"=dword:00000001", "Failed to get data for 'AccentColor'"}));

TEST_F(RegistryFile, MissingOrMalformedFilesHaveNoKeys) {
    TRegistry missing(std::make_shared<WineRegistryFile>(dir.filePath(QStringLiteral("none.reg"))));
    EXPECT_FALSE(missing.OpenKeyReadOnly(QStringLiteral("Software")));
    // The explicit length is needed because the text begins with a NUL byte, where a length
    // measured from the string would stop at zero.
    TRegistry garbage(
        SourceOf(QByteArray("\x00\xff[[[\n\"x\"=\n[unclosed\n\"AccentColor\"=dword:1\n", 40)));
    EXPECT_FALSE(garbage.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM")));
}

class DesktopAccentFallback : public RegistryFile {
protected:
    std::shared_ptr<const RegistrySource> WithDesktop(const QByteArray& text,
                                                      std::optional<std::uint32_t> desktop) {
        // The callback captures the fixture to count its calls, so the source must not be used
        // after the test object is gone.
        return std::make_shared<UserRegistry>(SourceOf(text), [this, desktop] {
            ++probes;
            return desktop;
        });
    }
    int probes = 0;
};

TEST_F(DesktopAccentFallback, TheWinePrefixWinsWhenItHoldsTheValue) {
    TRegistry reg(WithDesktop(kUserReg, AccentDword(1, 2, 3)));
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM\\")));
    EXPECT_EQ(static_cast<std::uint32_t>(reg.ReadInteger(QStringLiteral("AccentColor"))),
              0xFF0078D4u);
    // The callback runs only when needed: a value found in the prefix is returned without asking
    // the desktop at all.
    EXPECT_EQ(probes, 0);
}

TEST_F(DesktopAccentFallback, TheDesktopAccentStandsInForAMissingValue) {
    TRegistry reg(
        WithDesktop("[Software\\\\Microsoft\\\\Windows\\\\DWM]\n\"ColorPrevalence\"=dword:0\n",
                    AccentDword(61, 174, 233)));
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM\\")));
    // The colour is packed with red in the lowest byte: 61, 174, 233 are 3D, AE, E9 in hex, which
    // gives FF E9 AE 3D with FF on top.
    EXPECT_EQ(static_cast<std::uint32_t>(reg.ReadInteger(QStringLiteral("AccentColor"))),
              0xFFE9AE3Du);
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("ColorPrevalence")));
    TRegistry noKey(WithDesktop("", AccentDword(61, 174, 233)));
    // The file has no such key, yet it opens because the desktop can supply a value for it.
    EXPECT_TRUE(noKey.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM\\")));
    EXPECT_TRUE(noKey.ValueExists(QStringLiteral("AccentColor")));
    // Other keys never ask the desktop.
    probes = 0;
    EXPECT_FALSE(noKey.OpenKeyReadOnly(QStringLiteral("Software\\Other")));
    EXPECT_EQ(probes, 0);
}

TEST_F(DesktopAccentFallback, WithNeitherTheValueDoesNotExist) {
    TRegistry reg(WithDesktop("", std::nullopt));
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM\\")));
    TRegistry typed(
        WithDesktop("[Software\\\\Microsoft\\\\Windows\\\\DWM]\n\"AccentColor\"=\"x\"\n",
                    AccentDword(1, 2, 3)));
    // A value of the wrong type still counts as present, so the desktop colour does not replace it
    // and ReadInteger fails.
    ASSERT_TRUE(typed.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM\\")));
    EXPECT_THROW(typed.ReadInteger(QStringLiteral("AccentColor")), ERegistryException);
}

struct KdeCase {
    const char* name;
    const char* text;
    std::optional<std::uint32_t> expected;
};

class KdeGlobals : public ::testing::TestWithParam<KdeCase> {};

TEST_P(KdeGlobals, AccentColorOfTheGeneralGroup) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kdeglobals"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().text);
    f.close();
    EXPECT_EQ(KdeAccentColor(path), GetParam().expected);
}

// "#3daee9" and "61,174,233" are the same colour, so the first two cases expect one result. An
// AccentColor in another group is ignored, and a component above 255, such as 300, rejects the
// whole value instead of being clipped.
INSTANTIATE_TEST_SUITE_P(
    Registry, KdeGlobals,
    ::testing::Values(KdeCase{"Triple",
                              "[General]\nColorScheme=BreezeLight\nAccentColor=61,174,233\n",
                              AccentDword(61, 174, 233)},
                      KdeCase{"Hex", "[General]\nAccentColor=#3daee9\n", AccentDword(61, 174, 233)},
                      KdeCase{"OtherGroup", "[Colors:View]\nAccentColor=1,2,3\n[General]\nName=x\n",
                              std::nullopt},
                      KdeCase{"OutOfRange", "[General]\nAccentColor=300,1,2\n", std::nullopt},
                      KdeCase{"Garbage", "[General]\nAccentColor=blue\n", std::nullopt},
                      KdeCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopAccent, NoSessionBusAnswersNothing) {
    QTemporaryDir runtime;
    // Both variables have to be redirected: D-Bus clients can also find the session bus as a
    // socket under XDG_RUNTIME_DIR, and the fresh folder holds none.
    const testing::ScopedEnvironmentVariable address("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    const testing::ScopedEnvironmentVariable dir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(PortalAccentColor(), std::nullopt);
}

} // namespace
} // namespace morvane
