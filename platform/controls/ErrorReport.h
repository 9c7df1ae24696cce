// The application-level error report. Handlers catch nothing: an exception
// that escapes an event handler ends that handler, is shown to the user in a
// message box with its text, and the message loop goes on.
//
// TApplication routes every event through a guard that does this; code that
// calls a handler outside an event (tests, start-up) can use
// HandleExceptions directly.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace morvane {

// What the report shows: an exception's message (what(), UTF-8).
using ErrorReporter = std::function<void(const QString& message)>;

// Replaces the report (tests record the messages instead of showing a box);
// an empty function restores the message box. Returns the previous one.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Shows the message as the report does: through the installed reporter, or a
// critical message box titled with the application's name.
void ShowErrorMessage(const QString& message);
// The message of the exception in flight (call inside a catch block).
QString CurrentExceptionMessage();

// Runs `action`; an exception it throws is reported and swallowed. Returns
// false when one was.
bool HandleExceptions(const std::function<void()>& action);

// The application object: QApplication whose event delivery reports the
// exceptions that escape a handler instead of letting them unwind Qt.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace morvane
