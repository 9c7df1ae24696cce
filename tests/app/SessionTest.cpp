// What survives a restart, what an empty tile area says, and one load at a time.
#include "WindowFixture.h"
#include "app/WindowSettings.h"

#include <QCloseEvent>
#include <QDataStream>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

namespace morvane::test {
namespace {

// Takes the main window through start, use, close and a new start, checking what the settings file
// carries over, which stored values give way to the designed ones, and how the tile list behaves
// around a load. Session adds to the window fixture a folder to open as a place, and Restart(),
// which closes the form, destroys it and shows a new one. Tests of stored values work from the
// other end: they write the settings file first and create the window afterwards, so the order of
// those two steps matters. The parameterised suites build on Session and differ only in their case
// tables.
class Session : public WindowFixture {
protected:
    void Restart() {
        form->close();
        // CreateWindow() assigns the new form over the old one and would build it while the old
        // one still existed; the reset keeps the two from overlapping.
        form.reset();
        CreateWindow();
        Show();
    }
    QTemporaryDir folder_;
};

TEST_F(Session, AFirstStartWithoutSettingsLooksAsAlways) {
    CreateWindow();
    EXPECT_FALSE(QFile::exists(WindowSettingsFile()));
    EXPECT_TRUE(form->Places().empty());
    EXPECT_FALSE(form->CPanel7->Visible());
    EXPECT_FALSE(form->CheckBox2->Checked());
    EXPECT_FALSE(form->CheckBox3->Checked());
    EXPECT_TRUE(form->CheckBox1->Checked());
    EXPECT_EQ(form->ClientWidth(), 916);
    EXPECT_EQ(form->ClientHeight(), 502);
    EXPECT_EQ(form->CPanel4->Width(), 297);
    EXPECT_EQ(form->Label11->Caption(), QStringLiteral("C:\\Windows\\system32"));
    EXPECT_TRUE(form->Label10->Caption().isEmpty());
    EXPECT_TRUE(form->ControlList1->EmptyText().isEmpty()) << "a blank tile area before the load";
}

TEST_F(Session, PlaceOptionsPanelGeometryAndSplitterSurviveARestart) {
    ASSERT_TRUE(testing::WriteBytes(folder_.filePath(QStringLiteral("a.dll")),
                                    testing::PeWithIcons({kRed})));
    CreateWindow();
    Show();
    form->SetPlaces({QFile::encodeName(folder_.path())});
    form->LoadIcons(); // a place is remembered once it loaded
    Click(form->CButton4);
    Click(form->CheckBox2);
    Click(form->CheckBox3);
    // CheckBox1 starts checked, so this click clears it while the two before set theirs; all three
    // end up away from their defaults.
    Click(form->CheckBox1);
    form->CPanel4->SetWidth(220);
    form->resize(760, 520); // inside the headless screen, above the minimum
    form->close();
    // Checked while the form still exists: the file has to be there after close(), without waiting
    // for the destructor.
    ASSERT_TRUE(QFile::exists(WindowSettingsFile()));

    form.reset();
    CreateWindow();
    Show();
    EXPECT_EQ(form->Places(), std::vector<QByteArray>{QFile::encodeName(folder_.path())});
    EXPECT_EQ(form->Label11->Caption(), folder_.path());
    EXPECT_TRUE(form->CPanel7->Visible());
    EXPECT_TRUE(form->CheckBox2->Checked());
    EXPECT_TRUE(form->CheckBox3->Checked());
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_FALSE(form->Image2->Stretch());
    EXPECT_EQ(form->CPanel4->Width(), 220);
    EXPECT_EQ(form->size(), QSize(760, 520));

    // Back to the system directory, and that is remembered too.
    AddFile(QStringLiteral("shell32.dll"), {kGreen});
    // An empty list stands for the system directory, and the file just added gives that load an
    // icon to find.
    form->OpenPlaces({});
    Restart();
    EXPECT_TRUE(form->Places().empty());
}

TEST_F(Session, ABrokenSettingsFileKeepsTheDefaults) {
    QDir().mkpath(QFileInfo(WindowSettingsFile()).absolutePath());
    ASSERT_TRUE(testing::WriteBytes(WindowSettingsFile(), {0x5B, 0xFF, 0x0A, 0x3D, 0x3D, 0x00}));
    CreateWindow();
    EXPECT_TRUE(form->Places().empty());
    EXPECT_TRUE(form->CheckBox1->Checked());
    EXPECT_EQ(form->ClientWidth(), 916);
    // The unreadable file is passed over in silence; nothing reaches the error report.
    EXPECT_TRUE(errors.isEmpty());
}

// The window as designed, before anything remembered changes it.
constexpr QSize kDesignedClient(916, 502);
constexpr int kDesignedPreview = 297;

// The settings file holding exactly `text`.
void WriteSettingsText(const QByteArray& text) {
    QDir().mkpath(QFileInfo(WindowSettingsFile()).absolutePath());
    QFile file(WindowSettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when this function returns, so the text is on disk before the caller
    // creates its window.
    ASSERT_EQ(file.write(text), text.size());
}

// The settings file with `key` set, as the window writes its values.
void StoreSetting(const QString& key, const QVariant& value) {
    QDir().mkpath(QFileInfo(WindowSettingsFile()).absolutePath());
    // The destructor of QSettings writes pending changes out, so the value is in the file once
    // this function returns.
    QSettings settings(WindowSettingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

// The widest preview the splitter (10 wide) leaves the tiles their 150 beside
// on this desktop.
int WidestPreview() {
    // A desktop 1000 wide, for example, gives 1000 - 10 - 150 = 840.
    return QGuiApplication::primaryScreen()->availableVirtualGeometry().width() - 10 - 150;
}

struct PreviewWidthCase {
    const char* name;
    // The stored value; nullptr: none. {widest} is the widest preview, {past}
    // one more.
    const char* stored;
    // The pane takes the stored width; otherwise it keeps the designed one.
    bool taken;
};

class RememberedPreviewWidth : public Session,
                               public ::testing::WithParamInterface<PreviewWidthCase> {};

TEST_P(RememberedPreviewWidth, IsTakenOnlyWhenTheSplitterCouldGiveIt) {
    QByteArray text = "[window]\nsettingsPanel=false\n";
    const QString stored =
        QString::fromUtf8(GetParam().stored)
            .replace(QStringLiteral("{widest}"), QString::number(WidestPreview()))
            .replace(QStringLiteral("{past}"), QString::number(WidestPreview() + 1));
    // Tells "Absent" from "Empty": a null pointer leaves the key out, while an empty string writes
    // "previewWidth=" with nothing after it. For null, the string built above is merely empty.
    if (GetParam().stored != nullptr) {
        text += "previewWidth=" + stored.toUtf8() + "\n";
    }
    WriteSettingsText(text);
    CreateWindow();
    Show();
    EXPECT_EQ(form->CPanel4->Width(), GetParam().taken ? stored.toInt() : kDesignedPreview);
    EXPECT_EQ(form->ClientWidth(), kDesignedClient.width());
    EXPECT_TRUE(errors.isEmpty());
}

// Accepted are 0, the pane snapped shut, and the range from 150 to the widest preview, both ends
// included. So 149 and 1 fall back to 297 although 0 does not, and nothing is clamped: one past
// the widest gives 297, not the widest. The last two cases sit on either side of the largest
// 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedPreviewWidth,
    ::testing::Values(
        PreviewWidthCase{"Absent", nullptr, false}, PreviewWidthCase{"Stored", "220", true},
        PreviewWidthCase{"SnappedShut", "0", true},
        PreviewWidthCase{"TheSplittersMinimum", "150", true},
        PreviewWidthCase{"BelowTheSplittersMinimum", "149", false},
        PreviewWidthCase{"One", "1", false}, PreviewWidthCase{"Negative", "-220", false},
        PreviewWidthCase{"NotANumber", "wide", false}, PreviewWidthCase{"Empty", "", false},
        PreviewWidthCase{"TheWidestTheDesktopAllows", "{widest}", true},
        PreviewWidthCase{"PastTheDesktop", "{past}", false},
        PreviewWidthCase{"AHundredThousand", "100000", false},
        PreviewWidthCase{"LargestInteger", "2147483647", false},
        PreviewWidthCase{"PastTheLargestInteger", "2147483648", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored geometry as QWidget::saveGeometry() writes it in Qt 6, made by hand
// so it can hold sizes no window would save.
QByteArray GeometryBlob(QRect geometry, bool maximised) {
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    // Fixes how the rectangles and integers are encoded, whatever Qt version the test is built
    // with.
    out.setVersion(QDataStream::Qt_4_0);
    // One rectangle fills all three geometry slots and the screen width is the real one, so the
    // cases differ only in that rectangle and the maximised flag.
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << geometry << geometry << qint32(0)
        << quint8(maximised ? 1 : 0) << quint8(0)
        << qint32(QGuiApplication::primaryScreen()->geometry().width()) << geometry;
    return blob;
}

struct GeometryCase {
    const char* name;
    // The stored geometry from the desktop's available room.
    std::function<QByteArray(QSize room)> stored;
    // The window's size after start; empty: as designed.
    std::function<QSize(QSize room)> size;
};

class RememberedGeometry : public Session, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(RememberedGeometry, NeverMakesTheWindowBiggerThanTheDesktop) {
    const QSize room = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
    StoreSetting(QStringLiteral("window/geometry"), GetParam().stored(room));
    CreateWindow();
    Show();
    const QSize expected = GetParam().size ? GetParam().size(room) : kDesignedClient;
    EXPECT_EQ(form->size(), expected);
    // The size to return to from maximised is checked as well, since an oversized one could
    // otherwise stay hidden until the window is restored.
    EXPECT_EQ(form->normalGeometry().size(), expected);
    EXPECT_FALSE(form->isMaximized());
}

// The limit is inclusive and applies to each side. With a room of 1000 x 800, a stored 1000 x 800
// is taken, but 1001 x 520 and 760 x 801 are refused whole: the side that fits is not kept either,
// and the window opens at 916 x 502.
INSTANTIATE_TEST_SUITE_P(
    Cases, RememberedGeometry,
    ::testing::Values(
        GeometryCase{"Stored", [](QSize) { return GeometryBlob(QRect(20, 30, 760, 520), false); },
                     [](QSize) { return QSize(760, 520); }},
        GeometryCase{"AsBigAsTheDesktop",
                     [](QSize room) { return GeometryBlob(QRect(QPoint(0, 0), room), false); },
                     [](QSize room) { return room; }},
        GeometryCase{
            "OneWiderThanTheDesktop",
            [](QSize room) { return GeometryBlob(QRect(0, 0, room.width() + 1, 520), false); },
            {}},
        GeometryCase{
            "OneTallerThanTheDesktop",
            [](QSize room) { return GeometryBlob(QRect(0, 0, 760, room.height() + 1), false); },
            {}},
        GeometryCase{"Enormous",
                     [](QSize) { return GeometryBlob(QRect(0, 0, 16777215, 16777215), false); },
                     {}},
        GeometryCase{"EnormousWhenNoLongerMaximised",
                     [](QSize) { return GeometryBlob(QRect(0, 0, 16777215, 16777215), true); },
                     {}},
        GeometryCase{"NotAGeometry", [](QSize) { return QByteArray("760x520"); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Session, OnlyUsablePlacesAreRememberedAndNotTooMany) {
    const QByteArray longest(kMaxPathBytes, 'p');
    // One path exactly at the limit, one a byte past it and an empty one; only the first is
    // usable.
    QVariantList stored{longest, QByteArray(kMaxPathBytes + 1, 'p'), QByteArray()};
    std::vector<QByteArray> kept{longest};
    for (std::size_t i = 0; i < kMaxRememberedPlaces + 10; ++i) {
        const QByteArray place = "/place/" + QByteArray::number(static_cast<qulonglong>(i));
        stored << place;
        // The longest path already holds one slot, so one fewer than kMaxRememberedPlaces of the
        // numbered places fit. If the limit were 20, 30 would be stored, /place/0 to /place/18
        // kept and 11 dropped. The two refused entries use up no slot, and the stored order is
        // kept.
        if (kept.size() < kMaxRememberedPlaces) {
            kept.push_back(place);
        }
    }
    StoreSetting(QStringLiteral("places"), stored);
    CreateWindow();
    EXPECT_EQ(form->Places(), kept);
}

TEST_F(Session, ASaveFolderNoFileSystemCallTakesIsForgotten) {
    for (const auto& [length, kept] :
         {std::pair{kMaxPathBytes, true}, std::pair{kMaxPathBytes + 1, false}}) {
        const QString folder(length, QLatin1Char('f'));
        StoreSetting(QStringLiteral("window/saveFolder"), folder);
        const auto read = ReadWindowSettings(WindowSettingsFile());
        // A folder name that is too long does not fail the whole read; only that field comes back
        // empty.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->saveFolder, kept ? folder : QString()) << length;
    }
}

// Parsing costs what the file weighs, so a file far bigger than the window
// writes is not parsed at all.
TEST_F(Session, AnOversizedSettingsFileKeepsTheDefaults) {
    for (const auto& [size, read] :
         {std::pair{kMaxSettingsFileBytes, true}, std::pair{kMaxSettingsFileBytes + 1, false}}) {
        QByteArray text = "[window]\nsettingsPanel=true\npreviewWidth=220\n[filler]\nx=";
        // The text so far is 56 bytes, so size - 57 filler characters and the newline bring the
        // file to exactly `size`. The filler has a section of its own and leaves the window's keys
        // valid.
        text += QByteArray(static_cast<qsizetype>(size) - text.size() - 1, 'x') + "\n";
        ASSERT_EQ(text.size(), size);
        WriteSettingsText(text);
        CreateWindow();
        // Both stored values differ from the defaults, so a file that was not read shows as a
        // hidden panel and a width of 297.
        EXPECT_EQ(form->CPanel7->Visible(), read) << size;
        EXPECT_EQ(form->CPanel4->Width(), read ? 220 : kDesignedPreview) << size;
        form.reset();
    }
}

struct EmptyCase {
    const char* name;
    std::function<void(const QString& folder)> fill;
    const char* message;
};

class EmptyStates : public Session, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyStates, SayWhyInTheMiddleOfTheTileArea) {
    GetParam().fill(folder_.path());
    CreateWindow();
    Show();
    form->OpenPlaces({QFile::encodeName(folder_.path())});
    EXPECT_EQ(form->ControlList1->ItemCount(), 0);
    EXPECT_EQ(form->ControlList1->EmptyText(), QString::fromUtf8(GetParam().message));
    // Drawn: grey ink around the middle of the list.
    const QImage frame = form->ControlList1->Frame();
    // Half the list's width and a band 24 pixels high around its centre: a 400 x 300 frame gives x
    // from 100 to 299 and y from 138 to 161.
    const QRect middle(frame.width() / 4, frame.height() / 2 - 12, frame.width() / 2, 24);
    int ink = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            // The mask drops the alpha byte, so every pixel that is not pure white counts as ink.
            ink += (frame.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyStates,
    ::testing::Values(EmptyCase{"EmptyFolder", [](const QString&) {}, "This folder is empty."},
                      EmptyCase{
                          "NoIconFiles",
                          [](const QString& f) { testing::WriteBytes(f + "/readme.txt", {'x'}); },
                          "No icons in these files."},
                      EmptyCase{"FilesWithoutIcons",
                                [](const QString& f) {
                                    // A PE file without a single icon has to give the same message
                                    // as a folder holding only a text file.
                                    testing::WriteBytes(f + "/a.dll", testing::PeWithIcons({}));
                                },
                                "No icons in these files."}),
    [](const auto& info) { return std::string(info.param.name); });

// Clicks on Reload and Open made while a load holds the window queue up; when
// the load ends they must not start another one.
TEST_F(Session, ClicksQueuedDuringALoadStartNoOtherLoad) {
    AddFile(QStringLiteral("a.dll"), {kRed});
    AddFile(QStringLiteral("b.dll"), {kGreen});
    CreateWindow();
    Show();
    int chooserShown = 0;
    TOpenPlaceDialog::SetAnswer([&](const TOpenPlaceDialog&) {
        ++chooserShown;
        return std::optional<QStringList>();
    });
    bool queued = false;
    // Replaces the recorder CreateWindow() installed, so positions are recorded here too.
    form->CProgress1->SetOnChange([&](QObject*, int position, int) {
        positions.push_back(position);
        if (queued) {
            return;
        }
        // Set before posting, so the clicks are queued once, at the first progress step, and not
        // again at later ones.
        queued = true;
        // As the window system would deliver them once the thread is free.
        for (QWidget* target :
             {static_cast<QWidget*>(form->CButton1), static_cast<QWidget*>(form->CButton5)}) {
            const QPoint at = target->rect().center();
            for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                // Posted rather than sent as Click() does: a sent event would reach the button
                // inside this callback, whereas these wait in the queue. The queue owns the events
                // and deletes them after delivery.
                QCoreApplication::postEvent(
                    target, new QMouseEvent(
                                type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
            }
        }
    });
    Click(form->CButton1);
    SpinEvents(100);
    // Two files make two steps, 50 and 100; a second load would have added another pair.
    // SpinEvents() before this gives the queued clicks their chance to arrive.
    EXPECT_EQ(positions, (std::vector<int>{50, 100})) << "one load only";
    EXPECT_EQ(chooserShown, 0);
    // Afterwards the buttons work again.
    Click(form->CButton1);
    // `queued` is still true, so this load posts no clicks and simply adds its own pair.
    EXPECT_EQ(positions, (std::vector<int>{50, 100, 50, 100}));
}

} // namespace
} // namespace morvane::test
