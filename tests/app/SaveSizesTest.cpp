// Saving the selected icon at the chosen size, ICO files with every size,
// the names the save dialogs suggest and files gone since the load.
#include "SizedIcons.h"
#include "pe/IconReader.h"

#include <QFile>

namespace morvane::test {
namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so callers check
// the size or compare with known content.
QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// This QByteArray constructor copies the bytes, so the result outlives the vector, which may be a
// temporary as in the check of all.ico.
QByteArray AsBytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// The chosen size is what gets clicked in the row, while the entry is a position in the group
// counted from 0. In the full group 48 is entry 2 and 256 is entry 3.
struct SizeCase {
    const char* name;
    int tile;
    int chosen;
    std::size_t entry; // the stored entry the file must equal
};

class SavePngAtSize : public SizedWindow, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SavePngAtSize, WritesTheEntryPixelForPixel) {
    ClickTile(GetParam().tile);
    ChooseSize(GetParam().chosen);
    answers.push_back(out.filePath(QStringLiteral("icon")));
    Click(form->CButton2);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // QImage equality takes the pixel format into account, so the loaded file is brought to ARGB32
    // before it is compared with the decoded entry.
    const QImage saved = QImage(out.filePath(QStringLiteral("icon.png")), "PNG")
                             .convertToFormat(QImage::Format_ARGB32);
    // The expected pixels are read from the library afresh and not taken from the window, so a
    // mistake in the form can't hide in both sides. The tile number serves as the group number
    // too.
    const auto group =
        pe::ReadIconGroup(LibraryPath().toStdString(), static_cast<std::uint16_t>(GetParam().tile));
    ASSERT_TRUE(group);
    const QImage entry = DecodedEntry(*group, GetParam().entry);
    ASSERT_FALSE(entry.isNull());
    EXPECT_EQ(saved.size(), entry.size());
    EXPECT_EQ(saved, entry);
}

