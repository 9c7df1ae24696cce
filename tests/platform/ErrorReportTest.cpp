/*
 * Checks that HandleExceptions returns true after a normal run, and otherwise returns false and
 * passes a text to the current reporter. The fixture installs a reporter that collects these texts
 * in a list, which the tests compare as a whole, so a surplus report fails as well.
 */
#include "platform/ErrorReport.h"

#include "QtTestApplication.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

struct RecordedReport : ::testing::Test {
    QStringList shown;
    void SetUp() override {
        // The lambda captures this, so TearDown has to uninstall it before the fixture is
        // destroyed.
        SetErrorReporter([this](const QString& m) { shown << m; });
    }
    void TearDown() override { SetErrorReporter({}); }
};

TEST_F(RecordedReport, AnEscapingErrorIsShownWithItsTextAndSwallowed) {
    bool after = false;
    EXPECT_FALSE(HandleExceptions([&] {
        throw EMorvaneError(QStringLiteral("The specified path was not found"));
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(shown, QStringList{QStringLiteral("The specified path was not found")});
}

TEST_F(RecordedReport, AnyExceptionIsReportedAndSuccessReportsNothing) {
    EXPECT_TRUE(HandleExceptions([] {}));
    EXPECT_FALSE(HandleExceptions([] { throw std::runtime_error("disk full"); }));
    // An int carries no message, so the fixed text "Unknown error" is expected.
    EXPECT_FALSE(HandleExceptions([] { throw 42; }));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("disk full"), QStringLiteral("Unknown error")}));
}

TEST_F(RecordedReport, ReplacingTheReporterHandsBackThePreviousOne) {
    ErrorReporter previous = SetErrorReporter([](const QString&) {});
    ASSERT_TRUE(previous);
    // The returned reporter is still the fixture's lambda and writes to shown.
    previous(QStringLiteral("x"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("x")});
}

} // namespace
} // namespace morvane::test
