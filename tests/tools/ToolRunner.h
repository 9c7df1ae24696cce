// Runs morvane-icons as a separate process, the way a shell or a desktop
// thumbnailer does, and hands back its exit status and output.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

namespace morvane::testing {

struct ToolResult {
    int status = -1; // the exit code; -1 when the process did not exit normally
    QString out;
    QString err;
};

// Arguments as text (encoded as the file system encodes names).
ToolResult RunTool(const QStringList& args);

// Arguments as raw bytes, with extra environment variables ("NAME=value"),
// for file names that are no text at all. `program` defaults to the tool.
struct RawResult {
    int status = -1;
    int signal = 0; // the signal that ended it, if one did
    std::string out;
    std::string err;
};
RawResult RunToolRaw(const std::vector<std::string>& args,
                     const std::vector<std::string>& environment = {}, std::string program = {},
                     const std::string& workingDirectory = {});

// The tool's path in the build tree.
QString ToolPath();

} // namespace morvane::testing
