// Desktop entry text: a table of awkward names and paths written into Exec
// and read back as the desktop entry specification reads it, and the checked
// entries accepted by desktop-file-validate where it is installed.
#include "core/DesktopEntry.h"

#include "CoreFixtures.h"
#include "core/Launcher.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using morvane::testing::TemporaryFolder;
using morvane::testing::WriteText;

// Puts desktop entry text through round trips and fixed tables: what is written must read back
// unchanged, and malformed input must be refused. These strings go through Exec values, plain
// string escaping and whole launcher entries, so one added here is tried in all three. They cover
// quotes, field codes, shell characters, line breaks, backslashes, the empty string and UTF-8
// beyond ASCII.
const std::vector<std::string> kAwkwardArguments = {
    "plain",
    "with space",
    "quote\"double",
    "quote'single",
    "100% sure %f %%",
    "$HOME and ${PATH}",
    "back\\slash\\\\twice",
    "new\nline and\ttab\rreturn",
    "`id`;|&<>~*?#()",
    " leading and trailing ",
    "",
    "caf\xC3\xA9 \xE2\x82\xAC",
};

TEST(DesktopEntry, EveryArgumentReadsBackFromExecAsWritten) {
    for (const std::string& argument : kAwkwardArguments) {
        // Each string is set inside a longer argument, so the empty one gives "WINEPREFIX=/p "
        // with its trailing space and "/games//app.exe".
        const std::vector<std::string> argv{"env", "WINEPREFIX=/p " + argument, "wine",
                                            "/games/" + argument + "/app.exe"};
        const std::string value = core::ExecValue(argv);
        // A key's value ends with its line, so a raw line break would cut the command short.
        EXPECT_EQ(value.find('\n'), std::string::npos) << "one line: " << value;
        const auto parsed = core::ParseExecValue(value);
        ASSERT_TRUE(parsed) << value;
        EXPECT_EQ(*parsed, argv) << value;
    }
}

TEST(DesktopEntry, ExecReadingFollowsTheRules) {
    struct Case {
        const char* value; // as stored in the file
        std::optional<std::vector<std::string>> argv;
    };
    // Two layers are undone in turn, string escapes first and then Exec quoting. In the fourth
    // case the file holds two backslashes before $x: the first layer leaves one, the second leaves
    // $x alone. Four backslashes likewise end as one. A field code such as %F gives no argument.
    // An open quote, a bare $ outside quotes and a single % are refused.
    const Case cases[] = {
        {"wine app.exe", std::vector<std::string>{"wine", "app.exe"}},
        {"morvane %F", std::vector<std::string>{"morvane"}},
        {"a \"b c\" 50%%", std::vector<std::string>{"a", "b c", "50%"}},
        {"a \"\\\\$x\"", std::vector<std::string>{"a", "$x"}},
        {"a \"\\\\\\\\\"", std::vector<std::string>{"a", "\\"}},
        {"a \"open", std::nullopt},
        {"a $x", std::nullopt},
        {"a \"%\"", std::nullopt},
    };
    for (const Case& test : cases) {
        // Both sides are optionals, so a refusal and a list of arguments are compared by the same
        // line.
        EXPECT_EQ(core::ParseExecValue(test.value), test.argv) << test.value;
    }
}

TEST(DesktopEntry, StringsEscapeAndComeBack) {
    for (const std::string& text : kAwkwardArguments) {
        const std::string escaped = core::EscapeDesktopString(text);
        EXPECT_EQ(escaped.find('\n'), std::string::npos);
        EXPECT_EQ(core::UnescapeDesktopString(escaped), text);
    }
    // A line break counts as text because it can be escaped; the bell further down does not.
    EXPECT_TRUE(core::IsDesktopText("caf\xC3\xA9\n"));
    EXPECT_FALSE(core::IsDesktopText("bad \xFF byte"));
    EXPECT_FALSE(core::IsDesktopText("\xC0\xAF")); // overlong
    EXPECT_FALSE(core::IsDesktopText("bell\a"));
}

TEST(DesktopEntry, AKeyIsReplacedWhereItIsOrAddedToItsGroup) {
    const std::string text =
        "# made by hand\n[Desktop Entry]\nName=A\nIcon=old\n[Desktop Action x]\n"
        "Icon=action\n";
    // Icon stands in two groups. The one in [Desktop Entry] changes, while the action's own Icon
    // and the comment at the top stay.
    const std::string changed = core::SetDesktopEntryKey(text, "Icon", "new");
    EXPECT_EQ(changed, "# made by hand\n[Desktop Entry]\nName=A\nIcon=new\n[Desktop Action x]\n"
                       "Icon=action\n");
    const std::string added =
        core::SetDesktopEntryKey("[Desktop Entry]\nName=A\n[Other]\nK=v", "Icon", "new");
    // The new key goes to the end of its group, before [Other], and the last line gains the line
    // break it lacked.
    EXPECT_EQ(added, "[Desktop Entry]\nName=A\nIcon=new\n[Other]\nK=v\n");
    EXPECT_EQ(core::ReadDesktopEntryGroup(changed).at("Icon"), "new");
    // The group's name inside a value is no group; a second group of the
    // name is not read.
    const std::string inValue =
        core::SetDesktopEntryKey("[Other]\nK=[Desktop Entry]\n", "Icon", "new");
    // With no such group in the text, one is added at the end to hold the key.
    EXPECT_EQ(inValue, "[Other]\nK=[Desktop Entry]\n[Desktop Entry]\nIcon=new\n");
    const std::string twice = "[Desktop Entry]\nName=A\n[Desktop Entry]\nIcon=second\n";
    EXPECT_EQ(core::ReadDesktopEntryGroup(twice).count("Icon"), 0u);
    // The key has to go into the first group of that name; placed in the second it would not be
    // read, and at() would throw.
    EXPECT_EQ(
        core::ReadDesktopEntryGroup(core::SetDesktopEntryKey(twice, "Icon", "new")).at("Icon"),
        "new");
}

TEST(DesktopEntry, LauncherEntriesOfAwkwardNamesPassTheValidator) {
    if (std::system("command -v desktop-file-validate > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    TemporaryFolder folder;
    int n = 0;
    for (const std::string& argument : kAwkwardArguments) {
        core::LauncherRequest request;
        // The empty string is replaced for the name, but still goes into the program and prefix
        // paths.
        request.name = argument.empty() ? "x" : argument;
        request.program = "/games/" + argument + "/My App.exe";
        request.prefix = "/home/me/prefix " + argument;
        request.icons.push_back({16, {1, 2, 3}});
        const std::string text = core::LauncherEntryText(request, "morvane-x");
        ASSERT_FALSE(text.empty()) << argument;
        // Files are numbered, so the awkward names never reach the shell command below.
        const auto file = folder / ("entry" + std::to_string(n++) + ".desktop");
        WriteText(file, text);
        const std::string command = "desktop-file-validate '" + file.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << text;
        // The group's values come back still escaped, which is the form ParseExecValue expects.
        const auto exec = core::ParseExecValue(core::ReadDesktopEntryGroup(text).at("Exec"));
        ASSERT_TRUE(exec) << text;
        EXPECT_EQ(*exec, core::LauncherCommand(request));
    }
    core::LauncherRequest notText;
    notText.name = "x";
    // The byte FF occurs nowhere in UTF-8, so this path cannot be written as text and the whole
    // entry comes back empty.
    notText.program = "/games/\xFF/app.exe";
    EXPECT_TRUE(core::LauncherEntryText(notText, "morvane-x").empty());
}

} // namespace
} // namespace morvane
