/*
 * Writes the tool's text to the two standard streams, with messages going through Error and Usage
 * to PrintErr.
 */
#include "tools/Console.h"

#include <cstdio>
#include <cstring>

namespace morvane::tools {

namespace {

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

void PrintOut(std::string_view text) {
    Write(stdout, text);
}

void PrintErr(std::string_view text) {
    Write(stderr, text);
    std::fflush(stderr);
}

void Error(std::string_view message) {
    // The line is put together first so that it goes out in one write and one flush.
    std::string line = "morvane-icons: ";
    line += message;
    line += '\n';
    PrintErr(line);
}

int Usage(std::string_view message) {
    Error(message);
    PrintErr("Try 'morvane-icons --help'.\n");
    // Returned so that a command can report and leave in one statement.
    return kUsageError;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

} // namespace morvane::tools
