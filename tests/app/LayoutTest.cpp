/*
 * Checks how the docked controls share the window as the settings panel opens, the window is
 * resized and the splitter is dragged. One file of 30 equal icons fills the list, and each test
 * changes the layout and then reads the controls' bounds. Most expected numbers follow from the
 * designed client size of 916 by 502 and from tiles 50 px wide. The steps within a test build on
 * one another, above all the splitter's drags, so their order matters.
 */
#include "WindowFixture.h"

#include <QFontMetrics>

namespace morvane::test {
namespace {

class Layout : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // At 12 columns 30 tiles make three rows, so the columns are set by the width and not by a
        // shortage of tiles.
        AddFile(QStringLiteral("shell32.dll"), std::vector<std::uint32_t>(30, kBlue));
        LoadWindow();
    }
    // Relative to the parent control. The name has to exist, as the pointer is used unchecked.
    QRect Bounds(const char* name) {
        return form->Find<TControl>(QString::fromLatin1(name))->geometry();
    }
};

TEST_F(Layout, SettingsToggledTwiceRestoresTheLayoutAndTheColumnsFollow) {
    const std::vector<const char*> names{"CPanel3",      "CPanel4", "Splitter1",
                                         "ControlList1", "CPanel5", "Image2"};
    std::vector<QRect> before;
    for (const char* n : names) {
        before.push_back(Bounds(n));
    }
    EXPECT_EQ(form->ControlList1->Width(), 609);
    // As many whole tiles as fit: 609 / 50 gives 12, with 9 px left over.
    EXPECT_EQ(form->ControlList1->ColumnCount(), 12);

    Click(form->CButton4);
    EXPECT_TRUE(form->CPanel7->Visible());
    // The panel takes its 212 from CPanel3 (916 - 212 = 704), and the list alone bears the loss:
    // 609 - 212 = 397, room for 7 columns.
    EXPECT_EQ(Bounds("CPanel7"), QRect(704, 30, 212, 423));
    EXPECT_EQ(Bounds("CPanel3"), QRect(0, 30, 704, 423));
    EXPECT_EQ(form->ControlList1->Width(), 397);
    EXPECT_EQ(form->ControlList1->ColumnCount(), 7);
    EXPECT_EQ(form->Label7->pos(), QPoint(24, 24));
    EXPECT_EQ(form->Label9->pos(), QPoint(16, 392));
    EXPECT_EQ(form->CheckBox2->pos(), QPoint(24, 92));
    EXPECT_EQ(form->CheckBox2->Width(), 184);
    EXPECT_GE(form->CheckBox2->Height(), 30) << "two lines";
    // Nothing the settings panel shows is cut off at its right edge.
    for (TControl* c :
         {static_cast<TControl*>(form->Label7), static_cast<TControl*>(form->Label8),
          static_cast<TControl*>(form->Label9), static_cast<TControl*>(form->CheckBox2),
          static_cast<TControl*>(form->ControlList2)}) {
        EXPECT_LE(c->Left() + c->Width(), form->CPanel7->Width()) << c->Name().toStdString();
    }
    // VisibleText is what the label really draws, so a caption cut short would differ from it.
    EXPECT_EQ(form->Label9->VisibleText(), form->Label9->Caption()) << "the notice is not cut";

    Click(form->CButton4);
    EXPECT_FALSE(form->CPanel7->Visible());
    // Compared exactly: a pixel lost or gained by opening and closing would add up with every
    // further toggle.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Bounds(names[i]), before[i]) << names[i];
    }
    EXPECT_EQ(form->ControlList1->ColumnCount(), 12);
}

// However small the window is made, with the settings panel open, every
// control keeps its designed size or at least a usable one.
TEST_F(Layout, TheWindowCannotShrinkBelowWhereEveryControlIsUsable) {
    Click(form->CButton4);
    ASSERT_TRUE(form->CPanel7->Visible());
    // Both sizes asked for lie below the minimum, so the window has to stop at 720 by 492 and not
    // take them.
    form->SetClientWidth(500);
    form->SetClientHeight(400);
    SpinEvents(20);
    EXPECT_EQ(form->ClientWidth(), 720);
    EXPECT_EQ(form->ClientHeight(), 492);
    EXPECT_GE(form->ControlList1->Width(), 150) << "at least three columns of tiles";
    EXPECT_GE(form->ControlList1->ColumnCount(), 3);
    EXPECT_GE(form->ControlList1->Height(), 150);
    for (CButton* button : {form->CButton1, form->CButton2, form->CButton3, form->CButton4}) {
        EXPECT_GE(button->Width(), 96) << button->Name().toStdString();
        // The buttons sit in nested panels, so their corners are mapped to the form before the
        // test for lying inside it.
        EXPECT_TRUE(
            form->rect().contains(QRect(button->mapTo(form.get(), QPoint()), button->size())))
            << button->Name().toStdString() << " lies inside the window";
    }
    EXPECT_EQ(form->CButton3->Width(), 130);
    EXPECT_GE(form->Image2->Height(), 100) << "the preview keeps room";
    EXPECT_GE(form->CProgress1->Width(), 200);
    // The settings panel's check boxes do not overlap, its list of places
    // keeps room for one place and its notice stays below them.
    const std::vector<TCheckBox*> boxes = {form->CheckBox2, form->CheckBox3, form->CheckBox4,
                                           form->CheckBox5, form->CheckBox6, form->CheckBox10,
                                           form->CheckBox7};
    // Compared pair by pair, so the list above must stay in order from top to bottom.
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i]->Top(), boxes[i - 1]->Top() + boxes[i - 1]->Height())
            << boxes[i]->Name().toStdString();
    }
    EXPECT_GE(form->ControlList2->Top(), form->CheckBox7->Top() + form->CheckBox7->Height());
    EXPECT_GE(form->ControlList2->Height(), form->ControlList2->ItemHeight());
    EXPECT_GE(form->Label9->Top(), form->CheckBox5->Top() + form->CheckBox5->Height());
    EXPECT_LE(form->Label9->Top() + form->Label9->Height(), form->CPanel7->Height());
}

