/*
 * Starts a program in a child process and collects what it wrote and how it ended. RunTool encodes
 * text arguments into bytes and hands them to RunToolRaw, which forks, sends both output streams
 * to files in a temporary directory, waits for the child and then reads the files back. Files
 * rather than pipes mean a child with much output cannot block on a full pipe.
 */
#include "ToolRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morvane::testing {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

QString ToolPath() {
    return QStringLiteral(MORVANE_ICONS_TOOL);
}

// Through fork and exec rather than QProcess: a build under ThreadSanitizer
// cannot follow the clone() QProcess starts its child with.
ToolResult RunTool(const QStringList& args) {
    std::vector<std::string> raw;
    raw.reserve(static_cast<std::size_t>(args.size()));
    for (const QString& arg : args) {
        raw.push_back(QFile::encodeName(arg).toStdString());
    }
    const RawResult r = RunToolRaw(raw);
    // A run ended by a signal gives -1, so it cannot be mistaken for an exit code; the signal
    // number is dropped here.
    return {r.signal == 0 ? r.status : -1, QString::fromLocal8Bit(r.out),
            QString::fromLocal8Bit(r.err)};
}

RawResult RunToolRaw(const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, std::string program,
                     const std::string& workingDirectory) {
    if (program.empty()) {
        program = MORVANE_ICONS_TOOL;
    }
    QTemporaryDir capture;
    const std::string outPath = QFile::encodeName(capture.filePath("out")).toStdString();
    const std::string errPath = QFile::encodeName(capture.filePath("err")).toStdString();

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into argStrings, which must not grow or change once they are taken.
    for (std::string& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        envStrings.emplace_back(*e);
    }
    envStrings.insert(envStrings.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    // The strings and pointer arrays are built before the fork, because the child of a threaded
    // process may make just async-signal-safe calls until execve, and allocating is not one.
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached when execve fails. _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
    RawResult result;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "cannot run " << program;
        return result;
    }
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    return result;
}

} // namespace morvane::testing
