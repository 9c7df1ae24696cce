// morvane-icons-gui: the part of `morvane-icons scan --small-exe-icons` that
// needs the GUI libraries. The shell's icons come from the icon theme, which
// only a GUI application reads; the tool runs this helper for that one
// option, so its other commands never load those libraries.
// Usage: morvane-icons-gui [--json] [--] [DIR]
#include "app/catalogue/Catalogue.h"
#include "platform/base/Errors.h"
#include "platform/host/SystemDirectory.h"
#include "tools/Console.h"
#include "tools/ScanReport.h"

#include <QFile>
#include <QGuiApplication>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace morvane::tools {
namespace {

int Scan(bool json, const std::optional<QString>& directory) {
    // Theme icons need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "morvane-icons";
    static char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);

    ScanProgress progress;
    int position = 0;
    CatalogueTouchPoints touchPoints;
    touchPoints.smallExeIcons = [] { return true; };
    touchPoints.position = [&position] { return position; };
    touchPoints.setPosition = [&position, &progress](int p) {
        position = p;
        progress.Set(p);
    };
    touchPoints.systemDirectory = directory ? LocalDirectory(*directory) : MappedSystemDirectory();

    std::vector<TDataItems> items;
    const auto start = std::chrono::steady_clock::now();
    CatalogueLoadReport report;
    const std::string directoryName = touchPoints.systemDirectory.name.toStdString();
    try {
        report = BuildCatalogue(items, touchPoints);
    } catch (const EMorvaneError& e) {
        progress.Finish();
        Error(directoryName + ": " + e.what());
        return kFileError;
    }
    progress.Finish();
    ScanSummary summary;
    summary.directory = directoryName;
    summary.files = report.files;
    summary.icons = report.icons;
    summary.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (std::size_t entry : report.blankEntries) {
        summary.blankIcons.push_back(
            {QFile::encodeName(items[entry].FileName).toStdString(), items[entry].Index});
    }
    PrintScanSummary(summary, json);
    return kOk;
}

} // namespace
} // namespace morvane::tools

int main(int argc, char** argv) {
    bool json = false;
    std::optional<QString> directory;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsDone && arg == "--json") {
            json = true;
        } else if (!optionsDone && arg == "--") {
            optionsDone = true;
        } else if (!directory) {
            directory = QFile::decodeName(argv[i]);
        } else {
            return morvane::tools::Usage("scan takes at most one DIR");
        }
    }
    try {
        return morvane::tools::Scan(json, directory);
    } catch (const std::exception& e) {
        morvane::tools::Error(e.what());
        return morvane::tools::kFileError;
    }
}
