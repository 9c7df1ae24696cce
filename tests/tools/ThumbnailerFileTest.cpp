/*
 * Checks the desktop thumbnailer entry that MORVANE_THUMBNAILER_FILE points to against the tool
 * itself. ThumbnailerEntry parses the file into keys and values; one test compares those with the
 * expected text, the other fills in the Exec line and runs it. A change to the command's arguments
 * therefore has to be matched in the entry.
 */
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "common/PeFiles.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::testing;

QMap<QString, QString> ThumbnailerEntry() {
    QFile file(QStringLiteral(MORVANE_THUMBNAILER_FILE));
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one; after a failure, parsing goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), "[Thumbnailer Entry]");
    QMap<QString, QString> keys;
    for (const QString& line : lines.mid(1)) {
        // Only the first equals sign splits the line, so later ones stay in the value.
        const qsizetype equals = line.indexOf('=');
        EXPECT_GT(equals, 0) << line.toStdString();
        keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

TEST(ThumbnailerFile, NamesTheToolAndEveryExecutableAndIconType) {
    const QMap<QString, QString> entry = ThumbnailerEntry();
    EXPECT_EQ(entry.value("TryExec"), "morvane-icons");
    EXPECT_EQ(entry.value("Exec"), "morvane-icons thumbnail -s %s %i %o");
    const QString types = entry.value("MimeType");
    EXPECT_TRUE(types.endsWith(';'));
    // Lists compare in order, so rearranging the types in the entry fails here too.
    EXPECT_EQ(types.split(';', Qt::SkipEmptyParts),
              (QStringList{"application/x-ms-dos-executable", "application/x-msdownload",
                           "application/vnd.microsoft.portable-executable", "application/x-dosexec",
                           "application/x-ms-ne-executable", "image/vnd.microsoft.icon"}));
}

// What a desktop does with the entry: %s the size, %i the file's URI, %o the
// thumbnail's path.
TEST(ThumbnailerFile, ItsCommandLineMakesAThumbnail) {
    QTemporaryDir dir;
    const QString input = dir.filePath("my app.exe");
    ASSERT_TRUE(
        WriteBytes(input, PeWithGroups({SolidEntries({{16, 0xFFFF0000}, {256, 0xFF0000FF}})})));
    // Splitting comes before substitution, so a space in a substituted path cannot break an
    // argument in two.
    QStringList args = ThumbnailerEntry().value("Exec").split(' ');
    ASSERT_EQ(args.takeFirst(), "morvane-icons");
    const QString out = dir.filePath("thumb.png");
    for (QString& arg : args) {
        arg.replace("%s", "128")
            .replace("%i", QString::fromLatin1(QUrl::fromLocalFile(input).toEncoded()))
            .replace("%o", out);
    }
    const ToolResult r = RunTool(args);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage image(out);
    EXPECT_EQ(image.size(), QSize(128, 128));
    // Blue shows that the 256 entry was halved; red would mean the 16 one was enlarged.
    EXPECT_EQ(image.pixel(64, 64), 0xFF0000FFu);
}

} // namespace
} // namespace morvane
