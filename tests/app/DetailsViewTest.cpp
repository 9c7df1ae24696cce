// The details view: Ctrl+1/Ctrl+2 and the header's switch change views, a
// header click sorts (again: descending), a drag on a title's edge resizes
// its column and wide columns scroll sideways, the selection is the tiles'
// own, a broken icon has its row with the reason in the tooltip, odd names
// show escaped, the titles follow the language.
#include "app/DetailsView.h"

#include "CopiesWindowFixture.h"
#include "app/DetailsCells.h"
#include "app/Translation.h"
#include "app/ViewSwitch.h"
#include "app/WindowSettings.h"

#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

namespace morvane::test {
namespace {

class Details : public CopiesWindowFixture {
protected:
    void SetUp() override {
        CopiesWindowFixture::SetUp();
        AddFile(QStringLiteral("b.dll"), {kRed, kGreen});
        AddFile(QStringLiteral("a.exe"), {kBlue});
        AddFile(QStringLiteral("c\nodd.dll"), {kYellow});
        ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("damaged.dll")),
                                        testing::PeWithBrokenIcon()));
        LoadWindow();
        ASSERT_EQ(form->ShownCount(), 5);
    }
    TDetailsView* view() const { return form->DetailsView(); }
    QString FileOfRow(int row) const {
        return IconItems[*form->EntryOfTile(view()->TileOfRow(row))].FileName.section(u'\\', -1);
    }
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        view()->ScrollToRow(row);
        QTest::mouseClick(view(), Qt::LeftButton, modifiers, view()->RowRect(row).center());
    }
    void ClickHeader(DetailsColumn column) {
        QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier,
                          view()->HeaderRect(column).center());
    }
    std::array<int, kDetailsColumnCount> HeaderWidths() const {
        std::array<int, kDetailsColumnCount> widths{};
        for (int c = 0; c < kDetailsColumnCount; ++c) {
            widths[static_cast<std::size_t>(c)] =
                view()->HeaderRect(static_cast<DetailsColumn>(c)).width();
        }
        return widths;
    }
    // Closes the window (which saves its settings) and opens it again,
    // showing the details.
    void Reopen() {
        form->close();
        form.reset();
        LoadWindow();
        form->ShowDetails(true);
        SpinEvents(20);
    }
    int RowOfFile(const QString& name) const {
        for (int row = 0; row < view()->RowCount(); ++row) {
            if (FileOfRow(row) == name) {
                return row;
            }
        }
        return -1;
    }
};

