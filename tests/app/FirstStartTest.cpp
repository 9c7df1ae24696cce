// What a start takes from the one before, and where a first save begins: a
// place is remembered only once it loaded, the save dialogs start in the
// pictures folder (else home) while nothing was saved, and the window manager
// places the window the first time.
#include "WindowFixture.h"
#include "app/WindowSettings.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace morvane::test {
namespace {

class FirstStart : public WindowFixture {
protected:
    // Starts, browses `places`, loads and closes; what the next start browses.
    std::vector<QByteArray> RunAndRestart(const std::vector<QByteArray>& places) {
        CreateWindow();
        Show();
        form->SetPlaces(places);
        form->LoadIcons();
        form->close();
        form.reset();
        CreateWindow();
        return form->Places();
    }
    QTemporaryDir folder_;
};

TEST_F(FirstStart, APlaceIsRememberedOnlyOnceItLoaded) {
    AddFile(QStringLiteral("shell32.dll"), {kRed});
    const QByteArray good = QFile::encodeName(folder_.path());
    const QByteArray missing = QFile::encodeName(folder_.filePath(QStringLiteral("gone")));

    EXPECT_TRUE(RunAndRestart({missing}).empty()) << "nothing loaded: a plain start next time";
    EXPECT_EQ(RunAndRestart({good}), std::vector<QByteArray>{good});
    form.reset();
    EXPECT_EQ(RunAndRestart({missing}), std::vector<QByteArray>{good})
        << "a mistyped path does not replace a place that loaded";
    form.reset();
    EXPECT_EQ(RunAndRestart({missing, good}), std::vector<QByteArray>{good})
        << "of several, those that loaded";
    form.reset();
    ASSERT_TRUE(QDir(folder_.path()).removeRecursively());
    EXPECT_TRUE(RunAndRestart({good}).empty()) << "a remembered place that is gone is dropped";
}

TEST_F(FirstStart, TheFirstSaveStartsInThePicturesFolderElseHome) {
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto restore = qScopeGuard([&] { qputenv("HOME", savedHome); });
    // Without a pictures folder: home.
    EXPECT_EQ(TForm1::FirstSaveFolder(), home.path());
    // As xdg-user-dir names it.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Bilder")));
    QFile dirs(QDir(config_.path()).filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    dirs.close();
    EXPECT_EQ(TForm1::FirstSaveFolder(), QDir(home.path()).filePath(QStringLiteral("Bilder")));

    AddFile(QStringLiteral("shell32.dll"), {kRed});
    LoadWindow();
    ClickTile(0);
    answers.push_back(std::nullopt);
    Click(form->CButton2);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0], QDir(home.path()).filePath(QStringLiteral("Bilder/shell32.dll-0.png")));
}

TEST_F(FirstStart, TheWindowManagerPlacesTheWindowAtItsDesignedSize) {
    CreateWindow();
    EXPECT_FALSE(form->testAttribute(Qt::WA_Moved)) << "no forced (0, 0)";
    EXPECT_EQ(form->ClientWidth(), 916);
    EXPECT_EQ(form->ClientHeight(), 502);
}

} // namespace
} // namespace morvane::test
