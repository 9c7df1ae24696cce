/*
 * Exercises the tile list: layout and hit testing, painting, scrolling, mouse and keyboard
 * selection, drag and menu callbacks, and sections under headers. The base fixture sets up a list
 * whose draw handler records the indices asked for and paints the index into the template image,
 * so a test can tell from a pixel which item was drawn. Later fixtures build on it with focus,
 * multiple selection and sections. Many expected numbers follow from 50 px tiles in a 397 px wide
 * list, which gives 7 columns.
 */
#include "platform/controls/ControlList.h"

#include "QtTestApplication.h"
#include "WidgetTestSupport.h"
#include "platform/controls/Image.h"
#include "platform/graphics/PngImage.h"
#include "platform/streaming/FormReader.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <limits>

namespace morvane::test {
namespace {

// A 397 x 423 list of 50 x 50 tiles in rows, whose template image shows a
// solid square per item (its colour encodes the index).
struct ListFixture : ::testing::Test {
    // The width holds 7 columns and leaves 47 px free on the right, where tests click to miss the
    // tiles. The height shows 8 whole rows and 23 px of a ninth.
    Host host{397, 423};
    TControlList* list = new TControlList(host.form.get());
    TImage* image = new TImage(host.form.get());
    std::vector<int> drawn;
    int itemClicks = 0;
    std::vector<int> clickedIndices;

    void SetUp() override {
        list->SetParent(host.panel);
        list->SetAlign(alClient);
        list->SetItemWidth(50);
        list->SetItemHeight(50);
        list->SetColumnLayout(cltMultiTopToBottom);
        image->SetParent(list->ItemTemplate());
        image->SetAlign(alClient);
        image->SetCenter(true);
        image->SetProportional(true);
        // The handler runs during painting, before the item's template is drawn, so the picture
        // set here is the one that appears in that tile.
        list->SetOnBeforeDrawItem([this](int index, Canvas* canvas, TRect rect, TOwnerDrawState) {
            EXPECT_NE(canvas, nullptr);
            EXPECT_EQ(rect.Width(), 50);
            drawn.push_back(index);
            PngImage square(COLOR_RGB, 8, 20, 20);
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    // Each pixel takes three bytes, and the one at offset 2 comes out as red in
                    // the frame. The index wraps at 256, so item 300 would show 44.
                    square.Scanline(y)[3 * x + 2] = static_cast<std::uint8_t>(index % 256);
                }
            }
            image->Picture().SetGraphic(&square);
        });
        list->SetOnItemClick([this](QObject* sender) {
            EXPECT_EQ(sender, list);
            ++itemClicks;
            clickedIndices.push_back(list->ItemIndex());
        });
    }

    QImage Frame() {
        // Clearing first leaves in drawn just the items of this paint, not those of earlier
        // repaints.
        drawn.clear();
        list->Paint();
        return list->Frame();
    }
};

TEST_F(ListFixture, ColumnsAreTheClientWidthDiv50AndTilesFillRowsLeftToRight) {
    list->SetItemCount(20);
    EXPECT_EQ(list->ColumnCount(), 7);
    // 20 items in 7 columns fill two rows and leave 6 tiles in the third. Item 19 is therefore in
    // row 2, column 5, at x 250 and y 100.
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->ItemRect(0), QRect(0, 0, 50, 50));
    EXPECT_EQ(list->ItemRect(6), QRect(300, 0, 50, 50));
    EXPECT_EQ(list->ItemRect(7), QRect(0, 50, 50, 50));
    EXPECT_EQ(list->ItemRect(19), QRect(250, 100, 50, 50));
    EXPECT_EQ(list->ItemAtPos(QPoint(260, 110)), 19);
    // Row 2, column 6 would be item 20, one beyond the last index.
    EXPECT_EQ(list->ItemAtPos(QPoint(310, 110)), -1) << "past the last item";
    EXPECT_EQ(list->ItemAtPos(QPoint(360, 10)), -1) << "right of the last column";

    host.form->SetClientWidth(609);
    EXPECT_EQ(list->ColumnCount(), 12);
    // 30 / 50 gives 0, but the list keeps at least one column.
    host.form->SetClientWidth(30);
    EXPECT_EQ(list->ColumnCount(), 1);
}

