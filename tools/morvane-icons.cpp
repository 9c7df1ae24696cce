// morvane-icons: the command-line companion of the icon browser. It counts
// and extracts the icons of executables and libraries and runs the same
// catalogue build as the window, with the same libraries.
#include "app/catalogue/Catalogue.h"
#include "imaging/IconSources.h"
#include "pe/IconReader.h"
#include "platform/base/Errors.h"
#include "platform/base/FileBytes.h"
#include "platform/host/SystemDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

// These values become the process exit status, and the end of kUsage spells them out, so both have
// to change together.
constexpr int kOk = 0;
constexpr int kFileError = 1;
constexpr int kUsageError = 2;

// Run prints this through fromLatin1, so the text has to stay within Latin-1. The options are
// matched by hand in Run; a new one has to be added in both places.
const char* const kUsage =
    "Usage:\n"
    "  morvane-icons count FILE...\n"
    "      Prints COUNT<TAB>FILE for each file: the number of icons it carries.\n"
    "  morvane-icons extract [--index K] [--ico] [--all-sizes] -o DIR FILE...\n"
    "      Writes DIR/NAME-K.png for every icon K of each file (NAME is the file's\n"
    "      name with its extension), exactly the image the catalogue holds.\n"
    "      --index K    only icon K\n"
    "      --ico        DIR/NAME-K.ico instead: the 32 x 32 icon as a one-image ICO\n"
    "      --all-sizes  DIR/NAME-K.ico with the whole icon group, every image as\n"
    "                   stored in the file\n"
    "  morvane-icons scan [--small-exe-icons] [DIR]\n"
    "      Builds the icon catalogue of DIR (default: the Windows system directory\n"
    "      of the Wine prefix, or Wine's own library directory) as the window does\n"
    "      and prints files=N icons=M seconds=S peak_mb=P.\n"
    "      --small-exe-icons  executables get the desktop's small icon for their type\n"
    "  morvane-icons --help\n"
    "\n"
    "Exit status: 0 on success, 1 when a file could not be read or written (the\n"
    "other files are still done), 2 on a usage error.\n";

// Converts to the locale's 8-bit encoding and writes exactly that many bytes. No newline is added,
// so callers supply their own; DrawProgress depends on this.
void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

void Error(const QString& message) {
    Print(stderr, QStringLiteral("morvane-icons: %1\n").arg(message));
}

// Returns the status as well as printing, so that a caller can report and leave in one statement:
// return Usage(...).
int Usage(const QString& message) {
    Error(message);
    Print(stderr, QStringLiteral("Try 'morvane-icons --help'.\n"));
    return kUsageError;
}

// Why a file cannot be read, or an empty string when it can.
QString Unreadable(const QString& path) {
    const QFileInfo info(path);
    // QFileInfo follows symbolic links, so a dangling link counts as missing and a link to a
    // directory is caught by the next test.
    if (!info.exists()) {
        return QStringLiteral("No such file or directory");
    }
    if (info.isDir()) {
        return QStringLiteral("Is a directory");
    }
    // Opening a FIFO or a device could wait forever or read without end.
    struct stat status {};
    // This has to come before the open below, since the open itself is what could block. stat also
    // follows links, so a link to a regular file passes.
    if (stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return QStringLiteral("Not a regular file");
    }
    // Opening is the real test of permission. The handle closes on return; callers then read the
    // file again by its path.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    return {};
}

// An unreadable file costs only its own line on standard output: the loop goes on, and the status
// stays at kFileError even when later files succeed.
int Count(const QStringList& files) {
    if (files.isEmpty()) {
        return Usage(QStringLiteral("count: no FILE given"));
    }
    int status = kOk;
    for (const QString& file : files) {
        if (const QString why = Unreadable(file); !why.isEmpty()) {
            Error(QStringLiteral("cannot read %1: %2").arg(file, why));
            status = kFileError;
            continue;
        }
        // The number is filled in before the name. The other way round, a name containing text
        // such as %2 would be taken for a placeholder by the second arg().
        Print(stdout, QStringLiteral("%1\t%2\n").arg(GetFileIconCount(file)).arg(file));
    }
    return status;
}

