// Morvane: starts the application, creates the main window from its form
// description and runs the message loop until the window is closed.
#include "app/MainForm.h"
#include "platform/controls/ErrorReport.h"

#include <QIcon>
#include <memory>

int main(int argc, char** argv) {
    morvane::TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("morvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Morvane"));
    QApplication::setDesktopFileName(QStringLiteral("morvane"));
    morvane::InitAppResources();
    // The installed theme icon, else the built-in one (bitmaps need no SVG plugin).
    QIcon icon = QIcon::fromTheme(QStringLiteral("morvane"));
    if (icon.isNull()) {
        for (const char* size : {"32", "48", "256"}) {
            icon.addFile(QStringLiteral(":/icons/morvane-%1.png").arg(QLatin1String(size)));
        }
    }
    QApplication::setWindowIcon(icon);

    std::unique_ptr<morvane::TForm1> form;
    const bool created = morvane::HandleExceptions([&] {
        form = std::make_unique<morvane::TForm1>();
        morvane::Form1 = form.get();
        form->Show();
    });
    if (!created) {
        return 1;
    }
    return QApplication::exec();
}
