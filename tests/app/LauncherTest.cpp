// Launchers from the window: "Make launcher…" and "Set icon of launcher…" in
// the tile menu and the preview's, the dialog's proposal, and the files made
// from the selected icon.
#include "SizedIcons.h"
#include "app/LauncherDialog.h"
#include "common/ScopedEnvironmentVariable.h"
#include "core/DesktopEntry.h"
#include "platform/controls/ErrorReport.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace morvane::test {
namespace {

// Replaces both dialogs with prepared answers and sends the data directory to a temporary one, so
// that the launchers and icons land where the tests can read them. A test sets the answer,
// triggers the action, then looks at the proposal, the errors and the files.
class Launchers : public SizedWindow {
protected:
    void SetUp() override {
        SizedWindow::SetUp();
        dataHome_.emplace("XDG_DATA_HOME", QFile::encodeName(data_.path()));
        // Stands in for the dialog: notes what would have been proposed and returns the test's
        // answer. The parameter hides the member of the same name, hence this->.
        LauncherDialog::SetAnswer([this](const LauncherChoice& proposed) {
            this->proposed.push_back(proposed);
            return answer;
        });
        LauncherDialog::SetFileAnswer([this](const QString&) { return desktopFile; });
    }
    void TearDown() override {
        // The handlers are static and hold this fixture's pointer, so they must be gone before it
        // is destroyed.
        LauncherDialog::SetAnswer({});
        LauncherDialog::SetFileAnswer({});
        dataHome_.reset();
        SizedWindow::TearDown();
    }
    void TriggerAndClose(QMenu* menu, const char* action) {
        Trigger(menu, action);
        menu->close();
    }
    QString DataFile(const QString& relative) const { return data_.filePath(relative); }

    QTemporaryDir data_;
    // Optional so that the variable can be set in SetUp and given back in TearDown, not merely
    // with the fixture's lifetime.
    std::optional<testing::ScopedEnvironmentVariable> dataHome_;
    std::vector<LauncherChoice> proposed;
    // Empty means the dialog was cancelled.
    std::optional<LauncherChoice> answer;
    std::optional<QString> desktopFile;
};

TEST_F(Launchers, MakeLauncherWritesTheSelectedIconAtEverySize) {
    ClickTile(kFullGroup);
    // The answer differs from the proposal on purpose: quotes, a percent sign and a space in the
    // prefix all have to survive into the files. In the file name they do not: the name is
    // lowercased and the other characters become single hyphens, giving sizes-tool-100.
    answer = LauncherChoice{QStringLiteral("Sizes \"Tool\" 100%"), LibraryPath(),
                            QStringLiteral("/home/me/my prefix")};
    QMenu* menu = RightClickTile(kFullGroup);
    ASSERT_NE(menu, nullptr);
    TriggerAndClose(menu, "MakeLauncherAction");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0].name, QStringLiteral("sizes"));
    EXPECT_EQ(proposed[0].program, QFileInfo(LibraryPath()).absoluteFilePath());
    EXPECT_EQ(proposed[0].prefix, prefix_.path()) << "the prefix the file lies in";
    // The 24 px file is expected in the colour of the 32 px image, so it is scaled down from the
    // larger one and not up from the 16 px one.
    for (const auto& [size, colour] :
         {std::pair{16, k16Colour}, {24, k32Colour}, {32, k32Colour}, {48, k48Colour}}) {
        // arg() replaces both places of %1, giving 16x16 and so on. A missing file loads as a null
        // image, whose size fails the check below.
        const QImage icon(DataFile(
            QStringLiteral("icons/hicolor/%1x%1/apps/morvane-sizes-tool-100.png").arg(size)));
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_EQ(icon.pixel(size / 2, size / 2), colour) << size;
    }
    EXPECT_EQ(QImage(DataFile("icons/hicolor/256x256/apps/morvane-sizes-tool-100.png")).size(),
              QSize(256, 256));
    QFile entry(DataFile("applications/morvane-sizes-tool-100.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const auto keys = core::ReadDesktopEntryGroup(entry.readAll().toStdString());
    EXPECT_EQ(keys.at("Name"), "Sizes \"Tool\" 100%");
    // Exec is parsed back into arguments and not compared as text, so the quoting may vary. The
    // prefix with its space must stay one argument.
    EXPECT_EQ(
        core::ParseExecValue(keys.at("Exec")),
        (std::vector<std::string>{"env", "WINEPREFIX=/home/me/my prefix", "wine",
                                  QFileInfo(LibraryPath()).absoluteFilePath().toStdString()}));
    EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("LauncherMessage")), nullptr);
}

TEST_F(Launchers, ThePreviewOffersTheMenuAndACancelledDialogWritesNothing) {
    ClickTile(kDibGroup);
    QMenu* menu = RightClick(form->Image2, form->Image2->rect().center());
    ASSERT_NE(menu, nullptr) << "the preview's own menu";
    answer.reset();
    // The dialog is asked once, and without an answer not even the applications folder is made.
    TriggerAndClose(menu, "MakeLauncherAction");
    EXPECT_EQ(proposed.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(DataFile("applications")));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Launchers, AnotherProgramsEntryIsRefusedWithAMessage) {
    QDir().mkpath(DataFile("applications"));
    // The name "sizes" leads to this same file name, but the entry was written by hand here and
    // not by the program.
    QFile theirs(DataFile("applications/morvane-sizes.desktop"));
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("[Desktop Entry]\nName=Theirs\n");
    theirs.close();
    ClickTile(kFullGroup);
    answer = LauncherChoice{QStringLiteral("sizes"), LibraryPath(), prefix_.path()};
    // The refusal is thrown; HandleExceptions turns it into a reported error, which the fixture
    // collects.
    HandleExceptions([this] { form->MakeLauncher(); });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("belongs to another program")));
}

TEST_F(Launchers, SetIconOfLauncherChangesTheChosenEntryKeepingABackup) {
    const QString file = DataFile("game.desktop");
    QFile entry(file);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Game\nExec=game\nIcon=generic\n");
    entry.close();
    desktopFile = file;
    ClickTile(kFullGroup);
    // Runs with the file chosen above as the answer. Icon then holds a theme name and not a path,
    // and the image is stored under that name in the temporary data directory.
    HandleExceptions([this] { form->SetIconOfLauncher(); });
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Opened again by its path, so this reads what now stands there, even if the file was replaced
    // and not rewritten.
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(core::ReadDesktopEntryGroup(entry.readAll().toStdString()).at("Icon"),
              "morvane-game-icon");
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".morvane-backup")));
    EXPECT_EQ(QImage(DataFile("icons/hicolor/48x48/apps/morvane-game-icon.png")).pixel(24, 24),
              k48Colour);
}

TEST(LauncherDialogWindow, ShowsTheProposalInItsFields) {
    TForm form_;
    const QImage icon(32, 32, QImage::Format_ARGB32);
    // Built without being run, so the prepared answers play no part. It has no parent, so the
    // unique_ptr owns it.
    std::unique_ptr<QDialog> dialog(LauncherDialog::Create(
        nullptr, form_, icon,
        {QStringLiteral("App"), QStringLiteral("/a/app.exe"), QStringLiteral("/p")}));
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->text(), "App");
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("ProgramEdit"))->text(), "/a/app.exe");
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("PrefixEdit"))->text(), "/p");
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("MakeButton"))->isDefault());
}

} // namespace
} // namespace morvane::test
