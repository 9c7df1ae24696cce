// morvane-icons: the command-line companion of the icon browser. It counts,
// lists and extracts the icons of executables and libraries, makes desktop
// thumbnails of them and runs the same catalogue build as the window. These
// commands load no GUI library, so each run starts in a few milliseconds.
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/Help.h"
#include "tools/OutputFile.h"

#include <array>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace morvane::tools {
namespace {

constexpr std::array<std::pair<std::string_view, int (*)(Arguments)>, 7> kCommands{{
    {"count", RunCount},
    {"extract", RunExtract},
    {"list", RunList},
    {"thumbnail", RunThumbnail},
    {"scan", RunScan},
    {"launcher", RunLauncher},
    {"cursor-theme", RunCursorTheme},
}};

bool AsksForHelp(Arguments args) {
    for (const std::string& arg : args) {
        if (arg == "--") {
            return false;
        }
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

int Help(Arguments args) {
    if (args.empty()) {
        PrintOut(ToolHelp());
        return kOk;
    }
    if (args.size() > 1) {
        return Usage("help takes at most one COMMAND");
    }
    const auto help = CommandHelp(args[0]);
    if (!help) {
        return Usage("unknown command " + args[0]);
    }
    PrintOut(*help);
    return kOk;
}

int Run(Arguments args) {
    if (args.empty()) {
        return Usage("no command given");
    }
    const std::string& command = args[0];
    const Arguments rest = args.subspan(1);
    if (command == "--help" || command == "-h") {
        PrintOut(ToolHelp());
        return kOk;
    }
    if (command == "--version") {
        PrintOut("morvane-icons " MORVANE_VERSION "\n");
        return kOk;
    }
    if (command == "help") {
        return AsksForHelp(rest) ? Help({}) : Help(rest);
    }
    for (const auto& [name, run] : kCommands) {
        if (name == command) {
            if (AsksForHelp(rest)) {
                PrintOut(*CommandHelp(name));
                return kOk;
            }
            return run(rest);
        }
    }
    return Usage("unknown command " + command);
}

} // namespace
} // namespace morvane::tools

int main(int argc, char** argv) {
    // Arguments stay the bytes the system passed: a file name need not be
    // valid in any encoding.
    const std::vector<std::string> args(argv + 1, argv + argc);
    morvane::tools::RemoveTemporaryFilesOnSignals();
    try {
        return morvane::tools::Run(args);
    } catch (const std::exception& e) {
        morvane::tools::Error(e.what());
        return morvane::tools::kFileError;
    }
}
