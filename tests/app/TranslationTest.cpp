// The window in German: its own texts translated, the form's captions as
// they stand; without a translation for the language, every text as written.
#include "app/Translation.h"

#include "SizedIcons.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace morvane::test {
namespace {

class Translated : public SizedWindow {
protected:
    void TearDown() override {
        RemoveTranslation();
        SizedWindow::TearDown();
    }
    QStringList MenuTexts() {
        const QPoint at = form->ControlList1->ItemRect(kFullGroup).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, form->ControlList1->mapToGlobal(at));
        QApplication::sendEvent(form->ControlList1, &event);
        QMenu* menu = form->findChild<QMenu*>(QStringLiteral("TileMenu"));
        QStringList texts;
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

TEST_F(Translated, ALanguageWithoutATranslationKeepsTheTextsAsWritten) {
    EXPECT_FALSE(InstallTranslation(QLocale(QLocale::Japanese)));
    ClickTile(kFullGroup);
    EXPECT_TRUE(MenuTexts().contains(QStringLiteral("Copy\tCtrl+C")));
}

} // namespace
} // namespace morvane::test
