/*
 * Prints one line per readable file, its icon count, a tab and its name, and hands the whole job
 * to RunCursorCount when cursors are asked for. A file that cannot be read is reported and
 * skipped, and the exit status remembers it.
 */
#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/CursorCommands.h"
#include "tools/IconInput.h"
#include "tools/InputFile.h"
#include "tools/TerminalText.h"

#include <algorithm>

namespace morvane::tools {

int RunCount(Arguments args) {
    if (AsksForCursors(args)) {
        return RunCursorCount(args);
    }
    ArgumentReader reader(args);
    // One call is enough: it returns an option, which is refused, or it has run through the
    // arguments and collected the operands.
    if (const auto option = reader.NextOption()) {
        return Usage("unknown option " + std::string(*option));
    }
    if (reader.Operands().empty()) {
        return Usage("count: no FILE given");
    }
    int status = kOk;
    for (const std::string& arg : reader.Operands()) {
        std::string why;
        const std::optional<InputFile> file = ResolveInput(arg, false, why);
        // Unreadable runs just when the input was resolved, so the reason ResolveInput gave is not
        // overwritten.
        if (file && (why = Unreadable(file->local)).empty()) {
            // Indices are 16-bit: no file can name more icons than that.
            const int count =
                std::min(IconInput::Open(file->local).GroupCount(), pe::kMaxIconsPerFile);
            PrintOut(std::to_string(count) + '\t' + PrintableText(file->shown) + '\n');
        } else {
            Error("cannot read " + PrintableText(arg) + ": " + why);
            status = kFileError;
        }
    }
    return status;
}

} // namespace morvane::tools
