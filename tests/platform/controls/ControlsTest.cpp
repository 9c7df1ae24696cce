/*
 * Checks the control classes through their public behaviour: docking, anchors, inherited colours
 * and fonts, ownership, tab order, painting, input and timers. Layout tests build panels through
 * one helper and compare whole rectangles, so a one pixel shift in position or size fails them.
 * Loading tests bracket setup with BeginLoading and Loaded, because stored positions and tab
 * orders are resolved only when loading ends. Painting and input tests use small subclasses that
 * override the virtual hooks to count or log calls, and those which depend on real events show the
 * form and wait for its window first.
 */
#include "platform/controls/Controls.h"

#include "QtTestApplication.h"
#include "platform/base/Errors.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Timer.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// googletest finds PrintTo by argument-dependent lookup, so the overload has to sit in the same
// namespace as QRect. These macros open that namespace when Qt is built inside one and expand to
// nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
QT_END_NAMESPACE

namespace morvane {
namespace {

// Reads the control's own accessors, not the widget geometry. Left and Top are relative to the
// parent, so a nested panel's expected rectangle starts from its container and not from the form.
QRect BoundsOf(const TControl* c) {
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}

// The form owns every panel, while parent decides where it sits, so callers must not delete the
// result. The bevel goes first because it would inset docked children by a pixel. Align comes
// last, so docking finds the size it has to keep, such as the height of a top panel, already set.
TPanel* AddPanel(TForm* form, TControl* parent, TAlign align, int l, int t, int w, int h) {
    auto* p = new TPanel(form);
    p->SetBevelOuter(bvNone);
    p->SetParent(parent);
    p->SetBounds(l, t, w, h);
    p->SetAlign(align);
    return p;
}

// The main window's layout: header, body with tool row, settings panel on the
// right and content area; every size below follows from docking alone.
struct MainLayout {
    // Owns the form, and through it the panels below, whose raw pointers are valid only as long as
    // this object lives.
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    TPanel* header = nullptr;
    TPanel* icon = nullptr;
    TPanel* title = nullptr;
    TPanel* settingsButton = nullptr;
    TPanel* body = nullptr;
    TPanel* toolRow = nullptr;
    TPanel* settings = nullptr;
    TPanel* content = nullptr;
    TPanel* preview = nullptr;
    TPanel* details = nullptr;

