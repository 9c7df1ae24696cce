// Cursor themes: install.inf read, files found by role, the theme written.
#include "core/CursorTheme.h"

#include "tests/core/CoreFixtures.h"
#include "tests/support/PeWriter.h"

#include <gtest/gtest.h>

namespace morvane::core {
namespace {

// Reads a sample install.inf into file names by role, then writes a cursor theme from a folder
// that matches it in part, and checks the files, links and notes that come out. Role turns a
// Windows role name into its index in CursorRoles(), the order that byRole follows, and gives the
// size of that list for an unknown name, which is no valid index. The last test covers theme names
// and folders that yield no theme.
std::size_t Role(std::string_view name) {
    const auto& roles = CursorRoles();
    for (std::size_t i = 0; i < roles.size(); ++i)
        if (roles[i].windows == name)
            return i;
    return roles.size();
}

// The usual shape of a cursor scheme's install.inf.
constexpr std::string_view kInf = R"([Version]
signature="$CHICAGO$"

[DefaultInstall]
CopyFiles = Scheme.Cur
AddReg    = Scheme.Reg, Wreg

[Scheme.Reg]
HKCU,"Control Panel\Cursors\Schemes","%SCHEME_NAME%",0x00020000,"%10%\%CUR_DIR%\%pointer%,%10%\%CUR_DIR%\%help%,%10%\%CUR_DIR%\%work%,%10%\%CUR_DIR%\%busy%,,%10%\%CUR_DIR%\%text%"

[Wreg]
HKCU,"Control Panel\Cursors",,0x00020000,"%SCHEME_NAME%"
HKCU,"Control Panel\Cursors",Hand,0x00020000,"%10%\%CUR_DIR%\%link%"
HKCU,"Control Panel\Cursors",Arrow,0x00020000,"%10%\%CUR_DIR%\%override%" ; wins over the scheme

[Strings]
CUR_DIR       = "Cursors\Neon"
SCHEME_NAME   = "Neon Glow"
pointer       = "Normal.ani"
override      = "Pointer Neon.cur"
help          = "Help.cur"
work          = "Working.ani"
busy          = "Busy.ani"
text          = "Text.cur"
link          = "Link.cur"
)";

TEST(CursorTheme, InstallInfNamesFilesByRole) {
    const ThemeFiles files = ReadInstallInf(kInf);
    EXPECT_EQ(files.schemeName, "Neon Glow");
    ASSERT_EQ(files.byRole.size(), CursorRoles().size());
    // The scheme's list gives Normal.ani for its first place, but the later Arrow line resolves
    // %override% to Pointer Neon.cur and replaces it. The folder part is dropped and the bare file
    // name stays.
    EXPECT_EQ(files.byRole[Role("Arrow")], "Pointer Neon.cur");
    EXPECT_EQ(files.byRole[Role("Help")], "Help.cur");
    EXPECT_EQ(files.byRole[Role("AppStarting")], "Working.ani");
    EXPECT_EQ(files.byRole[Role("Wait")], "Busy.ani");
    // The list has nothing between its fourth and fifth commas' neighbours %busy% and %text%: that
    // empty place still counts, so Crosshair gets no file and Text.cur lands on IBeam.
    EXPECT_TRUE(files.byRole[Role("Crosshair")].empty());
    EXPECT_EQ(files.byRole[Role("IBeam")], "Text.cur");
    // The scheme's list ends before this role; the name comes from the Hand line alone.
    EXPECT_EQ(files.byRole[Role("Hand")], "Link.cur");
    EXPECT_TRUE(ReadInstallInf("").schemeName.empty());
    // Stray percent signs and a line of bare commas must give empty names, not a failure.
    EXPECT_TRUE(ReadInstallInf("[Strings]\nx=\"%%%\"\n%x%,,,\n").byRole[0].empty());
}

TEST(CursorTheme, ThemeFromInstallInfAndRoleNames) {
    testing::TemporaryFolder folder;
    const testing::Bytes cur = testing::BuildCur(
        {{testing::EntryFor(testing::MakeDib(testing::SolidDib(32, 32, 32, 0xFF000000))), 1, 1}});
    const auto write = [&](const std::string& name, const testing::Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    // Comes first because WriteText creates the scheme folder; the write helper opens files but
    // makes no folders.
    testing::WriteText(folder / "scheme/install.inf", std::string(kInf));
    write("scheme/pointer neon.cur", cur); // names differ in case only
    write("scheme/Help.cur", cur);
    write("scheme/Size All.cur", cur);   // no install.inf line: found by its name
    write("scheme/Link.cur", {1, 2, 3}); // not a cursor
    // With no name passed, the theme is called after the SCHEME_NAME of install.inf, here Neon
    // Glow.
    const ThemeReport report =
        WriteCursorTheme(folder / "scheme", folder / "out", std::nullopt,
                         [](std::uint64_t) { return std::uint64_t{1} << 20; });
    ASSERT_TRUE(report.problem.empty()) << report.problem;
    EXPECT_EQ(report.themeDirectory, folder / "out/Neon Glow");
    // Three files can be used: the arrow, Help.cur and Size All.cur. Link.cur is present but
    // unreadable, and the others that install.inf names are absent.
    EXPECT_EQ(report.cursors, 3);
    const auto cursors = report.themeDirectory / "cursors";
    for (const char* x : {"left_ptr", "help", "fleur"})
        EXPECT_TRUE(std::filesystem::is_regular_file(cursors / x)) << x;
    EXPECT_FALSE(std::filesystem::exists(cursors / "hand2"));
    // The link's target is a bare name in the same folder, so the links hold wherever the theme is
    // moved.
    EXPECT_EQ(std::filesystem::read_symlink(cursors / "all-scroll"), "fleur");
    EXPECT_EQ(std::filesystem::read_symlink(cursors / "question_arrow"), "help");
    bool linkNoted = false;
    bool missingNoted = false;
    // Notes are searched for a part of their text, so their order and further notes, such as those
    // for other absent files, do not matter.
    for (const std::string& note : report.notes) {
        linkNoted = linkNoted || note.find("Link.cur (Hand) is left out") != std::string::npos;
        missingNoted = missingNoted || note.find("Busy.ani for Wait") != std::string::npos;
    }
    EXPECT_TRUE(linkNoted);
    EXPECT_TRUE(missingNoted);

    // Written again over the first: links and files replaced, not doubled.
    const ThemeReport again =
        WriteCursorTheme(folder / "scheme", folder / "out", std::string("Neon Glow"),
                         [](std::uint64_t) { return std::uint64_t{1} << 20; });
    EXPECT_TRUE(again.problem.empty()) << again.problem;
    EXPECT_EQ(again.links, report.links);
}

TEST(CursorTheme, NamesAndEmptyFolders) {
    // Spaces at the ends go, while the slash and the control byte each become an underscore, so
    // the name stays one path component.
    EXPECT_EQ(ThemeDirectoryName(" a/b\x01 "), "a_b_");
    EXPECT_EQ(ThemeDirectoryName(".."), "");
    testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder / "empty");
    const auto limit = [](std::uint64_t) { return std::uint64_t{1} << 20; };
    // An existing folder without cursors and a folder that does not exist both have to report a
    // problem.
    EXPECT_NE(WriteCursorTheme(folder / "empty", folder / "out", std::nullopt, limit)
                  .problem.find("no cursor named after"),
              std::string::npos);
    EXPECT_FALSE(
        WriteCursorTheme(folder / "none", folder / "out", std::nullopt, limit).problem.empty());
    EXPECT_FALSE(WriteCursorTheme(folder / "empty", folder / "out", std::string(".."), limit)
                     .problem.empty());
}

} // namespace
} // namespace morvane::core
