/*
 * Checks that the icon found for a name depends on its extension and the requested size, by
 * comparing pixel and mask data rather than handles.
 */
#include "platform/host/ShellIcon.h"

#include "QtTestApplication.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(ShellIcon, DependsOnTheTypeOnlyAndHasTheStandardSizes) {
    const Icon a = GetShellIcon("C:\\Windows\\system32\\notepad.exe", true);
    // Folder, base name and letter case differ from the first call and nothing exists at this
    // path, so equal bits show the extension alone decides.
    const Icon b = GetShellIcon("/does/not/exist/other.EXE", true);
    ASSERT_TRUE(a.HandleAllocated());
    EXPECT_EQ(a.Width(), 16);
    EXPECT_EQ(a.Height(), 16);
    EXPECT_EQ(a.ColorBits(), b.ColorBits());
    EXPECT_EQ(a.MaskBits(), b.MaskBits());

    const Icon large = GetShellIcon("notepad.exe", false);
    EXPECT_EQ(large.Width(), 32);
    EXPECT_TRUE(large.ColorHasAlpha());
}

TEST(ShellIcon, EveryNameGetsSomeIcon) {
    for (const char* name : {"readme.txt", "noextension", "weird.zzqqxx", ""}) {
        const Icon icon = GetShellIcon(QString::fromUtf8(name), false);
        EXPECT_TRUE(icon.HandleAllocated()) << name;
        EXPECT_EQ(icon.Width(), 32) << name;
    }
}

TEST(ShellIcon, BuiltInGenericIconIsPartlyTransparent) {
    const Icon icon = GenericShellIcon(32);
    ASSERT_TRUE(icon.HandleAllocated());
    EXPECT_TRUE(icon.ColorHasAlpha());
    EXPECT_EQ(icon.MaskBits()[0], 1);            // the corner is see-through
    // The mask is indexed row by row: row 16, column 16 of a 32-pixel icon is entry 528.
    EXPECT_EQ(icon.MaskBits()[16 * 32 + 16], 0); // the sheet is not
}

} // namespace
} // namespace morvane
