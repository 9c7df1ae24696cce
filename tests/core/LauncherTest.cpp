// Launchers: the files written under the user's data folder, what they
// record, their removal, and refusal of another program's files.
#include "core/Launcher.h"

#include "CoreFixtures.h"
#include "core/DesktopEntry.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using morvane::testing::ReadText;
using morvane::testing::TemporaryFolder;
using morvane::testing::WriteText;

// Makes launchers in temporary folders and checks the files on disk: what is written, what the
// entry says, what removal takes away and what is refused. A request goes to MakeLauncher, whose
// outcome carries an id; the entry and icon file names and RemoveLauncher all use that id. An
// empty error means success, so tests assert it before looking further. Icons gives each size as
// many bytes of value 7 as its number, which are no real pictures but tell the sizes apart.
std::vector<core::LauncherIcon> Icons(std::initializer_list<int> sizes) {
    std::vector<core::LauncherIcon> icons;
    for (const int size : sizes) {
        icons.push_back({size, std::vector<std::uint8_t>(static_cast<std::size_t>(size), 7)});
    }
    return icons;
}

// Every regular file below `folder`, relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
    std::set<std::string> files;
    std::error_code error;
    // The error_code forms end the walk quietly, so a folder that does not exist gives an empty
    // set and no exception.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // An icon cache is not counted, so the expected sets hold whether or not one was made.
        if (it->is_regular_file() && it->path().filename() != "icon-theme.cache") {
            files.insert(it->path().lexically_relative(folder).string());
        }
    }
    return files;
}

// The test framework builds a new fixture for each test, so each starts with two empty folders.
// data_ takes the place of the user's data folder, games_ holds programs and prefixes.
class Launcher : public ::testing::Test {
protected:
    core::LauncherRequest Request(const std::string& name = "My Game") const {
        core::LauncherRequest request;
        request.name = name;
        // Nothing is created at this path: a launcher can be made for a program that is not there.
        // The capital EXE lets a test see the window class turned to lower case.
        request.program = games_ / "My Game/Game.EXE";
        request.prefix = games_ / "prefix";
        request.icons = Icons({16, 32, 256});
        return request;
    }
    TemporaryFolder data_;
    TemporaryFolder games_;
};

TEST_F(Launcher, WritesTheIconsAndAnEntryThatStartsTheProgramWithWine) {
    const auto outcome = core::MakeLauncher(Request(), data_.path());
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.id, "morvane-my-game");
    // The whole set is compared, so a stray or temporary file left behind fails the test as much
    // as a missing one.
    EXPECT_EQ(FilesBelow(data_.path()),
              (std::set<std::string>{"applications/morvane-my-game.desktop",
                                     "icons/hicolor/16x16/apps/morvane-my-game.png",
                                     "icons/hicolor/32x32/apps/morvane-my-game.png",
                                     "icons/hicolor/256x256/apps/morvane-my-game.png"}));
    // The icon's bytes are stored as they were given: 32 bytes of value 7.
    EXPECT_EQ(ReadText(data_ / "icons/hicolor/32x32/apps/morvane-my-game.png"), std::string(32, 7));
    const auto keys =
        core::ReadDesktopEntryGroup(ReadText(data_ / "applications/morvane-my-game.desktop"));
    EXPECT_EQ(keys.at("Name"), "My Game");
    EXPECT_EQ(keys.at("Icon"), "morvane-my-game");
    // Path is the folder of the program, not the program itself, and is unescaped before it is
    // compared.
    EXPECT_EQ(core::UnescapeDesktopString(keys.at("Path")), (games_ / "My Game").string());
    EXPECT_EQ(keys.at("StartupWMClass"), "game.exe");
    // The prefix is passed through env in the command, so the entry needs no shell to set the
    // variable.
    EXPECT_EQ(core::ParseExecValue(keys.at("Exec")),
              (std::vector<std::string>{"env", "WINEPREFIX=" + (games_ / "prefix").string(), "wine",
                                        (games_ / "My Game/Game.EXE").string()}));
    // Made again with fewer sizes: its own files are replaced, the size it
    // no longer has goes.
    auto again = Request();
    // The name is unchanged, so the id is too, and the second call meets the files of the first.
    again.icons = Icons({16, 32});
    ASSERT_EQ(core::MakeLauncher(again, data_.path()).error, "");
    EXPECT_FALSE(fs::exists(data_ / "icons/hicolor/256x256/apps/morvane-my-game.png"));
}

