// A folder of more files than one worker claims at a time, so that the scan
// and the window's catalogue both spread it over their worker threads.
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "ToolRunner.h"
#include "app/catalogue/Catalogue.h"
#include "common/PeFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace morvane::testing;

TEST(ScanOfManyFiles, CountsAndBlankIconsInFileOrderAsTheCatalogue) {
    QTemporaryDir dir;
    // Each file carries the same large picture (decoded once for all of
    // them) beside icons of its own; every seventh file's icon is broken.
    const IconEntry shared = GradientPngEntry();
    for (int f = 0; f < 90; ++f) {
        const QString name =
            dir.filePath(QStringLiteral("f%1.dll").arg(f, 2, 10, QLatin1Char('0')));
        const auto colour = 0xFF000000u | static_cast<std::uint32_t>(f * 0x020301);
        ASSERT_TRUE(WriteBytes(name, f % 7 == 3
                                         ? PeWithBrokenIcon()
                                         : PeWithGroups({{shared}, SolidEntries({{32, colour}})})));
    }
    std::vector<TDataItems> items;
    CatalogueTouchPoints touchPoints;
    touchPoints.systemDirectory = LocalDirectory(dir.path());
    const CatalogueLoadReport report = BuildCatalogue(items, touchPoints);
    ASSERT_EQ(report.files, 90u);

    const ToolResult json = RunTool({"scan", "--json", dir.path()});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(summary["files"].toInteger(), static_cast<qint64>(report.files));
    EXPECT_EQ(summary["icons"].toInteger(), static_cast<qint64>(report.icons));
    const QJsonArray blanks = summary["blankIcons"].toArray();
    ASSERT_EQ(blanks.size(), static_cast<qsizetype>(report.blankEntries.size()));
    ASSERT_FALSE(blanks.isEmpty());
    for (qsizetype i = 0; i < blanks.size(); ++i) {
        const TDataItems& item = items[report.blankEntries[static_cast<std::size_t>(i)]];
        EXPECT_EQ(blanks[i].toObject()["file"].toString(), item.FileName);
        EXPECT_EQ(blanks[i].toObject()["index"].toInt(), item.Index);
    }
}

} // namespace
} // namespace morvane
