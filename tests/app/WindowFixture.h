// The main window over a fake Wine prefix: WINEPREFIX points at a temporary
// directory whose drive_c/windows/system32 holds the fixture files each test
// writes. Errors that reach the report and names the save dialogs are asked
// for are recorded instead of shown.
#pragma once

#include "app/MainForm.h"
#include "common/PeFiles.h"
#include "common/ScopedEnvironmentVariable.h"
#include "common/ScopedWinePrefix.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.Progress.h"
#include "pack/Zorq.Visual.SizeRow.h"
#include "platform/controls/ErrorReport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace morvane::test {

// Icon colours of the fixture files (0xAARRGGBB).
inline constexpr std::uint32_t kRed = 0xFFFF0000;
inline constexpr std::uint32_t kGreen = 0xFF00FF00;
inline constexpr std::uint32_t kBlue = 0xFF0000FF;
inline constexpr std::uint32_t kYellow = 0xFFFFFF00;
inline constexpr std::uint32_t kMagenta = 0xFFFF00FF;
inline constexpr std::uint32_t kCyan = 0xFF00FFFF;

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // What the window remembers goes to a fresh folder for each test.
        configHome_.emplace("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        system32_ = prefix_.MakeSystem32();
        SetErrorReporter([this](const QString& message) { errors << message; });
        TSavePictureDialog::SetAnswer([this](const TSavePictureDialog& dialog) {
            offered << dialog.FileName();
            std::optional<QString> answer;
            if (!answers.empty()) {
                answer.swap(answers.front());
                answers.pop_front();
            }
            return answer;
        });
    }

    void TearDown() override {
        form.reset();
        IconItems.clear();
        TSavePictureDialog::SetAnswer({});
        TOpenPlaceDialog::SetAnswer({});
        SetErrorReporter({});
        configHome_.reset();
    }

    // Writes a PE file with one 32 x 32 icon per colour into system32.
    void AddFile(const QString& name, const std::vector<std::uint32_t>& colours) {
        ASSERT_TRUE(testing::WriteBytes(system32_ + QLatin1Char('/') + name,
                                        testing::PeWithIcons(colours)));
    }

    // Creates the window; unless kept, the start-up timer is stopped so a
    // test that spins the event loop loads only when it says so.
    void CreateWindow(bool keepTimer = false) {
        form = std::make_unique<TForm1>();
        if (!keepTimer) {
            form->DelayLoad->SetEnabled(false);
        }
        form->CProgress1->SetOnChange(
            [this](QObject*, int position, int) { positions.push_back(position); });
    }

    void Show() {
        form->Show();
        SpinEvents(50);
    }

    // The window created, shown and loaded from the files added.
    void LoadWindow() {
        CreateWindow();
        Show();
        form->LoadIcons();
    }

    // The fold option set as a click sets it.
    void SetFold(bool on) {
        form->CheckBox6->SetChecked(on);
        form->CheckBox6Click(form->CheckBox6);
    }

    // Runs the event loop for about `ms` milliseconds.
    static void SpinEvents(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // Runs the event loop until `done` holds; false after 10 s without.
    static bool SpinUntil(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 10000) {
                return false;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    static void Click(QWidget* widget, QPoint pos) {
        for (const auto& [type, buttons] :
             {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
              std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
            QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
    }
    static void Click(QWidget* widget) { Click(widget, widget->rect().center()); }

    // Clicks tile i of the tile list.
    void ClickTile(int index) {
        form->ControlList1->MakeItemVisible(index);
        Click(form->ControlList1, form->ControlList1->ItemRect(index).center());
    }

    // The size row's texts.
    QStringList RowTexts() const {
        QStringList texts;
        for (const CSizeRowItem& item : form->CSizeRow1->Items()) {
            texts << item.Text;
        }
        return texts;
    }

    // Clicks the size row's choice with that text.
    void ChooseSize(int size) {
        const QStringList texts = RowTexts();
        const auto at = texts.indexOf(QString::number(size));
        ASSERT_GE(at, 0) << "no size " << size;
        QTest::mouseClick(form->CSizeRow1, Qt::LeftButton, Qt::NoModifier,
                          form->CSizeRow1->ItemRect(static_cast<int>(at)).center());
        ASSERT_EQ(form->ChosenSize(), size);
    }

    // Right-clicks `at` in `widget`: the tile menu it opened, or nullptr.
    QMenu* RightClick(QWidget* widget, QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        return form->findChild<QMenu*>(QStringLiteral("TileMenu"));
    }
    QMenu* RightClickTile(int tile) {
        return RightClick(form->ControlList1, form->ControlList1->ItemRect(tile).center());
    }
    // Chooses the menu's item of that name, its errors reported as a click's
    // are; the menu stays open for the next.
    static void Trigger(QMenu* menu, const char* action) {
        auto* item = menu->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(item, nullptr) << action;
        HandleExceptions([item] { item->trigger(); });
    }

    QString SystemFile(const QString& name) const { return system32_ + QLatin1Char('/') + name; }

    QTemporaryDir config_;
    std::optional<testing::ScopedEnvironmentVariable> configHome_;
    testing::ScopedWinePrefix prefix_;
    QString system32_;
    std::unique_ptr<TForm1> form;
    QStringList errors;
    std::vector<int> positions;
    std::deque<std::optional<QString>> answers;
    QStringList offered;
};

} // namespace morvane::test
