/*
 * Runs the tool's commands with the dynamic loader's trace switched on and checks that no GUI or
 * D-Bus library is named in it. The trace arrives on standard error, which is searched for library
 * names after each run. The tool's own ELF program headers are read first, because a statically
 * linked tool leaves no trace and then only the exit status counts.
 */
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::testing;

std::string Raw(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Whether the program names a dynamic loader (has a PT_INTERP program
// header): a static build loads no library at all.
bool UsesDynamicLoader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be read counts as dynamic, so the library checks run instead of being
        // skipped unnoticed.
        return true;
    }
    const QByteArray elf = file.readAll();
    constexpr std::uint32_t kInterpreter = 3;
    const auto u16 = [&](qsizetype at) {
        // The bytes are made unsigned before they are joined; a negative char would otherwise
        // spread its sign over the high byte.
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(elf[at]) |
                                          static_cast<std::uint8_t>(elf[at + 1]) << 8);
    };
    const auto u32 = [&](qsizetype at) {
        return static_cast<std::uint32_t>(u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16);
    };
    // ELF64, little-endian: e_phoff at 32, e_phentsize at 54, e_phnum at 56.
    if (elf.size() < 64 || !elf.startsWith("\x7f"
                                           "ELF")) {
        return true;
    }
    const qsizetype table = static_cast<qsizetype>(u32(32));
    const qsizetype entrySize = u16(54);
    for (qsizetype i = 0; i < u16(56); ++i) {
        const qsizetype at = table + i * entrySize;
        // The bound keeps the four-byte read of the entry's type inside the file.
        if (at + 4 <= elf.size() && u32(at) == kInterpreter) {
            return true;
        }
    }
    return false;
}

// The loader names every library it opens when LD_DEBUG=files is set.
TEST(LightStart, CommandsWithoutTheShellsIconsLoadNoGuiLibrary) {
    const bool dynamic = UsesDynamicLoader(ToolPath());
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
        if (!dynamic) {
            continue; // linked statically: there is no loader to load anything
        }
        // Proves that the trace was really on; without it, the searches below would pass on empty
        // output.
        ASSERT_NE(r.err.find("libpng"), std::string::npos) << "the loader reported nothing";
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6DBus", "libdbus-1"}) {
            EXPECT_EQ(r.err.find(library), std::string::npos) << args[0] << " loads " << library;
        }
    }
}

} // namespace
} // namespace morvane
