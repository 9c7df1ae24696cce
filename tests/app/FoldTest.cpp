// The fold option: identical icons shown once with their count, the other
// files holding them in the tooltip; off (as started plainly), every icon.
#include "WindowFixture.h"
#include "app/FoldBadge.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace morvane::test {
namespace {

class Fold : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        AddFile(QStringLiteral("a.exe"), {kRed, kGreen});
        AddFile(QStringLiteral("b.dll"), {kGreen, kRed, kRed});
        AddFile(QStringLiteral("c.dll"), {kBlue});
        CreateWindow();
        Show();
        form->LoadIcons();
    }
    void SetFold(bool on) {
        form->CheckBox6->SetChecked(on);
        form->CheckBox6Click(form->CheckBox6);
    }
};

TEST_F(Fold, OffByDefaultEveryIconHasItsTile) {
    EXPECT_FALSE(form->CheckBox6->Checked());
    EXPECT_EQ(form->ShownCount(), 6);
    EXPECT_EQ(form->TileCopies(0), 1u);
    EXPECT_TRUE(IconItems[0].Facts.entryIds.empty()) << "a plain load reads no stored image";
}

TEST_F(Fold, IdenticalIconsShowOnceWithTheirCountAndWhereElseTheyAre) {
    SetFold(true);
    // a.exe red (×3), a.exe green (×2), c.dll blue.
    ASSERT_EQ(form->ShownCount(), 3);
    EXPECT_EQ(form->EntryOfTile(0), 0u);
    EXPECT_EQ(form->EntryOfTile(1), 1u);
    EXPECT_EQ(form->EntryOfTile(2), 5u);
    EXPECT_EQ(form->TileCopies(0), 3u);
    EXPECT_EQ(form->TileCopies(1), 2u);
    EXPECT_EQ(form->TileCopies(2), 1u);
    EXPECT_EQ(form->Label10->Caption(), QStringLiteral("3 / 6 icons"));
    const QString hint = form->TileHint(0);
    EXPECT_TRUE(hint.contains(QStringLiteral("3 identical; also in:"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("b.dll,1"))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(QStringLiteral("b.dll,2"))) << hint.toStdString();
    EXPECT_FALSE(hint.contains(QStringLiteral("a.exe,0"))) << "not itself";

    // The badge sits in the tile's lower right corner, in the accent colour.
    const QImage shot = form->ControlList1->grab().toImage();
    const QRect tile = form->ControlList1->ItemRect(0);
    const QImage badge = FoldBadgeImage(3, 1);
    const QRect place = FoldBadgeRect(tile, badge);
    EXPECT_EQ(QColor(shot.pixel(place.left() + 1, place.center().y())).rgb() & 0xFFFFFF, 0x0078D7u);
    const QRect plain = FoldBadgeRect(form->ControlList1->ItemRect(2), badge);
    EXPECT_NE(QColor(shot.pixel(plain.left() + 1, plain.center().y())).rgb() & 0xFFFFFF, 0x0078D7u)
        << "a tile of one icon carries no badge";

    // The filter narrows first; what it leaves folds.
    form->Edit1->Editor()->setFocus();
    QTest::keyClicks(form->Edit1->Editor(), QStringLiteral("b.dll"));
    ASSERT_EQ(form->ShownCount(), 2);
    EXPECT_EQ(form->EntryOfTile(0), 2u); // b.dll's green stands for its copies
    EXPECT_EQ(form->EntryOfTile(1), 3u);
}

TEST_F(Fold, TheSelectionMovesToTheTileStandingForItAndBack) {
    ClickTile(4); // b.dll's second red
    SetFold(true);
    EXPECT_EQ(form->EntryOfTile(form->ControlList1->ItemIndex()), 0u)
        << "after the reload, the tile of its first copy";
    SetFold(false);
    EXPECT_EQ(form->ShownCount(), 6);
    EXPECT_EQ(form->TileCopies(0), 1u);
}

} // namespace
} // namespace morvane::test
