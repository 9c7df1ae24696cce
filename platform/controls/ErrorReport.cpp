/*
 * Routes exceptions that escape a handler to one process-wide reporter. TApplication::notify runs
 * each event through HandleExceptions, which turns what it catches into text and passes that to
 * ShowErrorMessage; an empty reporter there means the message box.
 */
#include "platform/controls/ErrorReport.h"

#include <QMessageBox>
#include <utility>

namespace morvane {

namespace {
ErrorReporter& InstalledReporter() {
    static ErrorReporter reporter;
    return reporter;
}
} // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
    return std::exchange(InstalledReporter(), std::move(reporter));
}

void ShowErrorMessage(const QString& message) {
    if (const ErrorReporter& reporter = InstalledReporter()) {
        reporter(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          message);
}

QString CurrentExceptionMessage() {
    try {
        // Rethrows the exception in flight to learn its type; with none in flight this would
        // terminate the program.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool HandleExceptions(const std::function<void()>& action) {
    QString message;
    try {
        action();
        return true;
    } catch (...) {
        message = CurrentExceptionMessage();
    }
    // Shown outside the catch block: the box runs a nested event loop.
    ShowErrorMessage(message);
    return false;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Stays false when the handler throws, so Qt is told the event was not handled.
    bool handled = false;
    HandleExceptions([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace morvane
