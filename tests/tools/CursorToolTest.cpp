// The tool's cursor commands: count, list and extract with --cursors,
// extract --xcursor and cursor-theme, run as a process.
#include "QtTestApplication.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::testing;

// Cursor group 32512 (a 32-bit 32 × 32 and a monochrome image), group 32513
// and one icon group.
Bytes PeWithCursors() {
    std::vector<Resource> resources;
    // Cursor images and icon images are numbered apart, each from 1. Both cursor groups share one
    // counter, so that their images do not claim the same number.
    std::uint16_t nextCursor = 1;
    std::uint16_t nextIcon = 1;
    AddCursorGroup(resources, 32512,
                   {{EntryFor(MakeDib(SolidDib(32, 32, 32, 0xFF2040FF))), 3, 4},
                    {EntryFor(InvertingMonochromeDib(8)), 1, 1}},
                   nextCursor);
    // The hot spot's y of 60 lies far below this 8-pixel image; the list test expects it to be
    // clamped.
    AddCursorGroup(resources, 32513, {{EntryFor(InvertingMonochromeDib(8)), 2, 60}}, nextCursor);
    AddIconGroup(resources, 1, {EntryFor(MakeDib(SolidDib(16, 16, 32, 0xFF00FF00)))}, nextIcon);
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

// A one-image .cur file, 16 × 16 in a single colour. The colour and the hot spot, used for both x
// and y, tell one frame of the animation from another.
Bytes Frame(std::uint32_t argb, std::uint16_t hot) {
    return BuildCur({{EntryFor(MakeDib(SolidDib(16, 16, 32, argb))), hot, hot}});
}

// Two frames, red then blue, played in four steps. The last step names frame 5, which does not
// exist, so readers should keep three steps lasting 6 + 12 + 6 = 24 jiffies.
Bytes Animation() {
    AniSpec spec;
    spec.frames = {Frame(0xFFFF0000, 1), Frame(0xFF0000FF, 2)};
    spec.sequence = {0, 1, 0, 5};
    spec.rates = {6, 12, 6, 6};
    return BuildAni(spec);
}

class CursorTool : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with its own folder and these
    // four files. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(WriteBytes(path("app.dll"), PeWithCursors()));
        ASSERT_TRUE(WriteBytes(path("busy.ani"), Animation()));
        ASSERT_TRUE(
            WriteBytes(path("mono.cur"), BuildCur({{EntryFor(InvertingMonochromeDib(8)), 7, 0}})));
        // A RIFF file of the animated cursor type with a header chunk and nothing after it, so the
        // search for its frames must fail.
        ASSERT_TRUE(WriteBytes(path("broken.ani"),
                               RiffFile("ACON", RiffChunk("anih", AniHeaderData(1, 1, 5)))));
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST_F(CursorTool, CountsCursorsApartFromIcons) {
    const ToolResult r = RunTool({"count", "--cursors", path("app.dll"), path("busy.ani"),
                                  path("mono.cur"), path("broken.ani")});
    // One unreadable file makes the whole run end with 1, yet the other files are still counted
    // and the bad one gets its own line with 0.
    EXPECT_EQ(r.status, 1);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("2\t"));
    EXPECT_TRUE(lines[1].startsWith("1\t"));
    EXPECT_TRUE(lines[2].startsWith("1\t"));
    EXPECT_TRUE(lines[3].startsWith("0\t"));
    EXPECT_TRUE(r.err.contains("no frame list")) << r.err.toStdString();
    // Without --cursors the same library gives 1, its single icon group, instead of its 2 cursor
    // groups.
    EXPECT_TRUE(RunTool({"count", path("app.dll")}).out.startsWith("1\t"));
}

TEST_F(CursorTool, ListsHotSpotsFramesAndSteps) {
    const ToolResult r =
        RunTool({"list", "--cursors", "--json", path("app.dll"), path("busy.ani")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Two inputs give a JSON array with one object per file, in the order asked. A single input
    // gives a bare object, as the extract test relies on.
    const QJsonArray files = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(files.size(), 2);
    const QJsonArray cursors = files[0].toObject()["cursors"].toArray();
    ASSERT_EQ(cursors.size(), 2);
    const QJsonObject arrow = cursors[0].toObject();
    EXPECT_EQ(arrow["id"].toInt(), 32512);
    EXPECT_FALSE(arrow["animated"].toBool());
    const QJsonArray entries = arrow["entries"].toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toObject()["hotSpot"].toObject(), (QJsonObject{{"x", 3}, {"y", 4}}));
    EXPECT_EQ(entries[1].toObject()["bitDepth"].toInt(), 1);
    // The stored hot spot was 2,60 in an 8 × 8 image: x fits and stays 2, y is brought down to the
    // last row, 7. The flag tells the reader that the value was changed.
    const QJsonObject clamped = cursors[1].toObject()["entries"].toArray()[0].toObject();
    EXPECT_EQ(clamped["hotSpot"].toObject(), (QJsonObject{{"x", 2}, {"y", 7}}));
    EXPECT_TRUE(clamped["hotSpotClamped"].toBool());

    const QJsonObject ani = files[1].toObject();
    const QJsonObject busy = ani["cursors"].toArray()[0].toObject();
    EXPECT_TRUE(busy["animated"].toBool());
    EXPECT_EQ(busy["frames"].toInt(), 2);
    const QJsonArray steps = busy["steps"].toArray();
    ASSERT_EQ(steps.size(), 3); // the step naming frame 5 is left out
    EXPECT_EQ(steps[1].toObject(), (QJsonObject{{"frame", 1}, {"jiffies", 12}}));
    // The dropped step is not passed over in silence: it leaves one note, while the exit status
    // stays 0.
    ASSERT_EQ(ani["notes"].toArray().size(), 1);

    const ToolResult text = RunTool({"list", "--cursors", path("busy.ani")});
    // The total of 24 leaves out the dropped step's 6 jiffies, and the hot spot shown is that of
    // the first frame.
    EXPECT_TRUE(text.out.contains("2 frames, 3 steps, 24 jiffies; 16x16 32-bit BMP hot spot 1,1"))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("note: "));
}

