// Windows 10/11 layout: icons of system files kept in ..\SystemResources\NAME.mun.
#include "pe/ImageSource.h"
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::PeKind;

// A valid image that has a resource, but of type 16 and not an icon. The fall-back must therefore
// depend on missing icon groups, not on a missing resource directory.
const Bytes kNoIcons = testing::BuildPe(PeKind::Pe32Plus, {{16, 1, 0x409, Bytes(32, 7)}}).bytes;

TEST(MunFallback, FileWithoutIconsAnswersFromMun) {
    TempDir root;
    const auto dll = root.write("system32/imageres.dll", kNoIcons);
    root.write("SystemResources/imageres.dll.mun",
               ImageWithGroups(PeKind::Pe32Plus, {0xFF0000FF, 0xFF00FF00}));
    // The file itself has no group, so both counted groups can only come from the .mun.
    EXPECT_EQ(IconGroupCount(dll), 2);
    const auto icon = ExtractIcon(dll, 1);
    ASSERT_TRUE(icon);
    EXPECT_EQ(Argb(*icon, 0, 0), 0xFF00FF00u);
    const auto group = ReadIconGroup(dll, 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->entries.size(), 1u);
    // The .mun sets the index range as well: with two groups, index 2 is out of range.
    EXPECT_FALSE(ExtractIcon(dll, 2));

    // Opened once for all its icons, the file answers the same.
    const IconResources resources = IconResources::Open(dll);
    EXPECT_EQ(resources.GroupCount(), 2);
    const auto again = resources.ExtractIcon(1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bgra, icon->bgra);
    EXPECT_TRUE(resources.ReadIconGroup(0));
    EXPECT_FALSE(resources.ExtractIcon(2));
}

TEST(MunFallback, FileWithIconsKeepsItsOwn) {
    TempDir root;
    const auto dll =
        root.write("system32/shell32.dll", ImageWithGroups(PeKind::Pe32, {0xFFFF0000}));
    // Three groups against the file's one: replacing would give 3 and adding them up would give 4,
    // so a count of 1 proves that the .mun was left alone.
    root.write("SystemResources/shell32.dll.mun", ImageWithGroups(PeKind::Pe32Plus, {1, 2, 3}));
    EXPECT_EQ(IconGroupCount(dll), 1);
    const auto icon = ExtractIcon(dll, 0);
    ASSERT_TRUE(icon);
    EXPECT_EQ(Argb(*icon, 0, 0), 0xFFFF0000u);
}

TEST(MunFallback, OnlyTheSiblingSystemResourcesDirectoryCounts) {
    TempDir root;
    const auto dll = root.write("system32/a.dll", kNoIcons);
    // This folder lies inside system32, while the one that counts lies beside it.
    root.write("system32/SystemResources/a.dll.mun",
               ImageWithGroups(PeKind::Pe32Plus, {1}));                          // wrong place
    root.write("SystemResources/a.mun", ImageWithGroups(PeKind::Pe32Plus, {1})); // wrong name
    EXPECT_EQ(IconGroupCount(dll), 0);
}

TEST(MunFallback, NoFallbackForAMissingFileOrAnIconlessMun) {
    TempDir root;
    // The .mun is there but the file it belongs to is not, and a .mun alone must not bring a
    // missing file to life.
    root.write("SystemResources/gone.dll.mun", ImageWithGroups(PeKind::Pe32Plus, {1}));
    EXPECT_EQ(IconGroupCount(root.path() / "system32/gone.dll"), 0);

    // Here both files exist and neither has icons, so the fall-back is tried and still ends at
    // zero.
    const auto dll = root.write("system32/b.dll", kNoIcons);
    root.write("SystemResources/b.dll.mun", kNoIcons);
    EXPECT_EQ(IconGroupCount(dll), 0);
    EXPECT_FALSE(ExtractIcon(dll, 0));
}

// The SystemResources folder is looked for once per directory: every file
// of the directory gets the same answer, with or without the folder.
TEST(MunFallback, EveryFileOfADirectory) {
    TempDir root;
    std::vector<std::filesystem::path> withMun;
    for (const char* name : {"a.dll", "b.dll", "c.exe"}) {
        withMun.push_back(root.write(std::string("system32/") + name, kNoIcons));
        root.write(std::string("SystemResources/") + name + ".mun",
                   ImageWithGroups(PeKind::Pe32Plus, {1, 2}));
    }
    // Has icons but no .mun, so the presence of the folder must not change its answer.
    const auto own = root.write("system32/own.dll", ImageWithGroups(PeKind::Pe32, {1}));
    const auto lone = root.write("system32/lone.dll", kNoIcons); // no .mun of its own
    // The second round asks again once the folder has been looked up, so an answer kept from the
    // first round must still hold for all three kinds of file.
    for (int round = 0; round < 2; ++round) {
        for (const auto& file : withMun)
            EXPECT_EQ(IconGroupCount(file), 2) << file;
        EXPECT_EQ(IconGroupCount(own), 1);
        EXPECT_EQ(IconGroupCount(lone), 0);
    }
    // The names a.dll and b.dll repeat on purpose: an answer remembered by file name instead of by
    // directory would wrongly give 2 here.
    TempDir elsewhere; // no SystemResources beside this one
    for (const char* name : {"a.dll", "b.dll"})
        EXPECT_EQ(IconGroupCount(elsewhere.write(std::string("system32/") + name, kNoIcons)), 0);
}

// A directory held open answers for its files, by name, as their paths do:
// the .mun fall-back included, and names that are not plain regular files
// of the directory included.
TEST(MunFallback, ADirectoryHeldOpenAnswersAsPathsDo) {
    TempDir root;
    root.write("system32/a.dll", kNoIcons);
    root.write("SystemResources/a.dll.mun", ImageWithGroups(PeKind::Pe32Plus, {1, 2}));
    root.write("system32/own.dll", ImageWithGroups(PeKind::Pe32, {1}));
    root.write("system32/lone.dll", kNoIcons);
    // Reached through a nested name. It has three groups, a count no other file here has, so a
    // mix-up would show.
    root.write("system32/sub/deep.dll", ImageWithGroups(PeKind::Pe32, {1, 2, 3}));
    TempDir elsewhere;
    elsewhere.write("system32/a.dll", kNoIcons);
    // After the ordinary files come a missing file, a subdirectory, a path through it, the empty
    // name and the directory itself.
    const std::vector<std::string> names = {"a.dll", "own.dll",      "lone.dll", "gone.dll",
                                            "sub",   "sub/deep.dll", "",         "."};
    for (const auto& directory :
         {root.path() / "system32", elsewhere.path() / "system32", root.path() / "missing"}) {
        // One opened directory serves all names. The third directory does not exist, and opening
        // it must still leave an object that can be asked.
        const OpenDirectory opened(directory);
        for (const std::string& name : names) {
            // Compares the two ways of opening with each other, not with fixed numbers, so it
            // would also pass if both found nothing.
            EXPECT_EQ(IconResources::Open(opened, name).GroupCount(),
                      IconResources::Open(directory / name).GroupCount())
                << directory << " " << name;
        }
    }
    // Pins the real number, which the comparison above leaves open: a.dll has no icons, so 2 means
    // the fall-back worked through the opened directory.
    EXPECT_EQ(IconResources::Open(OpenDirectory(root.path() / "system32"), "a.dll").GroupCount(),
              2);
}

TEST(MunFallback, InMemoryImagesHaveNoFallback) {
    // Bytes without a path have no neighbouring folder to look in.
    EXPECT_EQ(IconGroupCount(kNoIcons), 0);
}

} // namespace
} // namespace morvane::pe::test
