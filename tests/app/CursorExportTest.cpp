// A cursor tile's X cursor exports: the tile menu offers "Export as X
// cursor…" for cursors only and "Export as cursor theme…" only where the
// cursor's folder holds cursors of Windows roles; both write what the tool's
// writers write, and a failure is reported with nothing left half done.
#include "CursorWindowFixture.h"
#include "core/CursorTheme.h"
#include "core/XcursorFile.h"
#include "pe/CursorReader.h"
#include "tools/OutputLimit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <filesystem>
#include <map>

namespace morvane::test {
namespace {

std::uint64_t Limit(std::uint64_t inputBytes) {
    return tools::OutputLimitFor(inputBytes);
}

// Every file and link under `root` by its relative name: a file's bytes, a
// link's target.
std::map<QString, QByteArray> TreeOf(const QString& root) {
    std::map<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            tree[relative] =
                "-> " + QFile::encodeName(QDir(root).relativeFilePath(info.symLinkTarget()));
        } else if (info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                tree[relative] = file.readAll();
            }
        } else {
            tree[relative] = "dir";
        }
    }
    return tree;
}

class CursorExport : public CursorWindowFixture {
protected:
    void SetUp() override {
        CursorWindowFixture::SetUp();
        AddFile(QStringLiteral("a.exe"), {kRed});
        // A theme folder: an arrow with its hot spot at (5, 7) and a two-step
        // busy animation, named after their Windows roles.
        ASSERT_TRUE(testing::WriteBytes(place_.filePath(QStringLiteral("Arrow.cur")),
                                        SolidCursor(kBlue, 5, 7)));
        ASSERT_TRUE(testing::WriteBytes(place_.filePath(QStringLiteral("Wait.ani")),
                                        TwoFrameAnimation(kRed, kGreen, 16)));
        CreateWindow();
        Show();
        SetCursors(true);
    }
    void OpenThemeFolder() { form->OpenPlaces({QFile::encodeName(place_.path())}); }
    // Selects the tile of the entry whose file is `name` and opens its menu.
    QMenu* MenuOf(const QString& name) {
        for (int tile = 0; tile < form->ShownCount(); ++tile) {
            const auto entry = form->EntryOfTile(tile);
            if (entry && IconItems[*entry].FileName.endsWith(name)) {
                ClickTile(tile);
                return RightClickTile(tile);
            }
        }
        return nullptr;
    }
    static QAction* Item(QMenu* menu, const char* name) {
        return menu->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Chooses `action` in the menu of `file`'s tile, the dialog answered so.
    void Export(const QString& file, const char* action, std::optional<QString> answer) {
        QMenu* menu = MenuOf(file);
        ASSERT_NE(menu, nullptr) << file.toStdString();
        answers.push_back(std::move(answer));
        Trigger(menu, action);
        menu->close();
        SpinEvents(10);
    }
    QString PlaceFile(const QString& name) const { return place_.filePath(name); }

    QTemporaryDir place_;
    QTemporaryDir out_;
};

TEST_F(CursorExport, XcursorIsTheToolsFile) {
    OpenThemeFolder();
    for (const QString& name : {QStringLiteral("Arrow.cur"), QStringLiteral("Wait.ani")}) {
        Export(name, "ExportXcursorAction", out_.filePath(QFileInfo(name).baseName()));
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_TRUE(offered.back().endsWith(name + QStringLiteral("-0.xcursor")))
            << offered.back().toStdString();
        QFile written(out_.filePath(QFileInfo(name).baseName() + QStringLiteral(".xcursor")));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = written.readAll();
        const std::filesystem::path source = PlaceFile(name).toStdString();
        const core::XcursorResult expected = core::CursorToXcursor(
            pe::CursorResources::Open(source), 0, Limit(std::filesystem::file_size(source)));
        ASSERT_TRUE(expected.problem.empty());
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected.bytes)
            << name.toStdString();
    }
}

TEST_F(CursorExport, ThemeIsTheToolsThemeInTheChosenFolder) {
    OpenThemeFolder();
    Export(QStringLiteral("Wait.ani"), "ExportCursorThemeAction",
           out_.filePath(QStringLiteral("Blue Morning")));
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(QFileInfo(offered.back()).fileName(), QFileInfo(place_.path()).fileName())
        << "named after its folder at first";
    QTemporaryDir reference;
    const core::ThemeReport report = core::WriteCursorTheme(
        place_.path().toStdString(), reference.path().toStdString(), "Blue Morning", Limit);
    ASSERT_TRUE(report.problem.empty()) << report.problem;
    const auto written = TreeOf(out_.filePath(QStringLiteral("Blue Morning")));
    EXPECT_GE(written.size(), 4u) << "index.theme, cursors/, left_ptr, watch";
    EXPECT_EQ(written, TreeOf(reference.filePath(QStringLiteral("Blue Morning"))));

    // The next save starts where this one went.
    Export(QStringLiteral("Arrow.cur"), "ExportXcursorAction",
           out_.filePath(QStringLiteral("again")));
    EXPECT_EQ(QFileInfo(offered.back()).absolutePath(), QFileInfo(out_.path()).absoluteFilePath());
}

TEST_F(CursorExport, OfferedOnlyWhereTheyApply) {
    form->LoadIcons();
    QMenu* menu = MenuOf(QStringLiteral("a.exe"));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(Item(menu, "SaveIcoAction"), nullptr);
    EXPECT_EQ(Item(menu, "ExportXcursorAction"), nullptr) << "an icon is no cursor";
    EXPECT_EQ(Item(menu, "ExportCursorThemeAction"), nullptr);
    menu->close();

    // A lone cursor file, not of a Windows role: an X cursor, no theme.
    QTemporaryDir lone;
    ASSERT_TRUE(QFile::copy(PlaceFile(QStringLiteral("Arrow.cur")),
                            lone.filePath(QStringLiteral("blob.cur"))));
    form->OpenPlaces({QFile::encodeName(lone.path())});
    menu = MenuOf(QStringLiteral("blob.cur"));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(Item(menu, "ExportXcursorAction"), nullptr);
    EXPECT_EQ(Item(menu, "ExportCursorThemeAction"), nullptr);
    menu->close();
}

TEST_F(CursorExport, FailuresAreReported) {
    OpenThemeFolder();
    // Where no folder is: the X cursor cannot be written.
    Export(QStringLiteral("Arrow.cur"), "ExportXcursorAction",
           out_.filePath(QStringLiteral("missing/arrow")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(out_.filePath(QStringLiteral("missing"))));

    // A theme under a file: nothing can go there.
    ASSERT_TRUE(testing::WriteBytes(out_.filePath(QStringLiteral("plain")), {1, 2, 3}));
    Export(QStringLiteral("Arrow.cur"), "ExportCursorThemeAction",
           out_.filePath(QStringLiteral("plain/Theme")));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.back().contains(QStringLiteral("cursor theme")))
        << errors.back().toStdString();

    // A cancelled dialog writes nothing and says nothing.
    Export(QStringLiteral("Arrow.cur"), "ExportCursorThemeAction", std::nullopt);
    EXPECT_EQ(errors.size(), 2);
}

} // namespace
} // namespace morvane::test
