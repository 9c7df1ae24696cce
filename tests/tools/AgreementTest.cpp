// On real files: where an icon group stores an image of the asked size, the
// thumbnail and `extract --size` give exactly that image, alpha included.
#include "QtTestApplication.h"
#include "ToolRunner.h"
#include "pe/IconReader.h"
#include "tools/IconPixels.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::testing;

const QString kWineDirectory = QStringLiteral("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows");
const QString kNsisStubs = QStringLiteral("/usr/share/nsis/Stubs");

// entryList returns nothing for a directory that does not exist, so either source may be absent
// and the other still supplies files. Wine's files come first, then the stubs, each set sorted by
// name.
QStringList RealFiles() {
    QStringList files;
    for (const QString& name :
         QDir(kWineDirectory).entryList({"*.exe", "*.dll"}, QDir::Files, QDir::Name)) {
        files << kWineDirectory + '/' + name;
    }
    for (const QString& name : QDir(kNsisStubs).entryList(QDir::Files, QDir::Name)) {
        files << kNsisStubs + '/' + name;
    }
    return files;
}

// The stored entry of exactly size × size that the tool takes: the deepest,
// the first of those.
std::optional<std::vector<std::uint8_t>> StoredRgba(const pe::IconGroup& group, int size) {
    const auto infos = pe::ListIconEntries(group);
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        // The strict comparison keeps the first of equally deep entries. With matching entries of
        // 8, 32 and 32 bits at indexes 0, 1 and 2, best goes to 0, then 1, and stays there.
        if (infos[i].width == size && infos[i].height == size &&
            (!best || infos[i].bitDepth > infos[*best].bitDepth)) {
            best = i;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const auto icon =
        pe::DecodeIconEntry(std::span<const std::uint8_t>(group.entries[*best].image));
    if (!icon) {
        return std::nullopt;
    }
    return tools::IconRgba(*icon);
}

// Gives tightly packed R, G, B, A bytes, top row first, to match the layout of StoredRgba. An
// unreadable picture or one of another size gives an empty vector, which cannot equal a stored
// image.
std::vector<std::uint8_t> FileRgba(const QString& path, int size) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGBA8888);
    if (image.size() != QSize(size, size)) {
        return {};
    }
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < size; ++y) {
        rgba.insert(rgba.end(), image.constScanLine(y), image.constScanLine(y) + size * 4);
    }
    return rgba;
}

TEST(Agreement, StoredSizesComeOutPixelForPixel) {
    const QStringList files = RealFiles();
    if (files.isEmpty()) {
        GTEST_SKIP() << "neither Wine's libraries nor the NSIS stubs are installed";
    }
    QTemporaryDir out;
    int thumbnails = 0;
    int extracted = 0;
    for (const QString& file : files) {
        const pe::IconResources icons =
            pe::IconResources::Open(QFile::encodeName(file).toStdString());
        const int count = std::min(icons.GroupCount(), pe::kMaxIconsPerFile);
        if (count == 0) {
            continue;
        }
        const std::string name = QFileInfo(file).fileName().toStdString();
        // The thumbnail is held against group 0 alone, and only where that group stores a 256 ×
        // 256 image, since any other size would have to be scaled.
        if (const auto group = icons.ReadIconGroup(0)) {
            if (const auto stored = StoredRgba(*group, 256)) {
                const QString thumb = out.filePath("thumb.png");
                const ToolResult r = RunTool({"thumbnail", file, thumb});
                ASSERT_EQ(r.status, 0) << name << ": " << r.err.toStdString();
                EXPECT_TRUE(FileRgba(thumb, 256) == *stored) << name << ": 256 thumbnail";
                ++thumbnails;
            }
        }
        const QString dir = out.filePath(QFileInfo(file).fileName());
        bool ran = false;
        for (int k = 0; k < count; ++k) {
            const auto group = icons.ReadIconGroup(static_cast<std::uint16_t>(k));
            const auto stored = group ? StoredRgba(*group, 48) : std::nullopt;
            if (!stored) {
                continue;
            }
            // The tool runs at most once per file, at the first group that stores 48 × 48. That
            // one run writes the pictures of the later groups too, so they are read from the same
            // folder.
            if (!ran) {
                const ToolResult r = RunTool({"extract", "--size", "48", "-o", dir, file});
                ASSERT_EQ(r.status, 0) << name << ": " << r.err.toStdString();
                ran = true;
            }
            // The number in the picture's name is the group's index in the file, so groups skipped
            // above still count: if only group 3 of app.dll stores this size, app.dll-3.png is
            // read.
            const QString png =
                QStringLiteral("%1/%2-%3.png").arg(dir, QFileInfo(file).fileName()).arg(k);
            EXPECT_TRUE(FileRgba(png, 48) == *stored) << name << " icon " << k << ": 48";
            ++extracted;
        }
    }
    std::cout << "compared " << thumbnails << " thumbnails and " << extracted
              << " 48 x 48 extracts\n";
    // Files were found, so at least one comparison must have taken place; otherwise the test would
    // pass without having checked a pixel.
    EXPECT_GT(thumbnails + extracted, 0);
}

} // namespace
} // namespace morvane
