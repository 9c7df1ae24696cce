// What survives a restart, what an empty tile area says, and one load at a time.
#include "WindowFixture.h"
#include "app/WindowSettings.h"

#include <QCloseEvent>
#include <QTemporaryDir>

namespace morvane::test {
namespace {

class Session : public WindowFixture {
protected:
    void Restart() {
        form->close();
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
    Click(form->CButton4);
    Click(form->CheckBox2);
    Click(form->CheckBox3);
    Click(form->CheckBox1);
    form->CPanel4->SetWidth(220);
    form->resize(760, 520); // inside the headless screen, above the minimum
    form->close();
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
    EXPECT_TRUE(errors.isEmpty());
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
    const QRect middle(frame.width() / 4, frame.height() / 2 - 12, frame.width() / 2, 24);
    int ink = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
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
    form->CProgress1->SetOnChange([&](QObject*, int position, int) {
        positions.push_back(position);
        if (queued) {
            return;
        }
        queued = true;
        // As the window system would deliver them once the thread is free.
        for (QWidget* target :
             {static_cast<QWidget*>(form->CButton1), static_cast<QWidget*>(form->CButton5)}) {
            const QPoint at = target->rect().center();
            for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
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
    EXPECT_EQ(positions, (std::vector<int>{50, 100})) << "one load only";
    EXPECT_EQ(chooserShown, 0);
    // Afterwards the buttons work again.
    Click(form->CButton1);
    EXPECT_EQ(positions, (std::vector<int>{50, 100, 50, 100}));
}

} // namespace
} // namespace morvane::test
