// The window in German: its own texts translated, the form's captions as
// they stand; without a translation for the language, every text as written.
#include "app/Translation.h"

#include "SizedIcons.h"

#include <QMenu>
#include <QTemporaryDir>

namespace morvane::test {
namespace {

// Switches the language under a window that is already loaded and checks the texts it produces
// from then on: the tile menu, the reasons an export is refused and the problems it meets. SetUp()
// of the base builds the window before any test installs a translation, so these texts have to be
// looked up when used.
class Translated : public SizedWindow {
protected:
    void TearDown() override {
        // The translation is not tied to the window, so it is removed here or later tests would
        // run in German.
        RemoveTranslation();
        SizedWindow::TearDown();
    }
    QStringList MenuTexts() {
        QMenu* menu = RightClickTile(kFullGroup);
        QStringList texts;
        // Without a menu the list stays empty, and the caller's check fails instead of a null
        // pointer being used.
        for (const QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
            if (!action->isSeparator()) {
                texts << action->text();
            }
        }
        if (menu) {
            menu->close();
            SpinEvents(20);
        }
        return texts;
    }
};

TEST_F(Translated, GermanTextsAndTheFormsOwnCaptions) {
    ASSERT_TRUE(InstallTranslation(QLocale(QLocale::German, QLocale::Germany)));
    ClickTile(kFullGroup);
    const QStringList texts = MenuTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Kopieren\tStrg+C")))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Starter anlegen …")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Symbolort kopieren")));
    // The form's captions are its own.
    EXPECT_TRUE(form->Label2->Caption().startsWith(QStringLiteral("File Name: ")));
    EXPECT_EQ(form->CButton2->property("Text").toString(), QStringLiteral("Save PNG"));
}

TEST_F(Translated, AnExportsReasonsAreSaidInGerman) {
    ASSERT_TRUE(InstallTranslation(QLocale(QLocale::German, QLocale::Germany)));
    QTemporaryDir out;
    ExportChoices choices;
    choices.what = ExportWhat::Loaded;
    choices.sizes = {16, 32};
    choices.folder = out.filePath(QStringLiteral("icons"));
    // Without {size}, the 16 and 32 pixel files of one icon would share a name, so StartExport()
    // refuses before any work begins.
    choices.pattern = QStringLiteral("{file}-{index}");
    QString why;
    EXPECT_FALSE(form->StartExport(choices, &why));
    EXPECT_EQ(why, QStringLiteral("Das Namensmuster braucht {size}: Die Größen eines Symbols "
                                  "bekämen einen gemeinsamen Namen."));

    // A source gone since the load, and a folder that cannot be made.
    ASSERT_TRUE(QFile::remove(LibraryPath()));
    choices.pattern = QStringLiteral("{file}-{index}-{size}");
    ASSERT_TRUE(form->StartExport(choices, &why)) << why.toStdString();
    // A missing source does not stop the start; it appears among the problems once the export has
    // ended.
    form->WaitForExport();
    EXPECT_EQ(form->ExportProblems(),
              QStringList{QStringLiteral("sizes.dll: die Datei ist nicht mehr da")});
    // A plain file where the parent folder should be makes creating taken/icons fail.
    QFile blocking(out.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    choices.folder = out.filePath(QStringLiteral("taken/icons"));
    ASSERT_TRUE(form->StartExport(choices, &why)) << why.toStdString();
    form->WaitForExport();
    // The list starts afresh with each export: the earlier problem is gone, and although the
    // library is still missing, only the folder is reported.
    ASSERT_EQ(form->ExportProblems().size(), 1);
    EXPECT_TRUE(form->ExportProblems()[0].endsWith(
        QStringLiteral("icons: der Ordner kann nicht angelegt werden: Ist kein Verzeichnis")))
        << form->ExportProblems()[0].toStdString();
}

TEST_F(Translated, ALanguageWithoutATranslationKeepsTheTextsAsWritten) {
    EXPECT_FALSE(InstallTranslation(QLocale(QLocale::Japanese)));
    ClickTile(kFullGroup);
    EXPECT_TRUE(MenuTexts().contains(QStringLiteral("Copy\tCtrl+C")));
}

} // namespace
} // namespace morvane::test
