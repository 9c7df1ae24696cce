// Speed of the icon reader on Wine's PE library directory: counting the icon
// groups of every file, and extracting every icon of shell32.dll.
#include "pe/IconReader.h"
#include "tests/support/WineFiles.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

namespace {

using morvane::testing::kWinePeDirectory;

void BM_CountIconGroupsOfWineDirectory(benchmark::State& state) {
    const auto files = morvane::testing::ListPeFiles();
    if (files.empty()) {
        state.SkipWithError("Wine's PE directory is absent");
        return;
    }
    for (auto _ : state) {
        int total = 0;
        for (const auto& file : files)
            total += morvane::pe::IconGroupCount(file);
        benchmark::DoNotOptimize(total);
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_CountIconGroupsOfWineDirectory)->Unit(benchmark::kMillisecond);

void BM_ExtractEveryIconOfShell32(benchmark::State& state) {
    const auto file = kWinePeDirectory / "shell32.dll";
    const int count = morvane::pe::IconGroupCount(file);
    if (count == 0) {
        state.SkipWithError("shell32.dll is absent");
        return;
    }
    for (auto _ : state) {
        for (int k = 0; k < count; ++k)
            benchmark::DoNotOptimize(morvane::pe::ExtractIcon(file, static_cast<std::uint16_t>(k)));
    }
    state.counters["icons"] = count;
}
BENCHMARK(BM_ExtractEveryIconOfShell32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
