// An icon a file promised but could not give is visibly a placeholder, says
// why, cannot be saved, and is counted in the header; what a load could not
// read is listed behind the header's "N problems".
#include "WindowFixture.h"
#include "pack/Zorq.Visual.SizeRow.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::test {
namespace {

// Four icon groups each promising 65,535 entries where it holds one: the
// count is right, no group can be read (as in a file cut short).
testing::Bytes GroupsPromisingTooMuch() {
    testing::Bytes bytes = testing::PeWithIcons({kRed, kGreen, kBlue, kYellow});
    // A group's directory: reserved 0, type 1, count 1, then a 32 x 32 entry.
    const std::array<std::uint8_t, 8> group = {0, 0, 1, 0, 1, 0, 32, 32};
    // Patches each group in turn. The search goes on one byte after a hit, and a patched group no
    // longer matches, so none is found twice; it ends when no match is left.
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), group.begin(), group.end())) != bytes.end(); ++at) {
        // Bytes 4 and 5 hold the count, low byte first, so 0xFFFF turns 1 into 65,535. The rest of
        // the file stays as built.
        at[4] = 0xFF;
        at[5] = 0xFF;
    }
    return bytes;
}

// One kind of damage. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. The bytes come from a function, so the file is built when a test needs it,
// not when the cases are registered.
struct DamageCase {
    const char* name;
    std::function<testing::Bytes()> bytes;
    const char* reason; // in the tooltip, the label's hint and the message
};

class DamagedIcons : public WindowFixture, public ::testing::WithParamInterface<DamageCase> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        AddFile(QStringLiteral("good.dll"), {kRed});
        ASSERT_TRUE(
            testing::WriteBytes(SystemFile(QStringLiteral("damaged.dll")), GetParam().bytes()));
        LoadWindow();
    }
    // The first tile of damaged.dll.
    int DamagedTile() const {
        // A tile number is used as an index into IconItems, which holds while no filter is set.
        // The result is -1 when the file has no tile; callers assert against that before clicking.
        for (int i = 0; i < form->ShownCount(); ++i) {
            if (IconItems[static_cast<std::size_t>(i)].FileName.endsWith(
                    QStringLiteral("damaged.dll"))) {
                return i;
            }
        }
        return -1;
    }
    QTemporaryDir out;
};

TEST_P(DamagedIcons, AreVisiblePlaceholdersThatSayWhyAndCannotBeSaved) {
    const QString reason = QString::fromUtf8(GetParam().reason);
    const int tile = DamagedTile();
    ASSERT_GE(tile, 0);
    const std::size_t broken = form->UnreadableCount();
    ASSERT_GT(broken, 0u);
    // The total counts the unreadable icons too: with the four broken groups and good.dll's one
    // icon it reads "5 icons, 4 cannot be read".
    EXPECT_EQ(form->Label10->Caption(),
              QStringLiteral("%1 icons, %2 cannot be read").arg(IconItems.size()).arg(broken));
    // One problem per file: four unreadable groups in damaged.dll still make a single line.
    ASSERT_EQ(form->Problems().size(), 1);
    EXPECT_TRUE(
        form->Problems()[0].startsWith(QStringLiteral("C:\\Windows\\system32\\damaged.dll: ")))
        << form->Problems()[0].toStdString();
    EXPECT_TRUE(form->Problems()[0].contains(QStringLiteral("cannot be read")));
    EXPECT_TRUE(form->Label14->Visible());
    EXPECT_EQ(form->Label14->Caption(), QStringLiteral("1 problem"));

    // Not blank: the placeholder shows in the tile.
    const QImage frame = form->ControlList1->grab().toImage();
    const QRect rect = form->ControlList1->ItemRect(tile);
    int inked = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // Pixels that differ from white are counted, the alpha byte masked off. More than 40
            // are asked for, so a few stray pixels do not pass for a glyph.
            inked += (frame.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 40) << "the tile shows the broken glyph";

    EXPECT_TRUE(form->TileHint(tile).contains(QStringLiteral("Cannot be read: ") + reason))
        << form->TileHint(tile).toStdString();
    ClickTile(tile);
    EXPECT_TRUE(form->Label3->Caption().endsWith(QStringLiteral("(cannot be read)")));
    EXPECT_EQ(form->Label3->Hint(), QStringLiteral("Cannot be read: ") + reason);
    EXPECT_FALSE(form->CSizeRow1->Visible()) << "no size of it to choose";
    // The preview shows the placeholder, struck through in red.
    const auto* glyph = dynamic_cast<const PngImage*>(form->Image2->Picture().GetGraphic());
    ASSERT_NE(glyph, nullptr);
    bool red = false;
    for (int y = 0; y < glyph->Height() && !red; ++y) {
        for (int x = 0; x < glyph->Width() && !red; ++x) {
            const TColor c = glyph->Pixel(x, y);
            red = GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90;
        }
    }
    EXPECT_TRUE(red);

    for (CButton* save : {form->CButton2, form->CButton3}) {
        errors.clear();
        // An answer is queued for a dialog that must not open. If one did, it would show up in the
        // offered names and a file could be written to the folder.
        answers.push_back(out.filePath(QStringLiteral("icon")));
        Click(save);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(reason)) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral("cannot be saved")));
    }
    EXPECT_TRUE(offered.isEmpty()) << "no name is asked for";
    // The two unused answers must go, or one could answer the good icon's save below and good.png
    // would be missing.
    answers.clear();
    EXPECT_TRUE(QDir(out.path()).isEmpty());

    // A good icon afterwards reads and saves as always.
    ClickTile(tile == 0 ? static_cast<int>(IconItems.size()) - 1 : 0);
    EXPECT_EQ(form->Label3->Hint(), QString());
    errors.clear();
    answers.push_back(out.filePath(QStringLiteral("good")));
    Click(form->CButton2);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("good.png"))));
}

