// Cost of the progress bar's rounded copy: one CopyRoundRect of an 820 x 30
// bar with inset 1 (angular resolution 10, 1,803 block transfers, of which the
// repeats are skipped), which the bar issues on every repaint during a load.
// The counter "transfers" is the number of copies carried out per call.
#include "bench/support/QtBenchmarkMain.h"
#include "pack/Zorq.Canvas.h"
#include "platform/graphics/Bitmap.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace morvane {
namespace {

constexpr int kWidth = 820;
constexpr int kHeight = 30;

void CopyBar(benchmark::State& state, TPixelFormat format) {
    Bitmap source(kWidth, kHeight, format);
    source.Canvas().Brush().Color = RGB(0, 120, 215);
    source.Canvas().FillRect(Rect(0, 0, kWidth, kHeight));
    Bitmap dest(kWidth, kHeight, format);
    const TRoundRect bar = MakeRoundRect(Rect(0, 0, kWidth, kHeight), 10, 10);
    int transfers = 0;
    dest.Canvas().OnChange = [&transfers](Canvas&) { ++transfers; };
    for (auto _ : state) {
        CopyRoundRect(source.Canvas(), bar, dest.Canvas(), Rect(0, 0, kWidth, kHeight), 1);
        benchmark::DoNotOptimize(dest.ScanLine(0));
    }
    state.counters["transfers"] =
        benchmark::Counter(transfers / static_cast<double>(state.iterations()));
}

// The same picture with every one of the 1,803 transfers carried out.
void BM_EveryTransfer32(benchmark::State& state) {
    Bitmap source(kWidth, kHeight, pf32bit);
    Bitmap dest(kWidth, kHeight, pf32bit);
    const TRoundRect bar = MakeRoundRect(Rect(0, 0, kWidth, kHeight), 10, 10);
    for (auto _ : state) {
        ForEachRoundRectTransfer(bar, Rect(0, 0, kWidth, kHeight), 1,
                                 [&](const TRect& from, const TRect& to) {
                                     dest.Canvas().CopyRect(to, source.Canvas(), from);
                                 });
        benchmark::DoNotOptimize(dest.ScanLine(0));
    }
}

void BM_CopyRoundRect24(benchmark::State& state) {
    CopyBar(state, pf24bit);
}
void BM_CopyRoundRect32(benchmark::State& state) {
    CopyBar(state, pf32bit);
}

BENCHMARK(BM_CopyRoundRect24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyRoundRect32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryTransfer32)->Unit(benchmark::kMicrosecond);

// The button's automatic glyph size: fitting one glyph into a 40 x 30 box.
void BM_GetMaxFontSize(benchmark::State& state) {
    QImage image(100, 40, QImage::Format_RGB32);
    Canvas canvas(&image);
    canvas.Font().SetName(QStringLiteral("Segoe UI"));
    int size = 0;
    for (auto _ : state) {
        size = GetMaxFontSize(canvas, QStringLiteral("Reload"), 40, 30);
        benchmark::DoNotOptimize(size);
    }
    state.counters["size"] = size;
}
BENCHMARK(BM_GetMaxFontSize)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    return morvane::bench::RunQtBenchmarks<QGuiApplication>(argc, argv);
}
