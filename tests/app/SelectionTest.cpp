/*
 * Drives the main window through selecting icons and saving them as PNG or ICO, then reads the
 * written files back to check them. The icons are plain colours, so a single pixel at (16, 16)
 * tells which one was shown or saved. Save dialogs are scripted: a test queues its replies in
 * answers before the click that opens the dialog, where std::nullopt cancels, and afterwards looks
 * at offered for the suggested names and at errors for the messages. Most tests start from one
 * loaded library of five icons, while the small-icon test builds its own window because its option
 * must be set before the load.
 */
#include "WindowFixture.h"
#include "platform/graphics/PngImage.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace morvane::test {
namespace {

class Selection : public WindowFixture {
protected:
    // The file has to exist before LoadWindow, which reads it. With five different colours, tile n
    // shows the colour at position n of this list.
    void SetUp() override {
        WindowFixture::SetUp();
        AddFile(QStringLiteral("shell32.dll"), {kRed, kGreen, kBlue, kYellow, kMagenta});
        LoadWindow();
    }
    QTemporaryDir out;
};

TEST_F(Selection, ClickingATileFillsTheDetailsAndEnablesSaving) {
    // Tile 0 is tried first because 0 is a valid selection and must not be taken for none, which
    // is -1.
    ClickTile(0);
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. 0"));
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 0"));
    EXPECT_TRUE(form->CButton2->Enabled());
    EXPECT_TRUE(form->CButton3->Enabled());

    ClickTile(3);
    EXPECT_EQ(form->Label2->Caption(),
              QStringLiteral("File Name: C:\\Windows\\system32\\shell32.dll"));
    EXPECT_EQ(form->Label2->Hint(), QStringLiteral("C:\\Windows\\system32\\shell32.dll"));
    // The full path has to reach the Qt tooltip as well as the control's own Hint.
    EXPECT_EQ(form->Label2->toolTip(), QStringLiteral("C:\\Windows\\system32\\shell32.dll"));
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 3"));
    EXPECT_EQ(form->Label4->Caption(), QStringLiteral("File Type: .dll"));
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. 3"));
    auto* preview = dynamic_cast<PngImage*>(form->Image2->Picture().GetGraphic());
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview, IconItems[3].PNG.get()) << "the preview holds a copy";
    // Tile 3 is yellow, the fourth colour in the list.
    EXPECT_EQ(preview->Pixel(16, 16), RGB(255, 255, 0));
}

TEST_F(Selection, AClickBesideTheTilesChangesNothing) {
    // The point lies inside the list, 30 pixels from its right edge, but on no tile. Index,
    // caption and button must all keep their unselected state.
    Click(form->ControlList1, QPoint(form->ControlList1->Width() - 30, 400));
    EXPECT_EQ(form->ControlList1->ItemIndex(), -1);
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No."));
    EXPECT_FALSE(form->CButton2->Enabled());
}

TEST_F(Selection, ArrowKeysSelectAsAClickDoes) {
    ClickTile(1);
    form->ControlList1->SetFocus();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // sendEvent delivers at once and doesn't take ownership, so the event may live on the stack
    // and the caption can be checked on the next line.
    QApplication::sendEvent(form->ControlList1, &right);
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. 2"));
}

TEST_F(Selection, StretchSwitchesThePreviewBetweenFittedAndNaturalSize) {
    ClickTile(0);
    const QSize area = form->Image2->size();
    EXPECT_EQ(form->Image2->DestRect().size(),
              QSize(std::min(area.width(), area.height()), std::min(area.width(), area.height())));
    Click(form->CheckBox1);
    EXPECT_FALSE(form->Image2->Stretch());
    const QRect natural = form->Image2->DestRect();
    EXPECT_EQ(natural.size(), QSize(32, 32));
    // The natural size is centred in the control: in an area of 200 by 150 a 32 px icon starts at
    // (84, 59).
    EXPECT_EQ(natural.topLeft(), QPoint((area.width() - 32) / 2, (area.height() - 32) / 2));
    Click(form->CheckBox1);
    EXPECT_TRUE(form->Image2->Stretch());
    const QRect fitted = form->Image2->DestRect();
    // Fitted means touching the control along at least one dimension; which one depends on the
    // shape of the area.
    EXPECT_TRUE(fitted.width() == area.width() || fitted.height() == area.height());
}

// Gives at most n bytes, fewer for a short file and none for one that can't be opened, so
// comparing with a full signature fails in those cases.
QByteArray Head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

struct SaveCase {
    const char* name;
    const char* chosen;
    const char* written;
};

