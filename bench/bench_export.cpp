// Exporting many icons: every icon of Wine's PE library directory at 16, 32,
// 48 and 256 as PNG, paired in one run with its floor (writing as many files
// of the same byte sizes, on as many threads); and the window exporting the
// generated corpus at four sizes, with the longest stall of its event loop
// and its memory above the loaded window.
#include "bench/support/CatalogueCorpus.h"
#include "bench/support/Measures.h"
#include "bench/support/WindowBench.h"
#include "tools/ExportJob.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace morvane {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kThreads = 2;
const std::vector<int> kSizes{16, 32, 48, 256};

std::vector<tools::ExportSource> WineSources() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(bench::kWineLibraryDirectory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".exe") || name.ends_with(".dll")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<tools::ExportSource> sources;
    for (const auto& file : files) {
        // Each icon named, as the window names the icons it exports.
        const int count = pe::IconGroupCount(file);
        if (count > 0) {
            tools::ExportSource& source = sources.emplace_back();
            source.path = file;
            for (int k = 0; k < count; ++k) {
                source.icons.push_back(static_cast<std::uint16_t>(k));
            }
        }
    }
    return sources;
}

// The floor: as many files of these sizes, each created, written and closed
// by one of kThreads threads.
void WriteFloor(const std::filesystem::path& folder, const std::vector<std::size_t>& sizes) {
    static const std::vector<char> bytes(std::size_t{1} << 20, 'x');
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < sizes.size(); i = next++) {
            const std::string path = (folder / ("f" + std::to_string(i))).string();
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) {
                const ssize_t written = write(fd, bytes.data(), std::min(sizes[i], bytes.size()));
                benchmark::DoNotOptimize(written);
                close(fd);
            }
        }
    };
    std::thread other(work);
    work();
    other.join();
}

void BM_ExportWineBesideFloor(benchmark::State& state) {
    const std::vector<tools::ExportSource> sources = WineSources();
    if (sources.empty()) {
        state.SkipWithError("Wine's PE library directory is not installed");
        return;
    }
    tools::ExportSettings settings;
    settings.sizes = kSizes;
    tools::DiskWriter writer;
    std::vector<double> exports;
    std::vector<double> floors;
    std::vector<std::size_t> sizes;
    std::uint64_t files = 0;
    for (auto _ : state) {
        QTemporaryDir out;
        settings.folder = QFile::encodeName(out.filePath("icons")).toStdString();
        tools::ExportProgress progress;
        const auto start = Clock::now();
        const tools::ExportReport report =
            tools::RunExport(settings, sources, writer, progress, kThreads);
        const auto exported = Clock::now();
        files = report.written;
        if (sizes.empty()) {
            for (const auto& entry : std::filesystem::directory_iterator(settings.folder)) {
                sizes.push_back(static_cast<std::size_t>(entry.file_size()));
            }
        }
        const std::filesystem::path floor = QFile::encodeName(out.filePath("floor")).toStdString();
        std::filesystem::create_directory(floor);
        const auto floorStart = Clock::now();
        WriteFloor(floor, sizes);
        const auto floorEnd = Clock::now();
        exports.push_back(std::chrono::duration<double, std::milli>(exported - start).count());
        floors.push_back(std::chrono::duration<double, std::milli>(floorEnd - floorStart).count());
        state.SetIterationTime(std::chrono::duration<double>(exported - start).count());
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["export_ms"] = bench::Median(exports);
    state.counters["floor_ms"] = bench::Median(floors);
    state.counters["x_floor"] = bench::Median(exports) / std::max(1e-9, bench::Median(floors));
}
BENCHMARK(BM_ExportWineBesideFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// The longest the event loop goes without running a 1 ms timer while
// `going()` holds, for at most `limit`.
template <typename Going> double LongestGap(Clock::duration limit, Going&& going) {
    double longest = 0;
    auto last = Clock::now();
    const auto begin = last;
    double at = 0;
    const auto end = last + limit;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - last).count();
        if (gap > longest) {
            longest = gap;
            at = std::chrono::duration<double, std::milli>(now - begin).count();
        }
        last = now;
    });
    tick.start();
    while (going() && Clock::now() < end) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    std::fprintf(stderr, "longest gap %.1f ms, %.0f ms in, of %.0f ms\n", longest, at,
                 std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    return longest;
}

// The window loaded with the corpus exports every icon at four sizes; a 1 ms
// timer measures how long the event loop goes without running it.
void BM_WindowExportsTheCorpus(benchmark::State& state) {
    const auto window = bench::LoadedWindow(bench::CatalogueCorpusDirectory());
    TForm1& form = *window;
    for (auto _ : state) {
        QTemporaryDir out;
        ExportChoices choices;
        choices.what = ExportWhat::Loaded;
        choices.sizes = kSizes;
        choices.folder = out.filePath(QStringLiteral("icons"));
        QApplication::processEvents();
        // The same loop idle first: what the machine itself costs it.
        const double idle = LongestGap(std::chrono::milliseconds(1000), [] { return true; });
        const long before = bench::ResidentKiB();
        long peak = before;
        double stall = 0;
        QString why;
        const auto start = Clock::now();
        if (!form.StartExport(choices, &why)) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        // Memory looked at ten times a second: reading /proc/self/status
        // waits for the workers' own memory mappings.
        auto sampled = Clock::now();
        stall = LongestGap(std::chrono::minutes(5), [&] {
            if (Clock::now() - sampled > std::chrono::milliseconds(100)) {
                peak = std::max(peak, bench::ResidentKiB());
                sampled = Clock::now();
            }
            return form.ExportRunning();
        });
        peak = std::max(peak, bench::ResidentKiB());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["icons"] = static_cast<double>(IconItems.size());
        state.counters["stall_max_ms"] = stall;
        state.counters["idle_stall_max_ms"] = idle;
        state.counters["mb_above_loaded"] = static_cast<double>(peak - before) / 1024.0;
        std::fprintf(stderr, "%s\n", form.ExportEndLine().toStdString().c_str());
    }
}
BENCHMARK(BM_WindowExportsTheCorpus)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    return morvane::bench::RunWindowBenchmarks(argc, argv);
}
