/*
 * Builds throwaway home folders on disk and checks which Wine folders the search lists, under
 * which names and in which order. Tests create prefixes first, then Roots() packs the temporary
 * paths into the search's input, and Names() reduces the result to its labels for comparison. The
 * folders belong to the fixture, so each test starts from an empty home.
 */
#include "platform/host/WinePlaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace morvane {
namespace {

// A home folder with prefixes where Wine, winetricks, Steam and Lutris keep them.
class Places : public ::testing::Test {
protected:
    // Creates a prefix below the temporary home and returns its full path. With system32 false the
    // tree stops at drive_c, which exercises the fallback folder.
    QString Prefix(const QString& relative, bool system32 = true) {
        const QString prefix = home_.filePath(relative);
        QDir().mkpath(prefix + (system32 ? QStringLiteral("/drive_c/windows/system32")
                                         : QStringLiteral("/drive_c")));
        return prefix;
    }
    // winePrefix_ is read at the moment of the call, so a test has to set it before calling
    // Roots().
    WinePlaceRoots Roots() const {
        WinePlaceRoots roots;
        roots.home = home_.path();
        roots.winePrefix = winePrefix_;
        roots.wineLibraryDirectory = library_.path();
        return roots;
    }
    static std::vector<QString> Names(const std::vector<WinePlace>& places) {
        std::vector<QString> names;
        for (const WinePlace& p : places) {
            names.push_back(p.name);
        }
        return names;
    }

    QTemporaryDir home_;
    QTemporaryDir library_;
    QString winePrefix_;
};

TEST_F(Places, EachKindOnceInOrderOnlyThoseThatExist) {
    Prefix(QStringLiteral(".wine"));
    Prefix(QStringLiteral(".local/share/wineprefixes/office"));
    Prefix(QStringLiteral(".local/share/wineprefixes/games"), false);
    // This folder has no drive_c and must not show up among the results.
    QDir().mkpath(home_.filePath(QStringLiteral(".local/share/wineprefixes/notaprefix")));
    Prefix(QStringLiteral(".local/share/Steam/steamapps/compatdata/1000/pfx"));
    // Created after 1000 but expected before it: the ids are ordered as numbers, whereas as text
    // "1000" would come before "220".
    Prefix(QStringLiteral(".local/share/Steam/steamapps/compatdata/220/pfx"));
    QDir().mkpath(home_.filePath(QStringLiteral(".steam")));
    // ~/.steam/steam is usually a link to the real Steam folder: listed once.
    ASSERT_TRUE(QFile::link(home_.filePath(QStringLiteral(".local/share/Steam")),
                            home_.filePath(QStringLiteral(".steam/steam"))));
    Prefix(QStringLiteral("Games/witcher"));
    QDir().mkpath(home_.filePath(QStringLiteral("Games/notes")));
    winePrefix_ = Prefix(QStringLiteral("custom"));

    const std::vector<WinePlace> places = FindWinePlaces(Roots());
    EXPECT_EQ(Names(places),
              (std::vector<QString>{"System directory", "$WINEPREFIX", "~/.wine", "games", "office",
                                    "Steam 220", "Steam 1000", "witcher (Lutris)"}));
    EXPECT_TRUE(places[0].path.isEmpty()) << "the system directory loads as at start";
    EXPECT_EQ(places[1].tooltip, winePrefix_ + QStringLiteral("/drive_c/windows/system32"));
    EXPECT_EQ(places[1].path, QFile::encodeName(places[1].tooltip));
    EXPECT_EQ(places[3].tooltip,
              home_.filePath(QStringLiteral(".local/share/wineprefixes/games/drive_c")))
        << "a prefix without system32 opens its drive_c";
}

TEST_F(Places, NothingFoundListsOnlyWhatExists) {
    // Deleting the library folder takes away the "System directory" entry, which the other tests
    // get because that folder exists.
    library_.remove();
    EXPECT_TRUE(FindWinePlaces(Roots()).empty());
    winePrefix_ = home_.filePath(QStringLiteral("nowhere"));
    EXPECT_TRUE(FindWinePlaces(Roots()).empty());
}

TEST_F(Places, WinePrefixSameAsDotWineIsListedOnce) {
    // Both routes lead to the same folder, and the entry that comes first in the order,
    // $WINEPREFIX, is the one kept.
    winePrefix_ = Prefix(QStringLiteral(".wine"));
    EXPECT_EQ(Names(FindWinePlaces(Roots())),
              (std::vector<QString>{"System directory", "$WINEPREFIX"}));
}

} // namespace
} // namespace morvane
