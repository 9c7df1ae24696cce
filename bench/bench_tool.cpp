// Whole runs of morvane-icons, process start to exit, as a shell or a desktop
// thumbnailer sees them: `count` of one file and `thumbnail` of Wine's
// winecfg.exe (its 256 x 256 PNG entry), beside an empty process for the
// cost of starting one at all; and `scan` of Wine's whole library directory
// beside the directory's I/O floor, measured in turn with it; and `scan` of
// the catalogue benchmark's corpus beside the catalogue built in this
// process from the same files, and their floor. `scan` builds the catalogue
// as the window does, so the two should be close. The summary puts the
// figures side by side.
#include "bench/support/CatalogueCorpus.h"
#include "bench/support/CatalogueRun.h"
#include "bench/support/IoFloor.h"
#include "tests/support/WineFiles.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kWinecfg = morvane::testing::kWinePeDirectory / "winecfg.exe";

// Runs the program with standard output and error thrown away; its exit
// status. `cpuSeconds`, when given, gets the child's user and system time:
// on a busy machine the wall time mostly measures the wait for a core.
int Spawn(const std::vector<std::string>& args, double* cpuSeconds = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    rusage usage{};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        wait4(pid, &status, 0, &usage);
    }
    if (cpuSeconds) {
        *cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RunProcess(benchmark::State& state, const std::vector<std::string>& args) {
    if (!std::filesystem::exists(kWinecfg)) {
        state.SkipWithError("Wine's winecfg.exe is absent");
        return;
    }
    if (Spawn(args) != 0) {
        state.SkipWithError("the command failed");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        double seconds = 0;
        benchmark::DoNotOptimize(Spawn(args, &seconds));
        cpu += seconds;
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpu * 1000.0 / static_cast<double>(state.iterations()));
}

void BM_EmptyProcess(benchmark::State& state) {
    RunProcess(state, {"/bin/true"});
}
BENCHMARK(BM_EmptyProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountProcess(benchmark::State& state) {
    RunProcess(state, {MORVANE_ICONS_TOOL, "count", kWinecfg.string()});
}
BENCHMARK(BM_CountProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThumbnailProcess(benchmark::State& state) {
    const std::string out =
        (std::filesystem::temp_directory_path() / "morvane-bench-thumbnail.png").string();
    RunProcess(state, {MORVANE_ICONS_TOOL, "thumbnail", kWinecfg.string(), out});
    std::filesystem::remove(out);
}
BENCHMARK(BM_ThumbnailProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each `scan` process is paired with one pass of the floor right after it,
// so both see the same machine.
void BM_ScanProcess(benchmark::State& state) {
    const std::string directory = morvane::testing::kWinePeDirectory.string();
    const std::vector<std::string> args{MORVANE_ICONS_TOOL, "scan", directory};
    if (!std::filesystem::exists(kWinecfg) || Spawn(args) != 0) {
        state.SkipWithError("Wine's library directory is absent or the scan failed");
        return;
    }
    double floor = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Spawn(args));
        state.PauseTiming();
        floor += morvane::bench::FloorSeconds(directory);
        state.ResumeTiming();
    }
    state.counters["floor_ms"] = floor * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScanProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// `scan` of the corpus, each run paired with one catalogue build of the same
// files in this process and one pass of their floor.
void BM_ScanCorpusProcess(benchmark::State& state) {
    const std::filesystem::path corpus = morvane::bench::CatalogueCorpusDirectory();
    const std::vector<std::string> args{MORVANE_ICONS_TOOL, "scan", corpus.string()};
    if (Spawn(args) != 0) {
        state.SkipWithError("the scan of the corpus failed");
        return;
    }
    const auto directory = morvane::LocalDirectory(QString::fromStdString(corpus.string()));
    std::vector<morvane::TDataItems> items;
    double catalogue = 0;
    double floor = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Spawn(args));
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        morvane::bench::BuildCatalogueOnce(items, directory);
        catalogue +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        floor += morvane::bench::FloorSeconds(corpus.string());
        state.ResumeTiming();
    }
    const auto perRun = 1000.0 / static_cast<double>(state.iterations());
    state.counters["catalogue_ms"] = catalogue * perRun;
    state.counters["floor_ms"] = floor * perRun;
}
BENCHMARK(BM_ScanCorpusProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The console report, then one line with the wall times per process.
class SideBySide : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                milliseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
                const auto cpu = run.counters.find("child_cpu_ms");
                if (cpu != run.counters.end()) {
                    cpuMilliseconds_[run.benchmark_name()] = cpu->second.value;
                }
                for (const char* counter : {"floor_ms", "catalogue_ms"}) {
                    const auto found = run.counters.find(counter);
                    if (found != run.counters.end()) {
                        counters_[run.benchmark_name() + '/' + counter] = found->second.value;
                    }
                }
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("per process, wall: empty %.2f ms | count %.2f ms | thumbnail %.2f ms\n",
                    Get(milliseconds_, "BM_EmptyProcess/real_time"),
                    Get(milliseconds_, "BM_CountProcess/real_time"),
                    Get(milliseconds_, "BM_ThumbnailProcess/real_time"));
        std::printf("per process, CPU:  empty %.2f ms | count %.2f ms | thumbnail %.2f ms\n",
                    Get(cpuMilliseconds_, "BM_EmptyProcess/real_time"),
                    Get(cpuMilliseconds_, "BM_CountProcess/real_time"),
                    Get(cpuMilliseconds_, "BM_ThumbnailProcess/real_time"));
        const std::string wine = "BM_ScanProcess/real_time";
        const double scan = Get(milliseconds_, wine);
        const double floor = Get(counters_, wine + "/floor_ms");
        std::printf("scan of Wine's directory: %.2f ms | its floor %.2f ms | x_floor %.2f\n", scan,
                    floor, floor > 0 ? scan / floor : 0.0);
        const std::string corpus = "BM_ScanCorpusProcess/iterations:5/real_time";
        const double corpusScan = Get(milliseconds_, corpus);
        const double corpusFloor = Get(counters_, corpus + "/floor_ms");
        std::printf("scan of the corpus: %.2f ms | its catalogue %.2f ms | its floor %.2f ms | "
                    "x_floor %.2f\n",
                    corpusScan, Get(counters_, corpus + "/catalogue_ms"), corpusFloor,
                    corpusFloor > 0 ? corpusScan / corpusFloor : 0.0);
    }

private:
    static double Get(const std::map<std::string, double>& figures, const std::string& name) {
        const auto it = figures.find(name);
        return it == figures.end() ? -1.0 : it->second;
    }
    std::map<std::string, double> milliseconds_;
    std::map<std::string, double> cpuMilliseconds_;
    std::map<std::string, double> counters_; // "benchmark/counter"
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SideBySide reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
