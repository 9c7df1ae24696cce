/*
 * Drags a splitter between a left pane and a list with synthetic mouse events and checks the
 * widths that result. The fixture lays out the three controls in order, pane, splitter, list, and
 * counts OnMoved calls; Drag then plays press, move and release. In each layout the pane, the 10
 * px splitter and the list add up to 704.
 */
#include "platform/controls/Splitter.h"

#include "QtTestApplication.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

// The content area of the main window: a 297 px pane docked left, a 10 px
// splitter with MinSize 150, and a list filling the rest of 704 px.
struct SplitFixture : ::testing::Test {
    Host host{704, 423};
    // The raw pointers are not deleted here; each control is constructed with the host form as its
    // owner.
    TPanel* pane = new TPanel(host.form.get());
    TSplitter* splitter = new TSplitter(host.form.get());
    TPanel* list = new TPanel(host.form.get());
    int moved = 0;

    void SetUp() override {
        pane->SetParent(host.panel);
        pane->SetBounds(0, 0, 297, 423);
        pane->SetAlign(alLeft);
        splitter->SetParent(host.panel);
        splitter->SetBounds(297, 0, 10, 423);
        splitter->SetAlign(alLeft);
        splitter->SetMinSize(150);
        splitter->SetBeveled(true);
        splitter->SetResizeStyle(rsUpdate);
        splitter->SetOnMoved([this](QObject*) { ++moved; });
        list->SetParent(host.panel);
        list->SetAlign(alClient);
    }

    // Drags the splitter by dx (press in its middle, one move, release).
    void Drag(int dx, bool release = true) {
        const QPoint start(5, 100);
        Press(splitter, start);
        DragTo(splitter, start + QPoint(dx, 0));
        if (release) {
            // The point is local to the splitter, which follows the pointer during the drag, so
            // the pointer is back over its starting point.
            Release(splitter, start);
        }
    }
};

TEST_F(SplitFixture, ResizesThePaneBeforeIt) {
    EXPECT_EQ(splitter->ResizedControl(), pane);
    // 297 - 47 = 250 for the pane; the list starts 10 further on and keeps 704 - 260 = 444.
    Drag(-47);
    EXPECT_EQ(pane->Width(), 250);
    EXPECT_EQ(splitter->Left(), 250);
    EXPECT_EQ(list->Left(), 260);
    EXPECT_EQ(list->Width(), 444);
    EXPECT_EQ(moved, 1);
}

TEST_F(SplitFixture, NeighboursFollowLiveWhileDragging) {
    Press(splitter, QPoint(5, 100));
    DragTo(splitter, QPoint(5 + 40, 100));
    EXPECT_EQ(pane->Width(), 337);
    EXPECT_EQ(list->Left(), 347);
    EXPECT_EQ(moved, 0) << "OnMoved comes with the release";
}

TEST_F(SplitFixture, ThePaneSnapsShutAtMinSizeOrLessAndReopensPastIt) {
    // 297 - 147 = 150, which equals MinSize and therefore closes the pane.
    Drag(-147); // 150 wanted
    EXPECT_EQ(pane->Width(), 0);
    EXPECT_EQ(splitter->Left(), 0);
    EXPECT_EQ(list->Width(), 694);

    EXPECT_EQ(splitter->ResizedControl(), pane);
    Drag(150); // exactly MinSize stays shut
    EXPECT_EQ(pane->Width(), 0);
    Drag(151);
    EXPECT_EQ(pane->Width(), 151);
}

TEST_F(SplitFixture, TheListKeepsAtLeastMinSize) {
    // The drag asks for 797, but the pane stops where the list still has its 150.
    Drag(500);
    EXPECT_EQ(pane->Width(), 704 - 10 - 150);
    EXPECT_EQ(list->Width(), 150);
}

TEST_F(SplitFixture, BevelDrawsLightAndShadowEdges) {
    const QImage image = Pixels(splitter);
    const QRgb face = image.pixel(5, 200);
    EXPECT_NE(image.pixel(0, 200), image.pixel(8, 200));
    // 0xEB is 235, the grey the host panel is given by default.
    EXPECT_EQ(face, 0xFFEBEBEB) << "the splitter takes its parent's colour";
}

} // namespace
} // namespace morvane::test