    // Outer panels are created before their contents, and edge panels before the client panel that
    // takes the rest. The bounds passed in are already the docked ones: 502 - 49 = 453 for the
    // body, 916 - 212 = 704 for the left edge of settings.
    MainLayout() {
        TForm* f = form.get();
        f->SetClientWidth(916);
        f->SetClientHeight(502);
        header = AddPanel(f, f, alTop, 0, 0, 916, 49);
        icon = AddPanel(f, header, alLeft, 10, 3, 27, 43);
        icon->SetAlignWithMargins(true);
        // The left margin of 10 puts the icon at x 10. The top and bottom margins of 3 cut its
        // height to 49 - 3 - 3 = 43.
        icon->Margins()->SetMargins(10, 3, 3, 3);
        title = AddPanel(f, header, alLeft, 43, 3, 202, 43);
        // Keeps the default margins, which the expected bounds show to be 3. The icon ends at 10 +
        // 27 + 3 = 40, and the title's own left margin moves it to 43.
        title->SetAlignWithMargins(true);
        settingsButton = AddPanel(f, header, alRight, 820, 0, 96, 49);
        body = AddPanel(f, f, alClient, 0, 49, 916, 453);
        toolRow = AddPanel(f, body, alTop, 0, 0, 916, 30);
        settings = AddPanel(f, body, alRight, 704, 30, 212, 423);
        content = AddPanel(f, body, alClient, 0, 30, 704, 423);
        preview = AddPanel(f, content, alLeft, 0, 0, 297, 423);
        // Docked to the bottom of preview, which is 423 high, so its top is 423 - 191 = 232.
        details = AddPanel(f, preview, alBottom, 0, 232, 297, 191);
    }
};

// The expected rectangles repeat those given to AddPanel, so docking has to reproduce a finished
// layout without moving anything.
TEST(Docking, PlacesSiblingsTopBottomLeftRightClient) {
    MainLayout m;
    EXPECT_EQ(BoundsOf(m.header), QRect(0, 0, 916, 49));
    EXPECT_EQ(BoundsOf(m.icon), QRect(10, 3, 27, 43));
    EXPECT_EQ(BoundsOf(m.title), QRect(43, 3, 202, 43));
    EXPECT_EQ(BoundsOf(m.settingsButton), QRect(820, 0, 96, 49));
    EXPECT_EQ(BoundsOf(m.body), QRect(0, 49, 916, 453));
    EXPECT_EQ(BoundsOf(m.toolRow), QRect(0, 0, 916, 30));
    EXPECT_EQ(BoundsOf(m.settings), QRect(704, 30, 212, 423));
    EXPECT_EQ(BoundsOf(m.content), QRect(0, 30, 704, 423));
    EXPECT_EQ(BoundsOf(m.preview), QRect(0, 0, 297, 423));
    EXPECT_EQ(BoundsOf(m.details), QRect(0, 232, 297, 191));
}

TEST(Docking, HidingADockedPanelGivesItsSpaceBackAndShowingRestoresIt) {
    MainLayout m;
    // The client panel takes over the freed width, 704 + 212 = 916. The hidden panel has to keep
    // its own width of 212, or showing it again could not restore the layout.
    m.settings->SetVisible(false);
    EXPECT_EQ(BoundsOf(m.content), QRect(0, 30, 916, 423));
    m.settings->SetVisible(true);
    EXPECT_EQ(BoundsOf(m.settings), QRect(704, 30, 212, 423));
    EXPECT_EQ(BoundsOf(m.content), QRect(0, 30, 704, 423));
}

TEST(Docking, ResizingTheFormRedocksTheWholeTree) {
    MainLayout m;
    // Only the form is resized, and the change has to travel down three levels. The body becomes
    // 600 - 49 = 551 high, its lower part 551 - 30 = 521, and details moves to 521 - 191 = 330.
    // Settings keeps its width and moves to 1000 - 212 = 788.
    m.form->SetBounds(0, 0, 1000, 600);
    EXPECT_EQ(BoundsOf(m.body), QRect(0, 49, 1000, 551));
    EXPECT_EQ(BoundsOf(m.settings), QRect(788, 30, 212, 521));
    EXPECT_EQ(BoundsOf(m.content), QRect(0, 30, 788, 521));
    EXPECT_EQ(BoundsOf(m.details), QRect(0, 330, 297, 191));
}

TEST(Docking, SiblingsOfOneKindKeepTheirOrderAlongTheEdge) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    // As a form description creates them: the lower one first, then the upper.
    form.BeginLoading();
    auto* lower = AddPanel(&form, &form, alTop, 0, 60, 300, 20);
    auto* upper = AddPanel(&form, &form, alTop, 0, 10, 300, 30);
    auto* right1 = AddPanel(&form, &form, alRight, 200, 0, 40, 10);
    auto* right2 = AddPanel(&form, &form, alRight, 250, 0, 50, 10);
    form.Loaded();
    // Position decides the order, not creation: upper was stored at y 10 and lower at y 60, so
    // upper gets the edge and lower follows at 30.
    EXPECT_EQ(BoundsOf(upper), QRect(0, 0, 300, 30));
    EXPECT_EQ(BoundsOf(lower), QRect(0, 30, 300, 20));
    // On the right edge the panel stored furthest right comes first. right2 takes 300 - 50 = 250,
    // then right1 takes 250 - 40 = 210. Both get the height left by the top panels, 200 - 30 - 20
    // = 150.
    EXPECT_EQ(BoundsOf(right2), QRect(250, 50, 50, 150));
    EXPECT_EQ(BoundsOf(right1), QRect(210, 50, 40, 150));
    // Once docked, the order holds through later realignments.
    upper->SetHeight(35);
    EXPECT_EQ(BoundsOf(lower), QRect(0, 35, 300, 20));
}

TEST(Docking, NothingMovesWhileLoadingAndLoadedRealigns) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    form.BeginLoading();
    auto* client = AddPanel(&form, &form, alClient, 5, 5, 10, 10);
    EXPECT_EQ(BoundsOf(client), QRect(5, 5, 10, 10));
    // Taken just before Loaded, so the increase can come only from that call. The test asks for at
    // least one more alignment, not for an exact number.
    const int before = form.AlignCount();
    form.Loaded();
    EXPECT_GT(form.AlignCount(), before);
    EXPECT_EQ(BoundsOf(client), QRect(0, 0, 300, 200));
}

