// The catalogue build as the window runs it (list, count, extract, convert
// every icon), over Wine's PE library directory and over a generated corpus
// the size of a Windows system directory (at least 3,000 files and 10,000
// icon groups). The corpus is kept in $MORVANE_CORPUS_DIR, or in the
// temporary directory, and built on first use.
//
// Beside each build runs its floor: list the directory, open every .exe and
// .dll and read its first 4 KiB. Each build reports its time as a ratio of
// the floor measured in the same run ("x_floor").
#include "app/catalogue/Catalogue.h"
#include "bench/support/CatalogueCorpus.h"
#include "bench/support/CatalogueRun.h"
#include "bench/support/IoFloor.h"
#include "bench/support/Measures.h"

#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace morvane {
namespace {

void Floor(benchmark::State& state, const std::string& directory) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::ReadFloorOnce(directory));
    }
}

void Build(benchmark::State& state, const SystemDirectory& directory) {
    std::vector<TDataItems> items;
    CatalogueLoadReport report;
    const std::string local = QFile::encodeName(directory.localPath).toStdString();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        report = bench::BuildCatalogueOnce(items, directory);
        benchmark::DoNotOptimize(items.data());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        total += took.count();
    }
    const double floor = bench::FloorSeconds(local);
    state.counters["floor_ms"] = floor * 1000.0;
    state.counters["x_floor"] =
        floor > 0 ? total / static_cast<double>(state.iterations()) / floor : 0.0;
    state.counters["files"] = static_cast<double>(report.files);
    state.counters["icons"] = static_cast<double>(report.icons);
    state.counters["peak_mb"] = bench::PeakMegabytes();
}

void BM_CatalogueWineDirectory(benchmark::State& state) {
    const QString wine = QString::fromStdString(bench::kWineLibraryDirectory.string());
    if (!QFile::exists(wine)) {
        state.SkipWithError("Wine's PE library directory is absent");
        return;
    }
    Build(state, LocalDirectory(wine));
}
BENCHMARK(BM_CatalogueWineDirectory)->Unit(benchmark::kMillisecond);

void BM_FloorWineDirectory(benchmark::State& state) {
    Floor(state, bench::kWineLibraryDirectory.string());
}
BENCHMARK(BM_FloorWineDirectory)->Unit(benchmark::kMillisecond);

void BM_CatalogueCorpus(benchmark::State& state) {
    const auto directory = bench::CatalogueCorpusDirectory();
    Build(state, LocalDirectory(QString::fromStdString(directory.string())));
}
BENCHMARK(BM_CatalogueCorpus)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FloorCorpus(benchmark::State& state) {
    const auto directory = bench::CatalogueCorpusDirectory();
    Floor(state, directory.string());
}
BENCHMARK(BM_FloorCorpus)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace morvane

BENCHMARK_MAIN();