// Filled by Run from the command line. An empty directory means that -o was not given, which
// Extract rejects.
struct ExtractOptions {
    // Unset means every icon. Zero could not stand for that, because it is a valid index.
    std::optional<std::uint16_t> index;
    // Has no effect together with allSizes, which ExtractOne tests first.
    bool ico = false;
    bool allSizes = false;
    QString directory;
    QStringList files;
};

// Writes one output; false (after a message naming the file) when it fails.
bool ExtractOne(const ExtractOptions& options, const QString& file, const IconFile& icons,
                std::uint16_t k) {
    // Keeps the extension but drops the directories: /opt/a/tool.dll with icon 3 and directory out
    // gives out/tool.dll-3, to which each branch below adds its suffix.
    const QString name = QFileInfo(file).fileName();
    const QString base = QDir(options.directory).filePath(QStringLiteral("%1-%2").arg(name).arg(k));
    // An EMorvaneError ends only this icon, so Extract can go on with the next one. Other
    // exceptions pass through to main and end the run.
    try {
        // Encodes the group as read, without going through Extract or ExtractPng. A group without
        // entries is treated like an unreadable one, and no file is written for it.
        if (options.allSizes) {
            const std::optional<pe::IconGroup> group = icons.ReadGroup(k);
            if (!group || group->entries.empty()) {
                Error(QStringLiteral("cannot read icon %1 of %2: the icon group cannot be read")
                          .arg(k)
                          .arg(file));
                return false;
            }
            WriteFileBytes(base + QStringLiteral(".ico"), pe::EncodeIcoFile(*group));
            return true;
        }
        bool usable = true;
        if (options.ico) {
            icons.Extract(k, &usable).SaveToFile(base + QStringLiteral(".ico"));
        } else {
            PngImage image;
            usable = icons.ExtractPng(&image, k);
            image.SaveToFile(base + QStringLiteral(".png"));
        }
        // The file has already been saved at this point, so an unusable image gives a message but
        // still counts as success and leaves the exit status alone.
        if (!usable) {
            Error(
                QStringLiteral("%1: icon %2 has no usable image; wrote a transparent 32 x 32 icon")
                    .arg(file)
                    .arg(k));
        }
        return true;
    } catch (const EMorvaneError& e) {
        Error(e.Message());
        return false;
    }
}

// The usage checks come before mkpath, so a wrong command line leaves nothing behind on disk.
// After that, a failure on one file or icon is remembered in status while the others are still
// done.
int Extract(const ExtractOptions& options) {
    if (options.directory.isEmpty()) {
        return Usage(QStringLiteral("extract: -o DIR is required"));
    }
    if (options.files.isEmpty()) {
        return Usage(QStringLiteral("extract: no FILE given"));
    }
    // mkpath creates missing parents too and succeeds when the directory already exists.
    if (!QDir().mkpath(options.directory)) {
        Error(QStringLiteral("cannot create directory %1").arg(options.directory));
        return kFileError;
    }
    int status = kOk;
    for (const QString& file : options.files) {
        if (const QString why = Unreadable(file); !why.isEmpty()) {
            Error(QStringLiteral("cannot read %1: %2").arg(file, why));
            status = kFileError;
            continue;
        }
        // Opened once for all its icons: a file with many groups stays cheap.
        const IconFile icons(file);
        // Icon indexes are 16 bits wide, so at most 65536 icons, 0 to 65535, can be addressed.
        const int count = std::min(icons.Count(), 65536);
        if (options.index) {
            // With 5 icons the valid indexes are 0 to 4, so 5 is refused. Only this file fails;
            // the next one is still tried.
            if (*options.index >= count) {
                Error(QStringLiteral("%1 has no icon %2 (it has %3)")
                          .arg(file)
                          .arg(*options.index)
                          .arg(count));
                status = kFileError;
            } else if (!ExtractOne(options, file, icons, *options.index)) {
                status = kFileError;
            }
            continue;
        }
        // k is an int because a 16-bit counter would wrap from 65535 to 0 and never reach a count
        // of 65536. The cast loses nothing below that cap.
        for (int k = 0; k < count; ++k) {
            if (!ExtractOne(options, file, icons, static_cast<std::uint16_t>(k))) {
                status = kFileError;
            }
        }
    }
    return status;
}

