/*
 * Checks the colour lookup behind GetAccentColor: which colour each stored registry value gives,
 * what is returned without a usable value, and how long a loaded value is kept. The tests replace
 * the service's registry source and clock with a fake registry and a variable, so a test changes
 * the stored value or the time and then looks at the returned colour and at the read count. The
 * accent state outlives a single test, so the fixture resets it before and after each one. A last
 * test stands apart and checks the day-based time scale that the cache age rests on.
 */
#include "QtTestApplication.h"
#include "pack/Zorq.Components.h"
#include "platform/base/Errors.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace morvane::test {
namespace {

constexpr TDateTime kSecond = 1.0 / 86400.0;
constexpr TDateTime kStart = 46000.5; // an afternoon in 2025

// A registry whose DWM key holds whatever the test puts there; counts reads.
class FakeRegistry : public RegistrySource {
public:
    std::optional<RegistryKey> ReadKey(const QString& path) const override {
        // Counted before the path is checked, so a call for another path counts too. A test that
        // expects one read therefore also proves that a load asks for a single key.
        ++reads;
        if (path.compare(QStringLiteral("Software\\Microsoft\\Windows\\DWM\\"),
                         Qt::CaseInsensitive) != 0 ||
            !value) {
            return std::nullopt;
        }
        RegistryKey key;
        // The entry is stored under a lower-case key, while the value's own Name keeps its
        // capitals.
        key.insert(QStringLiteral("accentcolor"), *value);
        return key;
    }
    void SetDword(std::uint32_t v) {
        RegistryValue r;
        r.Name = QStringLiteral("AccentColor");
        r.Type = TRegDataType::rdInteger;
        r.Dword = v;
        // Replaces the whole stored value without telling the service, which sees it at its next
        // load. The cache tests depend on this.
        value = r;
    }
    void SetString(const QString& text) {
        RegistryValue r;
        r.Name = QStringLiteral("AccentColor");
        r.Type = TRegDataType::rdString;
        r.Text = text;
        value = r;
    }
    // Empty means that ReadKey reports the whole key as missing, not a key that lacks the value.
    std::optional<RegistryValue> value;
    mutable int reads = 0;
};

class AccentColorService : public ::testing::Test {
protected:
    // Resetting first drops a colour cached by an earlier test. The clock lambda reads the member
    // at each call, so a test moves time by assigning to now.
    void SetUp() override {
        ResetAccentColorState();
        SetAccentRegistrySource(registry);
        SetAccentClock([this] { return now; });
    }
    // The clock lambda holds a pointer to this fixture, so it has to be taken out before the
    // fixture is destroyed.
    void TearDown() override {
        SetAccentClock(nullptr);
        SetAccentRegistrySource(nullptr);
        ResetAccentColorState();
    }
    std::shared_ptr<FakeRegistry> registry = std::make_shared<FakeRegistry>();
    TDateTime now = kStart;
};

struct AccentCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores
    // but no spaces.
    const char* name;
    std::uint32_t stored;
    TColor accent;
    TColor adjusted;
};

class AccentValues : public AccentColorService, public ::testing::WithParamInterface<AccentCase> {};

// The clock stands still, so the first lookup loads the value and the later ones work on the same
// load. The last two kinds give the same colours whatever is stored.
TEST_P(AccentValues, AccentAndAdjustedAccentFromTheRegistryValue) {
    registry->SetDword(GetParam().stored);
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), GetParam().accent);
    EXPECT_EQ(GetAccentColor(CAccentColor::AccentAdjust), GetParam().adjusted);
    EXPECT_EQ(GetAccentColor(CAccentColor::AccentCustom), 0x00C57517);
    EXPECT_EQ(GetAccentColor(CAccentColor::None), 0x00D47800);
}

// For the greys the brightness is the channel value itself, which makes the band easy to follow:
// 0x20 (32) is raised to 0x6E (110), 0xF0 (240) is lowered to 0x9B (155), 155 stays and 156
// becomes 155. The adjustment moves a colour to the nearer edge of the band from 110 to 155.
INSTANTIATE_TEST_SUITE_P(Accent, AccentValues,
                         ::testing::Values(
                             // Brightness 110: inside the band, unchanged.
                             AccentCase{"AlphaOverD47800", 0xFFD47800u, 0x00D47800, 0x00D47800},
                             AccentCase{"Dark32", 0xFF202020u, 0x00202020, 0x006E6E6E},
                             AccentCase{"Light240", 0xFFF0F0F0u, 0x00F0F0F0, 0x009B9B9B},
                             // Below $FF000000 the value passes whole, its top byte included.
                             AccentCase{"Alpha127", 0x7F0078D4u, 0x7F0078D4, 0x7F0078D4},
                             // A top byte of $80 to $FE would make a negative
                             // colour, a system colour: the colour bytes count.
                             AccentCase{"Alpha128", 0x80D47800u, 0x00D47800, 0x00D47800},
                             AccentCase{"Alpha200", 0xC8202020u, 0x00202020, 0x006E6E6E},
                             AccentCase{"Alpha254", 0xFEF0F0F0u, 0x00F0F0F0, 0x009B9B9B},
                             AccentCase{"Band155", 0xFF9B9B9Bu, 0x009B9B9B, 0x009B9B9B},
                             AccentCase{"Band156", 0xFF9C9C9Cu, 0x009C9C9C, 0x009B9B9B}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fall-back accent 0x00D77800 and the fixed colour 0x00D47800 of None differ in one digit;
// they are separate values. A kind outside the enumeration, here 9, gets the colour of None.
TEST_F(AccentColorService, NoValueGivesTheFallBack) {
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), 0x00D77800);
    EXPECT_EQ(GetAccentColor(CAccentColor::AccentAdjust), 0x00D77800);
    EXPECT_EQ(GetAccentColor(CAccentColor::None), 0x00D47800);
    EXPECT_EQ(GetAccentColor(CAccentColor::AccentCustom), 0x00C57517);
    EXPECT_EQ(GetAccentColor(static_cast<CAccentColor>(9)), 0x00D47800);
}

