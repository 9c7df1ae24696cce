// Icon files dropped into tests/corpus, each beside the picture it must
// decode to: FILE and FILE.png. The picture is a sheet of every entry of
// every group, as decoded at its own size with the tool's transparency: one
// row per group, entries left to right in stored order, a gap of 2 pixels
// between them; an entry that cannot be decoded leaves its directory size
// empty. Pixels may differ by a little per channel (other decoder versions
// round differently); where both are fully transparent, colour does not
// count. On a mismatch, FILE-actual.png and FILE-diff.png (red where a pixel
// is off) are written to the build's corpus folder; a new file's expected
// picture is its -actual one, once checked by eye.
#include "pe/IconReader.h"
#include "tools/IconPixels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

const QString kCorpus = QStringLiteral(MORVANE_CORPUS_DIR);
const QString kResults = QStringLiteral(MORVANE_CORPUS_RESULTS);

// How far a channel may be off.
constexpr int kTolerance = 2;
constexpr int kGap = 2;
// The corpus is for small files; a sheet beyond this is a file to leave out.
constexpr qint64 kMaxSheetPixels = 16 * 1024 * 1024;

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    const QFileInfoList entries = QDir(kCorpus).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0 &&
            entry.suffix().compare(QLatin1String("md"), Qt::CaseInsensitive) != 0) {
            files.push_back(entry.fileName().toStdString());
        }
    }
    return files;
}

QImage ToImage(const pe::DecodedIcon& icon) {
    const std::vector<std::uint8_t> rgba = tools::IconRgba(icon);
    return QImage(rgba.data(), icon.width, icon.height, icon.width * 4, QImage::Format_RGBA8888)
        .copy();
}

struct Cell {
    QImage image; // null where the entry cannot be decoded
    QSize size;
};

// The sheet described above, or a null image with the reason in `why`.
QImage DecodeSheet(const QString& path, std::string& why) {
    const pe::IconResources file = pe::IconResources::Open(path.toStdString());
    std::vector<std::vector<Cell>> rows;
    QSize sheet(0, 0);
    for (int g = 0; g < file.GroupCount(); ++g) {
        const std::optional<pe::IconGroup> group =
            file.ReadIconGroup(static_cast<std::uint16_t>(g));
        std::vector<Cell> row;
        QSize rowSize(0, 0);
        if (group) {
            const std::vector<pe::IconEntryInfo> infos = pe::ListIconEntries(*group);
            for (std::size_t e = 0; e < group->entries.size(); ++e) {
                Cell cell;
                if (const auto icon = pe::DecodeIconEntry(group->entries[e].image)) {
                    cell.image = ToImage(*icon);
                    cell.size = cell.image.size();
                } else {
                    cell.size = QSize(infos[e].width, infos[e].height);
                }
                rowSize = QSize(rowSize.width() + (row.empty() ? 0 : kGap) + cell.size.width(),
                                std::max(rowSize.height(), cell.size.height()));
                row.push_back(std::move(cell));
            }
        }
        sheet = QSize(std::max(sheet.width(), rowSize.width()),
                      sheet.height() + (rows.empty() ? 0 : kGap) + rowSize.height());
        if (qint64{sheet.width()} * sheet.height() > kMaxSheetPixels) {
            why = "the sheet would be larger than the corpus allows";
            return {};
        }
        rows.push_back(std::move(row));
    }
    if (sheet.isEmpty()) {
        why = "no entry of any group has a size";
        return {};
    }
    QImage image(sheet, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    int y = 0;
    for (const std::vector<Cell>& row : rows) {
        int x = 0;
        int height = 0;
        for (const Cell& cell : row) {
            if (!cell.image.isNull()) {
                painter.drawImage(x, y, cell.image);
            }
            x += cell.size.width() + kGap;
            height = std::max(height, cell.size.height());
        }
        y += height + kGap;
    }
    painter.end();
    return image;
}

bool Close(QRgb a, QRgb b) {
    if (qAlpha(a) == 0 && qAlpha(b) == 0) {
        return true;
    }
    return std::abs(qRed(a) - qRed(b)) <= kTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance &&
           std::abs(qAlpha(a) - qAlpha(b)) <= kTolerance;
}

// Red where the pixels are too far apart, the expected picture faded elsewhere.
QImage Difference(const QImage& expected, const QImage& actual, int& offPixels) {
    QImage diff(expected.size(), QImage::Format_ARGB32);
    offPixels = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y);
            if (Close(e, actual.pixel(x, y))) {
                const int grey = 160 + qGray(e) * qAlpha(e) / (255 * 3);
                diff.setPixel(x, y, qRgb(grey, grey, grey));
            } else {
                diff.setPixel(x, y, qRgb(255, 0, 0));
                ++offPixels;
            }
        }
    }
    return diff;
}

class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, FileDecodesToThePictureBesideIt) {
    const QString name = QString::fromStdString(GetParam());
    std::string why;
    const QImage actual = DecodeSheet(QDir(kCorpus).filePath(name), why);
    ASSERT_FALSE(actual.isNull()) << GetParam() << ": " << why;

    const QString actualPath = QDir(kResults).filePath(name + QStringLiteral("-actual.png"));
    const QString diffPath = QDir(kResults).filePath(name + QStringLiteral("-diff.png"));
    QFile::remove(actualPath);
    QFile::remove(diffPath);
    const auto keepActual = [&] {
        QDir().mkpath(kResults);
        actual.save(actualPath);
    };

    const QImage expected = QImage(QDir(kCorpus).filePath(name + QStringLiteral(".png")))
                                .convertToFormat(QImage::Format_RGBA8888);
    if (expected.isNull()) {
        keepActual();
        FAIL() << GetParam() << " has no readable " << GetParam() << ".png beside it; what it "
               << "decodes to is in " << actualPath.toStdString();
    }
    if (expected.size() != actual.size()) {
        keepActual();
        FAIL() << GetParam() << ": expected " << expected.width() << "x" << expected.height()
               << ", decoded " << actual.width() << "x" << actual.height() << " (in "
               << actualPath.toStdString() << ")";
    }
    int offPixels = 0;
    const QImage diff = Difference(expected, actual, offPixels);
    if (offPixels != 0) {
        keepActual();
        diff.save(diffPath);
        FAIL() << GetParam() << ": " << offPixels << " pixels differ by more than " << kTolerance
               << " (see " << actualPath.toStdString() << " and " << diffPath.toStdString() << ")";
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, Corpus, ::testing::ValuesIn(CorpusFiles()), TestName);

TEST(CorpusFolder, HoldsFiles) {
    EXPECT_FALSE(CorpusFiles().empty()) << "nothing to decode in " << kCorpus.toStdString();
}

} // namespace
} // namespace morvane