class SavingPng : public Selection, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavingPng, CompletesTheNameAndWritesAPng) {
    // Made for each case, though only DotInFolder saves into it; a save doesn't create folders.
    QDir(out.path()).mkpath(QStringLiteral("my.folder"));
    ClickTile(2);
    const QString chosen = out.filePath(QString::fromUtf8(GetParam().chosen));
    const QString written = out.filePath(QString::fromUtf8(GetParam().written));
    // Two answers for two clicks: the first saves, the second cancels the dialog that is opened
    // only to see which name it offers.
    answers.push_back(chosen);
    answers.push_back(std::nullopt);
    Click(form->CButton2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The eight bytes of the PNG signature. They are checked apart from loading the image because
    // one case writes a PNG under a .bmp name.
    EXPECT_EQ(Head(written, 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QImage image(written, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(image.pixel(16, 16), 0xFF0000FFu);
    // The completed name is what the dialog offers next time.
    Click(form->CButton2);
    EXPECT_EQ(offered.back(), written);
}

// An extension is added only when the last part of the path has no dot. So icon.bmp and even the
// bare "icon." stay as typed, while the dot in my.folder doesn't count and icon there becomes
// icon.png.
INSTANTIATE_TEST_SUITE_P(Names, SavingPng,
                         ::testing::Values(SaveCase{"NoExtension", "icon", "icon.png"},
                                           SaveCase{"OtherExtension", "icon.bmp", "icon.bmp"},
                                           SaveCase{"DotInFolder", "my.folder/icon",
                                                    "my.folder/icon.png"},
                                           SaveCase{"TrailingDot", "icon.", "icon."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, CancellingEitherDialogWritesNothing) {
    ClickTile(0);
    answers.push_back(std::nullopt);
    answers.push_back(std::nullopt);
    Click(form->CButton2);
    Click(form->CButton3);
    // Both dialogs must have been opened, otherwise an empty folder would prove nothing about
    // cancelling.
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Selection, SavingAgainReplacesTheFileSilently) {
    const QString name = out.filePath(QStringLiteral("icon.png"));
    QFile junk(name);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing flushes the junk to disk before the form writes to the same name.
    junk.close();
    ClickTile(1);
    answers.push_back(name);
    Click(form->CButton2);
    ClickTile(4);
    answers.push_back(name);
    Click(form->CButton2);
    EXPECT_TRUE(errors.isEmpty());
    // Opaque magenta belongs to tile 4. Green would mean that the second save had left the first
    // one's file in place.
    EXPECT_EQ(QImage(name).pixel(16, 16), 0xFFFF00FFu);
}

TEST_F(Selection, AnUnwritableNameIsReportedAndNothingElseChanges) {
    ClickTile(1);
    // The folders in this name don't exist, so the file can't be created. One message is expected,
    // with the selection and the five tiles left as they were.
    answers.push_back(out.filePath(QStringLiteral("missing/dir/icon")));
    Click(form->CButton2);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. 1"));
    EXPECT_EQ(form->ControlList1->ItemCount(), 5);
}

TEST_F(Selection, SaveIcoWritesTheIndexedIconCompletingTheName) {
    ClickTile(3);
    answers.push_back(out.filePath(QStringLiteral("icon")));
    Click(form->CButton3);
    const QString written = out.filePath(QStringLiteral("icon.ico"));
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end. The bytes are the reserved word 0 and the type word 1, which marks an icon.
    EXPECT_EQ(Head(written, 4), QByteArray("\0\0\1\0", 4));
    QImage image(written, "ICO");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixel(16, 16), 0xFFFFFF00u);
}

TEST_F(Selection, AfterAReloadBothSavesWriteTheIconAsItIsNow) {
    ClickTile(2); // blue
    // Every icon turns cyan, so a blue pixel in either file would come from the image held before
    // the reload.
    AddFile(QStringLiteral("shell32.dll"), {kCyan, kCyan, kCyan, kCyan, kCyan});
    form->LoadIcons();
    ASSERT_EQ(form->ControlList1->ItemIndex(), 2);
    answers.push_back(out.filePath(QStringLiteral("kept")));
    Click(form->CButton2);
    answers.push_back(out.filePath(QStringLiteral("now")));
    Click(form->CButton3);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(QImage(out.filePath(QStringLiteral("kept.png"))).pixel(16, 16), 0xFF00FFFFu);
    EXPECT_EQ(QImage(out.filePath(QStringLiteral("now.ico")), "ICO").pixel(16, 16), 0xFF00FFFFu);
}

TEST_F(Selection, SaveIcoWithNothingSelectedWritesNothing) {
    answers.push_back(out.filePath(QStringLiteral("icon")));
    // The handler is called directly because the button is disabled while nothing is selected. The
    // dialog still opens and takes its answer, but no file may follow.
    form->CButton3Click(form->CButton3);
    EXPECT_EQ(offered.size(), 1);
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("icon.ico"))));
}

class SmallIcons : public WindowFixture {};

TEST_F(SmallIcons, SaveIcoWritesTheLargeIndexedIconNotThePreviewsSmallOne) {
    AddFile(QStringLiteral("notepad.exe"), {kRed, kGreen});
    CreateWindow();
    Show();
    // Set before LoadIcons so that the catalogue is filled with 16 px images.
    form->CheckBox2->SetChecked(true);
    form->LoadIcons();
    ClickTile(1);
    ASSERT_EQ(form->Image2->Picture().Width(), 16) << "the preview shows the small icon";
    QTemporaryDir out;
    answers.push_back(out.filePath(QStringLiteral("small")));
    Click(form->CButton3);
    QImage image(out.filePath(QStringLiteral("small.ico")), "ICO");
    ASSERT_FALSE(image.isNull());
    // The ICO save goes back to the indexed icon in the file: 32 px although the preview holds 16,
    // and green because tile 1 is the second icon.
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixel(16, 16), 0xFF00FF00u);
}

} // namespace
} // namespace morvane::test
