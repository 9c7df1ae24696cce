#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::testing;

std::string Raw(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The loader names every library it opens when LD_DEBUG=files is set.
TEST(LightStart, CommandsWithoutTheShellsIconsLoadNoGuiLibrary) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("a.exe"), PeWithIcons({0xFF0000FF})));
    const std::string file = Raw(dir.filePath("a.exe"));
    const std::string out = Raw(dir.filePath("out"));
    const std::vector<std::vector<std::string>> commands{
        {"count", file},
        {"extract", "-o", out, file},
        {"extract", "--all-sizes", "--png", "-o", out, file},
        {"list", "--json", file},
        {"thumbnail", file, out + "/t.png"},
        {"scan", Raw(dir.path())},
        {"--help"},
    };
    for (const auto& args : commands) {
        const RawResult r = RunToolRaw(args, {"LD_DEBUG=files"});
        EXPECT_EQ(r.status, 0) << args[0];
        ASSERT_NE(r.err.find("libpng"), std::string::npos) << "the loader reported nothing";
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6DBus", "libdbus-1"}) {
            EXPECT_EQ(r.err.find(library), std::string::npos) << args[0] << " loads " << library;
        }
    }
}

} // namespace
} // namespace morvane