// In the last case 256 is chosen but its entry doesn't decode, so the file must equal entry 1, the
// 48 px one.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SavePngAtSize,
    ::testing::Values(SizeCase{"Png256", kFullGroup, 256, 3}, SizeCase{"Dib48", kFullGroup, 48, 2},
                      SizeCase{"Dib16", kDibGroup, 16, 0},
                      SizeCase{"BrokenPngGivesDib48", kBrokenPngGroup, 256, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// No size is chosen after the click, so the standard one applies. Both images are converted to one
// format, leaving only size and pixels to differ.
TEST_F(SizedWindow, SavePngAtTheStandardSizeWritesTheCataloguesImage) {
    ClickTile(kFullGroup);
    answers.push_back(out.filePath(QStringLiteral("icon.png")));
    Click(form->CButton2);
    EXPECT_EQ(
        QImage(out.filePath(QStringLiteral("icon.png"))).convertToFormat(QImage::Format_ARGB32),
        IconItems[kFullGroup].PNG->ToImage().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(SizedWindow, SaveIcoWritesOneStandardImageUnlessEverySizeIsAsked) {
    ClickTile(kFullGroup);
    answers.push_back(out.filePath(QStringLiteral("one.ico")));
    Click(form->CButton3);
    const QByteArray one = Contents(out.filePath(QStringLiteral("one.ico")));
    // An ICO file opens with a six-byte header of three little-endian 16-bit values: reserved,
    // type and image count. Byte 4 is the low byte of the count, and this check keeps the index
    // within the data.
    ASSERT_GE(one.size(), 6);
    EXPECT_EQ(one[4], 1) << "one image";
    EXPECT_EQ(QImage(out.filePath(QStringLiteral("one.ico")), "ICO").size(), QSize(32, 32));

    form->CheckBox5->SetChecked(true);
    answers.push_back(out.filePath(QStringLiteral("all.ico")));
    Click(form->CButton3);
    const auto group = pe::ReadIconGroup(LibraryPath().toStdString(), kFullGroup);
    ASSERT_TRUE(group);
    EXPECT_EQ(Contents(out.filePath(QStringLiteral("all.ico"))), AsBytes(pe::EncodeIcoFile(*group)))
        << "the group byte for byte, as morvane-icons extract --all-sizes writes it";
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SizedWindow, DialogsSuggestTheIconsNameInTheFolderLastUsed) {
    ClickTile(kDibGroup);
    // An empty answer cancels the dialog, yet the name it suggested is still recorded in offered,
    // so suggestions can be checked without writing a file.
    answers.push_back(std::nullopt);
    Click(form->CButton2);
    EXPECT_EQ(offered.back(), QDir(TForm1::FirstSaveFolder()).filePath("sizes.dll-1.png"))
        << "nothing saved yet: the first save starts in the pictures folder or home";

    answers.push_back(out.filePath(QStringLiteral("mine.png")));
    Click(form->CButton2);
    // The save just before this has set both the folder and the name for this icon; another click
    // on the same button reads them back.
    answers.push_back(std::nullopt);
    Click(form->CButton2);
    EXPECT_EQ(offered.back(), out.filePath(QStringLiteral("mine.png")))
        << "the same icon again: the name chosen for it";

    // For another icon only the folder carries over. The name starts again from the library's file
    // name and the icon's number, with the extension of the button pressed: sizes.dll-2.ico.
    ClickTile(kStandardOnly);
    answers.push_back(std::nullopt);
    Click(form->CButton3);
    EXPECT_EQ(offered.back(), out.filePath(QStringLiteral("sizes.dll-2.ico")));

    // The folder is remembered for the next run.
    form->SaveSettings();
    // The settings must be saved before the first window is destroyed and the second one loaded,
    // because the new window can know the folder only from them.
    form.reset();
    LoadWindow();
    ClickTile(kFullGroup);
    answers.push_back(std::nullopt);
    Click(form->CButton2);
    EXPECT_EQ(offered.back(), out.filePath(QStringLiteral("sizes.dll-0.png")));
}

TEST_F(SizedWindow, AFileGoneSinceTheLoadIsSaidAndNothingIsWritten) {
    ClickTile(kFullGroup);
    // A size other than the standard one is read from the library when saving, so the image
    // already in the catalogue can't stand in for the deleted file.
    ChooseSize(48);
    ASSERT_TRUE(QFile::remove(LibraryPath()));
    answers.push_back(out.filePath(QStringLiteral("gone.png")));
    Click(form->CButton2);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("is no longer there; nothing was saved.")))
        << errors[0].toStdString();
    // Asking for every size sends the ICO save to the library as well, which must add a second
    // error. The folder has to stay empty after both, without even a zero-length file.
    form->CheckBox5->SetChecked(true);
    answers.push_back(out.filePath(QStringLiteral("gone.ico")));
    Click(form->CButton3);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

class SmallExeIcons : public WindowFixture {
protected:
    QTemporaryDir out;
};

TEST_F(SmallExeIcons, TheRowHighlightsTheSizeSavePngWrites) {
    ASSERT_TRUE(testing::WriteBytes(SystemFile(QStringLiteral("sizes.exe")), SizedLibrary()));
    CreateWindow();
    Show();
    // The option has to be on before LoadIcons, since the images are taken during the load; the
    // window is therefore created without loading.
    Click(form->CheckBox2);
    ASSERT_TRUE(form->CheckBox2->Checked());
    form->LoadIcons();
    ASSERT_EQ(IconItems.size(), 4u);
    ASSERT_EQ(IconItems[kDibGroup].PNG->Width(), 16) << "the small shell icon";

    ClickTile(kDibGroup);
    EXPECT_EQ(form->SavedSize(), 16);
    const int highlighted = form->CSizeRow1->ItemIndex();
    // No highlighted item would be -1, which the cast to size_t below would turn into a huge
    // index.
    ASSERT_GE(highlighted, 0);
    EXPECT_EQ(form->CSizeRow1->Items()[static_cast<std::size_t>(highlighted)].Text,
              QStringLiteral("16"))
        << "the row names what Save PNG writes";
    answers.push_back(out.filePath(QStringLiteral("small.png")));
    Click(form->CButton2);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QImage(out.filePath(QStringLiteral("small.png"))).width(), 16);

    // 32 chosen in the row writes 32, as the row then says.
    const std::size_t at32 = form->CSizeRow1->Items().size() > 1 ? 1 : 0;
    ASSERT_EQ(form->CSizeRow1->Items()[at32].Text, QStringLiteral("32"));
    // A real click in the row, not a call on the form, so that hit testing, the highlight and the
    // size to be saved are all exercised together.
    QTest::mouseClick(form->CSizeRow1, Qt::LeftButton, Qt::NoModifier,
                      form->CSizeRow1->ItemRect(static_cast<int>(at32)).center());
    EXPECT_EQ(form->SavedSize(), 32);
    EXPECT_EQ(form->CSizeRow1->ItemIndex(), static_cast<int>(at32));
    answers.push_back(out.filePath(QStringLiteral("large.png")));
    Click(form->CButton2);
    EXPECT_EQ(QImage(out.filePath(QStringLiteral("large.png"))).width(), 32);
}

} // namespace
} // namespace morvane::test