struct AnchorCase {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits or underscores.
    const char* name;
    TAnchors anchors;
    QRect expected; // after the parent grows from 300x200 to 400x260
};

class Anchoring : public ::testing::TestWithParam<AnchorCase> {};

// Starts from a child at 100, 50 of size 80x40. Growing the form checks the anchors, and shrinking
// it back checks that the exact bounds return, so rounding must not build up over resizes.
TEST_P(Anchoring, FollowsTheAnchoredEdges) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* child = AddPanel(&form, &form, alNone, 100, 50, 80, 40);
    child->SetAnchors(GetParam().anchors);
    form.SetBounds(0, 0, 400, 260);
    EXPECT_EQ(BoundsOf(child), GetParam().expected);
    form.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(BoundsOf(child), QRect(100, 50, 80, 40));
}

// The parent grows by 100 and 60. A far anchor alone moves the child, as in 50 + 60 = 110, while
// two opposite anchors stretch it, as in 80 + 100 = 180. With no anchors the centre keeps its
// relative place: 140 * 400 / 300 is about 186.7, less half the width gives 147, and 70 * 260 /
// 200 - 20 gives 71.
INSTANTIATE_TEST_SUITE_P(
    Controls, Anchoring,
    ::testing::Values(AnchorCase{"LeftTop", TAnchors(akLeft | akTop), QRect(100, 50, 80, 40)},
                      AnchorCase{"LeftBottom", TAnchors(akLeft | akBottom),
                                 QRect(100, 110, 80, 40)},
                      AnchorCase{"TopRight", TAnchors(akTop | akRight), QRect(200, 50, 80, 40)},
                      AnchorCase{"AllFour", TAnchors(akLeft | akTop | akRight | akBottom),
                                 QRect(100, 50, 180, 100)},
                      AnchorCase{"None", TAnchors(), QRect(147, 71, 80, 40)}),
    [](const auto& info) { return std::string(info.param.name); });

// With alCustom no edge is claimed and only the anchors act. The form grows by 20 and 10, so the
// panel anchored on four sides becomes 130 + 20 = 150 wide and 31 + 10 = 41 high.
TEST(Docking, CustomAlignKeepsBoundsAndFollowsAnchors) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* fixed = AddPanel(&form, &form, alCustom, 15, 144, 130, 31);
    auto* anchored = AddPanel(&form, &form, alCustom, 151, 144, 130, 31);
    anchored->SetAnchors(TAnchors(akLeft | akTop | akRight | akBottom));
    form.SetBounds(0, 0, 320, 210);
    EXPECT_EQ(BoundsOf(fixed), QRect(15, 144, 130, 31));
    EXPECT_EQ(BoundsOf(anchored), QRect(151, 144, 150, 41));
}

// A panel that counts its invalidations.
class CountingPanel : public TPanel {
public:
    using TPanel::TPanel;
    void Invalidate() override {
        ++invalidations;
        TPanel::Invalidate();
    }
    // Public so that a test can set it back to zero after its setup calls, which may invalidate
    // too.
    int invalidations = 0;
};

TEST(ColorTest, SettingADifferentColourClearsParentColorAndInvalidatesOnce) {
    TForm form;
    auto* panel = new CountingPanel(&form);
    panel->SetParent(&form);
    panel->SetParentColor(true);
    EXPECT_EQ(panel->Color(), clBtnFace);
    panel->invalidations = 0;
    // The panel already shows this colour through its parent. Setting an equal value must be a
    // complete no-op: no repaint, and the panel goes on following its parent.
    panel->SetColor(clBtnFace);
    EXPECT_EQ(panel->invalidations, 0);
    EXPECT_TRUE(panel->ParentColor());
    panel->SetColor(0xEBEBEB);
    EXPECT_EQ(panel->invalidations, 1);
    EXPECT_FALSE(panel->ParentColor());
}

TEST(ColorTest, ChildrenWithParentColorFollowTheirParent) {
    TForm form;
    auto* outer = new TPanel(&form);
    outer->SetParent(&form);
    auto* follower = new TPanel(&form);
    follower->SetParent(outer);
    follower->SetParentColor(true);
    auto* own = new TPanel(&form);
    own->SetParent(outer);
    // An own colour ends the following, so the later change of outer reaches follower but not this
    // panel.
    own->SetColor(clRed);
    outer->SetColor(0x123456);
    EXPECT_EQ(follower->Color(), 0x123456);
    EXPECT_TRUE(follower->ParentColor());
    EXPECT_EQ(own->Color(), clRed);
}

