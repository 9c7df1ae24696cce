// Writes the manual pages morvane(1) and morvane-icons(1) from the very help
// texts the two programs print, so page and help never disagree. Not
// installed: the build runs it.
#include "app/CommandLine.h"
#include "tools/Help.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// The order here is the order of the sections under COMMANDS. Each name must be one that
// CommandHelp knows, since ToolPage dereferences its result directly.
constexpr std::string_view kToolCommands[] = {"count", "extract",  "list", "thumbnail",
                                              "scan",  "launcher", "help"};

// Help text as roff, line for line: backslashes escaped and a line that
// would read as a request guarded.
std::string Verbatim(std::string_view text) {
    std::ostringstream out;
    // .nf stops roff from filling lines, which keeps the help text's own line breaks and columns;
    // the .fi at the end turns filling back on for the sections that follow.
    out << ".nf\n";
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::string escaped;
        for (const char c : line) {
            // A bare backslash would start a roff escape, while \e prints one: C:\a is written as
            // C:\ea.
            escaped += c == '\\' ? std::string("\\e") : std::string(1, c);
        }
        // roff takes a line starting with a dot or an apostrophe as a request and would drop it
        // from the text. The zero-width \& in front prevents that: ".ico files" becomes "\&.ico
        // files".
        if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\'')) {
            escaped.insert(0, "\\&");
        }
        // An empty line of help becomes .sp, which leaves one blank line on the page.
        out << (escaped.empty() ? std::string(".sp") : escaped) << '\n';
    }
    out << ".fi\n";
    return out.str();
}

std::string Header(std::string_view name, std::string_view version, std::string_view summary) {
    std::ostringstream out;
    // The empty third field of .TH is the date. The NAME line keeps the form "name \- summary",
    // which the tools that index manual pages look for.
    out << ".TH " << '"' << name << "\" 1 \"\" \"Morvane " << version << "\" \"User Commands\"\n"
        << ".SH NAME\n"
        << name << " \\- " << summary << '\n';
    return out.str();
}

// Shared by both pages. Like the other pieces it ends with a newline, because a request such as
// .SH only counts at the start of a line.
constexpr std::string_view kEnvironment = ".SH ENVIRONMENT\n"
                                          ".TP\n"
                                          ".B WINEPREFIX\n"
                                          "The Wine prefix whose drives and system directory are "
                                          "read (default: ~/.wine).\n"
                                          ".TP\n"
                                          ".B XDG_DATA_HOME\n"
                                          "Where launchers and their icons are written (default: "
                                          "~/.local/share).\n";

std::string WindowPage(std::string_view version) {
    const std::string usage = morvane::CommandLineUsage().toStdString();
    return Header("morvane", version, "browse the icons of Windows programs and libraries") +
           ".SH SYNOPSIS\n"
           ".B morvane\n"
           "[\\fIPATH\\fR...]\n"
           ".SH DESCRIPTION\n" +
           Verbatim(usage) +
           ".PP\n"
           "Started with paths while a window is open, it hands them to that window.\n"
           ".SH FILES\n"
           ".TP\n"
           ".I $XDG_CONFIG_HOME/morvane/morvane.ini\n"
           "The last place, the options and the window's size.\n" +
           std::string(kEnvironment) +
           ".SH SEE ALSO\n"
           ".BR morvane-icons (1)\n";
}

std::string ToolPage(std::string_view version) {
    std::string page = Header("morvane-icons", version,
                              "count, list, extract and thumbnail the icons of Windows files") +
                       ".SH SYNOPSIS\n"
                       ".B morvane-icons\n"
                       "\\fICOMMAND\\fR [\\fIOPTION\\fR]... [\\fIARGUMENT\\fR]...\n"
                       ".SH DESCRIPTION\n" +
                       Verbatim(morvane::tools::ToolHelp()) + ".SH COMMANDS\n";
    // Each command gets a subsection with its own help, after the general help above.
    for (const std::string_view command : kToolCommands) {
        page +=
            ".SS " + std::string(command) + '\n' + Verbatim(*morvane::tools::CommandHelp(command));
    }
    return page + std::string(kEnvironment) +
           ".SH SEE ALSO\n"
           ".BR morvane (1)\n";
}

bool Write(const std::string& path, const std::string& text) {
    // Binary mode writes the newlines exactly as they are in the text.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // If the file could not be opened, the stream has already failed, the output above does
    // nothing and the result is false.
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong arguments and 1 a page that could not be written.
    if (argc != 3) {
        std::cerr << "usage: make_man_pages VERSION DIR\n";
        return 2;
    }
    const std::string version = argv[1];
    const std::string folder = argv[2];
    // The folder must already exist, since opening a stream creates no directories. If the first
    // page fails, the second is not tried.
    return Write(folder + "/morvane.1", WindowPage(version)) &&
                   Write(folder + "/morvane-icons.1", ToolPage(version))
               ? 0
               : 1;
}
