/*
 * Checks on real temporary directories how a folder is listed by pattern and how Windows paths and
 * host paths translate into each other. A listing test creates entries, runs GetFiles on a
 * directory name paired with a local path, and compares the returned paths or raw bytes. Results
 * come in directory order, so a test sorts them unless it lists a single file or checks that very
 * order. The last test moves from the library directory to a Wine prefix halfway through, so its
 * steps depend on their sequence.
 */
#include "platform/host/DirectoryListing.h"

#include "common/ScopedWinePrefix.h"
#include "platform/base/Errors.h"
#include "platform/host/SystemDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

struct MatchCase {
    const char* name;
    const char* pattern;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.name << " ~ " << c.pattern;
}

class PatternMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PatternMatching, LettersIgnoreCaseWildcardsSpan) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches)
        << c.name << " ~ " << c.pattern;
}

// The dot is literal, so "fooexe" fails "*.exe", and the pattern must reach the end of the name,
// so "foo.exex" fails too. ASCII letters fold but Ä and ä stay distinct. The long row of a's has
// no c to end on; a matcher that tried every split between the stars would take very long to find
// that out.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternMatching,
    ::testing::Values(MatchCase{"foo.exe", "*.exe", true}, MatchCase{"FOO.EXE", "*.exe", true},
                      MatchCase{"bar.Exe", "*.EXE", true}, MatchCase{".exe", "*.exe", true},
                      MatchCase{"foo.exe.bak", "*.exe", false},
                      MatchCase{"foo.exex", "*.exe", false}, MatchCase{"fooexe", "*.exe", false},
                      MatchCase{"a.exe.exe", "*.exe", true}, MatchCase{"x.dll", "?.dll", true},
                      MatchCase{"xy.dll", "?.dll", false}, MatchCase{"ÄBC.exe", "äbc.exe", false},
                      MatchCase{"ÄBC.exe", "ÄBC.EXE", true}, MatchCase{"", "*", true},
                      MatchCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false}));

// A failed ASSERT_TRUE returns from Touch alone: the failure is recorded, but the calling test
// runs on.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

std::vector<QString> Names(const std::vector<ListedFile>& files) {
    std::vector<QString> names;
    for (const auto& f : files) {
        // Cutting at the last backslash and then at the last slash handles both path styles. A
        // host file name that itself contains a backslash would be shortened here.
        names.push_back(f.path.section(u'\\', -1).section(u'/', -1));
    }
    return names;
}

TEST(DirectoryListing, FilesOnlyHiddenIncludedNotDescending) {
    QTemporaryDir dir;
    for (const char* name : {"a.exe", "B.EXE", ".hidden.exe", "c.dll", "e.exe.bak", "f.exex"}) {
        Touch(dir.filePath(name));
    }
    ASSERT_TRUE(QDir(dir.path()).mkpath("d.exe"));
    Touch(dir.filePath("d.exe/inner.exe"));
    // The link to a file is listed like a file, while the link to a folder is left out just as
    // d.exe is, although both names fit the pattern.
    ASSERT_TRUE(QFile::link(dir.filePath("a.exe"), dir.filePath("link.exe")));
    ASSERT_TRUE(QFile::link(dir.filePath("d.exe"), dir.filePath("dirlink.exe")));

    auto names = Names(GetFiles(LocalDirectory(dir.path()), "*.exe"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{".hidden.exe", "B.EXE", "a.exe", "link.exe"}));
}

TEST(DirectoryListing, KeepsTheFileSystemOrder) {
    QTemporaryDir dir;
    for (int i = 0; i < 40; ++i) {
        // 7919 % 40 is 39, which shares no factor with 40, so the 40 names are distinct and their
        // numbers run 0, 39, 38 and so on down to 1. The files are therefore not created in name
        // order.
        Touch(dir.filePath(QStringLiteral("f%1.dll").arg(i * 7919 % 40)));
    }
    // What the directory itself enumerates, unsorted.
    QDir raw(dir.path(), "*.dll", QDir::Unsorted, QDir::Files | QDir::Hidden);
    std::vector<QString> expected;
    for (const QString& name : raw.entryList()) {
        expected.push_back(name);
    }
    EXPECT_EQ(Names(GetFiles(LocalDirectory(dir.path()), "*.dll")), expected);
}