// A bar that redraws itself on standard error when the position changes.
void DrawProgress(int percent) {
    constexpr int width = 40;
    // Integer division rounds down: 33 percent gives 33 * 40 / 100 = 13 filled cells and 27 dots.
    const int filled = percent * width / 100;
    // The carriage return goes back to the start of the line, and padding the number to three
    // places keeps the length constant, so each bar fully covers the previous one. No newline
    // follows; Scan ends the line.
    QString bar = QStringLiteral("\r[") + QString(filled, u'#') + QString(width - filled, u'.') +
                  QStringLiteral("] %1%").arg(percent, 3);
    Print(stderr, bar);
    std::fflush(stderr);
}

// Linux gives ru_maxrss in kilobytes, so 51200 becomes 50.0. It is the peak of the whole process
// so far, not of the catalogue build alone.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int Scan(bool smallExeIcons, const std::optional<QString>& directory) {
    std::unique_ptr<QGuiApplication> gui;
    // A plain scan runs without an application object. gui is declared before the catalogue data
    // so that it is destroyed after it.
    if (smallExeIcons && !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Theme icons need a GUI application; no window is ever shown.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // QGuiApplication holds on to argc and argv for its whole life, so they are static rather
        // than locals of this block.
        static int argc = 1;
        static char name[] = "morvane-icons";
        static char* argv[] = {name, nullptr};
        gui = std::make_unique<QGuiApplication>(argc, argv);
    }

    // The bar is drawn only on a terminal, so redirected messages stay free of carriage returns.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    int position = 0;
    CatalogueTouchPoints touchPoints;
    touchPoints.smallExeIcons = [smallExeIcons] { return smallExeIcons; };
    // Both position callbacks share the local variable by reference, so touchPoints must not be
    // used after Scan returns.
    touchPoints.position = [&position] { return position; };
    touchPoints.setPosition = [&position, terminal](int p) {
        position = p;
        if (terminal) {
            DrawProgress(p);
        }
    };
    touchPoints.systemDirectory = directory ? LocalDirectory(*directory) : MappedSystemDirectory();

    std::vector<TDataItems> items;
    // The clock starts after the Qt setup and the choice of directory, so seconds covers the build
    // alone. A steady clock is not disturbed by changes to the system time.
    const auto start = std::chrono::steady_clock::now();
    CatalogueLoadReport report;
    try {
        report = BuildCatalogue(items, touchPoints);
    } catch (const EMorvaneError& e) {
        // The bar leaves the cursor at its end; without this newline the message would follow it
        // on the same line.
        if (terminal && position > 0) {
            Print(stderr, QStringLiteral("\n"));
        }
        Error(QStringLiteral("%1: %2").arg(touchPoints.systemDirectory.name, e.Message()));
        return kFileError;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (terminal && report.files > 0) {
        Print(stderr, QStringLiteral("\n"));
    }
    // The entries are positions in items. Blank icons are reported but do not change the exit
    // status.
    for (std::size_t entry : report.blankEntries) {
        Error(QStringLiteral("%1: icon %2 has no usable image; its entry is transparent")
                  .arg(items[entry].FileName)
                  .arg(items[entry].Index));
    }
    // The summary goes to standard output while the bar and messages go to standard error, so a
    // script can read this line by itself.
    Print(stdout, QStringLiteral("files=%1 icons=%2 seconds=%3 peak_mb=%4\n")
                      .arg(report.files)
                      .arg(report.icons)
                      .arg(seconds, 0, 'f', 3)
                      .arg(PeakMegabytes(), 0, 'f', 1));
    return kOk;
}

