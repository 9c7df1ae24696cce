// The main window as its benchmarks drive it, and their main(): each run
// under a configuration directory of its own, so never with the user's
// remembered place or options.
#pragma once

#include "app/MainForm.h"
#include "bench/support/QtBenchmarkMain.h"
#include "platform/controls/ErrorReport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <memory>

namespace morvane::bench {

// A window shown and drawn once, without the load its start-up timer would
// begin; `beforeShown` sets it up first (its system directory, its places).
inline std::unique_ptr<TForm1>
ShownWindow(const std::function<void(TForm1&)>& beforeShown = nullptr) {
    auto form = std::make_unique<TForm1>();
    form->DelayLoad->SetEnabled(false);
    if (beforeShown) {
        beforeShown(*form);
    }
    form->Show();
    QApplication::processEvents();
    return form;
}

inline void SetSystemDirectory(TForm1& form, const std::filesystem::path& directory) {
    form.SetSystemDirectory(LocalDirectory(QString::fromStdString(directory.string())));
}

// A shown window with the icons of `systemDirectory` loaded.
inline std::unique_ptr<TForm1> LoadedWindow(const std::filesystem::path& systemDirectory) {
    auto form = ShownWindow([&](TForm1& window) { SetSystemDirectory(window, systemDirectory); });
    form->LoadIcons();
    return form;
}

inline int RunWindowBenchmarks(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    return RunQtBenchmarks<TApplication>(argc, argv);
}

} // namespace morvane::bench
