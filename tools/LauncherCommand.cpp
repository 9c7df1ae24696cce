/*
 * Runs the launcher command: it reads the options, then removes a launcher, changes the icon of
 * one, or makes one for a program. The three modes exclude each other and are tested in that
 * order, each refusing options that belong to another. Making and changing both decode their
 * pictures before the core is called, so an unusable icon ends the command before it asks for any
 * launcher change. Each mode that reaches the core ends in the same report, which turns the
 * outcome into text and an exit code.
 */
#include "core/Launcher.h"
#include "tools/Arguments.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/IconInput.h"
#include "tools/IconPixels.h"
#include "tools/InputFile.h"
#include "tools/TerminalText.h"

namespace morvane::tools {

namespace {

struct IconChoice {
    std::string file;
    std::uint16_t index = 0;
};

// "FILE,INDEX", split at the last comma (a file name may hold commas).
std::optional<IconChoice> ParseIconChoice(std::string_view text) {
    const std::size_t comma = text.rfind(',');
    // A comma in first place would leave the file name empty, so ",3" is refused, while
    // "a,b.exe,3" gives "a,b.exe" and 3.
    if (comma == std::string_view::npos || comma == 0) {
        return std::nullopt;
    }
    // The bounds are those of the 16-bit index, so the cast below loses nothing.
    const auto index = ParseNumber(text.substr(comma + 1), 0, 65535);
    if (!index) {
        return std::nullopt;
    }
    return IconChoice{std::string(text.substr(0, comma)), static_cast<std::uint16_t>(*index)};
}

// The launcher's pictures: each size the group stores and the usual ones,
// each from the entry that fits it best.
std::optional<std::vector<core::LauncherIcon>> LauncherIcons(const IconChoice& choice,
                                                             std::string& why) {
    const std::optional<InputFile> input = ResolveInput(choice.file, false, why);
    // When resolving fails, the second test is skipped and `why` keeps that reason. Otherwise it
    // is overwritten, and an empty text means the file can be read.
    if (!input || !(why = Unreadable(input->local)).empty()) {
        why = "cannot read " + PrintableText(choice.file) + ": " + why;
        return std::nullopt;
    }
    const IconInput icons = IconInput::Open(input->local);
    // The index is checked against the group count before it is used. An index past the end, a
    // group that cannot be listed and a group without entries all get the same message below.
    const auto entries =
        choice.index < icons.GroupCount() ? icons.ListEntries(choice.index) : std::nullopt;
    if (!entries || entries->empty()) {
        why = PrintableText(choice.file) + " has no icon " + std::to_string(choice.index);
        return std::nullopt;
    }
    std::vector<core::LauncherIcon> made;
    for (const int size : core::LauncherIconSizes(*entries)) {
        const auto picture = icons.DecodeBestEntryPlaced(choice.index, size, true);
        if (!picture) {
            // A size that cannot be decoded or encoded is left out. The icon fails only when no
            // size at all is left.
            continue;
        }
        std::vector<std::uint8_t> png = IconPng(pe::SquareIcon(picture->icon, size));
        if (!png.empty()) {
            made.push_back({size, std::move(png)});
        }
    }
    if (made.empty()) {
        why = PrintableText(choice.file) + ": its icon has no image that can be decoded";
        return std::nullopt;
    }
    return made;
}

int Report(const core::LauncherOutcome& outcome, std::string_view done) {
    // An empty error text is what marks success; the id and the written paths are used only then.
    if (!outcome.error.empty()) {
        Error(PrintableText(outcome.error));
        return kFileError;
    }
    PrintOut(std::string(done) + ' ' + outcome.id + '\n');
    for (const auto& file : outcome.written) {
        PrintOut("  " + PrintableText(file.string()) + '\n');
    }
    return kOk;
}

} // namespace

int RunLauncher(Arguments args) {
    std::optional<std::string> name, prefix, removeId, setIcon;
    std::optional<IconChoice> icon;
    ArgumentReader reader(args);
    while (const auto option = reader.NextOption()) {
        const bool takesValue = *option == "--name" || *option == "--prefix" ||
                                *option == "--icon" || *option == "--remove" ||
                                *option == "--set-icon";
        // The value is asked for only when the option is known, so an unknown one is reported as
        // such and not as lacking a value.
        const auto value = takesValue ? reader.Value() : std::nullopt;
        if (!takesValue) {
            return Usage("unknown option " + std::string(*option));
        }
        // An empty value counts as a missing one, so the strings stored below are never empty.
        // When an option is repeated, the last value stands.
        if (!value || value->empty()) {
            return Usage("launcher: " + std::string(*option) + " needs a value");
        }
        if (*option == "--name") {
            name = std::string(*value);
        } else if (*option == "--prefix") {
            prefix = std::string(*value);
        } else if (*option == "--remove") {
            removeId = std::string(*value);
        } else if (*option == "--set-icon") {
            setIcon = std::string(*value);
        } else if (!(icon = ParseIconChoice(*value))) {
            return Usage("launcher: --icon needs FILE,INDEX");
        }
    }
    const auto& operands = reader.Operands();
    if (removeId) {
        // An extra option is an error instead of being ignored, so nothing is removed when the
        // command line is ambiguous.
        if (!operands.empty() || name || prefix || icon || setIcon) {
            return Usage("launcher: --remove takes only the ID");
        }
        return Report(core::RemoveLauncher(*removeId), "Removed");
    }
    if (setIcon) {
        // Here --icon is required, as there is no program whose icon could serve as the default.
        if (!operands.empty() || name || prefix || !icon) {
            return Usage("launcher: --set-icon DESKTOP-FILE needs --icon FILE,INDEX alone");
        }
        std::string why;
        const auto icons = LauncherIcons(*icon, why);
        if (!icons) {
            Error(why);
            return kFileError;
        }
        return Report(core::SetLauncherIcon(*setIcon, *icons), "Set the icon");
    }
    if (operands.size() != 1) {
        return Usage("launcher: needs one EXE");
    }
    std::string why;
    const std::optional<InputFile> program = ResolveInput(operands[0], false, why);
    if (!program || !(why = Unreadable(program->local)).empty()) {
        Error("cannot read " + PrintableText(operands[0]) + ": " + why);
        return kFileError;
    }
    core::LauncherRequest request;
    // Made absolute so the request does not depend on the current directory; "./a/../b.exe" run in
    // /x becomes /x/b.exe. The default name and the guessed prefix are both taken from this path.
    request.program = std::filesystem::absolute(program->local).lexically_normal();
    // The default name drops the extension: "Setup.exe" gives "Setup".
    request.name = name ? *name : request.program.stem().string();
    request.prefix = prefix ? std::filesystem::absolute(*prefix).lexically_normal()
                            : core::GuessPrefix(request.program);
    // Without --icon the program's own group 0 is used. The choice is built directly, not parsed,
    // so a comma in the program's path does no harm.
    const auto icons = LauncherIcons(icon ? *icon : IconChoice{operands[0], 0}, why);
    if (!icons) {
        Error(why);
        return kFileError;
    }
    request.icons = *icons;
    return Report(core::MakeLauncher(request), "Made the launcher");
}

} // namespace morvane::tools
