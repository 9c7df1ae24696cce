// Helpers for the progress bar tests: a bar that records its OnChange calls,
// and a tiny form with a coloured panel to put a bar on.
#pragma once

#include "pack/Zorq.Visual.Progress.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Panel.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace morvane::test {

// A bar without owner or parent whose OnChange calls are logged as
// (Position, Max) pairs.
struct LoggedBar {
    std::unique_ptr<CProgress> bar = std::make_unique<CProgress>();
    std::vector<std::pair<int, int>> changes;

    LoggedBar() {
        bar->SetOnChange([this](QObject* sender, int position, int max) {
            EXPECT_EQ(sender, bar.get());
            changes.emplace_back(position, max);
        });
    }
    CProgress* operator->() const { return bar.get(); }
    CProgress& operator*() const { return *bar; }

    // Ticks the value animation until it stops (at most `limit` ticks) and
    // returns the positions reported.
    std::vector<int> RunAnimation(int limit = 1000) {
        changes.clear();
        for (int i = 0; i < limit && bar->AnimationTimer()->Enabled(); ++i)
            bar->AnimationTimerTick(bar->AnimationTimer());
        std::vector<int> positions;
        for (const auto& change : changes)
            positions.push_back(change.first);
        return positions;
    }
};

// The colour the screen shows behind the bar in the host below.
inline constexpr TColor kHostPanelColor = RGB(230, 130, 40);

// A form (clBtnFace) holding a borderless panel in kHostPanelColor that holds
// one bar at (0, 0).
struct BarHost {
    std::unique_ptr<TForm> form = std::make_unique<TForm>();
    TPanel* panel = nullptr;
    CProgress* bar = nullptr;

    BarHost(int width, int height, TColor panelColor = kHostPanelColor) {
        form->SetClientWidth(width + 20);
        form->SetClientHeight(height + 20);
        panel = new TPanel(form.get());
        panel->SetBevelOuter(bvNone);
        panel->SetShowCaption(false);
        panel->SetParentBackground(false);
        panel->SetColor(panelColor);
        panel->SetParent(form.get());
        panel->SetBounds(0, 0, width + 20, height + 20);
        bar = new CProgress(form.get());
        bar->SetParent(panel);
        bar->SetBounds(0, 0, width, height);
    }

    // Shows the form and waits until it is on screen, so that repaints reach it.
    void Show() {
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
    }

    // What the panel shows with the bar over it, bar-relative coordinates.
    QImage Composite() const {
        return panel->grab(QRect(0, 0, bar->Width(), bar->Height())).toImage();
    }
};

// The $00BBGGRR colour of a frame pixel (alpha ignored).
inline TColor FrameColor(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

inline int FrameAlpha(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

} // namespace morvane::test
