// The program's arguments: `morvane [PATH...]` opens the given folders and
// files; with none it loads the system directory. Paths keep the bytes they
// were given (a name need not be UTF-8); relative ones are taken from the
// working directory.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace morvane {

struct CommandLine {
    std::vector<QByteArray> places;
    bool help = false;
    // Set for an unknown option.
    QString error;
};

// argv[0] is the program; "--" ends the options, "-h"/"--help" asks for usage.
CommandLine ParseCommandLine(int argc, const char* const* argv, const QByteArray& workingDirectory);

// The usage text printed for --help and after an error.
QString CommandLineUsage();

} // namespace morvane