TEST(FontTest, ChildrenWithParentFontFollowAndOwnChangesClearTheFlag) {
    TForm form;
    form.Font().SetName(QStringLiteral("DejaVu Sans"));
    form.Font().SetHeight(-16);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    EXPECT_TRUE(panel->ParentFont());
    EXPECT_EQ(panel->Font().Height(), -16);
    // Font() gives access to the live font object. A change made through it has to notify the
    // form, which passes it on to children that still follow.
    form.Font().SetHeight(-21);
    EXPECT_EQ(panel->Font().Height(), -21);
    // Changing the child's own font object clears ParentFont as a side effect, so the form's next
    // change to -24 leaves -10 in place.
    panel->Font().SetHeight(-10);
    EXPECT_FALSE(panel->ParentFont());
    form.Font().SetHeight(-24);
    EXPECT_EQ(panel->Font().Height(), -10);
}

// Enabled() reports the control's own flag, while Qt's isEnabled() also takes the ancestors into
// account. Focus follows the effective state, so SetFocus throws for an enabled control inside a
// disabled one. Likewise inner counts as visible although the form was never shown.
TEST(FlagsTest, EnabledAndVisibleAreTheControlsOwnFlags) {
    TForm form;
    auto* outer = new TPanel(&form);
    outer->SetParent(&form);
    auto* inner = new TPanel(&form);
    inner->SetParent(outer);
    outer->SetEnabled(false);
    EXPECT_TRUE(inner->Enabled());
    EXPECT_FALSE(inner->isEnabled());
    EXPECT_FALSE(inner->CanFocus());
    EXPECT_THROW(inner->SetFocus(), EInvalidOperation);
    outer->SetEnabled(true);
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_TRUE(inner->Visible());
    EXPECT_FALSE(form.Visible());
}

TEST(OwnershipTest, OwnerFreesItsComponentsAndFindsThemByName) {
    // A QPointer turns null when its object is destroyed, so it can be checked after the form has
    // gone out of scope.
    QPointer<TPanel> panel;
    QPointer<TTimer> timer;
    {
        TForm form;
        // No parent is set on the panel, so its release depends on the owner alone.
        panel = new TPanel(&form);
        panel->SetName(QStringLiteral("CPanel1"));
        timer = new TTimer(&form);
        timer->SetName(QStringLiteral("DelayLoad"));
        // The lookup ignores case: the component is named CPanel1.
        EXPECT_EQ(form.FindComponent(QStringLiteral("cpanel1")), panel.data());
        EXPECT_EQ(form.Find<TTimer>(QStringLiteral("DelayLoad")), timer.data());
        // The typed lookup also checks the class. The name exists but belongs to a timer, so the
        // result is null and not a wrongly cast pointer.
        EXPECT_EQ(form.Find<TPanel>(QStringLiteral("DelayLoad")), nullptr);
        EXPECT_EQ(form.FindComponent(QStringLiteral("Missing")), nullptr);
        EXPECT_EQ(panel->Owner(), &form);
    }
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(timer.isNull());
}

TEST(TabOrderTest, StoredOrdersAreRenumberedAndInsertionShiftsSiblings) {
    TForm form;
    form.BeginLoading();
    std::vector<TPanel*> panels;
    for (int order : {2, 0, 1}) {
        auto* p = new TPanel(&form);
        p->BeginLoading();
        p->SetParent(&form);
        // Stores 10, 0 and 5, values with gaps and beyond the number of siblings. They have to
        // survive until loading ends, when they become 2, 0 and 1.
        p->SetTabOrder(order * 5);
        panels.push_back(p);
    }
    for (TPanel* p : panels) {
        p->Loaded();
    }
    form.Loaded();
    EXPECT_EQ(panels[0]->TabOrder(), 2);
    EXPECT_EQ(panels[1]->TabOrder(), 0);
    EXPECT_EQ(panels[2]->TabOrder(), 1);
    // Moving the last panel to the front pushes the others back by one, from 0 and 1 to 1 and 2,
    // so the numbers stay unique and without gaps.
    panels[0]->SetTabOrder(0);
    EXPECT_EQ(panels[0]->TabOrder(), 0);
    EXPECT_EQ(panels[1]->TabOrder(), 1);
    EXPECT_EQ(panels[2]->TabOrder(), 2);
}

