// The selected icon leaving the window: the clipboard, a drag, the tile's
// right-click menu and the keys.
#include "SizedIcons.h"
#include "platform/controls/ErrorReport.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace morvane::test {

// Takes the URLs the window asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // QDesktopServices finds the handler by method name, so Open has to stay a slot of a Q_OBJECT
    // class under exactly this name. While an instance lives, file URLs end up in urls and no file
    // manager starts.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // The registration holds for the whole process, so it is taken back here; otherwise a later
    // file URL would be sent to a destroyed object.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

namespace {

// The 256 px entry of the full group as the reader decodes it.
class Exports : public SizedWindow {
protected:
    // Reads the library from disk again instead of asking the window, which gives the clipboard
    // tests an independent expectation. A group that cannot be read gives a null image.
    QImage LargeEntry() const {
        const auto group = pe::ReadIconGroup(LibraryPath().toStdString(), kFullGroup);
        return group ? DecodedEntry(*group, 3) : QImage();
    }
    // QImage equality compares the pixel format too, and a PNG decoder chooses its own, so the
    // clipboard's images are brought to ARGB32 before they are compared.
    static QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }
};

TEST_F(Exports, CtrlCCopiesTheChosenSizeAsPngAndAsAnImage) {
    // Qt matches shortcuts only in the active window, so a key sent before activation could be
    // lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ClickTile(kFullGroup);
    ChooseSize(256);
    form->ControlList1->SetFocus();
    QTest::keyClick(form->ControlList1, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    // The clipboard offers the same picture twice, as PNG bytes and as image data. A pasting
    // program may take either, so both must match the stored entry.
    EXPECT_EQ(Argb(QImage::fromData(data->data(QStringLiteral("image/png")), "PNG")), LargeEntry());
    ASSERT_TRUE(data->hasImage());
    EXPECT_EQ(Argb(qvariant_cast<QImage>(data->imageData())), LargeEntry());
}

TEST_F(Exports, CopyOfAFileGoneSinceTheLoadIsSaidAndLeavesTheClipboard) {
    ClickTile(kFullGroup);
    ChooseSize(48);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Removed only after the tile and size were chosen: the window still has a selection, and the
    // copy itself is what runs into the missing file. The text set before shows whether the
    // clipboard was touched.
    ASSERT_TRUE(QFile::remove(LibraryPath()));
    HandleExceptions([this] { form->CopySelectedIcon(); });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("is no longer there; nothing was copied.")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(Exports, ADraggedTileIsAPngFileNamedAfterTheIconAndTheImage) {
    ClickTile(kFullGroup);
    ChooseSize(48);
    const std::unique_ptr<QMimeData> selected = form->TileDragData(kFullGroup);
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->urls().size(), 1);
    const QString file = selected->urls()[0].toLocalFile();
    // The name is the library's file name, a dash and the icon's index, so index 0 of sizes.dll
    // gives sizes.dll-0.png and the group dragged below, index 1, gives sizes.dll-1.png.
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("sizes.dll-0.png"));
    const QImage written(file, "PNG");
    EXPECT_EQ(written.size(), QSize(48, 48)) << "the selected tile at the chosen size";
    EXPECT_EQ(written.pixel(24, 24), k48Colour);
    EXPECT_EQ(qvariant_cast<QImage>(selected->imageData()).size(), QSize(48, 48));
    EXPECT_TRUE(selected->hasFormat(QStringLiteral("image/png")));

    // This tile is not the selected one, so the 48 chosen above does not apply to it and its
    // picture comes out at 32 × 32.
    const std::unique_ptr<QMimeData> other = form->TileDragData(kDibGroup);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->urls().size(), 1);
    EXPECT_EQ(QFileInfo(other->urls()[0].toLocalFile()).fileName(),
              QStringLiteral("sizes.dll-1.png"));
    EXPECT_EQ(QImage(other->urls()[0].toLocalFile()).size(), QSize(32, 32))
        << "any other tile as it shows";
    // No tile has the number 99; the result is a null pointer, not empty drag data.
    EXPECT_EQ(form->TileDragData(99), nullptr);
}

TEST_F(Exports, RightClickSelectsTheTileAndOffersItsActions) {
    QMenu* menu = RightClickTile(kDibGroup);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. 1")) << "selected as by a click";
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        // Separators have no text of their own and would put empty strings into the list compared
        // below. A tab in an action's text divides the label from the shortcut shown beside it.
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    EXPECT_EQ(
        texts,
        (QStringList{QStringLiteral("Copy\tCtrl+C"), QStringLiteral("Save PNG\u2026\tCtrl+S"),
                     QStringLiteral("Save ICO\u2026\tCtrl+Shift+S"),
                     QStringLiteral("Save all sizes\u2026"), QStringLiteral("Export\u2026\tCtrl+E"),
                     QStringLiteral("Copy icon location"), QStringLiteral("Open containing folder"),
                     QStringLiteral("Make launcher\u2026"),
                     QStringLiteral("Set icon of launcher\u2026")}));
    menu->close();
    // A deletion deferred at closing needs a turn of the event loop, so events run before the menu
    // is looked up by its object name.
    SpinEvents(20);
    ASSERT_EQ(form->findChild<QMenu*>(QStringLiteral("TileMenu")), nullptr) << "gone when closed";
    EXPECT_EQ(RightClick(form->ControlList1, QPoint(form->ControlList1->Width() - 30, 400)),
              nullptr)
        << "beside the tiles, no menu";
}