// Takes the arguments without the program name and returns the exit status. The command name is
// checked only after the options, so an unknown command followed by an option is reported as an
// unknown option.
int Run(const QStringList& args) {
    if (args.isEmpty()) {
        return Usage(QStringLiteral("no command given"));
    }
    // Looks at all arguments before any parsing, so help works after any command and wins over
    // mistakes elsewhere on the line.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        Print(stdout, QString::fromLatin1(kUsage));
        return kOk;
    }
    const QString command = args.first();
    const QStringList rest = args.mid(1);

    // Options first; "--" ends them; anything else starting with '-' is unknown.
    QStringList operands;
    ExtractOptions extract;
    bool smallExeIcons = false;
    bool optionsDone = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString& arg = rest[i];
        // Options and operands may be mixed. A lone "-" is an operand, and so is everything after
        // "--": extract -o out -- -x.dll extracts from a file named -x.dll.
        if (optionsDone || !arg.startsWith(u'-') || arg == QStringLiteral("-")) {
            operands << arg;
        } else if (arg == QStringLiteral("--")) {
            optionsDone = true;
        } else if (command == QStringLiteral("extract") && arg == QStringLiteral("--index")) {
            // Steps onto the option's value, so the loop does not examine it again as an option or
            // operand.
            if (++i >= rest.size()) {
                return Usage(QStringLiteral("--index needs a number"));
            }
            bool ok = false;
            const uint k = rest[i].toUInt(&ok);
            // The bound protects the cast below, where 65536 would wrap to index 0. Negative
            // numbers and other text already fail in toUInt.
            if (!ok || k > 65535) {
                return Usage(QStringLiteral("--index: not an icon index: %1").arg(rest[i]));
            }
            extract.index = static_cast<std::uint16_t>(k);
        } else if (command == QStringLiteral("extract") && arg == QStringLiteral("-o")) {
            if (++i >= rest.size()) {
                return Usage(QStringLiteral("-o needs a directory"));
            }
            extract.directory = rest[i];
        } else if (command == QStringLiteral("extract") && arg == QStringLiteral("--ico")) {
            extract.ico = true;
        } else if (command == QStringLiteral("extract") && arg == QStringLiteral("--all-sizes")) {
            extract.allSizes = true;
        } else if (command == QStringLiteral("scan") &&
                   arg == QStringLiteral("--small-exe-icons")) {
            smallExeIcons = true;
        } else {
            // Options are tied to their command, so count --ico ends here too.
            return Usage(QStringLiteral("unknown option %1").arg(arg));
        }
    }

    if (command == QStringLiteral("count")) {
        return Count(operands);
    }
    if (command == QStringLiteral("extract")) {
        extract.files = operands;
        return Extract(extract);
    }
    if (command == QStringLiteral("scan")) {
        if (operands.size() > 1) {
            return Usage(QStringLiteral("scan takes at most one DIR"));
        }
        // Without an operand, nullopt makes Scan fall back to the mapped system directory.
        return Scan(smallExeIcons,
                    operands.isEmpty() ? std::nullopt : std::optional<QString>(operands.first()));
    }
    return Usage(QStringLiteral("unknown command %1").arg(command));
}

} // namespace
} // namespace morvane

// Creates no Qt application; Scan makes one when it needs it. Arguments are decoded from the same
// local encoding that Print writes.
int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    // Turns a std::exception that leaves Run into a message and status 1 instead of an abnormal
    // end.
    try {
        return morvane::Run(args);
    } catch (const std::exception& e) {
        morvane::Error(QString::fromLocal8Bit(e.what()));
        return morvane::kFileError;
    }
}
