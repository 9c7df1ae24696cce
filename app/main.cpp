// Morvane: starts the application, creates the main window from its form
// description and runs the message loop until the window is closed.
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/PlacesHandOver.h"
#include "app/Translation.h"
#include "platform/controls/ErrorReport.h"

#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// The working directory as the system gives its bytes.
QByteArray WorkingDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr && errno == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.data());
}

} // namespace

int main(int argc, char** argv) {
    const morvane::CommandLine line = morvane::ParseCommandLine(argc, argv, WorkingDirectory());
    if (line.help || !line.error.isEmpty()) {
        if (!line.error.isEmpty()) {
            std::fprintf(stderr, "morvane: %s\n", qPrintable(line.error));
        }
        std::fputs(qPrintable(morvane::CommandLineUsage()), line.help ? stdout : stderr);
        return line.help ? 0 : 2;
    }
    morvane::TApplication app(argc, argv);
    // "Open with" while a window is open: that window shows the paths.
    if (!line.places.empty() && morvane::HandOverPlaces(line.places)) {
        return 0;
    }
    QApplication::setApplicationName(QStringLiteral("morvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Morvane"));
    QApplication::setDesktopFileName(QStringLiteral("morvane"));
    morvane::InitAppResources();
    morvane::InstallTranslation();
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
        // Places given on the command line come before the remembered one.
        if (!line.places.empty()) {
            form->SetPlaces(line.places);
        }
        form->Show();
    });
    if (!created) {
        return 1;
    }
    const morvane::PlacesReceiver receiver([&form](std::vector<QByteArray> places) {
        morvane::HandleExceptions([&] { form->OpenHandedPlaces(std::move(places)); });
    });
    return QApplication::exec();
}
