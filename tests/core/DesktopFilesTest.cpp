// The installed desktop entry and thumbnailer: what "Open with" and the
// thumbnails rest on, the same file types in both, and both accepted by
// desktop-file-validate where it is installed.
#include "CoreFixtures.h"
#include "core/DesktopEntry.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using morvane::testing::ReadText;
using morvane::testing::TemporaryFolder;
using morvane::testing::WriteText;

// The executables, libraries and icons Morvane reads.
const std::vector<std::string> kOpenedTypes = {"application/x-ms-dos-executable",
                                               "application/x-msdownload",
                                               "application/vnd.microsoft.portable-executable",
                                               "application/x-dosexec",
                                               "application/x-ms-ne-executable",
                                               "image/vnd.microsoft.icon"};

std::vector<std::string> List(const std::string& value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < value.size()) {
        const std::size_t end = value.find(';', start);
        items.push_back(value.substr(start, end - start));
        start = end == std::string::npos ? value.size() : end + 1;
    }
    return items;
}

bool HasValidator() {
    return std::system("command -v desktop-file-validate > /dev/null 2>&1") == 0;
}

int Validate(const std::filesystem::path& file) {
    return std::system(("desktop-file-validate --no-hints '" + file.string() + "'").c_str());
}

TEST(DesktopFiles, TheMenuEntryOpensEveryFileTypeWithTheWindow) {
    const std::string text = ReadText(MORVANE_DESKTOP_FILE);
    const auto keys = core::ReadDesktopEntryGroup(text);
    EXPECT_EQ(core::ParseExecValue(keys.at("Exec")), (std::vector<std::string>{"morvane"}));
    EXPECT_EQ(keys.at("Exec"), "morvane %F") << "local paths, several at once";
    EXPECT_EQ(List(keys.at("MimeType")), kOpenedTypes);
    EXPECT_EQ(keys.at("Icon"), "morvane");
    if (HasValidator()) {
        EXPECT_EQ(Validate(MORVANE_DESKTOP_FILE), 0);
    }
}

TEST(DesktopFiles, TheThumbnailerTakesTheSameTypes) {
    const std::string text = ReadText(MORVANE_THUMBNAILER_FILE);
    ASSERT_EQ(text.rfind("[Thumbnailer Entry]\n", 0), 0u);
    std::string keys = text.substr(text.find('\n') + 1);
    // A thumbnailer is a key file of the same format: checked as an entry.
    const auto parsed = core::ReadDesktopEntryGroup("[Desktop Entry]\n" + keys);
    EXPECT_EQ(List(parsed.at("MimeType")), kOpenedTypes);
    EXPECT_TRUE(core::ParseExecValue(parsed.at("Exec")));
    if (HasValidator()) {
        // Its own field codes (%s size, %i input, %o output) are no
        // application's: the validator sees them as a URI and two words.
        for (const auto& [code, word] : {std::pair{"%s", "256"}, {"%i", "%u"}, {"%o", "out.png"}}) {
            keys.replace(keys.find(code), 2, word);
        }
        TemporaryFolder folder;
        const auto copy = folder / "morvane-thumbnailer.desktop";
        WriteText(copy, "[Desktop Entry]\nType=Application\nName=Morvane thumbnailer\n"
                        "NoDisplay=true\n" +
                            keys);
        EXPECT_EQ(Validate(copy), 0);
    }
}

} // namespace
} // namespace morvane
