/*
 * Builds small folder trees with files, symlinks, a FIFO and a locked folder, then checks which
 * files WalkFolder lists and in what order. Most tests create entries through the fixture's
 * helpers and call Walked, which returns relative names and keeps the problems and skipped entries
 * of that run for later checks. A bad entry inside the tree is reported or passed over while the
 * walk goes on, whereas a bad starting folder raises an error.
 */
#include "platform/host/FolderWalk.h"

#include "platform/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

class Walk : public ::testing::Test {
protected:
    QString Path(const QString& relative) const { return root_.filePath(relative); }
    void Touch(const QString& relative) {
        // Missing parent folders are created first, so a test can name a deep file such as
        // "sub/deeper/y.exe" directly.
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
    }
    // The target is stored as given and need not exist. Tests pass an absolute path, since a
    // relative target would be resolved from the folder that holds the link.
    void Link(const QString& target, const QString& relative) {
        ASSERT_TRUE(QFile::link(target, Path(relative))) << relative.toStdString();
    }
    // The listed files relative to the chosen folder, in the walk's order.
    std::vector<QString> Walked(const QString& folder, bool subfolders) {
        FolderWalkOptions options;
        options.subfolders = subfolders;
        FolderWalk walk = WalkFolder(QFile::encodeName(folder), options);
        // Each call overwrites both lists, so they must be checked before the next walk.
        problems_ = walk.problems;
        skipped_ = walk.skipped;
        std::vector<QString> names;
        for (const ListedFile& f : walk.files) {
            EXPECT_EQ(f.path, QFile::decodeName(f.localBytes));
            // The path is made relative by its text, without resolving links, so a file reached
            // through a link keeps the link's name, as in "out/out.dll".
            names.push_back(QDir(folder).relativeFilePath(f.path));
        }
        return names;
    }

    QTemporaryDir root_;
    QStringList problems_;
    QStringList skipped_;
};

TEST_F(Walk, FilesByNameBeforeSubfoldersDepthFirst) {
    for (const char* name :
         {"b.dll", "a.exe", "sub/z.dll", "sub/deeper/y.exe", "sub2/x.dll", "C.ocx"}) {
        Touch(QString::fromLatin1(name));
    }
    // Names sort by character code, which puts "C.ocx" before "a.exe". A folder's own files come
    // before its subfolders, hence z.dll ahead of deeper/y.exe, and all of sub is finished before
    // sub2 starts.
    const std::vector<QString> expected{
        "C.ocx", "a.exe", "b.dll", "sub/z.dll", "sub/deeper/y.exe", "sub2/x.dll"};
    EXPECT_EQ(Walked(root_.path(), true), expected);
    EXPECT_EQ(Walked(root_.path(), true), expected) << "the same order every time";
    EXPECT_EQ(Walked(root_.path(), false), (std::vector<QString>{"C.ocx", "a.exe", "b.dll"}));
}

TEST_F(Walk, ASymlinkLoopEndsWhereItCloses) {
    Touch(QStringLiteral("a/one.dll"));
    Touch(QStringLiteral("a/b/two.dll"));
    Link(Path(QStringLiteral("a")), QStringLiteral("a/b/back"));   // a/b/back -> a
    Link(Path(QStringLiteral("a/b")), QStringLiteral("a/b/self")); // a/b/self -> a/b
    // The walk starts at a, so back leads to the starting folder and self to the folder being
    // listed. Following either would list the same files again under ever longer paths.
    const auto walked = Walked(Path(QStringLiteral("a")), true);
    EXPECT_EQ(walked, (std::vector<QString>{"one.dll", "b/two.dll"}));
}

TEST_F(Walk, ASymlinkLeadsOutOfTheTreeOnlyOnce) {
    QTemporaryDir outside;
    QTemporaryDir further;
    QFile(outside.filePath(QStringLiteral("out.dll"))).open(QIODevice::WriteOnly);
    QFile(further.filePath(QStringLiteral("far.dll"))).open(QIODevice::WriteOnly);
    // This makes a chain of two links: tree/out leads to outside, and outside/onward leads to
    // further. Only the first step is followed, so far.dll must not appear.
    ASSERT_TRUE(QFile::link(further.path(), outside.filePath(QStringLiteral("onward"))));
    Touch(QStringLiteral("tree/in.dll"));
    Link(outside.path(), QStringLiteral("tree/out"));
    const auto walked = Walked(Path(QStringLiteral("tree")), true);
    EXPECT_EQ(walked, (std::vector<QString>{"in.dll", "out/out.dll"}))
        << "out/onward would leave the tree a second time";
}

