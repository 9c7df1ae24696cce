// Browsing places other than the system directory: arguments, the Open
// button and its shortcut, drops, the settings panel's places, the header
// that says where, and bad places.
#include "WindowFixture.h"
#include "app/CommandLine.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::test {
namespace {

// `argv` leaves out the program name, which the test puts in front. `error` says whether there is
// a message, not which one.
struct ArgumentsCase {
    const char* name;
    std::vector<const char*> argv;
    std::vector<QByteArray> places;
    bool help;
    bool error;
};

class Arguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, NamePlacesKeepingTheirBytes) {
    std::vector<const char*> argv{"morvane"};
    argv.insert(argv.end(), GetParam().argv.begin(), GetParam().argv.end());
    // The working directory is passed in, so relative names give the same result wherever the
    // tests are run.
    const CommandLine line =
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), QByteArray("/work"));
    EXPECT_EQ(line.places, GetParam().places);
    EXPECT_EQ(line.help, GetParam().help);
    EXPECT_EQ(!line.error.isEmpty(), GetParam().error);
}

// Relative names are put behind the working directory without being tidied, so "../x.exe" becomes
// "/work/../x.exe". The byte FF cannot occur in UTF-8 and must come through unchanged. After "--"
// the word "-x" is a file name and no longer an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    ::testing::Values(
        ArgumentsCase{"None", {}, {}, false, false},
        ArgumentsCase{"Absolute", {"/a/b", "/c.dll"}, {"/a/b", "/c.dll"}, false, false},
        ArgumentsCase{
            "Relative", {"icons", "../x.exe"}, {"/work/icons", "/work/../x.exe"}, false, false},
        ArgumentsCase{"NotUtf8", {"/a\xFF"}, {"/a\xFF"}, false, false},
        ArgumentsCase{"Help", {"--help"}, {}, true, false},
        ArgumentsCase{"UnknownOption", {"-x"}, {}, false, true},
        ArgumentsCase{"DashDashEndsOptions", {"--", "-x"}, {"/work/-x"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Adds a folder outside the test's prefix and an Open dialog that is answered from a queue, so no
// test has to operate a real chooser.
class Places : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        TOpenPlaceDialog::SetAnswer([this](const TOpenPlaceDialog&) {
            ++chooserShown;
            std::optional<QStringList> answer;
            // With the queue empty the answer stays without a value, which stands for a cancelled
            // dialog.
            if (!chosen.empty()) {
                answer = chosen.front();
                chosen.pop_front();
            }
            return answer;
        });
    }

    // Creates the folders above the file first, so tests can name nested paths directly. A failing
    // ASSERT leaves this helper, not the test that called it.
    void Write(const QString& path, const std::vector<std::uint32_t>& colours) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(testing::WriteBytes(path, testing::PeWithIcons(colours)));
    }
    QString Folder(const QString& relative = {}) const {
        return relative.isEmpty() ? folder_.path() : folder_.filePath(relative);
    }
    // Shows the window without its start-up timer, so what gets loaded is up to the test.
    void Open() {
        CreateWindow();
        Show();
    }

    QTemporaryDir folder_;
    // Answers for the chooser, taken from the front; a test adds one before it opens the dialog.
    std::deque<QStringList> chosen;
    int chooserShown = 0;
};

TEST_F(Places, AFolderGivenAtStartIsLoadedByTheTimer) {
    AddFile(QStringLiteral("shell32.dll"), {kRed});
    Write(Folder(QStringLiteral("mine.exe")), {kGreen, kBlue});
    CreateWindow(/*keepTimer=*/true);
    // Set while the timer is still pending, so the first load already reads this folder and not
    // the system directory with its shell32.dll.
    form->SetPlaces({QFile::encodeName(Folder())});
    Show();
    // Waits for both: the timer may be off before the entries are there.
    ASSERT_TRUE(SpinUntil([&] { return !form->DelayLoad->Enabled() && !IconItems.empty(); }));
    ASSERT_EQ(IconItems.size(), 2u);
    EXPECT_EQ(IconItems[0].FileName, Folder(QStringLiteral("mine.exe")))
        << "a chosen folder's entries carry their real paths";
    EXPECT_EQ(form->Label11->Caption(), Folder());
    EXPECT_EQ(form->Label11->Hint(), Folder());
    EXPECT_EQ(positions, std::vector<int>{100});
}

