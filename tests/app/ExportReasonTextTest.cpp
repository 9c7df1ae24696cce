// An export's reasons in the window: with no translation every kind says
// exactly what the tool prints, and in German the reader's and writer's own
// refusals are German too.
#include "app/ExportReasonText.h"

#include "app/Translation.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

using tools::ExportReason;
using Kind = tools::ExportReasonKind;

// The last kind there is; the loop below reaches every one up to it.
constexpr Kind kLastKind = Kind::WriteOverOtherKind;

TEST(ExportReasonText, AnEnglishWindowSaysWhatTheToolPrints) {
    RemoveTranslation();
    for (int k = 0; k <= static_cast<int>(kLastKind); ++k) {
        const ExportReason reason{static_cast<Kind>(k), {"7", "3"}, 0};
        SCOPED_TRACE(k);
        EXPECT_EQ(ExportReasonText(reason).toStdString(), tools::EnglishText(reason));
    }
    const ExportReason system{Kind::WriteFailed, {"No space left on device"}, ENOSPC};
    EXPECT_EQ(ExportReasonText(system), QStringLiteral("No space left on device"));
}

struct GermanCase {
    ExportReason reason;
    const char* text;
};

class GermanReasons : public ::testing::TestWithParam<GermanCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallTranslation(QLocale(QLocale::German, QLocale::Germany)));
    }
    void TearDown() override { RemoveTranslation(); }
};

TEST_P(GermanReasons, AreSaidInGerman) {
    EXPECT_EQ(ExportReasonText(GetParam().reason), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    OwnRefusals, GermanReasons,
    ::testing::Values(
        GermanCase{tools::SystemReason(Kind::SourceUnreadable, "Not a regular file"),
                   "Keine gewöhnliche Datei"},
        GermanCase{
            tools::SystemReason(Kind::WriteFailed, "not writing through a dangling symbolic link"),
            "kein Schreiben durch eine ins Leere zeigende symbolische Verknüpfung"},
        GermanCase{tools::SystemReason(Kind::WriteFailed, "it is the input file"),
                   "das ist die Eingabedatei"},
        GermanCase{tools::SystemReason(Kind::WriteFailed,
                                       "not a regular file, a character device or a FIFO"),
                   "weder gewöhnliche Datei noch zeichenorientiertes Gerät noch FIFO"},
        // A writer's text the window does not know stays as it was given.
        GermanCase{tools::SystemReason(Kind::WriteFailed, "the writer's own words"),
                   "the writer's own words"}));

} // namespace
} // namespace morvane::test
