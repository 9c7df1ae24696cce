/*
 * Checks the path of an exception that escapes a handler: it is caught, its text goes to the
 * installed reporter, and the program carries on. The fixture installs a reporter that collects
 * messages in a list, which the tests compare. The same path is tried directly through a guarded
 * call, then through a mouse click and a timer tick.
 */
#include "platform/controls/ErrorReport.h"

#include "QtTestApplication.h"
#include "platform/base/Errors.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Timer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

struct RecordedReport : ::testing::Test {
    QStringList shown;
    void SetUp() override {
        // The reporter is global and this one points into the fixture, so TearDown has to remove
        // it before the fixture is destroyed.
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
    // An int carries no message, so the fixed text "Unknown error" is reported in its place.
    EXPECT_FALSE(HandleExceptions([] { throw 42; }));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("disk full"), QStringLiteral("Unknown error")}));
}

TEST_F(RecordedReport, ReplacingTheReporterHandsBackThePreviousOne) {
    ErrorReporter previous = SetErrorReporter([](const QString&) {});
    ASSERT_TRUE(previous);
    // The returned reporter is still the fixture's, so calling it adds to the list although it is
    // no longer installed.
    previous(QStringLiteral("x"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("x")});
}

TEST_F(RecordedReport, AControlReportsItsFailingHandlerAndStaysUsable) {
    TCustomControl control(nullptr);
    control.resize(40, 20);
    int clicks = 0;
    control.SetOnClick([&](QObject*) {
        ++clicks;
        throw EMorvaneError(QStringLiteral("Cannot write icon.png"));
    });
    control.show();
    // Delivered through Qt's own event dispatch, as a real click is.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, 5));
    // The second click shows that the first exception did not stop the control from receiving
    // events.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Cannot write icon.png"),
                                  QStringLiteral("Cannot write icon.png")}));
}

TEST_F(RecordedReport, AFailingTimerHandlerIsReportedAndTheTimerGoesOn) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(1);
    timer.SetOnTimer([&](QObject*) {
        // Switching off comes before the throw, as nothing after the throw would run; the count
        // then stays at 2.
        if (++ticks == 2)
            timer.SetEnabled(false);
        throw std::runtime_error("The specified path was not found");
    });
    timer.SetEnabled(true);
    // Waits at most 200 times 5 ms, about a second, so a dead timer fails the test and does not
    // hang it.
    for (int i = 0; i < 200 && ticks < 2; ++i)
        QTest::qWait(5);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(shown.size(), 2);
}

} // namespace
} // namespace morvane::test