TEST_F(Launcher, RemovalTakesAwayWhatItWroteAndNothingElse) {
    ASSERT_EQ(core::MakeLauncher(Request(), data_.path()).error, "");
    // Both neighbours lie in folders that launchers share with other programs, so removal has to
    // pick files by name and not clear a folder.
    WriteText(data_ / "icons/hicolor/48x48/apps/other.png", "theirs");
    WriteText(data_ / "applications/other.desktop", "[Desktop Entry]\nName=Other\n");
    const auto removed = core::RemoveLauncher("morvane-my-game", data_.path());
    ASSERT_EQ(removed.error, "");
    // Three icons and the entry; after a removal, written lists the files taken away.
    EXPECT_EQ(removed.written.size(), 4u);
    EXPECT_EQ(FilesBelow(data_.path()),
              (std::set<std::string>{"applications/other.desktop",
                                     "icons/hicolor/48x48/apps/other.png"}));
    EXPECT_NE(core::RemoveLauncher("morvane-my-game", data_.path()).error, "") << "gone";
    // An id becomes part of file paths, so its form matters: these lack the prefix, climb out of
    // the folder, have nothing after the prefix, or hold a capital letter.
    for (const char* id : {"other", "morvane-../../x", "morvane-", "morvane-A"}) {
        EXPECT_NE(core::RemoveLauncher(id, data_.path()).error, "") << id;
    }
}

TEST_F(Launcher, AnotherProgramsFilesAreRefusedAndNothingIsWritten) {
    struct Case {
        const char* file;
        const char* text;
    };
    // An entry is foreign without the X-Morvane-Launcher key and also when the key says false. The
    // icons show that the check goes beyond the sizes being written: the request has 16, 32 and
    // 256, yet a file at 48 or a scalable one of the same name is enough to refuse.
    const Case cases[] = {
        {"applications/morvane-my-game.desktop", "[Desktop Entry]\nName=Theirs\n"},
        {"applications/morvane-my-game.desktop", "[Desktop Entry]\nX-Morvane-Launcher=false\n"},
        {"icons/hicolor/48x48/apps/morvane-my-game.png", "theirs"},
        {"icons/hicolor/scalable/apps/morvane-my-game.svg", "<svg/>"},
    };
    for (const Case& test : cases) {
        // A new folder for each case, so one foreign file cannot cause the refusal expected of
        // another.
        TemporaryFolder data;
        WriteText(data / test.file, test.text);
        const auto outcome = core::MakeLauncher(Request(), data.path());
        EXPECT_NE(outcome.error.find("another program"), std::string::npos) << test.file;
        EXPECT_EQ(FilesBelow(data.path()), std::set<std::string>{test.file}) << test.file;
        EXPECT_EQ(ReadText(data / test.file), test.text);
        // Removal has to refuse as well, or the launcher's name would be enough to delete another
        // program's file.
        EXPECT_NE(core::RemoveLauncher("morvane-my-game", data.path()).error, "");
        EXPECT_EQ(ReadText(data / test.file), test.text);
    }
}

