// The main window's speed: from start-up to the catalogue shown for Wine's
// PE library directory, the window's load against the bare catalogue build
// measured in turn with it (the progress bar's repaints and the tiles must
// not dominate), scrolling the tile list of a 10,000-icon catalogue one
// screenful at a time, choosing a tile that stands for 33,750 copies, and the
// details view over 150 copies of Wine's directory: a frame scrolled one
// screenful on and a frame sorted by another column, beside the window's load
// of them.
#include "bench/support/CatalogueCorpus.h"
#include "bench/support/Measures.h"
#include "bench/support/WindowBench.h"
#include "bench/support/WineCopies.h"
#include "pack/Zorq.Visual.ChoiceList.h"
#include "pack/Zorq.Visual.Progress.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Milliseconds since this process started (from /proc, 10 ms resolution).
double MillisecondsSinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    // Field 22 (starttime) counts from after the command name's ')'.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
    }
    const double startTicks = std::stod(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return (uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

QString WineDirectory() {
    return QString::fromStdString(bench::kWineLibraryDirectory.string());
}

bool SpinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Start-up as the program runs it: the window read from its description and
// shown, the 250 ms timer, the load, the tiles drawn. The first run also
// reports the time from process start.
void BM_StartToCatalogueShown(benchmark::State& state) {
    if (!QFile::exists(WineDirectory())) {
        state.SkipWithError("Wine's PE library directory is absent");
        return;
    }
    static double firstFromProcessStart = -1;
    for (auto _ : state) {
        TForm1 form;
        form.SetSystemDirectory(LocalDirectory(WineDirectory()));
        form.Show();
        const bool shown = SpinUntil(
            [&] {
                return form.ControlList1->ItemCount() > 0 &&
                       form.ControlList1->DrawnItemCount() > 0;
            },
            10000);
        if (!shown) {
            state.SkipWithError("the catalogue was not shown");
            return;
        }
        if (firstFromProcessStart < 0) {
            firstFromProcessStart = MillisecondsSinceProcessStart();
        }
        state.counters["icons"] = form.ControlList1->ItemCount();
    }
    state.counters["process_start_to_shown_ms"] = firstFromProcessStart;
}
BENCHMARK(BM_StartToCatalogueShown)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bare catalogue build of a directory, as the window's load makes it but
// with no window: no bar, no tiles.
CatalogueTouchPoints BareTouchPoints(int& position) {
    CatalogueTouchPoints touchPoints;
    touchPoints.smallExeIcons = [] { return false; };
    touchPoints.position = [&position] { return position; };
    touchPoints.setPosition = [&position](int p) { position = p; };
    touchPoints.systemDirectory = LocalDirectory(WineDirectory());
    return touchPoints;
}

// The window's LoadIcons (progress bar repainting after each file, tiles
// drawn at the end), each paired with a bare build of the same directory
// right after it, so both see the same machine: x_bare is the ratio of their
// medians.
void BM_WindowLoadIcons(benchmark::State& state) {
    const auto window = bench::ShownWindow(
        [](TForm1& form) { bench::SetSystemDirectory(form, bench::kWineLibraryDirectory); });
    TForm1& form = *window;
    const int paintsBefore = form.CProgress1->PaintCount();
    std::vector<TDataItems> bareItems;
    int barePosition = 0;
    const CatalogueTouchPoints bare = BareTouchPoints(barePosition);
    std::vector<double> loads;
    std::vector<double> bares;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        form.LoadIcons();
        loads.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        timer.start();
        BuildCatalogue(bareItems, bare);
        bares.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        state.ResumeTiming();
    }
    state.counters["icons"] = static_cast<double>(IconItems.size());
    state.counters["bar_paints_per_load"] =
        static_cast<double>(form.CProgress1->PaintCount() - paintsBefore) /
        static_cast<double>(state.iterations());
    state.counters["load_median_ms"] = bench::Median(loads);
    state.counters["bare_median_ms"] = bench::Median(bares);
    state.counters["x_bare"] = bench::Median(loads) / bench::Median(bares);
}
BENCHMARK(BM_WindowLoadIcons)->Unit(benchmark::kMillisecond)->Iterations(40);

// The bar's share of a load: 100 new positions, each drawn and shown at once.
void BM_ProgressHundredSteps(benchmark::State& state) {
    const auto window = bench::ShownWindow();
    TForm1& form = *window;
    for (auto _ : state) {
        for (int p = 1; p <= 100; ++p) {
            form.CProgress1->SetPosition(p);
        }
    }
}
BENCHMARK(BM_ProgressHundredSteps)->Unit(benchmark::kMillisecond);

void BM_CatalogueBuildOnly(benchmark::State& state) {
    std::vector<TDataItems> items;
    int position = 0;
    const CatalogueTouchPoints touchPoints = BareTouchPoints(position);
    for (auto _ : state) {
        BuildCatalogue(items, touchPoints);
    }
    state.counters["icons"] = static_cast<double>(items.size());
}
BENCHMARK(BM_CatalogueBuildOnly)->Unit(benchmark::kMillisecond)->Iterations(20);

// One screenful of the tile list redrawn at a new scroll position, over the
// catalogue of the generated 10,000-icon corpus, in the window as designed
// (settings panel hidden: a 609 x 423 list, 12 x 9 tiles).
void BM_ScrollScreenful(benchmark::State& state) {
    const auto window = bench::LoadedWindow(bench::CatalogueCorpusDirectory());
    TForm1& form = *window;
    TControlList* list = form.ControlList1;
    const int screen = list->Height() / list->ItemHeight() * list->ItemHeight();
    int top = 0;
    long long tiles = 0;
    for (auto _ : state) {
        top += screen;
        if (top > list->MaxScrollTop()) {
            top = 0;
        }
        list->SetScrollTop(top); // repaints synchronously
        tiles += list->DrawnItemCount();
    }
    state.counters["icons"] = list->ItemCount();
    state.counters["tiles_per_screen"] =
        static_cast<double>(tiles) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScrollScreenful)->Unit(benchmark::kMillisecond);

// The same with 128 px tile pictures: each frame draws the pictures read so
// far and asks the worker for the rest. After the timed frames the whole
// catalogue is scrolled through with every picture read, and the peak memory
// shows the bound on the large pictures kept.
void BM_ScrollScreenfulZoomed128(benchmark::State& state) {
    const auto window = bench::LoadedWindow(bench::CatalogueCorpusDirectory());
    TForm1& form = *window;
    form.SetZoomStep(4);
    TControlList* list = form.ControlList1;
    const int screen = list->Height() / list->ItemHeight() * list->ItemHeight();
    int top = 0;
    for (auto _ : state) {
        top += screen;
        if (top > list->MaxScrollTop()) {
            top = 0;
        }
        list->SetScrollTop(top);
        state.PauseTiming();
        QApplication::processEvents(); // pictures that arrived repaint the list
        state.ResumeTiming();
    }
    for (top = 0; top <= list->MaxScrollTop(); top += screen) {
        list->SetScrollTop(top);
        form.FinishTileReads();
    }
    state.counters["icons"] = list->ItemCount();
    state.counters["peak_mb"] = bench::PeakMegabytes();
}
BENCHMARK(BM_ScrollScreenfulZoomed128)->Unit(benchmark::kMillisecond);

// One zoom step and back, each a frame of the tile list at its new size.
void BM_ZoomStepFrame(benchmark::State& state) {
    const auto window = bench::LoadedWindow(bench::CatalogueCorpusDirectory());
    TForm1& form = *window;
    int step = 0;
    int direction = 1;
    for (auto _ : state) {
        if (step + direction < 0 || step + direction >= ZoomTiles::kStepCount) {
            direction = -direction;
        }
        step += direction;
        form.SetZoomStep(step); // repaints synchronously
    }
    state.counters["icons"] = form.ControlList1->ItemCount();
}
BENCHMARK(BM_ZoomStepFrame)->Unit(benchmark::kMillisecond);

// One picture held 33,750 times (a file of 225 identical icons, hard-linked
// into 150 folders), folded into one tile. Each iteration chooses the tile,
// which lists every copy below the preview, picks a copy far down the list,
// which the labels, the preview and the size row then describe, and draws the
// list scrolled to it.
void BM_ChooseTileOfManyCopies(benchmark::State& state) {
    constexpr int kFolders = 150;
    constexpr int kIconsPerFile = 225;
    QTemporaryDir root;
    std::vector<testing::Resource> resources;
    std::uint16_t nextId = 1;
    for (int g = 0; g < kIconsPerFile; ++g) {
        testing::AddIconGroup(resources, static_cast<std::uint16_t>(100 + g),
                              bench::detail::GroupEntries(0, 0), nextId);
    }
    const fs::path base(root.path().toStdString());
    const fs::path first = base / "copy000" / "same.dll";
    fs::create_directories(first.parent_path());
    bench::detail::WriteFile(first, testing::BuildPe(testing::PeKind::Pe32Plus, resources).bytes);
    for (int c = 1; c < kFolders; ++c) {
        char name[16];
        std::snprintf(name, sizeof name, "copy%03d", c);
        const fs::path copy = base / name / "same.dll";
        fs::create_directories(copy.parent_path());
        std::error_code error;
        fs::create_hard_link(first, copy, error);
        if (error) {
            fs::copy_file(first, copy);
        }
    }
    const auto form = bench::ShownWindow([&](TForm1& window) {
        window.CheckBox3->SetChecked(true); // include subfolders
        window.CheckBox6->SetChecked(true); // fold identical icons
        window.SetPlaces({QFile::encodeName(root.path())});
    });
    form->LoadIcons();
    if (form->TileCopies(0) != kFolders * kIconsPerFile) {
        state.SkipWithError("the copies did not fold into one tile");
        return;
    }
    CChoiceList* list = form->CopyList();
    int row = 0;
    for (auto _ : state) {
        form->ControlList1->SetItemIndex(0);
        form->ControlList1ItemClick(form->ControlList1);
        row = (row + 7919) % list->RowCount();
        form->PickCopy(row);
        list->ScrollIntoView(row);
        list->Paint();
    }
    state.counters["copies"] = list->RowCount();
}
BENCHMARK(BM_ChooseTileOfManyCopies)->Unit(benchmark::kMillisecond);

// The window over the 33,750 icons of 150 copies of Wine's directory
// (subfolders included), its details view shown, with the window's plain
// load of them in the counters; nullptr when Wine's directory is absent.
std::unique_ptr<TForm1> DetailsOverWineCopies(benchmark::State& state) {
    if (!QFile::exists(WineDirectory())) {
        state.SkipWithError("Wine's PE library directory is absent");
        return nullptr;
    }
    auto form = bench::ShownWindow([](TForm1& window) {
        window.CheckBox3->SetChecked(true);
        window.SetPlaces({QFile::encodeName(QString::fromStdString(bench::WineCopies().string()))});
    });
    QElapsedTimer timer;
    timer.start();
    form->LoadIcons();
    state.counters["load_ms"] = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    form->ShowDetails(true);
    QApplication::processEvents();
    state.counters["icons"] = form->DetailsView()->RowCount();
    return form;
}

// One frame of the details view scrolled a screenful on (back to the top at
// the end).
void BM_DetailsScrollFrameWine150(benchmark::State& state) {
    const auto form = DetailsOverWineCopies(state);
    if (!form) {
        return;
    }
    TDetailsView* view = form->DetailsView();
    QScrollBar* bar = view->VerticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        view->repaint();
    }
    state.counters["rows_per_screen"] = bar->pageStep();
}
BENCHMARK(BM_DetailsScrollFrameWine150)->Unit(benchmark::kMillisecond);

// One frame of the details view sorted by the next column in turn, the rows
// ordered again and drawn.
void BM_DetailsSortFrameWine150(benchmark::State& state) {
    const auto form = DetailsOverWineCopies(state);
    if (!form) {
        return;
    }
    TDetailsView* view = form->DetailsView();
    constexpr DetailsColumn kColumns[] = {
        DetailsColumn::File,  DetailsColumn::Index,   DetailsColumn::Resource, DetailsColumn::Sizes,
        DetailsColumn::Depth, DetailsColumn::Formats, DetailsColumn::Bytes};
    std::size_t next = 0;
    for (auto _ : state) {
        view->SortBy(kColumns[next++ % std::size(kColumns)]);
        view->repaint();
    }
}
BENCHMARK(BM_DetailsSortFrameWine150)->Unit(benchmark::kMillisecond)->Iterations(28);

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    return morvane::bench::RunWindowBenchmarks(argc, argv);
}
