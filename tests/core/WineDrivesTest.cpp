// Wine's drives: every letter a prefix maps under dosdevices, names matched
// as Wine matches them, and local files named with their drive again.
#include "core/WineDrives.h"

#include "CoreFixtures.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using morvane::testing::ScopedEnvironment;
using morvane::testing::TemporaryFolder;
using morvane::testing::WriteText;

// A prefix as wineboot leaves it: c: -> ../drive_c, z: -> /, and a d: for a
// folder of games elsewhere.
class WineDrives : public ::testing::Test {
protected:
    WineDrives() : environment_("WINEPREFIX", prefix_.path().string()) {
        fs::create_directories(prefix_ / "dosdevices");
        fs::create_directories(prefix_ / "drive_c/windows/system32");
        fs::create_symlink("../drive_c", prefix_ / "dosdevices/c:");
        fs::create_symlink("/", prefix_ / "dosdevices/z:");
        fs::create_symlink(games_.path(), prefix_ / "dosdevices/d:");
        WriteText(games_ / "My App/Game.EXE", "MZ");
        WriteText(prefix_ / "drive_c/Program Files/Tool/tool.exe", "MZ");
    }
    TemporaryFolder prefix_;
    TemporaryFolder games_;
    ScopedEnvironment environment_;
};

TEST_F(WineDrives, EveryMappedLetterReachesItsFolder) {
    const fs::path c = prefix_ / "dosdevices/c:";
    const fs::path d = prefix_ / "dosdevices/d:";
    struct Case {
        const char* windows;
        std::optional<fs::path> local;
    };
    const Case cases[] = {
        {"D:\\My App\\Game.EXE", d / "My App/Game.EXE"},
        {"d:\\MY APP\\game.exe", d / "My App/Game.EXE"}, // matched as Wine does
        {"D:/My App/./Game.EXE", d / "My App/Game.EXE"},
        {"D:\\My App\\..\\..\\..\\etc\\passwd", d / "etc/passwd"}, // never above the drive
        {"D:\\My App\\New.exe", d / "My App/New.exe"},             // not there: as given
        {"C:\\program files\\TOOL\\Tool.exe", c / "Program Files/Tool/tool.exe"},
        {"C:\\Windows\\System32\\x.dll", c / "windows/system32/x.dll"},
        {"Z:\\etc\\hostname", prefix_ / "dosdevices/z:/etc/hostname"},
        {"E:\\x.exe", std::nullopt}, // a letter the prefix does not map
        {"D:x.exe", std::nullopt},
        {"/tmp/x.exe", std::nullopt},
    };
    for (const Case& test : cases) {
        const auto local = core::MapDrivePath(test.windows, "/nonexistent");
        EXPECT_EQ(local, test.local) << test.windows;
    }
}

TEST_F(WineDrives, LocalFilesAreNamedByTheDriveThatHoldsThemClosest) {
    EXPECT_EQ(core::WindowsPath(games_ / "My App/Game.EXE"), "D:\\My App\\Game.EXE");
    EXPECT_EQ(core::WindowsPath(prefix_ / "drive_c/Program Files/Tool/tool.exe"),
              "C:\\Program Files\\Tool\\tool.exe");
    EXPECT_EQ(core::WindowsPath("/usr/share/x.ico"), "Z:\\usr\\share\\x.ico");
    EXPECT_EQ(core::WindowsPath("/"), "Z:\\");
    // Every name maps back to the very file.
    for (const fs::path& file :
         {games_ / "My App/Game.EXE", prefix_ / "drive_c/Program Files/Tool/tool.exe"}) {
        const auto back = core::MapDrivePath(core::WindowsPath(file));
        ASSERT_TRUE(back) << file;
        EXPECT_TRUE(fs::equivalent(*back, file)) << file;
    }
}

TEST_F(WineDrives, WithoutZAFileOutsideEveryDriveKeepsItsLocalPath) {
    fs::remove(prefix_ / "dosdevices/z:");
    EXPECT_EQ(core::WindowsPath("/usr/share/x.ico"), "/usr/share/x.ico");
    EXPECT_FALSE(core::MapDrivePath("Z:\\usr"));
}

TEST(WineDrivesDefaults, APrefixWithoutDosdevicesHasWinesTwoDrives) {
    TemporaryFolder prefix;
    const ScopedEnvironment environment("WINEPREFIX", prefix.path().string());
    EXPECT_EQ(core::DriveRoot('C'), prefix / "drive_c");
    EXPECT_EQ(core::DriveRoot('z'), fs::path("/"));
    EXPECT_TRUE(core::DriveRoot('d').empty());
    EXPECT_TRUE(core::DriveRoot('1').empty());
    EXPECT_EQ(core::MapDrivePath("c:\\users\\a.txt"), prefix / "drive_c/users/a.txt");
    // No system32 in the prefix: Wine's own library folder stands for it.
    TemporaryFolder library;
    EXPECT_EQ(core::LocalSystemDirectory(library.path()), library.path());
    EXPECT_EQ(core::MapDrivePath("C:\\Windows\\system32\\shell32.dll", library.path()),
              library / "shell32.dll");
}

} // namespace
} // namespace morvane
