/*
 * Turns the cursor-theme command line into one call that writes a cursor theme, then prints what
 * came of it. Options are read first, then the single folder operand, and a usage mistake returns
 * before anything is written.
 */
#include "core/CursorTheme.h"
#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/OutputLimit.h"
#include "tools/TerminalText.h"

namespace morvane::tools {

int RunCursorTheme(Arguments args) {
    std::optional<std::string> name;
    std::optional<std::filesystem::path> directory;
    ArgumentReader reader(args);
    while (const auto option = reader.NextOption()) {
        if (*option == "--name") {
            const auto value = reader.Value();
            if (!value || value->empty()) {
                return Usage("--name needs the theme's name");
            }
            name = std::string(*value);
        } else if (*option == "-o") {
            const auto value = reader.Value();
            if (!value || value->empty()) {
                return Usage("-o needs a directory");
            }
            directory = std::filesystem::path(std::string(*value));
        } else {
            return Usage("unknown option " + std::string(*option));
        }
    }
    if (!directory) {
        return Usage("cursor-theme: -o DIR is required");
    }
    // Operands are what the option loop left over, so they are looked at only after it has ended.
    if (reader.Operands().size() != 1) {
        return Usage("cursor-theme: one FOLDER of cursors is needed");
    }
    const core::ThemeReport report =
        core::WriteCursorTheme(reader.Operands()[0], *directory, name,
                               [](std::uint64_t inputBytes) { return OutputLimitFor(inputBytes); });
    // Notes are printed before the problem is looked at, so a failed run shows them too.
    for (const std::string& note : report.notes) {
        PrintErr("note: " + PrintableText(note) + '\n');
    }
    if (!report.problem.empty()) {
        Error(PrintableText(report.problem));
        return kFileError;
    }
    // One cursor and three links read "1 cursor, 3 links" after the directory.
    PrintOut(PrintableText(report.themeDirectory.string()) + ": " + std::to_string(report.cursors) +
             (report.cursors == 1 ? " cursor, " : " cursors, ") + std::to_string(report.links) +
             " links\n");
    return kOk;
}

} // namespace morvane::tools