TEST_F(AccentColorService, TheFirstLookupLoadsWhateverTheKind) {
    registry->SetDword(0xFF202020u);
    EXPECT_EQ(GetAccentColor(CAccentColor::None), 0x00D47800);
    EXPECT_EQ(registry->reads, 1);
    EXPECT_EQ(AccentColorState().AccentCurrent, 0x00202020);
    EXPECT_EQ(AccentColorState().AccentLastLoad, kStart);
}

TEST_F(AccentColorService, CachedForThirtySecondsReloadedAtThirtyOne) {
    registry->SetDword(0xFF202020u);
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), 0x00202020);
    registry->SetDword(0xFFD47800u);
    // Exactly 30 seconds is still inside the cache time; a reload takes a difference of more than
    // 30 whole seconds.
    now = kStart + 30 * kSecond;
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), 0x00202020);
    EXPECT_EQ(registry->reads, 1);
    now = kStart + 31 * kSecond;
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), 0x00D47800);
    EXPECT_EQ(registry->reads, 2);
    // 30.999 seconds are 30 whole seconds: still cached.
    registry->SetDword(0xFF202020u);
    // Counted from the reload at 31 seconds, not from kStart, because that load restarted the
    // cache time.
    now += 30.999 * kSecond;
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), 0x00D47800);
    EXPECT_EQ(registry->reads, 2);
}

TEST_F(AccentColorService, AClockMovedBackMoreThanThirtySecondsReloads) {
    registry->SetDword(0xFF202020u);
    GetAccentColor(CAccentColor::Accent);
    // The age counts in both directions. If a negative age passed as fresh, a clock set back would
    // hold the old colour until time had caught up.
    now = kStart - 31 * kSecond;
    registry->SetDword(0xFFD47800u);
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), 0x00D47800);
    EXPECT_EQ(registry->reads, 2);
}

// A value that cannot be read as a 32-bit integer counts as missing: the
// fall-back accent, no error, and the cache holds it like any other load.
TEST_F(AccentColorService, AValueOfAnotherTypeCountsAsMissing) {
    for (const TRegDataType type : {TRegDataType::rdString, TRegDataType::rdExpandString,
                                    TRegDataType::rdBinary, TRegDataType::rdUnknown}) {
        // Time does not move in this loop, so without the reset the second type would be answered
        // from the first type's cache.
        ResetAccentColorState();
        registry->SetDword(0xFF202020u);
        // Only the type changes: Dword still holds 0xFF202020, so a reader that ignored the type
        // would return 0x00202020.
        registry->value->Type = type;
        // The decimal form of 0xFF0078D4. The text would convert to a number, so the test shows
        // that it is not parsed.
        registry->value->Text = QStringLiteral("4278221012");
        // Starts at a value that is not expected, so a lookup that throws also fails the
        // comparison below.
        TColor accent = 0;
        TColor adjusted = 0;
        EXPECT_NO_THROW(accent = GetAccentColor(CAccentColor::Accent));
        EXPECT_NO_THROW(adjusted = GetAccentColor(CAccentColor::AccentAdjust));
        EXPECT_EQ(accent, 0x00D77800) << static_cast<int>(type);
        EXPECT_EQ(adjusted, 0x00D77800) << static_cast<int>(type);
    }

    // After a good value, an unreadable one replaces both accents.
    ResetAccentColorState();
    registry->SetDword(0xFF202020u);
    ASSERT_EQ(GetAccentColor(CAccentColor::AccentAdjust), 0x006E6E6E);
    registry->SetString(QStringLiteral("4278221012"));
    now = kStart + 40 * kSecond;
    EXPECT_EQ(GetAccentColor(CAccentColor::AccentAdjust), 0x00D77800);
    // A load without a usable value also stamps the load time. Otherwise each lookup would go back
    // to the registry while the value stays unreadable.
    EXPECT_EQ(AccentColorState().AccentLastLoad, now);
    const int reads = registry->reads;
    now += 20 * kSecond;
    EXPECT_EQ(GetAccentColor(CAccentColor::Accent), 0x00D77800);
    EXPECT_EQ(registry->reads, reads);
}

TEST(AccentClock, DateTimeCountsDaysSinceTheEndOf1899) {
    EXPECT_EQ(DateTimeToMilliseconds(1.5), 129600000);
    // 31 / 86400 has no exact binary form, yet the difference has to come out as exactly 31000
    // milliseconds.
    EXPECT_EQ(DateTimeToMilliseconds(kStart + 31 * kSecond) - DateTimeToMilliseconds(kStart),
              31000);
    const TDateTime today = Now();
    // Also catches a wrong starting point: days counted from 1970 would be only about 20000.
    EXPECT_GT(today, 45658.0); // after 1 January 2025
}

} // namespace
} // namespace morvane::test