TEST_P(DamagedIcons, ThePlaceholderKeepsNothingOfTheSizeChosenBefore) {
    const int tile = DamagedTile();
    ASSERT_GE(tile, 0);
    // Picks a good tile: the first, or the last when damaged.dll comes first, since good.dll's
    // single icon is then at the end.
    ClickTile(tile == 0 ? static_cast<int>(IconItems.size()) - 1 : 0);
    ChooseSize(32);
    ASSERT_FALSE(form->Image2->Hint().isEmpty()) << "the chosen size says so";
    ASSERT_FALSE(form->Image2->Stretch()) << "and shows at its own pixels";
    ClickTile(tile);
    EXPECT_TRUE(form->Image2->Hint().isEmpty()) << form->Image2->Hint().toStdString();
    EXPECT_EQ(form->Image2->Stretch(), form->CheckBox1->Checked()) << "as the Stretch box says";
}

// The two cases fail at different depths: in the first the group is read but none of its images
// decodes, in the second the group itself is refused. The generator names each test after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedIcons,
    ::testing::Values(DamageCase{"AnEntryThatDoesNotDecode", testing::PeWithBrokenIcon,
                                 "none of the group's images can be decoded"},
                      DamageCase{"GroupsPromisingTooMuch", GroupsPromisingTooMuch,
                                 "the icon group cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

class Problems : public WindowFixture {
protected:
    // Files must be in the folder before this is called, since LoadIcons() reads them at once, and
    // the places must be set before it.
    void Open(const QString& folder) {
        CreateWindow();
        Show();
        form->SetPlaces({QFile::encodeName(folder)});
        form->LoadIcons();
    }
    QTemporaryDir folder_;
};

TEST_F(Problems, APlainLoadHasNoneAndTheHeaderSaysNothingOfThem) {
    AddFile(QStringLiteral("one.dll"), {kRed});
    LoadWindow();
    EXPECT_TRUE(form->Problems().isEmpty());
    EXPECT_FALSE(form->Label14->Visible());
    EXPECT_EQ(form->Label10->Caption(), QStringLiteral("1 icon"));
}

TEST_F(Problems, SkippedAndUnreadableFilesAreListedAsCopyableText) {
    // A pipe named like a program. Opening a FIFO to read normally blocks until a writer comes,
    // and none does here, so the load has to turn it away by its type rather than read it.
    const QByteArray fifo = QFile::encodeName(folder_.filePath(QStringLiteral("pipe.exe")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(testing::WriteBytes(folder_.filePath(QStringLiteral("ok.dll")),
                                    testing::PeWithIcons({kGreen})));
    const QString locked = folder_.filePath(QStringLiteral("locked.exe"));
    ASSERT_TRUE(testing::WriteBytes(locked, testing::PeWithIcons({kRed})));
    ::chmod(QFile::encodeName(locked).constData(), 0);
    // Root is not held back by mode 0, so locked.exe loads and the pipe is the one problem left;
    // other users get two.
    const bool root = ::geteuid() == 0; // root reads any file

    Open(folder_.path());
    EXPECT_TRUE(errors.isEmpty()) << "listed, not a message on every load";
    const QStringList problems = form->Problems();
    ASSERT_EQ(problems.size(), root ? 1 : 2) << problems.join(u'\n').toStdString();
    // value(0) gives an empty string when no line matches, so a missing entry fails the check
    // instead of indexing past the end.
    EXPECT_TRUE(problems.filter(QStringLiteral("pipe.exe"))
                    .value(0)
                    .contains(QStringLiteral("is not a regular file")));
    if (!root) {
        EXPECT_EQ(problems.filter(QStringLiteral("locked.exe")).value(0),
                  locked + QStringLiteral(": cannot be opened: Permission denied"));
    }
    EXPECT_TRUE(form->Label14->Visible());
    EXPECT_EQ(form->Label14->Caption(),
              root ? QStringLiteral("1 problem") : QStringLiteral("2 problems"));

    Click(form->Label14);
    auto* dialog = form->findChild<QDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* text = dialog->findChild<QPlainTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->toPlainText(), problems.join(u'\n'));
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Copy")) {
            button->click();
        }
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), problems.join(u'\n'));
    dialog->close();
    ::chmod(QFile::encodeName(locked).constData(), 0600);

    // Mended: the next load has none.
    ::unlink(fifo.constData());
    // The load starts the list afresh: with the pipe gone and the file readable again, nothing of
    // the earlier lines may remain.
    form->LoadIcons();
    EXPECT_TRUE(form->Problems().isEmpty());
    EXPECT_FALSE(form->Label14->Visible());
}

} // namespace
} // namespace morvane::test
