// The file name label keeps its caption and the file's own name in view: a
// path too long for it is shortened in the middle, the whole path in its hint.
#include "WindowFixture.h"

#include <QDir>

namespace morvane::test {
namespace {

class DetailLabels : public WindowFixture {
protected:
    // Writes a one-icon PE at `file`, opens it in a shown window and selects its tile.
    void OpenAndSelect(const QString& file) {
        ASSERT_TRUE(testing::WriteBytes(file, testing::PeWithIcons({kRed})));
        CreateWindow();
        Show();
        form->SetPlaces({QFile::encodeName(file)});
        form->LoadIcons();
        ClickTile(0);
    }
};

TEST_F(DetailLabels, ALongPathIsShortenedInTheMiddleKeepingTheFileName) {
    QTemporaryDir folder;
    const QString deep = folder.filePath(
        QStringLiteral("a-rather-long-folder-name/another-long-folder-name/and-one-more"));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString file = deep + QStringLiteral("/winecfg.exe");
    ASSERT_NO_FATAL_FAILURE(OpenAndSelect(file));
    EXPECT_EQ(form->Label2->Caption(), QStringLiteral("File Name: ") + file);
    EXPECT_EQ(form->Label2->Hint(), file);
    const QString shown = form->Label2->ShownText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("File Name: "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("winecfg.exe"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << "shortened in the middle";
    EXPECT_LE(form->Label2->x() + form->Label2->width(), form->CPanel5->Width())
        << "the label stays inside its panel";

    // What fits is shown whole: the design caption after another place opens.
    form->OpenPlaces({});
    EXPECT_EQ(form->Label2->ShownText(), QStringLiteral("File Name: "));
}

TEST_F(DetailLabels, ANameWithControlCharactersIsWrittenOutOnOneLine) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("odd\nname.e\txe"));
    ASSERT_NO_FATAL_FAILURE(OpenAndSelect(file));
    const QString written = folder.filePath(QStringLiteral("odd\\nname.e\\txe"));
    EXPECT_EQ(form->Label2->Caption(), QStringLiteral("File Name: ") + written);
    EXPECT_EQ(form->Label2->Hint(), written);
    EXPECT_EQ(form->Label4->Caption(), QStringLiteral("File Type: .e\\txe"));
}

TEST_F(DetailLabels, BothSaveButtonsFollowOneRuleAsThePaneWidens) {
    CreateWindow();
    Show();
    const int png = form->CButton2->Width();
    const int ico = form->CButton3->Width();
    form->CPanel4->SetWidth(form->CPanel4->Width() + 120);
    SpinEvents(20);
    EXPECT_EQ(form->CButton2->Width(), png);
    EXPECT_EQ(form->CButton3->Width(), ico) << "Save ICO no longer stretches alone";
}

} // namespace
} // namespace morvane::test
