// Cost of the progress bar's paint: the main window's bar (820 x 30, accent,
// rounded transparent copy) repainted as it stands, repainted in full (a
// colour that changes at every paint), a whole load's worth of position
// changes (0 to 100), and one tick of the fade band on a 200-pixel bar (the
// band repaints at the timer's rate while the application is active).
#include "bench/support/QtBenchmarkMain.h"
#include "pack/Zorq.Visual.Progress.h"
#include "platform/controls/Forms.h"

#include <benchmark/benchmark.h>

namespace morvane {
namespace {

CProgress* MainBar(TForm& form) {
    auto* bar = new CProgress(&form);
    bar->SetParent(&form);
    bar->SetBounds(0, 0, 820, 30);
    bar->Animations()->SetAnimations(false);
    bar->AnimateProgress()->SetEnable(false);
    return bar;
}

void BM_ProgressPaint(benchmark::State& state) {
    TForm form;
    form.SetBounds(0, 0, 900, 100);
    CProgress* bar = MainBar(form);
    bar->SetPosition(50);
    for (auto _ : state) {
        bar->Paint();
        benchmark::DoNotOptimize(bar->Frame().constBits());
    }
}
BENCHMARK(BM_ProgressPaint)->Unit(benchmark::kMicrosecond);

void BM_ProgressFullPaint(benchmark::State& state) {
    TForm form;
    form.SetBounds(0, 0, 900, 100);
    CProgress* bar = MainBar(form);
    bar->SetAccentColor(CAccentColor::None);
    bar->SetPosition(50);
    TColor colour = 0x102030;
    for (auto _ : state) {
        // Nothing of the last paint can be kept.
        colour ^= 0x010101;
        bar->Colors()->SetForeground(colour);
        bar->Paint();
        benchmark::DoNotOptimize(bar->Frame().constBits());
    }
}
BENCHMARK(BM_ProgressFullPaint)->Unit(benchmark::kMicrosecond);

void BM_ProgressLoad(benchmark::State& state) {
    TForm form;
    form.SetBounds(0, 0, 900, 100);
    CProgress* bar = MainBar(form);
    for (auto _ : state) {
        // A load starts where the last one ended (100) and climbs again.
        for (int p = 0; p <= 100; ++p)
            bar->SetPosition(p);
    }
}
BENCHMARK(BM_ProgressLoad)->Unit(benchmark::kMicrosecond);

void BM_ProgressBandTick(benchmark::State& state) {
    TForm form;
    form.SetBounds(0, 0, 300, 100);
    auto* bar = new CProgress(&form);
    bar->SetParent(&form);
    bar->SetBounds(0, 0, 200, 20);
    bar->SetValue(100, true);
    for (auto _ : state) {
        bar->Paint();
        benchmark::DoNotOptimize(bar->Frame().constBits());
    }
}
BENCHMARK(BM_ProgressBandTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    return morvane::bench::RunQtBenchmarks(argc, argv);
}
