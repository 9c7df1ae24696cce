/*
 * Checks the dialog that picks files or a folder, both with its window replaced by a canned answer
 * and with the real window. In the first case a hook supplies the paths or a cancellation. In the
 * second the window is built without being run, so the test can press its buttons and then ask
 * which paths were chosen.
 */
#include "platform/controls/OpenDialog.h"

#include "QtTestApplication.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

TEST(OpenDialogTest, AnAnswerStandsInForTheWindow) {
    TOpenPlaceDialog dialog;
    std::optional<QStringList> answer = QStringList{QStringLiteral("/a"), QStringLiteral("/b")};
    // The hook reads the local variable by reference, so resetting it later turns the same hook
    // into a cancellation.
    TOpenPlaceDialog::SetAnswer([&](const TOpenPlaceDialog&) { return answer; });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Paths(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    answer.reset();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Paths().size(), 2) << "cancelling changes nothing";
    // The hook is static and refers to a local variable, so it must be removed before that
    // variable is gone.
    TOpenPlaceDialog::SetAnswer({});
}

// The window: our own dialog, several files at once, and a button that
// takes the folder instead.
TEST(OpenDialogTest, TheWindowChoosesFilesOrTheFolder) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("inner")));
    // Opening for writing creates the empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(dir.filePath(QStringLiteral("a.dll"))).open(QIODevice::WriteOnly);
    TOpenPlaceDialog dialog;
    dialog.SetInitialDir(dir.path());
    // Descriptions and patterns alternate, separated by a bar.
    dialog.SetFilter(QStringLiteral("Files with icons|*.dll|All files|*"));
    const std::unique_ptr<QFileDialog> window = dialog.CreateFileDialog();
    EXPECT_TRUE(window->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(window->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(window->directory().absolutePath(), dir.path());
    auto* folder = window->findChild<QPushButton*>(QStringLiteral("openFolderButton"));
    ASSERT_NE(folder, nullptr);

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    folder->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(TOpenPlaceDialog::ChosenPaths(*window), QStringList{dir.path()});

    const std::unique_ptr<QFileDialog> cancelled = dialog.CreateFileDialog();
    cancelled->show();
    cancelled->reject();
    // A rejected window gives an empty list, not the folder it was showing.
    EXPECT_TRUE(TOpenPlaceDialog::ChosenPaths(*cancelled).isEmpty());
}

} // namespace
} // namespace morvane::test