TEST_F(Details, APlainStartShowsTheTilesAndKeysAndTheSwitchChangeViews) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_FALSE(form->DetailsShown());
    EXPECT_TRUE(form->ControlList1->isVisible());
    EXPECT_FALSE(view()->isVisible());
    EXPECT_FALSE(form->ViewSwitch()->DetailsChosen());

    QTest::keyClick(form->ControlList1, Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(form->DetailsShown());
    EXPECT_TRUE(view()->isVisible());
    EXPECT_FALSE(form->ControlList1->isVisible());
    EXPECT_TRUE(form->ViewSwitch()->DetailsChosen()) << "the switch follows the keys";
    EXPECT_EQ(view()->RowCount(), 5);

    QTest::keyClick(view(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_FALSE(form->DetailsShown());
    EXPECT_TRUE(form->ControlList1->isVisible());

    // The switch: its details half, then its tiles half.
    QTest::mouseClick(form->ViewSwitch(), Qt::LeftButton, Qt::NoModifier,
                      form->ViewSwitch()->DetailsHalf().center());
    EXPECT_TRUE(form->DetailsShown());
    QTest::mouseClick(form->ViewSwitch(), Qt::LeftButton, Qt::NoModifier,
                      form->ViewSwitch()->TilesHalf().center());
    EXPECT_FALSE(form->DetailsShown());
}

TEST_F(Details, TheSwitchShowsItsChoiceInTheAccentColour) {
    TViewSwitch* button = form->ViewSwitch();
    const auto accentAt = [button](QPoint p) {
        const QImage shot = button->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        return (QColor(shot.pixel(QPoint(p.x() + 3, p.y() + 3) * ratio)).rgb() & 0xFFFFFF) ==
               0x1A82D7u;
    };
    EXPECT_TRUE(accentAt(button->TilesHalf().topLeft()));
    EXPECT_FALSE(accentAt(button->DetailsHalf().topLeft() + QPoint(2, 0)));
    form->ShowDetails(true);
    EXPECT_FALSE(accentAt(button->TilesHalf().topLeft()));
    EXPECT_TRUE(accentAt(button->DetailsHalf().topLeft() + QPoint(2, 0)));
}

TEST_F(Details, AHeaderClickSortsAscendingThenDescendingStably) {
    form->ShowDetails(true);
    ClickHeader(DetailsColumn::File);
    ASSERT_EQ(view()->SortedBy(), DetailsColumn::File);
    EXPECT_FALSE(view()->SortedDescending());
    EXPECT_EQ(FileOfRow(0), QStringLiteral("a.exe"));
    EXPECT_EQ(FileOfRow(1), QStringLiteral("b.dll"));
    EXPECT_EQ(FileOfRow(2), QStringLiteral("b.dll"));
    // b.dll's two icons keep their order.
    EXPECT_LT(IconItems[*form->EntryOfTile(view()->TileOfRow(1))].Index,
              IconItems[*form->EntryOfTile(view()->TileOfRow(2))].Index);

    ClickHeader(DetailsColumn::File);
    EXPECT_TRUE(view()->SortedDescending());
    EXPECT_EQ(FileOfRow(4), QStringLiteral("a.exe"));
    EXPECT_EQ(FileOfRow(0), QStringLiteral("damaged.dll"));

    // Another column starts ascending again; equal indices keep the file order.
    ClickHeader(DetailsColumn::Index);
    EXPECT_FALSE(view()->SortedDescending());
    EXPECT_EQ(FileOfRow(4).left(5), QStringLiteral("b.dll"));
    EXPECT_EQ(IconItems[*form->EntryOfTile(view()->TileOfRow(4))].Index, 1);
}

TEST_F(Details, OneSelectionForBothViewsAndThePreviewFollowsTheCurrentRow) {
    ClickTile(0);
    form->ShowDetails(true);
    ClickHeader(DetailsColumn::File);
    const int row = view()->RowOfTile(0);
    ASSERT_GE(row, 0);
    EXPECT_TRUE(form->ControlList1->IsItemSelected(view()->TileOfRow(row)));

    // A click on a row moves the current icon; Ctrl adds, Shift extends.
    const int aRow = RowOfFile(QStringLiteral("a.exe"));
    ClickRow(aRow);
    EXPECT_EQ(view()->TileOfRow(aRow), form->ControlList1->ItemIndex());
    EXPECT_TRUE(form->Label2->Caption().endsWith(QStringLiteral("a.exe")))
        << form->Label2->Caption().toStdString();
    ClickRow(aRow + 2, Qt::ShiftModifier);
    EXPECT_EQ(form->SelectedEntries().size(), 3u);
    EXPECT_TRUE(form->Label10->Caption().endsWith(QStringLiteral("3 selected")))
        << form->Label10->Caption().toStdString();
    ClickRow(aRow + 3, Qt::ControlModifier);
    EXPECT_EQ(form->SelectedEntries().size(), 4u);

    // The tiles show the same selection, and the keys move in the rows' order.
    form->ShowDetails(false);
    EXPECT_EQ(form->ControlList1->SelectedCount(), 4);
    form->ShowDetails(true);
    ClickRow(aRow);
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(form->ControlList1->ItemIndex(), view()->TileOfRow(aRow + 1));
    EXPECT_EQ(form->SelectedEntries().size(), 1u);
    QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->SelectedEntries().size(), 5u);
}

TEST_F(Details, TheCopiesColumnShowsWhileFolding) {
    form->ShowDetails(true);
    EXPECT_EQ(view()->HeaderRect(DetailsColumn::Copies).width(), 0) << "not folding: no copies";
    SetFold(true);
    ASSERT_EQ(view()->RowCount(), 5) << "no two of these icons are the same";
    EXPECT_GT(view()->HeaderRect(DetailsColumn::Copies).width(), 0);
    EXPECT_EQ(DetailsCellText(IconItems[0], DetailsColumn::Copies, form->TileCopies(0)),
              QStringLiteral("1"));
}

TEST_F(Details, AFilterNarrowsTheRows) {
    form->ShowDetails(true);
    form->Edit1->SetText(QStringLiteral("b.dll"));
    form->Edit1Change(form->Edit1);
    ASSERT_EQ(view()->RowCount(), 2);
    EXPECT_EQ(FileOfRow(0), QStringLiteral("b.dll"));
}

TEST_F(Details, ABrokenIconHasItsRowWithTheReasonAndOddNamesShowEscaped) {
    form->ShowDetails(true);
    const int broken = RowOfFile(QStringLiteral("damaged.dll"));
    ASSERT_GE(broken, 0);
    const int tile = view()->TileOfRow(broken);
    EXPECT_TRUE(form->TileHint(tile).contains(QStringLiteral("Cannot be read")))
        << form->TileHint(tile).toStdString();
    const TDataItems& damaged = IconItems[*form->EntryOfTile(tile)];
    EXPECT_EQ(DetailsCellText(damaged, DetailsColumn::Sizes, 0), QStringLiteral("Cannot be read"));

    // The rows' texts as drawn: the escaped name, one line.
    const int odd = RowOfFile(QStringLiteral("c\nodd.dll"));
    ASSERT_GE(odd, 0);
    EXPECT_EQ(DetailsCellText(IconItems[*form->EntryOfTile(view()->TileOfRow(odd))],
                              DetailsColumn::File, 0),
              QStringLiteral("c\\nodd.dll"));
    const QImage shot = view()->grab().toImage();
    const QRect line = view()->RowRect(odd);
    int inked = 0;
    for (int x = view()->HeaderRect(DetailsColumn::File).left();
         x < view()->HeaderRect(DetailsColumn::File).right(); ++x) {
        for (int y = line.top(); y < line.bottom(); ++y) {
            inked += qGray(shot.pixel(QPoint(x, y) * shot.devicePixelRatio())) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20) << "the odd name is drawn in its row";
}

TEST_F(Details, TitlesAndTheSwitchsTipInGerman) {
    const auto removeTranslation = qScopeGuard([] { RemoveTranslation(); });
    ASSERT_TRUE(InstallTranslation(QLocale(QLocale::German, QLocale::Germany)));
    // The tip is set when the switch is made: a window made in German.
    LoadWindow();
    form->ShowDetails(true);
    const std::pair<DetailsColumn, const char*> titles[] = {
        {DetailsColumn::File, "Datei"},      {DetailsColumn::Resource, "Ressource"},
        {DetailsColumn::Sizes, "Größen"},    {DetailsColumn::Depth, "Tiefe"},
        {DetailsColumn::Formats, "Formate"}, {DetailsColumn::Copies, "Kopien"}};
    for (const auto& [column, title] : titles) {
        EXPECT_EQ(TDetailsView::ColumnTitle(column), QString::fromUtf8(title));
    }
    EXPECT_EQ(form->ViewSwitch()->toolTip(),
              QStringLiteral("Kacheln (Strg+1) oder Details (Strg+2)"));
    const int broken = RowOfFile(QStringLiteral("damaged.dll"));
    ASSERT_GE(broken, 0);
    EXPECT_EQ(DetailsCellText(IconItems[*form->EntryOfTile(view()->TileOfRow(broken))],
                              DetailsColumn::Sizes, 0),
              QStringLiteral("Nicht lesbar"));
    // The longer title has room beside its sort arrow.
    const int width = QFontMetrics(view()->font()).horizontalAdvance(QStringLiteral("Ressource"));
    EXPECT_GT(view()->HeaderRect(DetailsColumn::Resource).width(), width + 10);
}

TEST_F(Details, ADragOnATitlesEdgeResizesItsColumnAndADoubleClickFitsIt) {
    form->ShowDetails(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const int before = view()->HeaderRect(DetailsColumn::Index).width();
    const QPoint edge = view()->ColumnEdge(DetailsColumn::Index);
    QTest::mouseMove(view(), edge);
    EXPECT_EQ(view()->cursor().shape(), Qt::SplitHCursor) << "the edge shows it can be dragged";
    QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(view(), edge + QPoint(30, 0));
    QTest::mouseMove(view(), edge + QPoint(45, 0));
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(45, 0));
    EXPECT_EQ(view()->HeaderRect(DetailsColumn::Index).width(), before + 45);
    EXPECT_FALSE(view()->SortedBy().has_value()) << "a drag does not sort";
    // The columns on its right move with its edge.
    EXPECT_EQ(view()->HeaderRect(DetailsColumn::Resource).left(),
              view()->HeaderRect(DetailsColumn::Index).right() + 1);

    // Narrowed past its bound it stays readable; a double click fits its texts.
    view()->SetColumnWidth(DetailsColumn::Index, 1);
    EXPECT_EQ(view()->HeaderRect(DetailsColumn::Index).width(), TDetailsView::kMinColumnWidth);
    view()->SetColumnWidth(DetailsColumn::Sizes, 400);
    QTest::mouseDClick(view(), Qt::LeftButton, Qt::NoModifier,
                       view()->ColumnEdge(DetailsColumn::Sizes));
    const int fitted = view()->HeaderRect(DetailsColumn::Sizes).width();
    const QFontMetrics metrics(view()->font());
    int widest = metrics.horizontalAdvance(TDetailsView::ColumnTitle(DetailsColumn::Sizes));
    for (int row = 0; row < view()->RowCount(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(DetailsCellText(
                                      IconItems[*form->EntryOfTile(view()->TileOfRow(row))],
                                      DetailsColumn::Sizes, 0)));
    }
    EXPECT_GE(fitted, widest);
    EXPECT_LT(fitted, widest + 30);
    EXPECT_FALSE(view()->SortedBy().has_value());
}

TEST_F(Details, ColumnWidthsAreRememberedAPlainStartKeepingTheirOwn) {
    form->ShowDetails(true);
    SpinEvents(20);
    const auto plain = HeaderWidths();
    Reopen();
    EXPECT_EQ(HeaderWidths(), plain) << "never resized: every column its own width";
    EXPECT_EQ(view()->GivenColumnWidths(), (std::array<int, kDetailsColumnCount>{}));

    const QPoint edge = view()->ColumnEdge(DetailsColumn::Index);
    QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(view(), edge + QPoint(37, 0));
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(37, 0));
    view()->SetColumnWidth(DetailsColumn::Sizes, 400);
    QTest::mouseDClick(view(), Qt::LeftButton, Qt::NoModifier,
                       view()->ColumnEdge(DetailsColumn::Sizes));
    view()->SetColumnWidth(DetailsColumn::Bytes, 150);
    const auto resized = HeaderWidths();
    const auto given = view()->GivenColumnWidths();
    EXPECT_EQ(resized[static_cast<std::size_t>(DetailsColumn::Index)],
              plain[static_cast<std::size_t>(DetailsColumn::Index)] + 37);
    Reopen();
    EXPECT_EQ(view()->GivenColumnWidths(), given);
    EXPECT_EQ(HeaderWidths(), resized);
}

TEST_F(Details, ColumnWidthsWrittenByHandWithoutQuotesAreTakenToo) {
    form->close();
    form.reset();
    QFile file(WindowSettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const qsizetype at = text.indexOf("detailsColumnWidths=");
    ASSERT_GE(at, 0);
    text =
        text.left(at) + "detailsColumnWidths=0,0,40,0,0,0,0,0,0" + text.mid(text.indexOf('\n', at));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    LoadWindow();
    EXPECT_EQ(view()->GivenColumnWidths(),
              (std::array<int, kDetailsColumnCount>{0, 0, 40, 0, 0, 0, 0, 0, 0}));
}

class RememberedColumnWidths : public Details, public ::testing::WithParamInterface<const char*> {};

// A damaged or hostile value leaves every column at its own width.
TEST_P(RememberedColumnWidths, ThatCannotBeTheViewsFallBackToTheirOwn) {
    form->ShowDetails(true);
    SpinEvents(20);
    const auto plain = HeaderWidths();
    form->close();
    form.reset();
    {
        QSettings settings(WindowSettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("window/detailsColumnWidths"),
                          QString::fromLatin1(GetParam()));
    }
    LoadWindow();
    form->ShowDetails(true);
    SpinEvents(20);
    EXPECT_EQ(view()->GivenColumnWidths(), (std::array<int, kDetailsColumnCount>{}));
    EXPECT_EQ(HeaderWidths(), plain);
    EXPECT_TRUE(errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, RememberedColumnWidths,
    ::testing::Values("0,0,-40,0,0,0,0,0,0",                  // negative
                      "0,0,99999999,0,0,0,0,0,0",             // huge
                      "0,0,2001,0,0,0,0,0,0",                 // past the widest a drag gives
                      "0,0,5,0,0,0,0,0,0",                    // narrower than readable
                      "80,0,40,0,0,0,0,0,0",                  // the picture column keeps its own
                      "0,0,40,0,0,0,0,0",                     // one short
                      "0,0,40,0,0,0,0,0,0,0",                 // one too many
                      "0,0,4x0,0,0,0,0,0,0", "", "garbage")); // not numbers

TEST_F(Details, ColumnsWiderThanTheViewScrollSideways) {
    form->ShowDetails(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QScrollBar* sideways = view()->HorizontalScrollBar();
    EXPECT_TRUE(sideways->isHidden()) << "the columns fit as they start";
    EXPECT_EQ(view()->ContentWidth(), view()->ViewWidth());

    view()->SetColumnWidth(DetailsColumn::Resource, view()->ViewWidth());
    ASSERT_FALSE(sideways->isHidden());
    EXPECT_EQ(sideways->maximum(), view()->ContentWidth() - view()->ViewWidth());
    EXPECT_LE(view()->RowRect(view()->RowCount() - 1).bottom(), sideways->geometry().bottom())
        << "rows end above the bar";
    const int bytesLeft = view()->HeaderRect(DetailsColumn::Bytes).left();
    EXPECT_GT(bytesLeft, view()->ViewWidth()) << "out of view to the right";

    // The bar, the Shift+wheel and the arrow keys move the columns.
    sideways->setValue(sideways->maximum());
    EXPECT_EQ(view()->HeaderRect(DetailsColumn::Bytes).left(), bytesLeft - sideways->maximum());
    EXPECT_LT(view()->HeaderRect(DetailsColumn::Bytes).right(), view()->ViewWidth());
    // The titles in view are drawn where they now are.
    const QImage shot = view()->grab().toImage();
    const QRect title = view()->HeaderRect(DetailsColumn::Bytes);
    int inked = 0;
    for (int x = title.left(); x < title.right(); ++x) {
        for (int y = title.top(); y < title.bottom(); ++y) {
            inked += qGray(shot.pixel(QPoint(x, y) * shot.devicePixelRatio())) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 10) << "the Bytes title scrolled into view";

    const QPoint inside = view()->RowRect(0).center();
    QWheelEvent wheel(inside, view()->mapToGlobal(inside), {}, {0, 120}, Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view(), &wheel);
    EXPECT_LT(sideways->value(), sideways->maximum());
    const int wheeled = sideways->value();
    QTest::keyClick(view(), Qt::Key_Left);
    EXPECT_LT(sideways->value(), wheeled);
    QTest::keyClick(view(), Qt::Key_Right);
    EXPECT_EQ(sideways->value(), wheeled);

    // Narrowed to fit again, the bar goes.
    view()->SetColumnWidth(DetailsColumn::Resource, TDetailsView::kMinColumnWidth);
    EXPECT_TRUE(sideways->isHidden());
    EXPECT_EQ(view()->HeaderRect(DetailsColumn::Picture).left(), 0);
}

} // namespace
} // namespace morvane::test
