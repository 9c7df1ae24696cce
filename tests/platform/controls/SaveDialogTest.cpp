/*
 * Exercises the save-picture dialog from three sides: its filter strings alone, Execute with the
 * answer coming from a callback, and the QFileDialog that CreateFileDialog builds. The preview
 * pane is also tested by itself, on files written into a temporary folder that goes away with the
 * test. Pane and window share one path of control: a file name reaches SetFileName, and the tests
 * then read back the picture and its rectangle. In the window tests that name comes from the
 * offered file, the current file or the file under the mouse.
 */
#include "platform/controls/SaveDialog.h"

#include "QtTestApplication.h"
#include "platform/controls/PicturePreview.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace morvane::test {
namespace {

TEST(SaveDialogTest, FilterStringsBecomeQtFilters) {
    // The string alternates label and masks. A label that already ends in its mask is kept as it
    // is, while "All files" has its mask added in brackets.
    EXPECT_EQ(TSavePictureDialog::QtFilters(
                  QStringLiteral("Portable Network Graphics (*.png)|*.png|All files|*")),
              (QStringList{QStringLiteral("Portable Network Graphics (*.png)"),
                           QStringLiteral("All files (*)")}));
    // Masks are split by semicolons in the source string but by spaces in a Qt name filter.
    EXPECT_EQ(TSavePictureDialog::QtFilters(QStringLiteral("Pictures|*.png;*.ico")),
              QStringList{QStringLiteral("Pictures (*.png *.ico)")});
    EXPECT_TRUE(TSavePictureDialog::QtFilters(QString()).isEmpty());
}

// Answers Execute from a callback and records the name the dialog held at each call. The callback
// is set on the class, not on one dialog, and captures this fixture, so TearDown has to clear it
// before the fixture dies.
struct AnsweredDialog : ::testing::Test {
    TSavePictureDialog dialog;
    std::optional<QString> answer;
    QStringList offered;

