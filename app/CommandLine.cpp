/*
 * Sorts the program's arguments into places to open, a help request and an error in a single pass,
 * and supplies the usage text. Reading goes on after a help request or an error, so one result can
 * carry all three and the caller decides which counts first.
 */
#include "app/CommandLine.h"

#include "core/WineDrives.h"

namespace morvane {

CommandLine ParseCommandLine(int argc, const char* const* argv,
                             const QByteArray& workingDirectory) {
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // Only the first "--" ends the options; a later "--" or "-h" is taken as a path.
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            line.help = true;
        } else if (options && arg.startsWith('-') && arg.size() > 1) {
            line.error = QStringLiteral("unknown option %1").arg(QString::fromLocal8Bit(arg));
        } else if (const auto mapped = core::MapDrivePath(arg.toStdString())) {
            // "D:\\Games\\app.exe" through the drives Wine maps.
            line.places.push_back(QByteArray::fromStdString(mapped->string()));
        } else if (!arg.isEmpty()) {
            // Joined as bytes: "icons" in "/home/u" gives "/home/u/icons". A lone "-" is a path
            // too, and an empty argument is dropped.
            line.places.push_back(arg.startsWith('/') ? arg : workingDirectory + '/' + arg);
        }
    }
    return line;
}

QString CommandLineUsage() {
    return QStringLiteral(
        "Usage: morvane [PATH...]\n"
        "Shows the icons of the given folders and files (executables, libraries,\n"
        ".cpl, .ocx, .scr, .mun and .ico files); with no PATH, those of the\n"
        "Windows system directory of the Wine prefix ($WINEPREFIX, or ~/.wine).\n"
        "A PATH may name a drive Wine maps, such as 'D:\\Games\\app.exe'.\n");
}

} // namespace morvane
