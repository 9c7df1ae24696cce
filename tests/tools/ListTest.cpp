/*
 * Checks what the list command prints, both as JSON and as text, for PE, NE and ICO files built in
 * a temporary directory. Each test writes its files, runs the tool as a separate command and
 * compares standard output with a result spelled out in full or in its main parts.
 * NamedAndNumberedGroups supplies the same program to the JSON and the text test, so the two forms
 * can be read side by side, and Entry builds the JSON expected for one image.
 */
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::testing;

// A named group (listed first: names come before ids in a resource
// directory) with a 48 × 48 PNG entry, and group 7 with a 16 × 16 32-bit and
// a 32 × 32 8-bit entry.
Bytes NamedAndNumberedGroups() {
    // Both groups go into one resource list and share nextId, the running number for their images,
    // so the second group carries on where the first stopped.
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, std::u16string(u"APPICON"),
                 {EntryFor(MakePng(48, 48, [](int, int) { return 0x80123456u; }))}, nextId);
    DibSpec eight = SolidDib(32, 32, 8, 0x00FF0000);
    AddIconGroup(resources, 7,
                 {EntryFor(MakeDib(SolidDib(16, 16, 32, 0xFF00FF00))), EntryFor(MakeDib(eight))},
                 nextId);
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

// The depth and format come from the stored image, so a 32 × 32 8-bit bitmap is expected as width
// 32, height 32, bitDepth 8, format BMP.
QJsonObject Entry(int w, int h, int depth, const char* format) {
    return QJsonObject{{"width", w}, {"height", h}, {"bitDepth", depth}, {"format", format}};
}

TEST(List, JsonNamesEveryGroupAndEntryAndParsesBack) {
    QTemporaryDir dir;
    const QString file = dir.filePath("app.exe");
    ASSERT_TRUE(WriteBytes(file, NamedAndNumberedGroups()));
    const ToolResult r = RunTool({"list", "--json", file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    ASSERT_TRUE(doc.isObject()) << "one file, one object";
    const QJsonObject expected{
        {"file", file},
        {"error", QJsonValue::Null},
        {"groups", QJsonArray{QJsonObject{{"index", 0},
                                          {"id", QJsonValue::Null},
                                          {"name", "APPICON"},
                                          {"entries", QJsonArray{Entry(48, 48, 32, "PNG")}}},
                              QJsonObject{{"index", 1},
                                          {"id", 7},
                                          {"name", QJsonValue::Null},
                                          {"entries", QJsonArray{Entry(16, 16, 32, "BMP"),
                                                                 Entry(32, 32, 8, "BMP")}}}}}};
    // Whole objects are compared: a missing, extra or differently typed key fails, while the order
    // of keys does not matter. Id and name are both present in each group, with null for the one
    // that does not apply.
    EXPECT_EQ(doc.object(), expected) << r.out.toStdString();
}

TEST(List, SeveralFilesGiveAnArrayAndAnUnreadableOneSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("a.dll"), PeWithIcons({0xFF000000, 0xFF0000FF})));
    ASSERT_TRUE(WriteBytes(dir.filePath("none.dll"), PeWithIcons({})));
    const ToolResult r = RunTool({"list", "--json", dir.filePath("a.dll"),
                                  dir.filePath("missing.dll"), dir.filePath("none.dll")});
    // One unreadable file makes the status 1, yet the other two are still listed and the output
    // stays valid JSON.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("missing.dll")) << r.err.toStdString();
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8());
    ASSERT_TRUE(doc.isArray()) << r.out.toStdString();
    const QJsonArray files = doc.array();
    // The array keeps the order of the arguments and has a place for the missing file too, so a
    // reader can match results to arguments by position.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].toObject()["groups"].toArray().size(), 2);
    EXPECT_EQ(files[0].toObject()["groups"].toArray()[1].toObject()["id"].toInt(), 2);
    EXPECT_TRUE(files[0].toObject()["error"].isNull());
    EXPECT_EQ(files[1].toObject()["error"].toString(), "No such file or directory");
    // A program without icons is not an error: its groups are empty and its error is null, which
    // tells it apart from the missing file.
    EXPECT_TRUE(files[2].toObject()["groups"].toArray().isEmpty());
    EXPECT_TRUE(files[2].toObject()["error"].isNull());
}

TEST(List, TextShowsOneLinePerGroup) {
    QTemporaryDir dir;
    const QString file = dir.filePath("app.exe");
    ASSERT_TRUE(WriteBytes(file, NamedAndNumberedGroups()));
    const ToolResult r = RunTool({"list", file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The number that starts a line is the group's position, counted from 0, and not its id: group
    // 7 stands at position 1.
    EXPECT_EQ(r.out, file + QStringLiteral(": 2 icons\n"
                                           "  0 (name APPICON): 48x48 32-bit PNG\n"
                                           "  1 (id 7): 16x16 32-bit BMP, 32x32 8-bit BMP\n"));
}

TEST(List, NeGroupsHaveTheirIds) {
    QTemporaryDir dir;
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    AddIconGroup(resources, 5, {EntryFor(MakeDib(SolidDib(32, 32, 4, 0)))}, nextId);
    AddIconGroup(resources, 9, {EntryFor(MakeDib(SolidDib(16, 16, 1, 0)))}, nextId);
    ASSERT_TRUE(WriteBytes(dir.filePath("old.exe"), BuildNe(resources)));
    const ToolResult r = RunTool({"list", dir.filePath("old.exe")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Positions 0 and 1 stand beside ids 5 and 9, so a mix-up of the two would show here.
    EXPECT_EQ(r.out, dir.filePath("old.exe") + QStringLiteral(": 2 icons\n"
                                                              "  0 (id 5): 32x32 4-bit BMP\n"
                                                              "  1 (id 9): 16x16 1-bit BMP\n"));
}

TEST(List, AnIcoFileIsOneGroupWithoutIdOrName) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.ico");
    ASSERT_TRUE(
        WriteBytes(file, IcoFile({GradientPngEntry(), SolidEntries({{16, 0xFF000000}})[0]})));
    const ToolResult r = RunTool({"list", "--json", file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject group =
        QJsonDocument::fromJson(r.out.toUtf8()).object()["groups"].toArray()[0].toObject();
    // The heading uses the singular for one group. An ICO directory stores a width of 256 as the
    // byte 0, so 256x256 also shows that the size is not printed as 0x0.
    EXPECT_EQ(RunTool({"list", file}).out,
              file + QStringLiteral(": 1 icon\n  0: 256x256 32-bit PNG, 16x16 32-bit BMP\n"));
    EXPECT_TRUE(group["id"].isNull());
    EXPECT_TRUE(group["name"].isNull());
    EXPECT_EQ(group["entries"].toArray(),
              (QJsonArray{Entry(256, 256, 32, "PNG"), Entry(16, 16, 32, "BMP")}));
}

} // namespace
} // namespace morvane
