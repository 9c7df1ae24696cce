/*
 * Checks that Picture's list of file formats can grow and shrink by class, and that a Picture
 * keeps a copy of the graphic it is given.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// A class of its own has its own typeid, so registering it cannot clash with Bitmap.
class TestGraphic : public Bitmap {};

TEST(Picture, FormatsCanBeRegisteredAndRemovedByClass) {
    ASSERT_FALSE(Picture::IsRegistered(typeid(TestGraphic)));
    Picture::RegisterFileFormat<TestGraphic>("tst", "Test graphic");
    EXPECT_TRUE(Picture::IsRegistered(typeid(TestGraphic)));
    bool found = false;
    for (const auto& f : Picture::RegisteredFormats()) {
        if (f.graphicClass == typeid(TestGraphic)) {
            found = true;
            EXPECT_EQ(f.extension, "tst");
            EXPECT_NE(dynamic_cast<TestGraphic*>(f.create().get()), nullptr);
        }
    }
    EXPECT_TRUE(found);
    // Also leaves the shared list as the test found it.
    Picture::UnregisterGraphicClass<TestGraphic>();
    EXPECT_FALSE(Picture::IsRegistered(typeid(TestGraphic)));
}

TEST(Picture, HoldsItsOwnCopy) {
    Bitmap b(2, 3);
    Picture p;
    int changes = 0;
    p.OnChange = [&] { ++changes; };
    p.SetGraphic(&b);
    // Resizing the original must neither reach the picture's copy nor raise OnChange again.
    b.SetSize(5, 5);
    EXPECT_EQ(p.Width(), 2);
    EXPECT_EQ(p.Height(), 3);
    EXPECT_EQ(changes, 1);
    Picture q(p);
    EXPECT_NE(q.GetGraphic(), p.GetGraphic());
    p.Clear();
    EXPECT_TRUE(p.Empty());
    EXPECT_EQ(q.Width(), 2);
}

} // namespace
} // namespace morvane