TEST_F(Walk, TwoLinksToOneFolderListItOnce) {
    Touch(QStringLiteral("shared/s.dll"));
    Link(Path(QStringLiteral("shared")), QStringLiteral("x1"));
    Link(Path(QStringLiteral("shared")), QStringLiteral("x2"));
    // The real folder sorts before x1 and x2 and is visited first, so the file is listed under
    // "shared" and both links lead to a folder already seen.
    EXPECT_EQ(Walked(root_.path(), true), (std::vector<QString>{"shared/s.dll"}));
}

TEST_F(Walk, OnlyRegularFilesAreListedAndLinksCountAsTheirTargets) {
    Touch(QStringLiteral("real.dll"));
    Link(Path(QStringLiteral("real.dll")), QStringLiteral("alias.dll"));
    Link(Path(QStringLiteral("missing.dll")), QStringLiteral("dangling.dll"));
    // A FIFO has a name like any file, but opening one for reading can block until a writer
    // appears, so a walk has to tell it apart by type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("pipe.exe"))).constData(), 0600), 0);
    EXPECT_EQ(Walked(root_.path(), false), (std::vector<QString>{"alias.dll", "real.dll"}));
    // Skipped, but not silently; a dangling link is nothing at all.
    ASSERT_EQ(skipped_.size(), 1);
    EXPECT_EQ(skipped_[0], QStringLiteral("\"%1\" is not a regular file; it was skipped.")
                               .arg(Path(QStringLiteral("pipe.exe"))));
    EXPECT_TRUE(problems_.isEmpty());
}

TEST_F(Walk, TheAcceptTestChoosesNamesAndEntriesAreCounted) {
    Touch(QStringLiteral("keep.dll"));
    Touch(QStringLiteral("skip.txt"));
    FolderWalkOptions options;
    // The test receives the bare file name as bytes, not the whole path.
    options.accept = [](const QByteArray& name) { return name.endsWith(".dll"); };
    const FolderWalk walk = WalkFolder(QFile::encodeName(root_.path()), options);
    ASSERT_EQ(walk.files.size(), 1u);
    // The count includes skip.txt, which accept refused, but not the "." and ".." entries. It lets
    // a caller tell an empty folder from one where nothing matched.
    EXPECT_EQ(walk.entriesSeen, 2u);
    QTemporaryDir empty;
    EXPECT_EQ(WalkFolder(QFile::encodeName(empty.path()), options).entriesSeen, 0u);
}

TEST_F(Walk, AnUnreadableSubfolderIsAProblemAndTheWalkGoesOn) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    Touch(QStringLiteral("locked/hidden.dll"));
    Touch(QStringLiteral("open/seen.dll"));
    ASSERT_EQ(::chmod(QFile::encodeName(Path(QStringLiteral("locked"))).constData(), 0), 0);
    // Access is restored right after the walk and before any check, because a failed ASSERT would
    // leave the test early and the temporary folder could then not be cleaned up.
    const auto walked = Walked(root_.path(), true);
    ::chmod(QFile::encodeName(Path(QStringLiteral("locked"))).constData(), 0700);
    EXPECT_EQ(walked, (std::vector<QString>{"open/seen.dll"}));
    ASSERT_EQ(problems_.size(), 1);
    EXPECT_TRUE(problems_[0].contains(QStringLiteral("locked")));
}

struct BadFolderCase {
    const char* name;
    const char* expected; // part of the message
};

// Joins the temporary tree of Walk with a parameter; Walk itself stays a plain fixture for the
// TEST_F cases.
class BadFolder : public Walk, public ::testing::WithParamInterface<BadFolderCase> {};

TEST_P(BadFolder, IsAnErrorNamingIt) {
    // Created for both cases: one uses it as a starting folder that is a file, the other asks for
    // a name that does not exist.
    Touch(QStringLiteral("file.dll"));
    const QString folder = Path(QString::fromLatin1(GetParam().name));
    try {
        WalkFolder(QFile::encodeName(folder), {});
        FAIL() << "no error";
    } catch (const EMorvaneError& e) {
        EXPECT_TRUE(e.Message().contains(folder)) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromLatin1(GetParam().expected))) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFolder,
                         ::testing::Values(BadFolderCase{"missing", "was not found"},
                                           BadFolderCase{"file.dll", "is not a folder"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "file.dll" cannot serve as one. The first letter of the expected
                             // text picks the name; a further case would get one of these two
                             // again and clash.
                             return std::string(info.param.expected[0] == 'w' ? "Missing"
                                                                              : "AFile");
                         });

} // namespace
} // namespace morvane