TEST_F(CursorTool, ExtractsPicturesFilesAndXCursors) {
    const QString out = path("out");
    ASSERT_EQ(RunTool({"extract", "--cursors", "-o", out, path("app.dll"), path("busy.ani"),
                       path("mono.cur")})
                  .status,
              0);
    // A still cursor is saved as file name and cursor index; an animated one adds the frame index,
    // so busy.ani gives -0-0 and -0-1.
    const QImage arrow(out + "/app.dll-0.png");
    ASSERT_EQ(arrow.width(), 32);
    EXPECT_EQ(arrow.pixel(5, 5), 0xFF2040FFu);
    EXPECT_EQ(QImage(out + "/busy.ani-0-0.png").pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(QImage(out + "/busy.ani-0-1.png").pixel(0, 0), 0xFF0000FFu);
    const QImage mono = QImage(out + "/mono.cur-0.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(mono.width(), 8);
    // The three points cover the three things a monochrome cursor can do to the screen. Inverting
    // has no equivalent in a PNG, so it is drawn as the opaque black that inverting white would
    // give.
    EXPECT_EQ(mono.pixel(6, 1), 0xFFFFFFFFu); // white
    EXPECT_EQ(mono.pixel(1, 6), 0x00000000u); // transparent
    EXPECT_EQ(mono.pixel(6, 6), 0xFF000000u); // inverting: as over white

    // With --all-sizes the cursors come out as cursor files instead of pictures, keeping each
    // stored image.
    const QString stored = path("stored");
    ASSERT_EQ(RunTool({"extract", "--cursors", "--all-sizes", "-o", stored, path("app.dll"),
                       path("busy.ani")})
                  .status,
              0);
    QFile ani(stored + "/busy.ani-0.ani");
    ASSERT_TRUE(ani.open(QIODevice::ReadOnly));
    const QByteArray aniBytes = ani.readAll();
    // The animation must be copied byte for byte, including the step that names a missing frame;
    // reading leaves that step out, but saving does not repair it.
    EXPECT_EQ(Bytes(aniBytes.begin(), aniBytes.end()), Animation());
    // Listing the saved file checks the round trip: both images of group 32512 and the hot spot
    // must survive the move from the library's resources to a .cur file.
    const ToolResult again = RunTool({"list", "--cursors", "--json", stored + "/app.dll-0.cur"});
    const QJsonArray copied = QJsonDocument::fromJson(again.out.toUtf8())
                                  .object()["cursors"]
                                  .toArray()[0]
                                  .toObject()["entries"]
                                  .toArray();
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[0].toObject()["hotSpot"].toObject(), (QJsonObject{{"x", 3}, {"y", 4}}));

    const QString x = path("x");
    ASSERT_EQ(RunTool({"extract", "--xcursor", "-o", x, path("busy.ani")}).status, 0);
    QFile xcursor(x + "/busy.ani-0.xcursor");
    ASSERT_TRUE(xcursor.open(QIODevice::ReadOnly));
    // Xcursor files begin with these four bytes.
    EXPECT_EQ(xcursor.read(4), QByteArray("Xcur"));

    const ToolResult broken = RunTool({"extract", "--cursors", "-o", x, path("broken.ani")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.err.contains("no frame list"));
    // Status 2 is for a command line that is refused, here two output formats at once; status 1 is
    // for input that could not be read.
    EXPECT_EQ(RunTool({"extract", "--xcursor", "--png", "-o", x, path("busy.ani")}).status, 2);
}

// The names of the scheme's files choose the roles: Arrow becomes left_ptr and ibeam becomes
// xterm. Other names for the same shape, such as default and text, are links to those files.
TEST_F(CursorTool, WritesACursorTheme) {
    QDir().mkpath(path("scheme"));
    ASSERT_TRUE(WriteBytes(path("scheme/Arrow.cur"),
                           BuildCur({{EntryFor(InvertingMonochromeDib(8)), 0, 0}})));
    ASSERT_TRUE(WriteBytes(path("scheme/ibeam.ani"), Animation()));
    const ToolResult r =
        RunTool({"cursor-theme", "--name", "Retro", "-o", path("themes"), path("scheme")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("2 cursors")) << r.out.toStdString();
    // A role without a file is only reported; the theme is still written and the status stays 0.
    EXPECT_TRUE(r.err.contains("no cursor for Wait"));
    const QString cursors = path("themes/Retro/cursors/");
    EXPECT_TRUE(QFileInfo(cursors + "left_ptr").isFile());
    // symLinkTarget gives an absolute path even for a relative link, hence the comparison with the
    // full path.
    EXPECT_EQ(QFileInfo(cursors + "default").symLinkTarget(), cursors + "left_ptr");
    EXPECT_EQ(QFileInfo(cursors + "text").symLinkTarget(), cursors + "xterm");
    QFile index(path("themes/Retro/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_TRUE(index.readAll().contains("Name=Retro"));
    // A folder that does not exist is failed input and gives 1; leaving out -o is a wrong command
    // line and gives 2.
    EXPECT_EQ(RunTool({"cursor-theme", "-o", path("themes"), path("nowhere")}).status, 1);
    EXPECT_EQ(RunTool({"cursor-theme", path("scheme")}).status, 2);
}

} // namespace
} // namespace morvane
