// The catalogue build as the window runs it (list, count, extract, convert
// every icon), over Wine's PE library directory and over a generated corpus
// the size of a Windows system directory (at least 3,000 files and 10,000
// icon groups). The corpus is kept in $MORVANE_CORPUS_DIR, or in the
// temporary directory, and built on first use.
#include "app/catalogue/Catalogue.h"
#include "bench/support/CatalogueCorpus.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <sys/resource.h>

namespace morvane {
namespace {

void Build(benchmark::State& state, const SystemDirectory& directory) {
    std::vector<TDataItems> items;
    CatalogueTouchPoints touchPoints;
    int position = 0;
    touchPoints.smallExeIcons = [] { return false; };
    touchPoints.position = [&position] { return position; };
    touchPoints.setPosition = [&position](int p) { position = p; };
    touchPoints.systemDirectory = directory;
    CatalogueLoadReport report;
    for (auto _ : state) {
        report = BuildCatalogue(items, touchPoints);
        benchmark::DoNotOptimize(items.data());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["files"] = static_cast<double>(report.files);
    state.counters["icons"] = static_cast<double>(report.icons);
    state.counters["peak_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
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

void BM_CatalogueCorpus(benchmark::State& state) {
    const char* configured = std::getenv("MORVANE_CORPUS_DIR");
    const auto directory = configured && *configured
                               ? std::filesystem::path(configured)
                               : std::filesystem::temp_directory_path() / bench::kCorpusVersion;
    bench::EnsureCatalogueCorpus(directory);
    Build(state, LocalDirectory(QString::fromStdString(directory.string())));
}
BENCHMARK(BM_CatalogueCorpus)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace morvane

BENCHMARK_MAIN();
