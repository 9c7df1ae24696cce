// Many icons at once in the window: several tiles selected by mouse and
// keys, the Export dialog and the export beside the window, its end line
// and problems, and copying several icons as files.
#include "SizedIcons.h"
#include "common/ScopedEnvironmentVariable.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace morvane::test {
namespace {

// The tests count on the base window having loaded four entries, all of them from sizes.dll with
// indexes 0 to 3.
class ManyIcons : public SizedWindow {
protected:
    void ClickTileWith(int tile, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(form->ControlList1, Qt::LeftButton, modifiers,
                          form->ControlList1->ItemRect(tile).center());
    }
    // Opens the dialog and sets its folder to `folder` under the test's own.
    TExportDialog* OpenDialog(const QString& folder) {
        // Goes through the keyboard shortcut instead of calling the form, so the shortcut is
        // tested along with the dialog.
        QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
        TExportDialog* dialog = form->ExportDialog();
        EXPECT_NE(dialog, nullptr);
        // ASSERT cannot be used in a function that returns a value, so the pointer is checked by
        // hand and callers have to assert it again.
        if (dialog != nullptr) {
            dialog->Edit2->SetText(out_.filePath(folder));
        }
        return dialog;
    }
    // Lets events run while waiting, so the window can take in the results of the work beside it.
    // Copies and drags of many icons are waited for in the same way. The result is false if
    // SpinUntil gives up.
    bool Finish() {
        return SpinUntil([this] { return !form->ExportRunning(); });
    }
    // Hidden files are included so that an unfinished file under a dotted name would show up.
    // Sorting by name makes the result comparable with a fixed list, and a folder that does not
    // exist gives an empty one.
    QStringList Files(const QString& folder) const {
        return QDir(out_.filePath(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QTemporaryDir out_;
};

TEST_F(ManyIcons, CtrlAndShiftSelectTheHeaderCountsThemEscGoesBack) {
    ClickTile(0);
    ClickTileWith(2, Qt::ControlModifier);
    EXPECT_EQ(form->SelectedEntries(), (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(form->Label10->Caption().endsWith(QStringLiteral("2 selected")))
        << form->Label10->Caption().toStdString();
    EXPECT_TRUE(form->CButton9->Visible()) << "Export\u2026 in the header";
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 2")) << "the preview follows";
    ClickTileWith(3, Qt::ShiftModifier);
    // The range replaces the earlier selection: tile 0 drops out and tiles 2 and 3 remain.
    EXPECT_EQ(form->SelectedEntries().size(), 2u) << "from the anchor, tile 2, to 3";
    QTest::keyClick(form->ControlList1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->SelectedEntries().size(), 4u);
    QTest::keyClick(form->ControlList1, Qt::Key_Escape);
    // Esc goes back to the current tile, the last one clicked, and does not clear the selection
    // altogether. With a single icon left, the count and the Export button leave the header.
    EXPECT_EQ(form->SelectedEntries(), std::vector<std::size_t>{3});
    EXPECT_FALSE(form->Label10->Caption().contains(QStringLiteral("selected")));
    EXPECT_FALSE(form->CButton9->Visible());
}

// The anchor stays at tile 1 throughout: Right gives 1 to 2, End stretches that to 1 to 3, and
// Home turns it round to 0 to 1. An anchor that moved along with the current tile would give other
// ranges.
TEST_F(ManyIcons, ShiftWithTheKeysExtendsFromTheTileClicked) {
    ClickTile(1);
    QTest::keyClick(form->ControlList1, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(form->ControlList1, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(form->SelectedEntries(), (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 3"));
    QTest::keyClick(form->ControlList1, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(form->SelectedEntries(), (std::vector<std::size_t>{0, 1}));
}

TEST_F(ManyIcons, TheSizesAndFolderOfAnExportAreRemembered) {
    ExportChoices choices;
    choices.what = ExportWhat::Loaded;
    choices.sizes = {24, 96};
    choices.eachStoredSize = true;
    choices.folder = out_.filePath("kept");
    QString why;
    ASSERT_TRUE(form->StartExport(choices, &why)) << why.toStdString();
    // The export has to end before the window is destroyed below.
    form->WaitForExport();
    form->SaveSettings();
    // The first window is gone before the second is made, so the choices offered there can come
    // only from the saved settings.
    form.reset();
    CreateWindow();
    form->ShowExportDialog();
    ASSERT_NE(form->ExportDialog(), nullptr);
    // Read before any field of the dialog is touched, so these are the values it was opened with.
    const ExportChoices offered = form->ExportDialog()->Choices();
    EXPECT_EQ(offered.sizes, (std::vector<int>{24, 96}));
    EXPECT_TRUE(offered.eachStoredSize);
    EXPECT_EQ(offered.folder, out_.filePath("kept"));
}

TEST_F(ManyIcons, TheDialogExportsTheSelectedBesideTheWindowWithSaveSizedPixels) {
    ClickTile(0);
    ClickTileWith(1, Qt::ControlModifier);
    TExportDialog* dialog = OpenDialog("out");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Sets each box, ticked or not, so the result does not depend on which sizes the dialog offers
    // at first.
    for (std::size_t i = 0; i < dialog->SizeBoxes.size(); ++i) {
        dialog->SizeBoxes[i]->SetChecked(i == 0 || i == 5); // 16 and 48
    }
    Click(dialog->CButton2);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(Finish());
    // Two icons at two sizes make four files, named by file, index and size.
    EXPECT_EQ(Files("out"), (QStringList{"sizes.dll-0-16.png", "sizes.dll-0-48.png",
                                         "sizes.dll-1-16.png", "sizes.dll-1-48.png"}));
    EXPECT_TRUE(form->ExportEndLine().startsWith(QStringLiteral("4 files written to ")))
        << form->ExportEndLine().toStdString();
    EXPECT_TRUE(form->CPanel8->Visible());
    // The very pixels Save PNG writes at 48.
    PngImage saved;
    // Decodes icon 0 at 48 straight from the library, without the export, as the reference for the
    // exported file.
    ASSERT_TRUE(SourceFile(QFile::encodeName(LibraryPath())).DecodeBestPng(&saved, 0, 48));
    const QImage exported(out_.filePath("out/sizes.dll-0-48.png"));
    // QImage treats images of different formats as unequal even when their colours match, so both
    // are brought to the same format first.
    EXPECT_EQ(exported.convertToFormat(QImage::Format_ARGB32),
              saved.ToImage().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(ManyIcons, EscLeavesTheDialogWhereverItsFocusIsAndExportsNothing) {
    ClickTile(0);
    // The second round puts the focus into the pattern's editor, where a text field could take Esc
    // for itself and empty its text instead of closing the dialog.
    for (const bool inPattern : {false, true}) {
        TExportDialog* dialog = OpenDialog("out");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        QWidget* focus = inPattern ? static_cast<QWidget*>(dialog->Edit1->Editor())
                                   : static_cast<QWidget*>(dialog);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << "focus in the pattern: " << inPattern;
        // Compared with the default pattern, which a freshly made ExportChoices holds.
        EXPECT_EQ(dialog->Edit1->Text(), ExportChoices{}.pattern) << "the field is not emptied";
        EXPECT_FALSE(form->ExportRunning());
    }
    // The folder was entered in both rounds, yet naming it in the dialog must not create it.
    EXPECT_FALSE(QDir(out_.filePath("out")).exists());
}

TEST_F(ManyIcons, APatternLeavingTheFolderIsRefusedBeforeAnythingStarts) {
    ClickTile(0);
    TExportDialog* dialog = OpenDialog("out");
    ASSERT_NE(dialog, nullptr);
    // The first pattern climbs out of the folder. The last lacks {size}, so icon 0 at 16 and at 48
    // would both be called sizes.dll-0.
    for (const QString& pattern : {QStringLiteral("../{file}-{index}-{size}"), QString(),
                                   QStringLiteral("{file}-{index}")}) {
        dialog->Edit1->SetText(pattern);
        Click(dialog->CButton2);
        EXPECT_FALSE(dialog->Problem().isEmpty()) << pattern.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(form->ExportRunning());
    }
    // Refused patterns must not leave even an empty folder behind.
    EXPECT_FALSE(QDir(out_.filePath("out")).exists());
    dialog->Edit1->SetText(QStringLiteral("../{file}"));
    EXPECT_EQ(dialog->Label5->Caption(), QString()) << "no example of a name never written";
    // {name} is the file name without its extension, where {file} keeps it: "sizes" against
    // "sizes.dll". The extension .png is added to the pattern's result.
    dialog->Edit1->SetText(QStringLiteral("{name}_{index}_{size}"));
    EXPECT_EQ(dialog->Label5->Caption(), QStringLiteral("sizes_0_16.png"));
}

TEST_F(ManyIcons, ASecondExportIsRefusedAndACancelLeavesOnlyWholeFiles) {
    ExportChoices choices;
    choices.what = ExportWhat::Loaded;
    // Ten sizes of four icons make 40 files, enough work for the export to be still running when
    // the second one is asked for and when Cancel is clicked.
    choices.sizes = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};
    choices.folder = out_.filePath("many");
    QString why;
    ASSERT_TRUE(form->StartExport(choices, &why)) << why.toStdString();
    EXPECT_TRUE(form->CButton6->Visible()) << "Cancel beside the bar";
    EXPECT_FALSE(form->StartExport(choices, &why));
    EXPECT_EQ(why, QStringLiteral("An export is running already."));
    Click(form->CButton6);
    form->WaitForExport();
    EXPECT_FALSE(form->CButton6->Visible());
    // How many files were finished before the cancel depends on timing, so no count is expected;
    // whatever is there must be a complete image under its final name.
    for (const QString& name : Files("many")) {
        EXPECT_FALSE(name.startsWith('.')) << "no file left aside: " << name.toStdString();
        EXPECT_FALSE(QImage(out_.filePath("many/" + name)).isNull()) << name.toStdString();
    }
}

TEST_F(ManyIcons, AFileGoneSinceTheLoadIsListedAndTheOthersAreWritten) {
    ASSERT_TRUE(
        testing::WriteBytes(SystemFile(QStringLiteral("other.dll")), testing::PeWithIcons({kRed})));
    form->LoadIcons();
    // Four entries from sizes.dll and one from other.dll.
    ASSERT_EQ(IconItems.size(), 5u);
    // Removed after the load, so its entry is still in the list while the export, which reads the
    // source again, no longer finds it.
    ASSERT_TRUE(QFile::remove(SystemFile(QStringLiteral("other.dll"))));
    ExportChoices choices;
    choices.what = ExportWhat::Loaded;
    choices.sizes = {32};
    choices.folder = out_.filePath("gone");
    QString why;
    ASSERT_TRUE(form->StartExport(choices, &why)) << why.toStdString();
    ASSERT_TRUE(Finish());
    // One size for each of the four entries that can still be read; the fifth becomes the problem
    // below instead of stopping the export.
    EXPECT_EQ(Files("gone").size(), 4);
    EXPECT_TRUE(form->ExportEndLine().endsWith(QStringLiteral(", 1 problem")))
        << form->ExportEndLine().toStdString();
    ASSERT_EQ(form->ExportProblems().size(), 1);
    EXPECT_EQ(form->ExportProblems()[0], QStringLiteral("other.dll: the file is no longer there"));
    EXPECT_TRUE(form->CButton8->Visible()) << "Problems\u2026";
}

TEST_F(ManyIcons, CopyingSeveralGivesTheirFilesAndNames) {
    ClickTile(0);
    ClickTileWith(2, Qt::ControlModifier);
    form->CopySelectedIcon();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 2);
    // One name per line in the order of the tiles. The names carry no size, unlike those of an
    // export.
    EXPECT_EQ(data->text(), QStringLiteral("sizes.dll-0.png\nsizes.dll-2.png"));
    // Opening the first URL proves that the file was really written, at the size of the loaded
    // icons.
    const QImage first(data->urls()[0].toLocalFile());
    EXPECT_EQ(first.size(), QSize(32, 32));
}

// More icons than a copy or a drag writes at once, in a file of their own.
class ManyMoreIcons : public ManyIcons {
protected:
    // Eight above the limit, so more.dll alone is enough to take the way beside the window.
    // Together with the four icons of sizes.dll, kMore + 4 are selected.
    static constexpr int kMore = static_cast<int>(TForm1::kManyIconsAtOnce) + 8;
    void SetUp() override {
        ManyIcons::SetUp();
        // The window's own folder for copied files goes below the test's.
        tmpDir_.emplace("TMPDIR", QFile::encodeName(temp_.path()));
        AddFile(QStringLiteral("more.dll"), std::vector<std::uint32_t>(kMore, kGreen));
        form->LoadIcons();
        ASSERT_EQ(IconItems.size(), static_cast<std::size_t>(kMore) + 4);
        // Makes tile 0 the current one before everything is selected.
        ClickTile(0);
        QTest::keyClick(form->ControlList1, Qt::Key_A, Qt::ControlModifier);
    }
    void TearDown() override {
        // The base is torn down first, so whatever it still does with the window happens under the
        // test's TMPDIR; the old value comes back afterwards.
        ManyIcons::TearDown();
        tmpDir_.reset();
    }
    // Every file below the window's folder for copies and drags.
    QStringList TemporaryFiles() const {
        QStringList files;
        // Looks into subfolders and at hidden files, so a leftover cannot be missed because of
        // where it lies or how it is named.
        QDirIterator at(temp_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (at.hasNext()) {
            files << at.next();
        }
        return files;
    }
    // Declared before tmpDir_ and therefore destroyed after it: the variable stops naming the
    // folder before the folder is removed.
    QTemporaryDir temp_;
    // Optional, because the variable is changed only during SetUp and restored at a chosen point
    // in TearDown.
    std::optional<testing::ScopedEnvironmentVariable> tmpDir_;
};

TEST_F(ManyMoreIcons, CopyRunsBesideTheWindowAndGivesTheClipboardTheFilesWhenDone) {
    // A known text that must stay on the clipboard until all files are written, so that a paste in
    // the meantime still gives the old content.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(form->ControlList1, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(form->PreparingManyIcons()) << "not written on the window's thread";
    EXPECT_TRUE(form->CButton6->Visible()) << "the bar's Cancel";
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    // The window takes input meanwhile, and a second copy is told to wait.
    const QString before = form->Label3->Caption();
    QTest::keyClick(form->ControlList1, Qt::Key_Right);
    EXPECT_NE(form->Label3->Caption(), before) << "the arrow moved the current tile";
    ClickTile(0);
    // Selects everything again after the arrow and the click, so the second copy is another large
    // one.
    QTest::keyClick(form->ControlList1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->ControlList1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(form->Label15->Caption().startsWith(QStringLiteral("Icons are being written")))
        << form->Label15->Caption().toStdString();
    QString why;
    EXPECT_FALSE(form->StartExport(ExportChoices{}, &why));
    // An export is refused for the same reason and in the same words as the second copy, since one
    // such job runs at a time.
    EXPECT_EQ(why, form->Label15->Caption());

    ASSERT_TRUE(Finish());
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasUrls());
    EXPECT_EQ(data->urls().size(), kMore + 4);
    const QStringList names = data->text().split('\n');
    ASSERT_EQ(names.size(), kMore + 4);
    EXPECT_TRUE(names.contains(QStringLiteral("more.dll-0.png")));
    EXPECT_TRUE(names.contains(QStringLiteral("sizes.dll-3.png")));
    for (const QUrl& url : data->urls()) {
        // Opens each file, so a URL put on the clipboard before its file was complete would be
        // found here.
        EXPECT_EQ(QImage(url.toLocalFile()).size(), QSize(32, 32)) << url.toString().toStdString();
    }
    EXPECT_EQ(form->ExportEndLine(), QStringLiteral("%1 files copied").arg(kMore + 4));
    EXPECT_FALSE(form->CButton7->Visible()) << "no folder of the user's to show";
}

TEST_F(ManyMoreIcons, ACancelledCopyLeavesNoFileAndTheClipboardAsItWas) {
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(form->ControlList1, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(form->PreparingManyIcons());
    Click(form->CButton6);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(form->ExportEndLine(), QStringLiteral("Cancelled: nothing was copied."));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    // Files finished before the cancel have to be removed as well, not just the one being written.
    EXPECT_EQ(TemporaryFiles(), QStringList());
}

TEST_F(ManyMoreIcons, ADragOfManyIsPreparedFirstThenTakesTheFilesAtOnce) {
    // The call returns nothing but starts the writing, so a drag of this many icons takes two
    // attempts: the first prepares the files and the second carries them.
    EXPECT_EQ(form->TileDragData(1), nullptr) << "nothing to drag until they are written";
    ASSERT_TRUE(form->PreparingManyIcons());
    ASSERT_TRUE(Finish());
    EXPECT_EQ(form->ExportEndLine(),
              QStringLiteral("%1 files ready: drag the selected icons again.").arg(kMore + 4));
    const std::unique_ptr<QMimeData> data = form->TileDragData(1);
    ASSERT_NE(data, nullptr);
    // A second run started here would mean that the finished files were not recognised as
    // belonging to this selection.
    EXPECT_FALSE(form->PreparingManyIcons()) << "the prepared files, not written again";
    EXPECT_EQ(data->urls().size(), kMore + 4);
    EXPECT_EQ(data->text().split('\n').size(), kMore + 4);

    // The prepared files are 32 px wide, so they no longer fit what is asked for, although the
    // selection is the same.
    ChooseSize(48);
    EXPECT_EQ(form->TileDragData(1), nullptr) << "another size is prepared anew";
    ASSERT_TRUE(Finish());
    const std::unique_ptr<QMimeData> larger = form->TileDragData(1);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(QImage(larger->urls().at(0).toLocalFile()).size(), QSize(48, 48));

    form->LoadIcons();
    // Selects everything again after the load, so the drag is once more one of many icons.
    QTest::keyClick(form->ControlList1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->TileDragData(1), nullptr) << "after a load they are prepared anew";
    // Waits for the writing that the last call started, so it is not still running when the window
    // is torn down.
    ASSERT_TRUE(Finish());
}

} // namespace
} // namespace morvane::test