// Tab key presses from the focused control: the names focused in turn.
std::vector<std::string> TabThrough(int presses, Qt::KeyboardModifiers modifiers = {}) {
    std::vector<std::string> names;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        const auto* focused = qobject_cast<const TControl*>(QApplication::focusWidget());
        names.push_back(focused ? focused->Name().toStdString() : "?");
    }
    return names;
}

// Containers take no focus, yet their tab order places everything inside
// them: the chain runs depth first through the containers in order.
TEST(TabOrderTest, ContainersTakeTheirPlaceInTheFocusChain) {
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    form.BeginLoading();
    // BeginLoading comes before the parent and the order are set, so the given order is kept as
    // stored and not fitted in among the siblings created so far.
    const auto add = [](TControl* control, TControl* parent, const char* name, int order) {
        control->BeginLoading();
        control->SetName(QString::fromLatin1(name));
        control->SetParent(parent);
        control->SetBounds(0, 0, 40, 20);
        control->SetTabOrder(order);
        return control;
    };
    // Created in an order unlike the tab order, so creation order cannot pass.
    TControl* body = add(new TPanel(&form), &form, "body", 1);
    TControl* b2 = add(new TControl(&form), body, "b2", 1);
    TControl* header = add(new TPanel(&form), &form, "header", 0);
    TControl* inner = add(new TPanel(&form), body, "inner", 0);
    TControl* i1 = add(new TControl(&form), inner, "i1", 0);
    TControl* h1 = add(new TControl(&form), header, "h1", 0);
    // Only the three leaves are tab stops. The containers affect the result through their order
    // alone.
    for (TControl* stop : {b2, i1, h1}) {
        stop->SetTabStop(true);
    }
    for (TControl* c : {body, b2, header, inner, i1, h1}) {
        c->Loaded();
    }
    form.Loaded();
    form.Show();
    // Keyboard focus needs an active window, so being exposed is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    h1->SetFocus();
    // The header comes first with h1, then the body with inner (i1) before b2. From h1 this gives
    // i1, b2 and back to h1. Three presses make a full round, so each following check starts at h1
    // again.
    EXPECT_EQ(TabThrough(3), (std::vector<std::string>{"i1", "b2", "h1"}));
    EXPECT_EQ(TabThrough(3, Qt::ShiftModifier), (std::vector<std::string>{"b2", "i1", "h1"}));

    // A changed order after loading takes effect at once.
    inner->SetTabOrder(1);
    // Moving inner to 1 puts b2 ahead of it, so b2 now comes before i1.
    EXPECT_EQ(TabThrough(3), (std::vector<std::string>{"b2", "i1", "h1"}));
}

// A self-drawn control that paints its colour and logs its input hooks.
class Probe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<std::string> log;
    // When set, the control consumes Enter in DialogKey, before any control sees it as typed
    // input.
    bool takesDialogKeys = false;

protected:
    void PaintControl() override {
        Canvas()->Brush().Color = Color();
        Canvas()->FillRect(TRect{0, 0, Width(), Height()});
    }
    void MouseEnter() override {
        TCustomControl::MouseEnter();
        log.push_back("enter");
    }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
        TCustomControl::MouseDown(b, s, x, y);
        log.push_back(b == mbLeft ? "down-left" : "down-right");
    }
    // The base handler runs first, so any hook it calls is logged ahead of this entry. A button
    // other than the left one is logged as right.
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
        TCustomControl::MouseUp(b, s, x, y);
        log.push_back(b == mbLeft ? "up-left" : "up-right");
    }
    void KeyPress(QChar& key) override {
        TCustomControl::KeyPress(key);
        // Logs the character code, so Enter appears as key-13.
        log.push_back("key-" + std::to_string(key.unicode()));
    }

public:
    void Click() override {
        TCustomControl::Click();
        log.push_back("click");
    }
    bool DialogKey(quint16 key, TShiftState shift) override {
        if (takesDialogKeys && key == VK_RETURN) {
            log.push_back("dialog-enter");
            // True marks the key as handled. Other keys, and Enter while the flag is off, are left
            // to the base class.
            return true;
        }
        return TCustomControl::DialogKey(key, shift);
    }
};

