// After a load the highlighted tile, the preview, the labels and both saves
// describe one and the same icon: the one selected before where it is still
// shown, otherwise whatever now sits at the number selected before.
#include "WindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace morvane::test {
namespace {

// Writes a PE file with one icon per colour under the folder browsed.
using Writer = std::function<void(const QString&, std::vector<std::uint32_t>)>;

// The index counts icons within the file and the tile counts over all files shown, so the two part
// as soon as another file sorts in front. The colour is what the preview and both saved files must
// show.
struct ReloadCase {
    const char* name;
    bool subfolders;
    // Changes the folder between the click and the reload.
    std::function<void(const Writer&, QDir)> change;
    // What the selection describes afterwards.
    const char* file;
    int index;
    int tile;
    std::uint32_t colour;
};

class ReloadSelection : public WindowFixture, public ::testing::WithParamInterface<ReloadCase> {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. The parent folder
    // is made first, since the subfolder case writes to sub/ before anything else has created it.
    void Write(const QString& relative, const std::vector<std::uint32_t>& colours) {
        const QString path = folder_.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(testing::WriteBytes(path, testing::PeWithIcons(colours)));
    }
    QString Path(const char* relative) const { return folder_.filePath(QLatin1String(relative)); }

    // Saves the selection both ways and gives the two pictures' middle pixels.
    std::pair<std::uint32_t, std::uint32_t> SavedColours() {
        // Each answer is queued before the click that uses it. The same name without an extension
        // serves both saves, as they complete it to saved.png and saved.ico.
        answers.push_back(out_.filePath(QStringLiteral("saved")));
        Click(form->CButton2);
        answers.push_back(out_.filePath(QStringLiteral("saved")));
        Click(form->CButton3);
        return {QImage(out_.filePath(QStringLiteral("saved.png"))).pixel(16, 16),
                QImage(out_.filePath(QStringLiteral("saved.ico")), "ICO").pixel(16, 16)};
    }

    // The browsed folder and the save folder are separate, so files written by a save can't turn
    // up in a later load.
    QTemporaryDir folder_;
    QTemporaryDir out_;
};

TEST_P(ReloadSelection, DescribesOneIcon) {
    const ReloadCase& c = GetParam();
    const QString sub = c.subfolders ? QStringLiteral("sub/") : QString();
    Write(sub + QStringLiteral("bbb.dll"), {kRed, kGreen, kBlue, kYellow});
    CreateWindow();
    Show();
    // The subfolder option and the places have to be set before LoadIcons, which is what fills the
    // list from them.
    form->CheckBox3->SetChecked(c.subfolders);
    form->SetPlaces({QFile::encodeName(folder_.path())});
    form->LoadIcons();
    ClickTile(2);
    // Stops here if the first selection went wrong, as the checks after the reload would mean
    // nothing without a known start: icon 2 of bbb.dll, the blue one.
    ASSERT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: 2"));

    // The wrapper puts the subfolder in front of each name, and the QDir points to the same place,
    // so one change function works with and without subfolders.
    c.change([&](const QString& name,
                 std::vector<std::uint32_t> colours) { Write(sub + name, colours); },
             QDir(folder_.filePath(sub)));
    form->LoadIcons();

    const QString file = folder_.filePath(sub + QLatin1String(c.file));
    EXPECT_EQ(form->ControlList1->ItemIndex(), c.tile);
    EXPECT_EQ(form->Label2->Caption(), QStringLiteral("File Name: ") + file);
    EXPECT_EQ(form->Label2->Hint(), file);
    EXPECT_EQ(form->Label3->Caption(), QStringLiteral("Icon Index: %1").arg(c.index));
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. %1").arg(c.tile));
    const auto* preview = dynamic_cast<PngImage*>(form->Image2->Picture().GetGraphic());
    ASSERT_NE(preview, nullptr);
    // The colour is held as 0xAARRGGBB, while RGB takes the three parts one by one. Blue,
    // 0xFF0000FF, gives RGB(0, 0, 255); the alpha byte is left out here but counts in the
    // comparisons of the saved pixels.
    EXPECT_EQ(preview->Pixel(16, 16),
              RGB((c.colour >> 16) & 0xFF, (c.colour >> 8) & 0xFF, c.colour & 0xFF));
    const auto [png, ico] = SavedColours();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(png, c.colour) << "Save PNG";
    EXPECT_EQ(ico, c.colour) << "Save ICO";
}

// In the first two cases the single icon of aaa.dll takes tile 0, so the four of bbb.dll move to
// tiles 1 to 4: icon 2 keeps its index, and its tile becomes 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReloadSelection,
    ::testing::Values(
        ReloadCase{"AFileSortingFirstMovesTheSelectionWithItsIcon", false,
                   [](const Writer& write, QDir) { write(QStringLiteral("aaa.dll"), {kCyan}); },
                   "bbb.dll", 2, 3, kBlue},
        ReloadCase{"TheSameInSubfolders", true,
                   [](const Writer& write, QDir) { write(QStringLiteral("aaa.dll"), {kCyan}); },
                   "bbb.dll", 2, 3, kBlue},
        ReloadCase{"TheSameIconChangedIsShownAsItIsNow", false,
                   [](const Writer& write, QDir) {
                       // Only icon 2 is magenta, so a neighbour picked by mistake would show cyan,
                       // and a stale image would show blue.
                       write(QStringLiteral("bbb.dll"), {kCyan, kCyan, kMagenta, kCyan});
                   },
                   "bbb.dll", 2, 2, kMagenta},
        ReloadCase{"AnIconGoneGivesTheTileAtItsNumberDescribedAfresh", false,
                   [](const Writer& write, QDir dir) {
                       // With bbb.dll gone the old icon can't be found again. The new file has
                       // four icons, so tile 2 still exists and the selection falls to it under
                       // the name ccc.dll.
                       ASSERT_TRUE(dir.remove(QStringLiteral("bbb.dll")));
                       write(QStringLiteral("ccc.dll"), {kCyan, kCyan, kMagenta, kCyan});
                   },
                   "ccc.dll", 2, 2, kMagenta}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvane::test