TEST_F(Exports, MenuActionsCopySaveAndOpen) {
    QMenu* menu = RightClickTile(kFullGroup);
    ASSERT_NE(menu, nullptr);
    Trigger(menu, "CopyLocationAction");
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("C:\\Windows\\system32\\sizes.dll,0"));

    // No size was chosen in this test, so the copy is 32 × 32, unlike the 256 px copy made after
    // ChooseSize.
    Trigger(menu, "CopyAction");
    EXPECT_EQ(qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData()).size(),
              QSize(32, 32));

    // Each entry in answers replies to one save dialog: a path accepts it, nullopt cancels it. The
    // path has no extension here, and the file written is every.ico.
    answers.push_back(out.filePath(QStringLiteral("every")));
    Trigger(menu, "SaveAllSizesAction");
    const auto group = pe::ReadIconGroup(LibraryPath().toStdString(), kFullGroup);
    ASSERT_TRUE(group);
    // The expected bytes are encoded from the group as read straight from the library, so the
    // saved file must hold all its entries unchanged, byte for byte.
    const std::vector<std::uint8_t> expected = pe::EncodeIcoFile(*group);
    QFile every(out.filePath(QStringLiteral("every.ico")));
    ASSERT_TRUE(every.open(QIODevice::ReadOnly));
    EXPECT_EQ(every.readAll(), QByteArray(reinterpret_cast<const char*>(expected.data()),
                                          static_cast<qsizetype>(expected.size())));

    // Cancelling writes nothing, but the suggestion is still recorded in offered, which is all the
    // two dialogs below are opened for.
    answers.push_back(std::nullopt);
    Trigger(menu, "SavePngAction");
    EXPECT_EQ(offered.back(), out.filePath(QStringLiteral("sizes.dll-0.png")))
        << "in the folder the last save went to";
    answers.push_back(std::nullopt);
    Trigger(menu, "SaveIcoAction");
    EXPECT_EQ(offered.back(), out.filePath(QStringLiteral("every.ico")))
        << "the same icon again in that dialog";

    // Must exist before the action is triggered, or the desktop would really open the folder.
    OpenedUrls opened;
    Trigger(menu, "OpenFolderAction");
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(system32_)});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

struct KeyCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores, and
    // must differ from case to case.
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* offered; // the dialog's suggestion; nullptr: a reload
};

// WithParamInterface adds the parameter to the existing Exports fixture, so these tests start from
// the same window as the others.
class Keys : public Exports, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, ReloadAndSave) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ClickTile(kStandardOnly);
    AddFile(QStringLiteral("more.dll"), {kCyan}); // seen by a reload only
    answers.push_back(std::nullopt);
    QTest::keyClick(form->ControlList1, static_cast<Qt::Key>(GetParam().key), GetParam().modifiers);
    if (GetParam().offered == nullptr) {
        EXPECT_TRUE(offered.isEmpty());
        // The single icon of more.dll makes the total 5, a count the catalogue can reach only by
        // reading the folder again after the window was loaded.
        EXPECT_EQ(IconItems.size(), 5u) << "a load ran";
    } else {
        ASSERT_EQ(offered.size(), 1);
        // Nothing has been saved in this test, so the suggestion lies in the folder for a first
        // save.
        EXPECT_EQ(offered[0],
                  QDir(TForm1::FirstSaveFolder()).filePath(QString::fromUtf8(GetParam().offered)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, Keys,
    ::testing::Values(KeyCase{"F5Reloads", Qt::Key_F5, Qt::NoModifier, nullptr},
                      KeyCase{"CtrlSSavesPng", Qt::Key_S, Qt::ControlModifier, "sizes.dll-2.png"},
                      KeyCase{"CtrlShiftSSavesIco", Qt::Key_S,
                              Qt::ControlModifier | Qt::ShiftModifier, "sizes.dll-2.ico"}),
    [](const auto& info) { return std::string(info.param.name); });

// No tile is clicked, so both keys find nothing to act on; they must end quietly, with neither a
// dialog nor an error.
TEST_F(Exports, SavingKeysWithNothingSelectedAskNothing) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ControlList1->SetFocus();
    QTest::keyClick(form->ControlList1, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form->ControlList1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
} // namespace morvane::test

#include "ExportTest.moc"