    void SetUp() override {
        TSavePictureDialog::SetAnswer([this](const TSavePictureDialog& d) {
            offered << d.FileName();
            return answer;
        });
    }
    void TearDown() override { TSavePictureDialog::SetAnswer({}); }
};

TEST_F(AnsweredDialog, ConfirmingSetsFileNameAndOffersItNextTime) {
    // The name has no extension although it is meant as a picture; it must come back exactly as
    // answered.
    answer = QStringLiteral("/tmp/icon");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/tmp/icon"));
    dialog.SetFileName(QStringLiteral("/tmp/icon.png"));
    EXPECT_TRUE(dialog.Execute());
    // The first call offers an empty name because none was set yet; the second offers the name set
    // in between, not the earlier answer.
    EXPECT_EQ(offered, (QStringList{QString(), QStringLiteral("/tmp/icon.png")}));
}

TEST_F(AnsweredDialog, CancellingChangesNothing) {
    dialog.SetFileName(QStringLiteral("/tmp/kept.png"));
    // An optional without a value and, further down, one holding an empty string must both make
    // Execute return false.
    answer.reset();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/tmp/kept.png"));
    answer = QString();
    EXPECT_FALSE(dialog.Execute()) << "an empty name is a cancel";
}

// Files a user may point the dialog at, each made in a fresh folder.
struct PreviewCase {
    const char* name;
    std::function<void(const QString& path)> make;
    QSize shown; // empty: nothing shown
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PreviewCase; otherwise a failure would print the struct's raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

// The format is passed explicitly because the parameterized cases use a path without an extension,
// from which Qt could not choose one. A failed ASSERT leaves this helper, not the calling test.
void WriteImage(const QString& path, QSize size, const char* format) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(0xFF2050A0);
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

void WriteText(const QString& path, const QByteArray& bytes) {
    // The destructor closes the file on return, so the bytes are on disk before the preview reads
    // them.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class PreviewFiles : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewFiles, ShowWhatIsAPictureAndNothingElse) {
    QTemporaryDir dir;
    // Without an extension, a PNG or ICO can be recognised by its content alone.
    const QString path = dir.filePath(QStringLiteral("file"));
    GetParam().make(path);
    TPicturePreview preview;
    preview.resize(200, 200);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open would hang the test.
    preview.SetFileName(path); // returns at once, even for a FIFO
    EXPECT_EQ(preview.FileName(), path);
    // The {} in the cases is a default QSize of -1 x -1, which counts as empty.
    if (GetParam().shown.isEmpty()) {
        EXPECT_TRUE(preview.Picture().isNull());
    } else {
        EXPECT_EQ(preview.Picture().size(), GetParam().shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewFiles,
    ::testing::Values(
        PreviewCase{"Png",
                    [](const QString& p) {
                        WriteImage(p, {48, 32}, "PNG");
                    },
                    {48, 32}},
        PreviewCase{"Ico",
                    [](const QString& p) {
                        WriteImage(p, {32, 32}, "ICO");
                    },
                    {32, 32}},
        PreviewCase{"Missing", [](const QString&) {}, {}},
        PreviewCase{"Empty", [](const QString& p) { WriteText(p, {}); }, {}},
        PreviewCase{"NotAPicture", [](const QString& p) { WriteText(p, "MZ not a picture"); }, {}},
        PreviewCase{"TruncatedPng",
                    [](const QString& p) {
                        WriteImage(p, {64, 64}, "PNG");
                        // Forty bytes keep the 8-byte signature and the 25-byte header chunk, so
                        // the file still declares 64 x 64 but has no usable pixel data.
                        QFile::resize(p, 40);
                    },
                    {}},
        PreviewCase{"DeclaresAHugePicture",
                    [](const QString& p) {
                        // At one pixel high this is just 5000 pixels, so the declared width, not
                        // the amount of data, must keep it from being shown.
                        WriteImage(p, {5000, 1}, "PNG");
                    },
                    {}},
        PreviewCase{"Folder", [](const QString& p) { QDir().mkpath(p); }, {}},
        PreviewCase{"Fifo",
                    [](const QString& p) {
                        ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
                    },
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PicturePreviewTest, ShrinksLargePicturesToFitAndCentresSmallOnes) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.png"));
    const QString small = dir.filePath(QStringLiteral("small.png"));
    WriteImage(big, {400, 200}, "PNG");
    WriteImage(small, {16, 16}, "PNG");
    TPicturePreview preview;
    preview.resize(176, 176);
    preview.SetFileName(big);
    // A margin of 8 leaves 160 x 160. The 400 x 200 picture shrinks by 0.4 to 160 x 80, and half
    // of the 80 spare rows puts it 40 below the margin.
    EXPECT_EQ(preview.PictureRect(), QRect(8, 8 + 40, 160, 80));
    preview.SetFileName(small);
    // Small pictures are not enlarged: (176 - 16) / 2 = 80 on both axes.
    EXPECT_EQ(preview.PictureRect(), QRect(80, 80, 16, 16));
    preview.SetFileName(QString());
    EXPECT_TRUE(preview.Picture().isNull());
    EXPECT_TRUE(preview.PictureRect().isNull());
}

// The window itself: our own dialog, the pane beside the file list, and the
// pane following the file under the cursor.
TEST(SaveDialogWindowTest, HasAPicturePaneBesideTheFileList) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("shown.png"));
    WriteImage(picture, {24, 24}, "PNG");
    TSavePictureDialog dialog;
    dialog.SetFilter(QStringLiteral("Portable Network Graphics (*.png)|*.png|All files|*"));
    dialog.SetFileName(dir.filePath(QStringLiteral("icon.png")));
    const std::unique_ptr<QFileDialog> window = dialog.CreateFileDialog();
    // The pane is a child widget, which needs Qt's own dialog; a native one has no widgets to put
    // it beside.
    EXPECT_TRUE(window->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(window->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(window->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(window->selectedNameFilter(), QStringLiteral("Portable Network Graphics (*.png)"));
    auto* preview = window->findChild<TPicturePreview*>();
    ASSERT_NE(preview, nullptr);

    window->resize(900, 500);
    window->show();
    // Positions are compared below, so the layout must have been applied to a shown window first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The side bar and the file list share the dialog's splitter.
    auto* list = window->findChild<QSplitter*>(QStringLiteral("splitter"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(preview->isVisible());
    // Both rectangles are mapped to window coordinates, since the two widgets need not share a
    // parent.
    const QRect listArea(list->mapTo(window.get(), QPoint()), list->size());
    const QRect paneArea(preview->mapTo(window.get(), QPoint()), preview->size());
    EXPECT_GE(paneArea.left(), listArea.right()) << "beside the list, not over it";
    EXPECT_GE(paneArea.width(), 160);

    // Emitting the signal stands in for moving the cursor in the list; the pane must have reacted
    // by the time emit returns.
    emit window->currentChanged(picture);
    EXPECT_EQ(preview->Picture().size(), QSize(24, 24));
    // This leaves the folder as the current path, which the check after the Leave event expects to
    // see again.
    emit window->currentChanged(dir.path());
    EXPECT_TRUE(preview->Picture().isNull()) << "a folder shows nothing";

    // The mouse resting on a file in the list shows it; leaving, the current again.
    auto* files = window->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(files, nullptr);
    // The file system model reads folders in the background, so its rows arrive some time after
    // the window is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) > 0; }));
    // The folder holds just shown.png, as icon.png was named but never written, so row 0 is the
    // picture.
    const QModelIndex first = files->model()->index(0, 0, files->rootIndex());
    emit files->entered(first);
    EXPECT_EQ(preview->FileName(), picture);
    EXPECT_EQ(preview->Picture().size(), QSize(24, 24));
    QEvent leave(QEvent::Leave);
    // Item views receive mouse events through their viewport, so the Leave event goes there and
    // not to the view.
    QApplication::sendEvent(files->viewport(), &leave);
    EXPECT_EQ(preview->FileName(), dir.path());
    window->reject();
}

TEST(SaveDialogWindowTest, OpensShowingTheOfferedFileWhenItExists) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("kept.png"));
    WriteImage(picture, {40, 20}, "PNG");
    TSavePictureDialog dialog;
    dialog.SetFileName(picture);
    const std::unique_ptr<QFileDialog> window = dialog.CreateFileDialog();
    auto* preview = window->findChild<TPicturePreview*>();
    ASSERT_NE(preview, nullptr);
    // The window was neither shown nor sent a signal, so CreateFileDialog itself must have loaded
    // the offered file.
    EXPECT_EQ(preview->Picture().size(), QSize(40, 20));
}

} // namespace
} // namespace morvane::test
