// Saving reads the file the tile came from, wherever its name points and
// whatever bytes it is made of, and says so when that file is gone.
#include "WindowFixture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

namespace morvane::test {
namespace {

class SourcePaths : public WindowFixture {
protected:
    // Writes the bytes at a local path given as raw bytes.
    static bool WriteRaw(const QByteArray& path, const testing::Bytes& bytes) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            return false;
        }
        const auto written = ::write(fd, bytes.data(), bytes.size());
        ::close(fd);
        return written == static_cast<ssize_t>(bytes.size());
    }

    QRgb SavedIcoCentre(const QString& name) {
        answers.push_back(out.filePath(name));
        Click(form->CButton3);
        return QImage(out.filePath(name), "ICO").pixel(16, 16);
    }

    QTemporaryDir out;
};

// A name with Windows separators is just a name on Linux: the entry shows it,
// and Save ICO reads that file, not the one the name would lead to on drive C:.
TEST_F(SourcePaths, SaveIcoReadsTheListedFileNotWhereItsWindowsNamePoints) {
    const QString trick = QStringLiteral("..\\..\\decoy.dll");
    AddFile(trick, {kRed});
    ASSERT_TRUE(testing::WriteBytes(prefix_.filePath(QStringLiteral("drive_c/decoy.dll")),
                                    testing::PeWithIcons({kGreen})));
    LoadWindow();
    ASSERT_EQ(IconItems.size(), 1u);
    EXPECT_EQ(IconItems[0].FileName, QStringLiteral("C:\\Windows\\system32\\") + trick);
    EXPECT_EQ(IconItems[0].LocalPath, QFile::encodeName(SystemFile(trick)));
    ClickTile(0);
    EXPECT_EQ(form->Label2->Caption(),
              QStringLiteral("File Name: C:\\Windows\\system32\\") + trick);
    EXPECT_EQ(SavedIcoCentre(QStringLiteral("listed.ico")), 0xFFFF0000u) << "the listed file";
    EXPECT_TRUE(errors.isEmpty());
}

// 0xFF is no UTF-8: the name cannot pass through a QString and back, so the
// listing's bytes are what the file is read by, from tile to saving.
TEST_F(SourcePaths, ANameThatIsNotUtf8IsListedReadAndSaved) {
    const QByteArray raw = QFile::encodeName(system32_) + "/ic\xFFons.dll";
    ASSERT_TRUE(WriteRaw(raw, testing::PeWithIcons({kBlue, kYellow})));
    LoadWindow();
    ASSERT_EQ(IconItems.size(), 2u) << "the file is not dropped";
    EXPECT_EQ(IconItems[1].LocalPath, raw);
    EXPECT_TRUE(IconItems[1].FileName.endsWith(QStringLiteral(".dll")));
    ClickTile(1);
    EXPECT_EQ(form->Label4->Caption(), QStringLiteral("File Type: .dll"));
    EXPECT_EQ(SavedIcoCentre(QStringLiteral("yellow.ico")), 0xFFFFFF00u);
    EXPECT_TRUE(errors.isEmpty());
    ::unlink(raw.constData()); // Qt's own clean-up cannot name it
}

struct GoneCase {
    const char* name;
    bool removed; // else replaced by a file without icons
};

class SourceGone : public SourcePaths, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(SourceGone, SaveIcoReportsItAndWritesNothing) {
    AddFile(QStringLiteral("shell32.dll"), {kRed, kGreen});
    LoadWindow();
    ClickTile(1);
    if (GetParam().removed) {
        ASSERT_TRUE(QFile::remove(SystemFile(QStringLiteral("shell32.dll"))));
    } else {
        AddFile(QStringLiteral("shell32.dll"), {});
    }
    answers.push_back(out.filePath(QStringLiteral("gone.ico")));
    Click(form->CButton3);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("C:\\Windows\\system32\\shell32.dll")))
        << errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("gone.ico"))));
    EXPECT_EQ(form->Label5->Caption(), QStringLiteral("No. 1")) << "the window is as it was";
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceGone,
                         ::testing::Values(GoneCase{"Removed", true},
                                           GoneCase{"ReplacedWithoutIcons", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvane::test
