// File names of an export: which patterns are refused before anything is
// written, and what a pattern makes of a file's fields, hostile ones too.
#include "tools/ExportName.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::tools;

// A null problem means PatternProblem must return exactly "". Otherwise the text need only appear
// somewhere in the returned reason.
struct PatternCase {
    const char* pattern;
    ExportShape shape;
    const char* problem; // a part of the reason, or nullptr: accepted
};

constexpr ExportShape kOne{};
// With the three flags set, a pattern needs {file} or {name}, {index} or {id}, and {size}. kOne
// asks for none of them, so the bare "icon" passes there.
constexpr ExportShape kMany{true, true, true};

TEST(ExportName, PatternsThatCouldLeaveTheFolderOrMergeFilesAreRefused) {
    const PatternCase cases[] = {
        {"{file}-{index}-{size}", kMany, nullptr},
        {"{name}_{ext}_{id}_{size}", kMany, nullptr},
        {"icon", kOne, nullptr},
        {"", kOne, "empty"},
        {"a/{index}", kOne, "\"/\""},
        {"/tmp/{index}", kOne, "\"/\""},
        {"../{file}", kOne, "\"/\""},
        {"..", kOne, "names a folder"},
        {".", kOne, "names a folder"},
        {"{file", kOne, "unmatched brace"},
        {"file}", kOne, "unmatched brace"},
        {"{path}", kOne, "unknown field {path}"},
        {"{index}-{size}", kMany, "{file} or {name}"},
        {"{file}-{size}", kMany, "{index} or {id}"},
        {"{file}-{index}", kMany, "{size}"},
        {"{id}-{size}", {false, true, true}, nullptr},
    };
    for (const PatternCase& c : cases) {
        const std::string problem = PatternProblem(c.pattern, c.shape);
        if (c.problem == nullptr) {
            EXPECT_EQ(problem, "") << c.pattern;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.pattern << ": " << problem;
        }
    }
    // The explicit length keeps the NUL inside the string. Built from a plain const char*, it
    // would end after "a" and test nothing new.
    EXPECT_NE(PatternProblem(std::string("a\0b", 3), kOne), "");
}

TEST(ExportName, FieldsFillThePatternAndNeverBringASeparator) {
    // The index 41 and the ID "42" differ, so that mixing up {index} and {id} would show in the
    // results.
    const ExportNameFields shell{"shell32.dll", 41, "42", "48"};
    EXPECT_EQ(ExpandPattern(kDefaultExportPattern, shell), "shell32.dll-41-48");
    EXPECT_EQ(ExpandPattern("{name}.{ext} {id}x{size}", shell), "shell32.dll 42x48");
    // A resource name may hold anything: it stays one name component.
    const ExportNameFields hostile{"app.exe", 0, "../../etc/\n\x7f", "16"};
    // The slashes, the newline and 0x7f each become one underscore, while the dots stay: "/\n\x7f"
    // at the end gives "___".
    EXPECT_EQ(ExpandPattern("{id}", hostile), ".._.._etc___");
    // A leading dot starts the name, not an extension, so ".profile" has none.
    EXPECT_EQ(NameWithoutExtension(".profile"), ".profile");
    EXPECT_EQ(ExtensionOf(".profile"), "");
    EXPECT_EQ(ExtensionOf("a.b.ICO"), "ICO");
    EXPECT_EQ(NameWithoutExtension("README"), "README");
}

TEST(ExportName, NumberedNamesAndNamesTooLong) {
    // The number goes before the extension, so the file keeps its type.
    EXPECT_EQ(NumberedName("a-1-48.png", 2), "a-1-48 (2).png");
    EXPECT_EQ(NumberedName("noext", 3), "noext (3)");
    EXPECT_EQ(FileNameProblem("a.png"), "");
    // The limit counts the whole name: 255 bytes pass, 256 do not.
    EXPECT_NE(FileNameProblem(std::string(256, 'x')).find("too long"), std::string::npos);
    EXPECT_EQ(FileNameProblem(std::string(255, 'x')), "");
    EXPECT_NE(FileNameProblem(".."), "");
}

} // namespace
} // namespace morvane