// The settings panel stacks its options top to bottom, each as tall as its
// caption needs, and gives what is left above the notice to the places.
TEST_F(Layout, AtTheDefaultSizeThePlacesListShowsSixWholeRowsBelowEveryOption) {
    Click(form->CButton4);
    ASSERT_TRUE(form->CPanel7->Visible());
    ASSERT_EQ(form->ClientWidth(), 916);
    ASSERT_EQ(form->ClientHeight(), 502);
    // More places than can fit, so the count below measures the room and not the number of items.
    form->ControlList2->SetItemCount(12);
    SpinEvents(20);
    TControlList* places = form->ControlList2;
    const QRect view(0, 0, places->ClientItemsWidth(), places->Height());
    int whole = 0;
    // Counts the rows lying wholly inside the list and stops at the first one cut off. Rows run
    // downwards, so none after that one can be whole.
    while (whole < places->ItemCount() && view.contains(places->ItemRect(whole))) {
        ++whole;
    }
    EXPECT_GE(whole, 6);
    // Heights are negative for character size, so "at most -13" means 13 px or larger.
    EXPECT_LE(places->Font().Height(), -13) << "a readable size";
    EXPECT_GE(places->ItemHeight(), QFontMetrics(places->Font().ToQFont()).height() + 4)
        << "a row holds its text";
    // Every option is there whole: a caption fits its box, no box overlaps
    // the next, and the places' heading sits between the last one and the list.
    const std::vector<TControl*> stack = {form->Label7,    form->Label8,       form->CheckBox2,
                                          form->CheckBox3, form->CheckBox4,    form->CheckBox5,
                                          form->CheckBox6, form->CheckBox10,   form->CheckBox7,
                                          form->Label12,   form->ControlList2, form->Label9};
    for (std::size_t i = 1; i < stack.size(); ++i) {
        EXPECT_GE(stack[i]->Top(), stack[i - 1]->Top() + stack[i - 1]->Height())
            << stack[i]->Name().toStdString();
    }
    for (TCheckBox* box : {form->CheckBox2, form->CheckBox3, form->CheckBox4, form->CheckBox5,
                           form->CheckBox6, form->CheckBox10, form->CheckBox7}) {
        const QFontMetrics metrics(box->Font().ToQFont());
        EXPECT_LE(box->Font().Height(), -13) << "a readable size";
        // Measures the caption wrapped at the width the box gives it. The height of 1 << 20 is as
        // good as unlimited, so only the width forces line breaks.
        const QRect needed = metrics.boundingRect(QRect(0, 0, box->CaptionRect().width(), 1 << 20),
                                                  Qt::TextWordWrap, box->Caption());
        EXPECT_GE(box->Height(), needed.height()) << box->Name().toStdString();
    }
    // A taller window gives the extra height to the places.
    const int rows = places->Height();
    form->SetClientHeight(652);
    SpinEvents(20);
    EXPECT_EQ(places->Height(), rows + 150);
    EXPECT_EQ(form->Label9->Top(), 392 + 150);
}

TEST_F(Layout, TheSplitterSnapsThePreviewShutAndReopensIt) {
    TSplitter* splitter = form->Splitter1;
    // Plays a drag by dx as press, move and release sent straight to the splitter. Positions are
    // in the splitter's own coordinates, and the global one is worked out anew for each event, as
    // the splitter may have moved meanwhile. As in Qt's own events, the move names no button but
    // lists the left one as held, and the release lists none.
    const auto drag = [&](int dx) {
        const QPoint start(5, 100);
        for (const auto& [type, pos, button, buttons] :
             {std::tuple{QEvent::MouseButtonPress, start, Qt::LeftButton,
                         Qt::MouseButtons(Qt::LeftButton)},
              std::tuple{QEvent::MouseMove, start + QPoint(dx, 0), Qt::NoButton,
                         Qt::MouseButtons(Qt::LeftButton)},
              std::tuple{QEvent::MouseButtonRelease, start, Qt::LeftButton,
                         Qt::MouseButtons(Qt::NoButton)}}) {
            QMouseEvent event(type, QPointF(pos), QPointF(splitter->mapToGlobal(pos)), button,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(splitter, &event);
        }
    };
    drag(-100);
    // 297 - 100 = 197, and the list gets what the preview gives up.
    EXPECT_EQ(form->CPanel4->Width(), 197);
    EXPECT_EQ(form->ControlList1->Width(), 916 - 197 - 10);
    // 197 - 47 = 150, exactly the splitter's MinSize: reaching it is enough to close the preview.
    // The list then starts right after the 10 px splitter and is 906 wide, room for 18 columns.
    drag(-47); // 150: shut
    EXPECT_EQ(form->CPanel4->Width(), 0);
    EXPECT_EQ(form->ControlList1->geometry(), QRect(10, 0, 906, 423));
    EXPECT_EQ(form->ControlList1->ColumnCount(), 18);
    // Starts from a width of 0, so the preview opens to 200, which is above the minimum and stays.
    drag(200);
    EXPECT_EQ(form->CPanel4->Width(), 200);
    // Far past the right edge: the drag is held back so that the list keeps 150.
    drag(2000);
    EXPECT_EQ(form->ControlList1->Width(), 150) << "the list keeps its minimum";
}

} // namespace
} // namespace morvane::test
