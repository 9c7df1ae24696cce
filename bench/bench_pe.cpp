// Speed of the icon reader: on Wine's PE library directory (counting the icon
// groups of every file, extracting every icon of shell32.dll one call at a
// time and through one opened file), and on made-up entries, the pixel work
// alone (decoding, scaling down to the standard size, enlarging to 256 px, a
// large preview).
#include "pe/IconReader.h"
#include "tests/support/PeWriter.h"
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

// As a catalogue does it: the file opened once for all its icons.
void BM_ExtractEveryIconOfShell32Opened(benchmark::State& state) {
    const auto file = kWinePeDirectory / "shell32.dll";
    if (morvane::pe::IconGroupCount(file) == 0) {
        state.SkipWithError("shell32.dll is absent");
        return;
    }
    int count = 0;
    for (auto _ : state) {
        const auto resources = morvane::pe::IconResources::Open(file);
        count = resources.GroupCount();
        for (int k = 0; k < count; ++k)
            benchmark::DoNotOptimize(resources.ExtractIcon(static_cast<std::uint16_t>(k)));
    }
    state.counters["icons"] = count;
}
BENCHMARK(BM_ExtractEveryIconOfShell32Opened)->Unit(benchmark::kMillisecond);

// A busy picture, so no stage can take a short cut through runs of one colour.
std::uint32_t Busy(int x, int y) {
    const auto v = static_cast<std::uint32_t>(x * 7 + y * 13);
    return ((v * 37u) & 0xFF) << 24 | (v * 2654435761u & 0xFFFFFF);
}

morvane::pe::IconGroup OneEntry(std::vector<std::uint8_t> image) {
    morvane::pe::IconGroup group;
    group.entries.push_back({0, 0, 0, 0, 1, 32, std::move(image)});
    return group;
}

std::vector<std::uint8_t> Dib(int size) {
    morvane::testing::DibSpec spec;
    spec.width = spec.height = size;
    spec.bitCount = 32;
    spec.pixel = Busy;
    return morvane::testing::MakeDib(spec);
}

std::vector<std::uint8_t> Png(int size) {
    morvane::testing::PngSpec spec;
    spec.width = spec.height = size;
    spec.argb = Busy;
    spec.compressed = true;
    return morvane::testing::MakePng(spec);
}

// One entry of the given size and kind decoded and scaled to 32 × 32 (or as
// stored, when it is 32 already): argument 0 is the size, 1 whether PNG.
void BM_DecodeEntryForIcon(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const auto group = OneEntry(state.range(1) != 0 ? Png(size) : Dib(size));
    for (auto _ : state)
        benchmark::DoNotOptimize(morvane::pe::DecodeIconGroup(group));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeEntryForIcon)
    ->ArgNames({"size", "png"})
    ->Args({32, 0})
    ->Args({48, 0})
    ->Args({64, 0})
    ->Args({256, 0})
    ->Args({256, 1})
    ->Unit(benchmark::kMicrosecond);

// One DIB entry of the given size enlarged to 256 × 256, as an export at
// 256 px does for a group without so large an image.
void BM_EnlargeEntryTo256(benchmark::State& state) {
    const auto group = OneEntry(Dib(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(morvane::pe::DecodeIconGroup(group, 256));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnlargeEntryTo256)
    ->ArgName("size")
    ->Arg(16)
    ->Arg(20)
    ->Arg(24)
    ->Arg(32)
    ->Arg(48)
    ->Unit(benchmark::kMicrosecond);

// A 256 × 256 PNG decoded at its own size, as for a preview.
void BM_DecodePngEntry(benchmark::State& state) {
    const auto png = Png(256);
    for (auto _ : state)
        benchmark::DoNotOptimize(morvane::pe::DecodeIconEntry(png));
}
BENCHMARK(BM_DecodePngEntry)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