TEST(DirectoryListing, PathsJoinTheDirectoryNameWithItsSeparator) {
    QTemporaryDir dir;
    Touch(dir.filePath("Shell32.DLL"));
    // The two halves of the pair go to different fields: the name is the prefix of path, joined
    // with a backslash here, while localPath is built from the real folder.
    const auto windows = GetFiles({kSystemDirectoryName, dir.path()}, "*.dll");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].path, "C:\\Windows\\system32\\Shell32.DLL");
    EXPECT_EQ(windows[0].localPath, dir.filePath("Shell32.DLL"));
    const auto local = GetFiles(LocalDirectory(dir.path()), "*.dll");
    ASSERT_EQ(local.size(), 1u);
    EXPECT_EQ(local[0].path, dir.filePath("Shell32.DLL"));
}

// A name that is no UTF-8 cannot pass through a QString and back: its bytes
// are kept as the directory gave them.
TEST(DirectoryListing, NamesKeepTheBytesTheDirectoryGave) {
    QTemporaryDir dir;
    const QByteArray local = QFile::encodeName(dir.path());
    // Linux accepts all four names. 0xFF never occurs in UTF-8, 0xC3 needs a continuation byte and
    // "(" is none, and backslashes are ordinary characters there, so the last name is one file
    // inside the folder.
    for (const QByteArray& name : {QByteArray("plain.dll"), QByteArray("bad\xFFname.dll"),
                                   QByteArray("\xC3(.dll"), QByteArray("..\\..\\x.dll")}) {
        const QByteArray path = local + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << name.toStdString();
        ::close(fd);
    }
    std::vector<QByteArray> listed;
    for (const ListedFile& f : GetFiles(LocalDirectory(dir.path()), "*.dll")) {
        listed.push_back(f.localBytes);
        struct stat info {};
        EXPECT_EQ(::stat(f.localBytes.constData(), &info), 0) << "readable by its bytes";
    }
    std::sort(listed.begin(), listed.end());
    std::vector<QByteArray> expected{local + "/..\\..\\x.dll", local + "/\xC3(.dll",
                                     local + "/bad\xFFname.dll", local + "/plain.dll"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    for (const QByteArray& path : expected) {
        ::unlink(path.constData()); // Qt's own clean-up cannot name them all
    }
}

TEST(DirectoryListing, AMissingDirectoryIsNotFound) {
    QTemporaryDir dir;
    for (const SystemDirectory& missing :
         {LocalDirectory(dir.filePath("nope")), SystemDirectory{kSystemDirectoryName, ""}}) {
        try {
            GetFiles(missing, "*.exe");
            FAIL() << "no error";
        } catch (const EMorvaneError& e) {
            EXPECT_STREQ(e.what(), "The specified path was not found");
        }
    }
}

class WinePrefixTest : public ::testing::Test {
protected:
    morvane::testing::ScopedWinePrefix prefix_;
    QTemporaryDir library_;
};

TEST_F(WinePrefixTest, PrefixSystem32ComesFirstThenTheLibraryDirectory) {
    // Both of these checks must run before MakeSystem32, because afterwards the prefix folder wins
    // over the library directory.
    EXPECT_EQ(LocalSystemDirectory(library_.path()), library_.path());
    EXPECT_EQ(LocalSystemDirectory(library_.filePath("missing")), QString());
    const QString system32 = prefix_.MakeSystem32();
    EXPECT_EQ(LocalSystemDirectory(library_.path()), system32);
    EXPECT_EQ(MappedSystemDirectory(library_.path()).name, "C:\\Windows\\system32");
    EXPECT_EQ(ToLocalPath("C:\\Windows\\system32\\shell32.dll"), system32 + "/shell32.dll");
    // The drive and folder names match in any letter case, yet the result carries the real
    // spelling of the local folder.
    EXPECT_EQ(ToLocalPath("c:\\WINDOWS\\System32\\x.exe"), system32 + "/x.exe");
    EXPECT_EQ(ToLocalPath("C:\\users\\a.txt"), prefix_.filePath("drive_c/users/a.txt"));
    EXPECT_EQ(ToLocalPath("/tmp/x.dll"), "/tmp/x.dll");
    EXPECT_EQ(ToLocalPath("D:\\x.dll"), "D:\\x.dll") << "a drive the prefix does not map";
    // The way back spells "windows" in small letters, unlike the mapped name above, so a round
    // trip does not keep the letter case.
    EXPECT_EQ(WindowsPathOf(system32 + "/shell32.dll"), "C:\\windows\\system32\\shell32.dll");
    // A host path outside the prefix appears under drive Z:, and one already in Windows form comes
    // back unchanged.
    EXPECT_EQ(WindowsPathOf("/usr/x.dll"), "Z:\\usr\\x.dll");
    EXPECT_EQ(WindowsPathOf("C:\\Windows\\system32\\x.dll"), "C:\\Windows\\system32\\x.dll");
}

} // namespace
} // namespace morvane