TEST(PaintTest, PaintDrawsSynchronouslyAndTheFramePersists) {
    TForm form;
    form.SetBounds(0, 0, 100, 80);
    auto* probe = new Probe(&form);
    probe->SetParent(&form);
    probe->SetBounds(10, 10, 40, 30);
    probe->SetColor(clRed);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Handles the paint events still queued from showing the form, so that the count read next is
    // a stable base.
    QCoreApplication::processEvents();
    const int afterShow = probe->PaintCount();
    // Showing a window may cause more than one paint, so only a lower bound is checked and later
    // counts are relative to it.
    EXPECT_GE(afterShow, 1);

    probe->SetColor(clBlue); // invalidates only
    probe->Paint();
    EXPECT_EQ(probe->PaintCount(), afterShow + 1);
    EXPECT_EQ(probe->Frame().pixel(5, 5), qRgb(0, 0, 255));
    // The platform's own paint shows the prepared frame without drawing again.
    QCoreApplication::processEvents();
    EXPECT_EQ(probe->PaintCount(), afterShow + 1);
    const QImage shot = form.grab().toImage();
    // Pixel 15, 15 of the form is pixel 5, 5 of the probe, which sits at 10, 10.
    EXPECT_EQ(shot.pixel(15, 15), qRgb(0, 0, 255));

    probe->Invalidate();
    // After Invalidate the frame is out of date, so this time the platform's paint has to draw
    // once more.
    probe->repaint();
    EXPECT_EQ(probe->PaintCount(), afterShow + 2);
}

// A form description may give a control any size; its frame holds at most
// what a screen could show, and painting still works.
TEST(PaintTest, AHugeControlsFrameIsBounded) {
    TForm form;
    auto* probe = new Probe(&form);
    probe->SetParent(&form);
    probe->SetColor(clRed);
    // One case is too large in height only, the other in both directions.
    for (const auto& [width, height] : {std::pair{96, 14123546}, std::pair{14123546, 14123546}}) {
        probe->SetBounds(0, 0, width, height);
        probe->Paint();
        EXPECT_LE(probe->Frame().width(), 16384);
        // The width limit alone would allow 16384 * 16384 pixels, so the area is limited as well.
        // The product is taken in 64 bits because an unlimited second case would overflow an int.
        EXPECT_LE(static_cast<qint64>(probe->Frame().width()) * probe->Frame().height(),
                  qint64{1} << 24);
        EXPECT_EQ(probe->Frame().pixel(5, 5), qRgb(255, 0, 0));
    }
}

// Calls Paint() from inside its own drawing, as a property writer would.
class ReentrantPainter : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int drawn = 0;

protected:
    void PaintControl() override {
        ++drawn;
        // The nested call has to return without drawing, or this would recurse without end. It
        // must not raise the paint count either.
        Paint();
    }
};

TEST(PaintTest, APaintFromInsideTheDrawingIsIgnored) {
    TForm form;
    auto* control = new ReentrantPainter(&form);
    control->SetParent(&form);
    control->SetBounds(0, 0, 10, 10);
    control->Paint();
    EXPECT_EQ(control->drawn, 1);
    EXPECT_EQ(control->PaintCount(), 1);
}

TEST(PaintTest, TransparentControlLetsTheParentShowThrough) {
    TForm form;
    form.SetBounds(0, 0, 60, 60);
    form.SetColor(clLime);
    auto* control = new TCustomTransparentControl(&form);
    control->SetParent(&form);
    control->SetBounds(0, 0, 60, 60);
    control->Paint();
    // The frame itself stays fully transparent. The lime seen in the grabbed form comes from the
    // parent behind it.
    EXPECT_EQ(qAlpha(control->Frame().pixel(30, 30)), 0);
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixel(30, 30), qRgb(0, 255, 0));
}