TEST_F(Launcher, AFolderThatCannotBeWrittenIsSaidAndNothingIsWritten) {
    // A file where the theme's folder should be: no icon can go there.
    WriteText(data_ / "icons/hicolor", "not a folder");
    const auto outcome = core::MakeLauncher(Request(), data_.path());
    EXPECT_NE(outcome.error.find("icons/hicolor"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find("nothing was written"), std::string::npos) << outcome.error;
    EXPECT_EQ(FilesBelow(data_.path()), std::set<std::string>{"icons/hicolor"});
    // The failure with the icons must not leave even an empty applications folder.
    EXPECT_FALSE(fs::exists(data_ / "applications"));
    if (::geteuid() != 0) { // permissions bind everyone but root
        TemporaryFolder data;
        // Just the 32 px folder is closed to writing, so icons of the other sizes can be written.
        // Any that were must be gone again when the call fails, which the empty set below
        // confirms.
        fs::create_directories(data / "icons/hicolor/32x32/apps");
        ::chmod((data / "icons/hicolor/32x32/apps").c_str(), 0555);
        EXPECT_NE(core::MakeLauncher(Request(), data.path()).error, "");
        EXPECT_TRUE(FilesBelow(data.path()).empty());
        ::chmod((data / "icons/hicolor/32x32/apps").c_str(), 0755);
    }
}

TEST_F(Launcher, SettingTheIconOfAnEntryKeepsABackup) {
    const std::string original = "[Desktop Entry]\nName=Steam Game\nExec=steam x\nIcon=steam\n";
    const fs::path entry = games_ / "game.desktop";
    WriteText(entry, original);
    const auto outcome = core::SetLauncherIcon(entry, Icons({32, 48}), data_.path());
    ASSERT_EQ(outcome.error, "");
    // The id is built from the entry's file name: game.desktop gives morvane-game-icon, which sets
    // it apart from a launcher called morvane-game.
    EXPECT_EQ(outcome.id, "morvane-game-icon");
    EXPECT_EQ(ReadText(games_ / "game.desktop.morvane-backup"), original);
    const auto keys = core::ReadDesktopEntryGroup(ReadText(entry));
    EXPECT_EQ(keys.at("Icon"), "morvane-game-icon");
    // Keys other than Icon keep their values, so the entry still starts what it did.
    EXPECT_EQ(keys.at("Exec"), "steam x");
    EXPECT_TRUE(fs::exists(data_ / "icons/hicolor/48x48/apps/morvane-game-icon.png"));
    // A second change keeps the first backup, the text the user had.
    ASSERT_EQ(core::SetLauncherIcon(entry, Icons({32}), data_.path()).error, "");
    EXPECT_EQ(ReadText(games_ / "game.desktop.morvane-backup"), original);
    WriteText(games_ / "not.desktop", "Name=x\n");
    // This file has no [Desktop Entry] group, so it is refused.
    EXPECT_NE(core::SetLauncherIcon(games_ / "not.desktop", Icons({32}), data_.path()).error, "");
}

TEST_F(Launcher, AFolderNamedInNoEncodingIsReachedThroughALinkOfItsOwn) {
    // These bytes are not valid UTF-8, though a Linux file name may hold them; a desktop entry
    // must be UTF-8 and cannot spell the path.
    const fs::path folder = games_ / "Spiel \xFC\xFF";
    // The program has to exist here, because fs::equivalent below compares real files.
    WriteText(folder / "Game.exe", "MZ");
    auto request = Request("Caf\xE9 \xFF");
    request.program = folder / "Game.exe";
    request.prefix = games_ / "prefix \xFF";
    const auto outcome = core::MakeLauncher(request, data_.path());
    ASSERT_EQ(outcome.error, "");
    const std::string text = ReadText(data_ / ("applications/" + outcome.id + ".desktop"));
    EXPECT_TRUE(core::IsDesktopText(text));
    const auto keys = core::ReadDesktopEntryGroup(text);
    // Each bad byte becomes one replacement character, EF BF BD in UTF-8: one for E9, which the
    // following space leaves incomplete, and one for FF.
    EXPECT_EQ(keys.at("Name"), "Caf\xEF\xBF\xBD \xEF\xBF\xBD");
    const auto exec = core::ParseExecValue(keys.at("Exec"));
    // The four are env, the prefix assignment, wine and the program; the count is checked before
    // they are indexed.
    ASSERT_TRUE(exec && exec->size() == 4);
    // The path in Exec leads through a link and differs from the original in its text, so the
    // files are compared and not the strings.
    EXPECT_TRUE(fs::equivalent((*exec)[3], folder / "Game.exe")) << (*exec)[3];
    EXPECT_EQ((*exec)[1],
              "WINEPREFIX=" + (data_ / ("morvane/launchers/" + outcome.id + "/prefix")).string());
    // The link itself keeps the raw bytes of the prefix, while its own path is plain text that
    // Exec can hold.
    EXPECT_EQ(fs::read_symlink(data_ / ("morvane/launchers/" + outcome.id + "/prefix")),
              games_ / "prefix \xFF");
    // A condition and not a skip, since the removal checks below must run without the validator
    // too.
    if (std::system("command -v desktop-file-validate > /dev/null 2>&1") == 0) {
        const std::string command = "desktop-file-validate '" +
                                    (data_ / ("applications/" + outcome.id + ".desktop")).string() +
                                    "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // Removal takes the links and their folder too, and nothing of the program.
    ASSERT_EQ(core::RemoveLauncher(outcome.id, data_.path()).error, "");
    EXPECT_FALSE(fs::exists(data_ / ("morvane/launchers/" + outcome.id)));
    EXPECT_TRUE(fs::exists(folder / "Game.exe"));
    // A file name that is no text cannot be linked to: refused.
    request.program = folder / "Game\xFF.exe";
    // A link gives the folder a readable path, but the program's own file name still has to stand
    // in Exec.
    EXPECT_NE(core::MakeLauncher(request, data_.path()).error.find("not UTF-8"), std::string::npos);
}

TEST(LauncherNames, IdsSizesPrefixesAndWindowClasses) {
    // Letters become lower case and each run of other characters one dash, so the colon and space
    // together give a single one.
    EXPECT_EQ(core::LauncherId("Half-Life 2: Episode One"), "morvane-half-life-2-episode-one");
    // Dots and slashes at the start vanish, so a name cannot lead out of the folder.
    EXPECT_EQ(core::LauncherId("../../etc"), "morvane-etc");
    // These two Chinese characters leave no letter or digit to use, so a fixed word stands in.
    EXPECT_EQ(core::LauncherId("\xE6\xBC\xA2\xE5\xAD\x97"), "morvane-program");
    EXPECT_TRUE(core::IsLauncherId(core::LauncherId("A b")));
    std::vector<pe::IconEntryInfo> entries(3);
    entries[0] = {20, 20, 32, false};
    entries[1] = {48, 48, 32, false};
    entries[2] = {40, 30, 32, false};
    // The 20 px entry adds a size to the list, 48 appears once although an entry has it too, and
    // the 40 by 30 entry adds nothing because it is not square.
    EXPECT_EQ(core::LauncherIconSizes(entries),
              (std::vector<int>{16, 20, 24, 32, 48, 64, 128, 256}));
    EXPECT_EQ(core::WineWindowClass("/x/My Game.EXE"), "my game.exe");
    TemporaryFolder home;
    fs::create_directories(home / "prefix/drive_c/Games");
    WriteText(home / "prefix/system.reg", "");
    // The prefix is found by going up from the program to the folder that holds drive_c and
    // system.reg.
    EXPECT_EQ(core::GuessPrefix(home / "prefix/drive_c/Games/x.exe"), home / "prefix");
    const testing::ScopedEnvironment wine("WINEPREFIX", "/elsewhere");
    // No folder above this program is a prefix, so the answer comes from WINEPREFIX, and
    // /elsewhere need not exist.
    EXPECT_EQ(core::GuessPrefix(home / "Games/x.exe"), fs::path("/elsewhere"));
}

} // namespace
} // namespace morvane