TEST_F(Places, AnOpenedFilesLocationIsNamedThroughWinesDrives) {
    // The prefix has no dosdevices: Wine's own Z: for / holds the folder.
    Write(Folder(QStringLiteral("mine.exe")), {kGreen, kBlue});
    CreateWindow(/*keepTimer=*/true);
    form->SetPlaces({QFile::encodeName(Folder())});
    Show();
    ASSERT_TRUE(SpinUntil([&] { return !form->DelayLoad->Enabled() && !IconItems.empty(); }));
    ClickTile(1);
    // The canonical path is used because the temporary folder may be reached through a link. For a
    // folder /tmp/abc the result is Z:\\tmp\\abc\\mine.exe,1 with single backslashes, the last
    // part being the icon index.
    QString expected = QStringLiteral("Z:") + QFileInfo(Folder()).canonicalFilePath() +
                       QStringLiteral("/mine.exe,1");
    expected.replace(u'/', u'\\');
    EXPECT_EQ(form->SelectedIconLocation(), expected);
}

TEST_F(Places, TheOpenButtonAndCtrlOOpenWhatTheChooserGives) {
    Write(Folder(QStringLiteral("a/one.dll")), {kRed});
    Write(Folder(QStringLiteral("b/two.dll")), {kGreen, kBlue});
    Write(Folder(QStringLiteral("b/three.exe")), {kYellow});
    Open();
    chosen.push_back({Folder(QStringLiteral("a"))});
    Click(form->CButton5);
    EXPECT_EQ(chooserShown, 1);
    ASSERT_EQ(IconItems.size(), 1u);
    // Places are kept as the bytes of the path, hence the encoded name.
    EXPECT_EQ(form->Places(), std::vector<QByteArray>{QFile::encodeName(Folder("a"))});

    chosen.push_back({Folder(QStringLiteral("b/two.dll")), Folder(QStringLiteral("b/three.exe"))});
    // Qt delivers shortcuts to the active window, so without this wait Ctrl+O could go nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(chooserShown, 2);
    ASSERT_EQ(IconItems.size(), 3u);
    // three.exe was chosen second but is listed first. The header below nevertheless names
    // two.dll, the first one chosen.
    EXPECT_EQ(IconItems[0].FileName, Folder(QStringLiteral("b/three.exe"))) << "executables first";
    EXPECT_EQ(form->Label11->Caption(), Folder(QStringLiteral("b/two.dll")) + " and 1 more");

    // No answer is queued, so the chooser is shown and counts as cancelled; the three entries must
    // stay.
    Click(form->CButton5); // cancelled: nothing changes
    EXPECT_EQ(chooserShown, 3);
    EXPECT_EQ(IconItems.size(), 3u);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Places, DroppedFilesAndFoldersAreOpened) {
    Write(Folder(QStringLiteral("drop/x.dll")), {kRed, kGreen});
    Write(Folder(QStringLiteral("single.exe")), {kBlue});
    Open();
    QMimeData data;
    // A folder and a file in one drop: two icons from drop/x.dll and one from single.exe give
    // three entries from two places.
    data.setUrls({QUrl::fromLocalFile(Folder(QStringLiteral("drop"))),
                  QUrl::fromLocalFile(Folder(QStringLiteral("single.exe")))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    ASSERT_EQ(IconItems.size(), 3u);
    EXPECT_EQ(form->Places().size(), 2u);

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand, so the flag could be true below only if the window had accepted the
    // text.
    refused.setAccepted(false);
    QApplication::sendEvent(form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(Places, ADroppedNameThatIsNotUtf8KeepsItsBytes) {
    const QByteArray raw = QFile::encodeName(Folder()) + "/ic\xFF.dll";
    {
        const testing::Bytes bytes = testing::PeWithIcons({kCyan});
        // Written through fopen because QFile takes its names as QString, which cannot be relied
        // on to carry the byte FF.
        FILE* f = std::fopen(raw.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Open();
    QMimeData data;
    // The byte travels through the URL as "%FF", which keeps it exact; the slashes are excluded
    // from the encoding so the path keeps its parts.
    data.setUrls(
        {QUrl(QStringLiteral("file://") + QString::fromLatin1(raw.toPercentEncoding("/")))});
    // A drop comes after the drag entered and was accepted.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    EXPECT_EQ(IconItems.size(), 1u);
    // Tested with an if instead of an ASSERT, which would leave the test before the file is
    // unlinked at the end.
    if (!IconItems.empty()) {
        EXPECT_EQ(IconItems[0].LocalPath, raw);
    }
    ::unlink(raw.constData()); // Qt's own clean-up cannot name it
}

TEST_F(Places, TheHeaderSaysWhereAndShortensLongPathsInTheMiddle) {
    AddFile(QStringLiteral("shell32.dll"), {kRed});
    Open();
    EXPECT_EQ(form->Label11->Caption(), QStringLiteral("C:\\Windows\\system32"));
    EXPECT_TRUE(form->Label11->Hint().contains(system32_));
    EXPECT_TRUE(form->Label11->ShowHint());

    // The drive's name stays the same while the files come from Wine's own library directory, and
    // the caption has to tell the two apart.
    form->SetSystemDirectory(SystemDirectory{kSystemDirectoryName, kWineLibraryDirectory});
    form->SetPlaces({});
    EXPECT_EQ(form->Label11->Caption(), QStringLiteral("C:\\Windows\\system32 (Wine built-in)"));
    EXPECT_TRUE(form->Label11->Hint().contains(QStringLiteral("Wine's own libraries")));

    // Sixty letters in the middle make the path too long for the header, while its beginning and
    // its end stay recognisable.
    const QString deep = Folder(QStringLiteral("a-rather-long-folder-name/") + QString(60, u'x') +
                                QStringLiteral("/the-end"));
    QDir().mkpath(deep);
    form->SetPlaces({QFile::encodeName(deep)});
    EXPECT_EQ(form->Label11->Caption(), deep);
    EXPECT_EQ(form->Label11->Hint(), deep);
    // The caption keeps the full path; the shortening applies just to the text as drawn, with an
    // ellipsis (U+2026) in the middle.
    const QString shown = form->Label11->VisibleText();
    EXPECT_NE(shown, deep);
    EXPECT_TRUE(shown.startsWith(deep.left(5))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("the-end"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

// A home folder of the test's own for the places to be found in.
class ScopedHome {
public:
    // The old value is saved by the initialiser before the body overwrites it. The temporary
    // folder exists by then, as members are made before the body runs.
    ScopedHome() : saved_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(home_.path())); }
    ~ScopedHome() { qputenv("HOME", saved_); }
    // A copy would put HOME back a second time, and too early, when the first of the two is
    // destroyed.
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;
    QString filePath(const QString& relative) const { return home_.filePath(relative); }

private:
    QTemporaryDir home_;
    QByteArray saved_;
};

TEST_F(Places, TheSettingsPanelListsThePlacesFoundAndOpensOneInOneClick) {
    // Has to exist before the window is opened, because the window already looks for places then.
    const ScopedHome home;
    const QString office =
        home.filePath(QStringLiteral(".local/share/wineprefixes/office/drive_c/windows/system32"));
    Write(office + QStringLiteral("/word.exe"), {kMagenta});
    AddFile(QStringLiteral("shell32.dll"), {kRed});
    Open();
    // The system directory and $WINEPREFIX (both this test's prefix, by
    // their Windows and their real names), then the winetricks prefix.
    ASSERT_EQ(form->FoundPlaces().size(), 3u);
    EXPECT_EQ(form->ControlList2->ItemCount(), 3);
    EXPECT_EQ(form->FoundPlaces()[1].name, QStringLiteral("$WINEPREFIX"));
    EXPECT_EQ(form->FoundPlaces()[2].name, QStringLiteral("office"));
    EXPECT_EQ(form->FoundPlaces()[2].tooltip, office);
    // A prefix made while the program runs is there when the panel opens.
    QDir().mkpath(home.filePath(QStringLiteral(".wine/drive_c/windows/system32")));
    // Opening the panel searches again, which is how the prefix made a moment ago gets into the
    // list.
    Click(form->CButton4);
    ASSERT_EQ(form->FoundPlaces().size(), 4u);
    // The new prefix goes in before "office", which moves from row 2 to row 3; that is the row
    // clicked below.
    EXPECT_EQ(form->FoundPlaces()[2].name, QStringLiteral("~/.wine"));
    EXPECT_EQ(form->FoundPlaces()[2].tooltip,
              home.filePath(QStringLiteral(".wine/drive_c/windows/system32")));
    // Scrolls the row into view first, as a click at the rectangle of a hidden row would miss it.
    form->ControlList2->MakeItemVisible(3);
    Click(form->ControlList2, form->ControlList2->ItemRect(3).center());
    ASSERT_EQ(IconItems.size(), 1u);
    EXPECT_EQ(IconItems[0].FileName, office + QStringLiteral("/word.exe"));
    form->ControlList2->MakeItemVisible(0);
    Click(form->ControlList2, form->ControlList2->ItemRect(0).center());
    ASSERT_EQ(IconItems.size(), 1u);
    EXPECT_EQ(IconItems[0].FileName, QStringLiteral("C:\\Windows\\system32\\shell32.dll"));
    // Row 0 is the system directory, which is expressed by having no chosen places; its entries
    // are named by their Windows path again.
    EXPECT_TRUE(form->Places().empty());
}

// `make` gets the path of a folder that does not exist yet and has to create what its case needs
// before it returns the place.
struct BadPlaceCase {
    const char* name;
    std::function<QString(const QString& folder)> make; // returns the place to open
    const char* says;                                   // in the message; empty: none
    bool needsPermissions = false;                      // root reads every folder
};

// Places is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in ::testing::Test a second time.
class BadPlaces : public Places, public ::testing::WithParamInterface<BadPlaceCase> {};

TEST_P(BadPlaces, AreSaidClearlyAndTheWindowStaysUsable) {
    if (GetParam().needsPermissions && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    Write(Folder(QStringLiteral("good/ok.dll")), {kGreen});
    // Made before the window opens, so the place is already in its bad state when it is chosen.
    const QString place = GetParam().make(Folder(QStringLiteral("bad")));
    Open();
    chosen.push_back({place});
    Click(form->CButton5);
    const QString says = QString::fromUtf8(GetParam().says);
    // Cases without a text are no errors: the place can be read but holds no icons, and the empty
    // tile area says so instead of a message.
    if (says.isEmpty()) {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(says)) << errors[0].toStdString();
    }
    EXPECT_TRUE(IconItems.empty());
    EXPECT_FALSE(form->ControlList1->EmptyText().isEmpty()) << "the tile area says why";
    // Still usable: the next place opens.
    chosen.push_back({Folder(QStringLiteral("good"))});
    // The good folder loads its single icon in the same window, so the failed place has left
    // nothing behind that blocks the next.
    Click(form->CButton5);
    EXPECT_EQ(IconItems.size(), 1u);
    // A folder left unreadable could not be cleaned up.
    ::chmod(QFile::encodeName(Folder(QStringLiteral("bad/locked"))).constData(), 0700);
}

// The cases differ in how a place fails. A path that is gone, a pipe chosen directly and a folder
// that cannot be listed give messages; a text file and a folder holding just a pipe give none. The
// pipe is named x.exe so that it would pass a check by name, and opening a pipe for reading can
// wait without end for a writer.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPlaces,
    ::testing::Values(
        BadPlaceCase{"Vanished", [](const QString& f) { return f + QStringLiteral("/gone"); },
                     "was not found"},
        BadPlaceCase{"AFileWithoutIcons",
                     [](const QString& f) {
                         QDir().mkpath(f);
                         // Two bytes of plain text, so the file can be read but contains no icons.
                         testing::WriteBytes(f + QStringLiteral("/notes.txt"), {'h', 'i'});
                         return f + QStringLiteral("/notes.txt");
                     },
                     ""},
        BadPlaceCase{"AFifoNamedLikeAnExecutable",
                     [](const QString& f) {
                         QDir().mkpath(f);
                         ::mkfifo(QFile::encodeName(f + QStringLiteral("/x.exe")).constData(),
                                  0600);
                         return f + QStringLiteral("/x.exe");
                     },
                     "neither a folder nor a file"},
        BadPlaceCase{"AFolderWithAFifo",
                     [](const QString& f) {
                         QDir().mkpath(f);
                         ::mkfifo(QFile::encodeName(f + QStringLiteral("/x.exe")).constData(),
                                  0600);
                         return f;
                     },
                     ""},
        BadPlaceCase{"AnUnreadableFolder",
                     [](const QString& f) {
                         QDir().mkpath(f + QStringLiteral("/locked"));
                         // Written while the folder can still be entered; the next step takes away
                         // all its permissions.
                         testing::WriteBytes(f + QStringLiteral("/locked/a.dll"), {});
                         ::chmod(QFile::encodeName(f + QStringLiteral("/locked")).constData(), 0);
                         return f + QStringLiteral("/locked");
                     },
                     "Cannot list", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvane::test