TEST(PanelTest, RaisedBevelAndBackground) {
    TForm form;
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 20, 10);
    // Makes the panel fill itself with its own colour, which the pixel checks below rely on.
    panel->SetParentBackground(false);
    panel->SetColor(0xEBEBEB);
    panel->Paint();
    const QImage& f = panel->Frame();
    EXPECT_EQ(f.pixel(0, 0), qRgb(255, 255, 255));  // clBtnHighlight
    // The panel is 20x10, so 19, 9 is its last pixel. A raised bevel is light at the top left and
    // dark at the bottom right.
    EXPECT_EQ(f.pixel(19, 9), qRgb(160, 160, 160)); // clBtnShadow
    EXPECT_EQ(f.pixel(10, 5), qRgb(0xEB, 0xEB, 0xEB));
    EXPECT_EQ(panel->Controls().size(), 0);
    panel->SetBevelOuter(bvNone);
    panel->Paint();
    EXPECT_EQ(panel->Frame().pixel(0, 0), qRgb(0xEB, 0xEB, 0xEB));
}

TEST(PanelTest, BevelsShrinkTheDockingArea) {
    TForm form;
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 100, 50);
    auto* child = AddPanel(&form, panel, alClient, 0, 0, 1, 1);
    // The default outer bevel takes one pixel on each side: 100 - 2 = 98 and 50 - 2 = 48.
    EXPECT_EQ(BoundsOf(child), QRect(1, 1, 98, 48));
    // The inner bevel takes another pixel on each side, and the child has to be docked again at
    // once, without a resize.
    panel->SetBevelInner(bvLowered);
    EXPECT_EQ(BoundsOf(child), QRect(2, 2, 96, 46));
}

// Shows a form with two focusable probes side by side. googletest builds a new fixture for each
// test, so both logs start empty, and the form owns the probes.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.SetBounds(0, 0, 200, 100);
        probe = new Probe(&form);
        probe->SetParent(&form);
        probe->SetBounds(10, 10, 80, 40);
        probe->SetTabStop(true);
        other = new Probe(&form);
        other->SetParent(&form);
        other->SetBounds(100, 10, 80, 40);
        other->SetTabStop(true);
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    TForm form;
    Probe* probe = nullptr;
    Probe* other = nullptr;
};

TEST_F(InputTest, LeftClickRunsClickBeforeMouseUp) {
    QTest::mouseClick(probe, Qt::LeftButton, {}, QPoint(5, 5));
    // The whole log is compared, so an extra or missing hook fails the test as much as a wrong
    // order.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down-left", "click", "up-left"}));
}

TEST_F(InputTest, RightButtonPressAndReleaseDoNotClick) {
    QTest::mouseClick(probe, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down-right", "up-right"}));
}

TEST_F(InputTest, ReleaseOutsideTheControlDoesNotClick) {
    QTest::mousePress(probe, Qt::LeftButton, {}, QPoint(5, 5));
    // The point is relative to the probe, which is 80 wide, so x 150 lies outside. The release
    // still reaches the probe that was pressed, and it must log the button going up without a
    // click.
    QTest::mouseRelease(probe, Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down-left", "up-left"}));
}

TEST_F(InputTest, EnterIsOfferedToTheFormBeforeItIsTyped) {
    form.activateWindow();
    probe->SetFocus();
    QTest::keyClick(probe, Qt::Key_Return);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"key-13"}));
    // The other probe does not have the focus, yet it is offered the key and consumes it. The
    // focused probe's log therefore stays at the one entry from the first press.
    other->takesDialogKeys = true;
    QTest::keyClick(probe, Qt::Key_Return);
    EXPECT_EQ(other->log, (std::vector<std::string>{"dialog-enter"}));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"key-13"}));
}

TEST(TimerTest, FiresWhileEnabledAndStopsWhenDisabled) {
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(5);
    // An interval alone does not start the timer. It runs only once a handler is set as well.
    EXPECT_FALSE(timer.Running());
    timer.SetOnTimer([&](QObject* sender) {
        EXPECT_EQ(sender, &timer);
        if (++ticks == 2) {
            // Disables the timer from inside its own handler, which has to stop further ticks
            // right away.
            timer.SetEnabled(false);
        }
    });
    EXPECT_TRUE(timer.Running());
    QElapsedTimer clock;
    clock.start();
    // The time limit ends the wait when the timer never fires, so the test fails on the tick count
    // and does not hang.
    while (ticks < 2 && clock.elapsed() < 2000) {
        QTest::qWait(5);
    }
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.Running());
    // Waits for about six intervals of 5 ms, long enough for a timer that was still running to
    // show itself.
    QTest::qWait(30);
    EXPECT_EQ(ticks, 2);
}

} // namespace
} // namespace morvane