TEST_F(ListFixture, OnlyVisibleTilesAreDrawnEachWithItsOwnImage) {
    list->SetItemCount(10000);
    const QImage frame = Frame();
    ASSERT_TRUE(list->VerticalScrollBar()->isVisible());
    const int columns = list->ColumnCount();
    // With 10000 items the scroll bar is shown and takes its width from the tiles. Its size
    // depends on the style, so the column count is computed here and not fixed.
    EXPECT_EQ(columns, (397 - list->VerticalScrollBar()->sizeHint().width()) / 50);
    // Adding 49 rounds up, so the partly visible row counts: 472 / 50 = 9.
    const int rows = (423 + 49) / 50;
    EXPECT_EQ(static_cast<int>(drawn.size()), rows * columns);
    EXPECT_EQ(list->DrawnItemCount(), rows * columns);
    // Tile 8: row 1, column 1; its square is centred in the tile.
    const QRect tile = list->ItemRect(8);
    EXPECT_EQ(qRed(frame.pixel(tile.center())), 8);
    // The 20 px square is centred in a 50 px tile and leaves a margin of 15 px, so a point 2 px
    // from the corner shows the background.
    EXPECT_EQ(frame.pixel(tile.topLeft() + QPoint(2, 2)), 0xFFFFFFFFu) << "own white background";
}

TEST_F(ListFixture, ScrollingDrawsTheRowsNowInView) {
    list->SetItemCount(10000);
    const int columns = list->ColumnCount();
    // 5000 px is exactly the top of row 100, which makes the first tile of that row the first one
    // drawn.
    list->SetScrollTop(100 * 50);
    Frame();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), 100 * columns);
    EXPECT_EQ(list->VerticalScrollBar()->value(), 5000);

    // Here the position is set through the scroll bar, the reverse of the step above, and the list
    // has to follow it.
    list->VerticalScrollBar()->setValue(list->VerticalScrollBar()->maximum());
    Frame();
    EXPECT_EQ(drawn.back(), 9999);
}

TEST_F(ListFixture, WheelScrollsByRows) {
    list->SetItemCount(500);
    // An angle of -120 is one wheel notch downwards. The lines per notch are a system setting and
    // are read from Qt; with 3 lines the list moves by 150 px.
    QWheelEvent down(QPointF(10, 10), QPointF(list->mapToGlobal(QPoint(10, 10))), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &down);
    EXPECT_EQ(list->ScrollTop(), QApplication::wheelScrollLines() * 50);
    // Two notches up go further than the one notch down, so the position must stop at 0.
    QWheelEvent up(QPointF(10, 10), QPointF(list->mapToGlobal(QPoint(10, 10))), QPoint(),
                   QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &up);
    EXPECT_EQ(list->ScrollTop(), 0);
}

TEST_F(ListFixture, ClickSelectsTheTileAndRaisesOnItemClick) {
    list->SetItemCount(20);
    ClickAt(list, list->ItemRect(9).center());
    EXPECT_EQ(list->ItemIndex(), 9);
    EXPECT_EQ(clickedIndices, std::vector<int>{9});
    ClickAt(list, QPoint(380, 400)); // no tile there
    // A click beside the tiles neither clears the selection nor raises an event.
    EXPECT_EQ(list->ItemIndex(), 9);
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(ListFixture, ATileDraggedPastTheDragDistanceIsHandedOverNotClicked) {
    list->SetItemCount(20);
    std::vector<int> dragged;
    list->SetItemDrag([&dragged](int index) { dragged.push_back(index); });
    const QPoint start = list->ItemRect(4).center();
    Press(list, start);
    DragTo(list, start + QPoint(1, 0));
    EXPECT_TRUE(dragged.empty()) << "within the drag distance";
    // The distance is measured from the press and not from the previous move. One pixel beyond
    // Qt's threshold is enough to hand over the tile.
    DragTo(list, start + QPoint(QApplication::startDragDistance() + 1, 0));
    EXPECT_EQ(dragged, std::vector<int>{4});
    DragTo(list, start + QPoint(40, 0));
    // The release ends the drag and must not count as a click, although it lies within the list.
    Release(list, start + QPoint(40, 0));
    EXPECT_EQ(dragged.size(), 1u) << "one drag per press";
    EXPECT_EQ(itemClicks, 0);
}

TEST_F(ListFixture, ARightClickSelectsTheTileAsAClickThenShowsItsMenu) {
    list->SetItemCount(20);
    std::vector<std::pair<int, int>> menus; // index, item index when the menu came
    // The current item is stored at the moment the menu is requested. The pair {7, 7} thus proves
    // that the tile was selected before its menu came.
    list->SetItemMenu(
        [this, &menus](int index, QPoint) { menus.emplace_back(index, list->ItemIndex()); });
    const QPoint at = list->ItemRect(7).center();
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, at, list->mapToGlobal(at));
    QApplication::sendEvent(list, &byMouse);
    EXPECT_EQ(menus, (std::vector<std::pair<int, int>>{{7, 7}}));
    EXPECT_EQ(clickedIndices, std::vector<int>{7});
    // A menu request from the keyboard gives no useful position, so the tile comes from the
    // selection.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(list, &byKey);
    EXPECT_EQ(menus.size(), 2u) << "the menu key: the selected tile's menu";
    EXPECT_EQ(itemClicks, 1) << "already selected: no second click";
    const QPoint beside(380, 400);
    QContextMenuEvent outside(QContextMenuEvent::Mouse, beside, list->mapToGlobal(beside));
    QApplication::sendEvent(list, &outside);
    EXPECT_EQ(menus.size(), 2u);
}

TEST_F(ListFixture, SelectedTileIsHighlighted) {
    list->SetItemCount(20);
    const QRect tile = list->ItemRect(3);
    // The same pixel is read before the selection, since the later comparison needs the plain
    // colour.
    const QRgb plain = Frame().pixel(tile.topLeft() + QPoint(3, 3));
    list->SetItemIndex(3);
    const QImage frame = Frame();
    EXPECT_NE(frame.pixel(tile.topLeft() + QPoint(3, 3)), plain);
    const auto selected = static_cast<std::uint32_t>(ColorToRGB(list->SelectedColor()));
    // A TColor has red in its lowest byte, while QRgb has blue there, so the outer bytes are
    // swapped and the alpha is filled in: 0x123456 becomes 0xFF563412.
    EXPECT_EQ(frame.pixel(tile.topLeft() + QPoint(3, 3)), 0xFF000000u | (selected & 0xFF) << 16 |
                                                              (selected & 0xFF00) |
                                                              (selected >> 16 & 0xFF));
}

TEST_F(ListFixture, TheTileUnderTheMouseIsHighlightedUntilItLeaves) {
    list->SetItemCount(20);
    const QRect tile = list->ItemRect(5);
    SendMouse(list, QEvent::MouseMove, tile.center(), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(list->HotItemIndex(), 5);
    const TColor hot = ColorToRGB(list->HotColor());
    // The list's own Frame is read here and not the fixture's helper, which would repaint. The
    // mouse move itself must have updated the picture.
    EXPECT_EQ(list->Frame().pixel(tile.topLeft() + QPoint(2, 2)) & 0xFFFFFF,
              static_cast<QRgb>(GetRValue(hot) << 16 | GetGValue(hot) << 8 | GetBValue(hot)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list, &leave);
    EXPECT_EQ(list->HotItemIndex(), -1);
    EXPECT_EQ(list->Frame().pixel(tile.topLeft() + QPoint(2, 2)), 0xFFFFFFFFu);
}

struct CountCase {
    const char* name;
    int count, index, newCount, expected;
};

class SelectionOnCountChange : public ::testing::TestWithParam<CountCase> {};

// Lowering the count below the selected index moves the selection to the new last item, so 80
// becomes 49 when 50 remain. A count of zero clears it to -1, and an index that still fits is
// kept.
TEST_P(SelectionOnCountChange, FollowsTheRules) {
    const CountCase& c = GetParam();
    TControlList list;
    list.SetItemCount(c.count);
    list.SetItemIndex(c.index);
    list.SetItemCount(c.newCount);
    EXPECT_EQ(list.ItemIndex(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionOnCountChange,
                         ::testing::Values(CountCase{"KeptBelowNewCount", 100, 40, 50, 40},
                                           CountCase{"MovedToLast", 100, 80, 50, 49},
                                           CountCase{"ClearedAtZero", 100, 10, 0, -1},
                                           CountCase{"SameCountKeeps", 100, 99, 100, 99},
                                           CountCase{"NoneStaysNone", 100, -1, 5, -1},
                                           CountCase{"GrowingKeeps", 5, 4, 100, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlListTest, AHugeCountScrollsWithoutOverflow) {
    TControlList list;
    list.SetItemHeight(50);
    // The list has one column here, so there are as many rows as items. Their height at 50 px a
    // row does not fit an int, and the largest scroll position is held at the int maximum.
    list.SetItemCount(std::numeric_limits<int>::max());
    EXPECT_EQ(list.RowCount(), std::numeric_limits<int>::max());
    EXPECT_EQ(list.MaxScrollTop(), std::numeric_limits<int>::max());
    list.SetScrollTop(std::numeric_limits<int>::max());
    EXPECT_EQ(list.ScrollTop(), std::numeric_limits<int>::max());
    // At that position the first row in view is about 2147483647 / 50 = 42949672, far from the
    // last one, so tiles must still be drawn.
    list.Paint();
    EXPECT_GT(list.DrawnItemCount(), 0);
}

TEST(ControlListTest, ItemIndexIsLimitedToTheItems) {
    TControlList list;
    list.SetItemCount(3);
    list.SetItemIndex(7);
    // With 3 items the index 7 becomes 2, the last one. Values below -1 become -1, which stands
    // for no selection.
    EXPECT_EQ(list.ItemIndex(), 2);
    list.SetItemIndex(-5);
    EXPECT_EQ(list.ItemIndex(), -1);
}

struct KeyCase {
    const char* name;
    int start;
    Qt::Key key;
    int expected;
};

// ListFixture already derives from the test base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in that base a second time.
class ListKeys : public ListFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeys, MoveTheSelectionAsAClickWould) {
    const KeyCase& c = GetParam();
    list->SetItemCount(40); // 7 columns, 6 rows
    list->SetItemIndex(c.start);
    list->SetFocus();
    QTest::keyClick(list, c.key);
    EXPECT_EQ(list->ItemIndex(), c.expected);
    // A key that moves the selection raises exactly one click with the new index. One that leaves
    // it in place raises none.
    if (c.expected != c.start) {
        EXPECT_EQ(clickedIndices, std::vector<int>{c.expected});
    } else {
        EXPECT_EQ(itemClicks, 0);
    }
}

// Tiles 35 to 39 form the short last row. Down from 33 would reach 40 and stops at 39, while 36
// has no row below and stays. PageDown from 3 runs past the end and gives the last item 39, not 38
// in the same column. With nothing selected even End selects item 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListKeys,
    ::testing::Values(
        KeyCase{"Right", 3, Qt::Key_Right, 4}, KeyCase{"Left", 3, Qt::Key_Left, 2},
        KeyCase{"Down", 3, Qt::Key_Down, 10}, KeyCase{"Up", 10, Qt::Key_Up, 3},
        KeyCase{"UpAtTop", 3, Qt::Key_Up, 3}, KeyCase{"DownIntoShortRow", 33, Qt::Key_Down, 39},
        KeyCase{"DownInLastRow", 36, Qt::Key_Down, 36}, KeyCase{"LeftAtFirst", 0, Qt::Key_Left, 0},
        KeyCase{"RightAtLast", 39, Qt::Key_Right, 39},
        KeyCase{"PageDownToEnd", 3, Qt::Key_PageDown, 39}, KeyCase{"Home", 20, Qt::Key_Home, 0},
        KeyCase{"End", 2, Qt::Key_End, 39}, KeyCase{"FirstKeySelectsFirst", -1, Qt::Key_End, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListFixture, KeyboardSelectionScrollsTheItemIntoView) {
    list->SetItemCount(1000);
    list->SetItemIndex(0);
    list->SetFocus();
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->ItemIndex(), 999);
    // The last item is in view when the list is scrolled as far down as it goes, and Home has to
    // undo that completely.
    EXPECT_EQ(list->ScrollTop(), list->MaxScrollTop());
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->ScrollTop(), 0);
}

struct InViewCase {
    const char* name;
    int start;
    int scrollTop;
    Qt::Key key;
};

// googletest finds this overload by the argument's namespace and prints the case name instead of
// the bytes of the struct.
void PrintTo(const InViewCase& c, std::ostream* out) {
    *out << c.name;
}

class KeysOnAnUnmovableSelection : public ListFixture,
                                   public ::testing::WithParamInterface<InViewCase> {};

// A key that cannot move the selection still shows it when it was scrolled away.
TEST_P(KeysOnAnUnmovableSelection, BringTheSelectedTileBackIntoView) {
    const InViewCase& c = GetParam();
    list->SetItemCount(1000); // 7 columns
    list->SetItemIndex(c.start);
    list->SetFocus();
    list->SetScrollTop(c.scrollTop);
    // The tile has to be out of view first, or the final check would hold without the key having
    // done anything. ItemRect already allows for the scroll position, so it can be compared with
    // the widget's own rectangle.
    ASSERT_FALSE(list->rect().contains(list->ItemRect(c.start)));
    QTest::keyClick(list, c.key);
    EXPECT_EQ(list->ItemIndex(), c.start);
    EXPECT_TRUE(list->rect().contains(list->ItemRect(c.start)));
    EXPECT_EQ(itemClicks, 0) << "the selection did not change";
}

// The keys are chosen to have nowhere to go: with 7 columns, item 3 is in the top row, and 995
// shares the last row with 994 to 999.
INSTANTIATE_TEST_SUITE_P(Cases, KeysOnAnUnmovableSelection,
                         ::testing::Values(InViewCase{"HomeOnFirst", 0, 2000, Qt::Key_Home},
                                           InViewCase{"EndOnLast", 999, 0, Qt::Key_End},
                                           InViewCase{"UpInTopRow", 3, 5000, Qt::Key_Up},
                                           InViewCase{"LeftOnFirst", 0, 700, Qt::Key_Left},
                                           InViewCase{"DownInLastRow", 995, 0, Qt::Key_Down}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dotted focus mark: pixels of the tile's inset outline in the mark colour.
int FocusDots(const QImage& frame, const QRect& tile) {
    // In a 50 px tile the inset outline runs from 2 to 47, so its top and bottom edges have 92
    // pixels together. A dotted line colours about half of them, which is why the tests ask for at
    // least 40.
    const QRect mark = tile.adjusted(2, 2, -2, -2);
    int dots = 0;
    for (int x = mark.left(); x <= mark.right(); ++x) {
        for (int y : {mark.top(), mark.bottom()}) {
            // Alpha is masked off, as only the colour identifies the mark.
            dots += (frame.pixel(x, y) & 0xFFFFFF) == 0x005499 ? 1 : 0;
        }
    }
    return dots;
}

struct FocusedList : ListFixture {
    void SetUp() override {
        ListFixture::SetUp();
        list->SetItemCount(20);
        host.form->activateWindow();
        // A widget has focus only within the active window, so the window is made active before
        // tests rely on hasFocus().
        QApplication::setActiveWindow(host.form.get());
        // An activated window focuses its first control: start without.
        list->clearFocus();
    }
};

TEST_F(FocusedList, MarksTheSelectedTileAndLooksAsBeforeWithoutFocus) {
    list->SetItemIndex(3);
    // This picture of the selected but unfocused list is the reference for the comparisons below,
    // including the one after the focus has gone again.
    const QImage unfocused = Frame();
    EXPECT_EQ(FocusDots(unfocused, list->ItemRect(3)), 0);

    list->SetFocus();
    ASSERT_TRUE(list->hasFocus());
    const QImage focused = list->Frame(); // repainted when the focus came
    EXPECT_GE(FocusDots(focused, list->ItemRect(3)), 40);
    EXPECT_EQ(focused.pixel(list->ItemRect(3).center()),
              unfocused.pixel(list->ItemRect(3).center()))
        << "the icon itself is not covered";
    EXPECT_EQ(FocusDots(focused, list->ItemRect(4)), 0) << "only the selected tile";
    EXPECT_EQ(focused.pixel(list->ItemRect(3).topLeft()),
              unfocused.pixel(list->ItemRect(3).topLeft()))
        << "the selection's outline stays";

    list->clearFocus();
    // The whole picture is compared, so a trace of the mark left anywhere would fail.
    EXPECT_EQ(list->Frame(), unfocused) << "losing the focus repaints the plain look";
}

TEST_F(FocusedList, WithNothingSelectedMarksTheTileTheFirstKeyWouldSelect) {
    list->SetFocus();
    ASSERT_TRUE(list->hasFocus());
    // The mark is on item 0 because a moving key pressed with no selection selects that item
    // first.
    EXPECT_GE(FocusDots(list->Frame(), list->ItemRect(0)), 40);
    EXPECT_EQ(list->ItemIndex(), -1) << "marking is not selecting";
}

// A handler of the draw event bound by name from a form description.
class DrawForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
    std::vector<int> indices;
public slots:
    // The name has to match the value of OnBeforeDrawItem in the form text, since the reader
    // connects the event by it. Being a slot makes the method known to Qt's meta-object system.
    void ListDraw(int AIndex, morvane::Canvas*, morvane::TRect, morvane::TOwnerDrawState) {
        indices.push_back(AIndex);
    }
    // It does nothing, but gives the OnItemClick line of the description a method to bind to.
    void ListClick(QObject*) {}
};

TEST(ControlListTest, FormDescriptionBuildsTheListWithItsTemplateAndEvents) {
    DrawForm form;
    ReadFormDescription(&form, QStringLiteral(R"(object Form1: TForm
  ClientWidth = 200
  ClientHeight = 100
  object ControlList1: TControlList
    Align = alClient
    ItemWidth = 50
    ItemHeight = 50
    ItemMargins.Left = 0
    ColumnLayout = cltMultiTopToBottom
    ItemCount = 5
    ParentColor = False
    OnBeforeDrawItem = ListDraw
    OnItemClick = ListClick
    object Image1: TImage
      Align = alClient
      Center = True
      Proportional = True
    end
  end
end)"));
    auto* list = form.Find<TControlList>(QStringLiteral("ControlList1"));
    auto* image = form.Find<TImage>(QStringLiteral("Image1"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(image, nullptr);
    // An object nested in the list's description goes into the item template and not directly into
    // the list, so it is repeated for the tiles.
    EXPECT_EQ(image->Parent(), list->ItemTemplate());
    EXPECT_EQ(image->geometry(), QRect(0, 0, 50, 50));
    // 200 / 50 gives 4 columns. The five items take two rows, which fit the 100 px height, so one
    // paint asks for the indices 0 to 4.
    EXPECT_EQ(list->ColumnCount(), 4);
    list->Paint();
    EXPECT_EQ(form.indices, (std::vector<int>{0, 1, 2, 3, 4}));
}

// Several selected tiles: Ctrl and Shift with the mouse, Shift with the
// moving keys, Ctrl+A and Esc, and each selected tile drawn with the mark.
// 7 columns of 50 x 50 tiles, 40 items.
struct SelectionFixture : ListFixture {
    std::vector<int> clicked;
    int changes = 0;

    void SetUp() override {
        ListFixture::SetUp();
        list->SetMultiSelect(true);
        list->SetItemCount(40);
        // This replaces the handler of the base fixture, so its itemClicks and clickedIndices stay
        // unchanged here and tests read clicked instead.
        list->SetOnItemClick([this](QObject*) { clicked.push_back(list->ItemIndex()); });
        list->SetOnSelectionChange([this] { ++changes; });
        list->SetFocus();
    }
    void Click(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The click goes to the tile's centre at the current scroll position, so the tile must be
        // in view.
        QTest::mouseClick(list, Qt::LeftButton, modifiers, list->ItemRect(index).center());
    }
};

TEST_F(SelectionFixture, CtrlTogglesShiftExtendsAPlainClickSelectsOne) {
    Click(3);
    EXPECT_EQ(list->SelectedItems(), std::vector<int>{3});
    Click(5, Qt::ControlModifier);
    Click(8, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedItems(), (std::vector<int>{3, 5, 8}));
    EXPECT_EQ(list->ItemIndex(), 8) << "the tile last added is current";
    // Ctrl on a selected tile removes it. As 8 was the current one, 5 becomes current, and this
    // also raises a click event, the second 5 in the list checked below.
    Click(8, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedItems(), (std::vector<int>{3, 5}));
    EXPECT_EQ(list->ItemIndex(), 5) << "the current tile left: a selected neighbour takes over";
    // The range starts at 8, although that tile was just deselected: the anchor is the tile last
    // Ctrl+clicked and not the current one. The old selection is replaced, so 3 and 5 go.
    Click(10, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedItems(), (std::vector<int>{8, 9, 10}))
        << "from the tile last Ctrl+clicked";
    EXPECT_EQ(list->ItemIndex(), 10);
    Click(20);
    EXPECT_EQ(list->SelectedItems(), std::vector<int>{20});
    EXPECT_EQ(clicked, (std::vector<int>{3, 5, 8, 5, 10, 20})) << "the preview follows the current";
    EXPECT_GT(changes, 0);
}

TEST_F(SelectionFixture, ShiftWithTheMovingKeysSelectsFromTheAnchor) {
    Click(9);
    // The anchor stays at 9 while the current tile moves to 10 and then one row down to 17, which
    // selects 17 - 9 + 1 = 9 tiles.
    QTest::keyClick(list, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list->ItemIndex(), 17);
    EXPECT_EQ(list->SelectedCount(), 9); // 9 .. 17
    // The range now turns round the anchor and covers 0 to 9, dropping the tiles after it.
    QTest::keyClick(list, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedItems().front(), 0);
    EXPECT_EQ(list->SelectedItems().back(), 9);
    QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedCount(), 31); // 9 .. 39
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(list->SelectedItems(), std::vector<int>{38}) << "a plain move selects one";
}

TEST_F(SelectionFixture, CtrlASelectsAllEscAndEmptySpaceGoBackToTheCurrent) {
    Click(4);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedCount(), 40);
    // Selecting everything leaves the current tile as it was, so Esc and a click on empty space
    // know which one to return to.
    EXPECT_EQ(list->ItemIndex(), 4);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(list->SelectedItems(), std::vector<int>{4});
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(380, 400)); // no tile there
    EXPECT_EQ(list->SelectedItems(), std::vector<int>{4});
}

TEST_F(SelectionFixture, PressingOneOfSeveralKeepsThemForADragReleasingSelectsIt) {
    Click(2);
    // Shift extends from 2 to 6, five tiles.
    Click(6, Qt::ShiftModifier);
    QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, list->ItemRect(4).center());
    // The press on a selected tile must leave the group whole, because a drag could follow.
    // Without one, the release reduces the selection to the tile under the mouse.
    EXPECT_EQ(list->SelectedCount(), 5);
    QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, list->ItemRect(4).center());
    EXPECT_EQ(list->SelectedItems(), std::vector<int>{4});
    EXPECT_EQ(list->ItemIndex(), 4);
}

TEST_F(SelectionFixture, EverySelectedTileCarriesTheMarkAndANewCountKeepsOnlyTheCurrent) {
    Click(1);
    Click(3, Qt::ControlModifier);
    list->Paint();
    const QImage frame = list->Frame();
    const QRgb selected = frame.pixel(list->ItemRect(1).topLeft() + QPoint(3, 3));
    EXPECT_EQ(frame.pixel(list->ItemRect(3).topLeft() + QPoint(3, 3)), selected);
    // Tile 2 lies between the two selected tiles and shows that Ctrl did not select the range.
    EXPECT_NE(frame.pixel(list->ItemRect(2).topLeft() + QPoint(3, 3)), selected);
    // The new count still includes tiles 1 and 3, yet only the current one, 3, stays selected.
    list->SetItemCount(30);
    EXPECT_EQ(list->SelectedItems(), std::vector<int>{3});
    // 99 is beyond the 30 items and is dropped. The current tile 3 is kept in the selection
    // although the call does not name it.
    list->SetSelectedItems({1, 2, 99});
    EXPECT_EQ(list->SelectedItems(), (std::vector<int>{1, 2, 3}));
}

TEST_F(SelectionFixture, WithoutMultiSelectModifiersSelectOneAsEver) {
    list->SetMultiSelect(false);
    Click(3);
    Click(5, Qt::ControlModifier);
    Click(9, Qt::ShiftModifier);
    // Ctrl+A has no effect in this mode, so the tile clicked last remains the single selected one.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->SelectedItems(), std::vector<int>{9});
}

// Sections under header rows: 7 columns of 50 x 50 tiles, sections of 10, 3
// and 20 tiles under 24 px headers painted green, each of them:
//   header y 0, tiles 0-6 y 24, 7-9 y 74; header y 124, tiles 10-12 y 148;
//   header y 198, tiles 13-19 y 222, 20-26 y 272, 27-32 y 322.
struct SectionsFixture : SelectionFixture {
    std::vector<int> paintedSections;

    void SetUp() override {
        SelectionFixture::SetUp();
        // The count has to equal the sum of the section sizes, 10 + 3 + 20 = 33, or the list
        // ignores the sections.
        list->SetItemCount(33);
        list->SetSections(
            {10, 3, 20}, 24,
            [this](QPainter& painter, int section, QRect row) {
                paintedSections.push_back(section);
                painter.fillRect(row, QColor(0, 200, 0));
            },
            [](int section) { return QStringLiteral("section %1").arg(section); });
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(list, key, modifiers);
    }
};

TEST_F(SectionsFixture, HeadersAreDrawnAboveEachSectionsTiles) {
    EXPECT_TRUE(list->HasSections());
    // Headers count as rows: 3 of them and 2 + 1 + 3 rows of tiles. Their height is 3 * 24 + 6 *
    // 50 = 372 px, less than the 423 px available.
    EXPECT_EQ(list->RowCount(), 9);
    EXPECT_EQ(list->ItemRect(0), QRect(0, 24, 50, 50));
    EXPECT_EQ(list->ItemRect(9), QRect(100, 74, 50, 50));
    EXPECT_EQ(list->ItemRect(10), QRect(0, 148, 50, 50));
    EXPECT_EQ(list->ItemRect(13), QRect(0, 222, 50, 50));
    EXPECT_EQ(list->ItemRect(32), QRect(250, 322, 50, 50));
    EXPECT_EQ(list->SectionHeaderRect(1), QRect(0, 124, list->ClientItemsWidth(), 24));
    EXPECT_FALSE(list->VerticalScrollBar()->isVisible()) << "372 px of rows fit";
    const QImage frame = Frame();
    EXPECT_EQ(paintedSections, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(drawn.size(), 33u);
    // One y inside each header, at an x beyond the last column, shows that headers are painted
    // past the tiles.
    for (const int y : {2, 130, 210}) {
        EXPECT_EQ(frame.pixelColor(380, y), QColor(0, 200, 0)) << y;
    }
    // A tile's own square under its header, the empty end of a short row white.
    EXPECT_EQ(frame.pixelColor(list->ItemRect(10).center()).red(), 10);
    // This point is in column 3 beside tile 12, where the second section has no tile.
    EXPECT_EQ(frame.pixelColor(175, 173), QColor(Qt::white));
    EXPECT_EQ(list->ItemAtPos({10, 130}), -1) << "a header is no tile";
    EXPECT_EQ(list->SectionHeaderAtPos({10, 130}), 1);
    EXPECT_EQ(list->ItemAtPos({160, 160}), -1) << "tile 12 ends the row";
    EXPECT_EQ(list->ItemAtPos({110, 160}), 12);
    EXPECT_EQ(list->ItemAtPos({10, 330}), 27);
}

TEST_F(SectionsFixture, MovingKeysStepOverTheHeaders) {
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // Up and Down keep the column and skip headers: 8 is in column 1 of its row and leads to 11 in
    // the next section. If the target row is shorter, its last tile is taken, as for 16 in column
    // 3, which leads up to 12. Left and Right follow the item order alone.
    for (const Case c : {
             Case{8, Qt::Key_Down, 11},  // over a header, same column
             Case{11, Qt::Key_Down, 14}, // and the next
             Case{11, Qt::Key_Up, 8},
             Case{10, Qt::Key_Up, 7},
             Case{2, Qt::Key_Down, 9},
             Case{9, Qt::Key_Down, 12},
             Case{6, Qt::Key_Down, 9}, // a shorter row: its last tile
             Case{16, Qt::Key_Up, 12},
             Case{9, Qt::Key_Right, 10}, // across a header in tile order
             Case{13, Qt::Key_Left, 12},
             Case{3, Qt::Key_Up, 3},
             Case{30, Qt::Key_Down, 30},
             Case{5, Qt::Key_Home, 0},
             Case{5, Qt::Key_End, 32},
             Case{1, Qt::Key_PageDown, 28}, // as far as the tile rows go
             Case{31, Qt::Key_PageUp, 4},
         }) {
        // Setting the index directly makes the cases independent of one another.
        list->SetItemIndex(c.from);
        Key(c.key);
        EXPECT_EQ(list->ItemIndex(), c.to) << c.from << " key " << c.key;
    }
}

TEST_F(SectionsFixture, MouseAndShiftSelectAcrossHeaders) {
    Click(8);
    // The range follows item order, so a step down from 8 to 11 also selects 9 and 10, on both
    // sides of the header.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedItems(), (std::vector<int>{8, 9, 10, 11}));
    Click(14, Qt::ShiftModifier);
    EXPECT_EQ(list->SelectedItems().front(), 8);
    EXPECT_EQ(list->SelectedItems().back(), 14);
    // A click on a header selects nothing new, like empty space.
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(10, 130));
    EXPECT_EQ(list->SelectedItems(), std::vector<int>{14});
    Click(12);
    EXPECT_EQ(list->ItemIndex(), 12);
    EXPECT_EQ(clicked.back(), 12);
}

TEST_F(SectionsFixture, ScrollingBringsAFirstRowsHeaderAlong) {
    // With alClient the list would take its size from the panel, so the alignment is removed
    // before the bounds are set.
    list->SetAlign(alNone);
    list->SetBounds(0, 0, 397, 120); // a short list: the rows scroll
    ASSERT_TRUE(list->VerticalScrollBar()->isVisible());
    EXPECT_EQ(list->MaxScrollTop(), 372 - 120);
    list->MakeItemVisible(13);
    // Tile 13 spans y 222 to 272. Scrolling down moves just far enough to show its bottom edge, at
    // 272 - 120 = 152.
    EXPECT_EQ(list->ScrollTop(), 272 - 120) << "down: its row's bottom at the bottom";
    list->MakeItemVisible(32);
    EXPECT_EQ(list->ScrollTop(), 372 - 120);
    list->MakeItemVisible(13);
    // Tile 13 is in the first row of its section, so scrolling up stops at the header's top, 198,
    // and not at the tile's own top, 222.
    EXPECT_EQ(list->ScrollTop(), 198) << "up: its header at the top";
    list->SetScrollTop(0);
    Frame();
    // The view ends at y 120 and the second header starts at 124, so the first section's header is
    // the last one painted.
    EXPECT_EQ(paintedSections.back(), 0);
    EXPECT_LT(drawn.size(), 33u) << "only the rows in view";
}

TEST_F(SectionsFixture, SizesOfAnotherCountOrNoneLayTheTilesOutPlainly) {
    // 34 items do not match the sizes, which add up to 33, so the plain layout applies. The sizes
    // are kept, and the sections return with the matching count.
    list->SetItemCount(34);
    EXPECT_FALSE(list->HasSections());
    EXPECT_EQ(list->ItemRect(10), QRect(150, 50, 50, 50));
    list->SetItemCount(33);
    EXPECT_TRUE(list->HasSections());
    list->ClearSections();
    EXPECT_FALSE(list->HasSections());
    // Without headers item 10 is in row 1, column 3, the same place as with the count that did not
    // match.
    EXPECT_EQ(list->ItemRect(10), QRect(150, 50, 50, 50));
    EXPECT_EQ(list->SectionHeaderAtPos({10, 2}), -1);
}

} // namespace
} // namespace morvane::test

#include "ControlListTest.moc"
