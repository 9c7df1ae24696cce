// Whole runs of morvane-icons, process start to exit, as a shell or a desktop
// thumbnailer sees them: `count` of one file and `thumbnail` of Wine's
// winecfg.exe (its 256 x 256 PNG entry), beside an empty process for the
// cost of starting one at all. The summary puts the figures side by side.
#include "tests/support/WineFiles.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kWinecfg = morvane::testing::kWinePeDirectory / "winecfg.exe";

// Runs the program with standard output and error thrown away; its exit status.
int Spawn(const std::vector<std::string>& args) {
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
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        waitpid(pid, &status, 0);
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
    for (auto _ : state) {
        benchmark::DoNotOptimize(Spawn(args));
    }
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

// The console report, then one line with the wall times per process.
class SideBySide : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                milliseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("per process: empty %.2f ms | count %.2f ms | thumbnail %.2f ms\n",
                    Get("BM_EmptyProcess/real_time"), Get("BM_CountProcess/real_time"),
                    Get("BM_ThumbnailProcess/real_time"));
    }

private:
    double Get(const std::string& name) const {
        const auto it = milliseconds_.find(name);
        return it == milliseconds_.end() ? -1.0 : it->second;
    }
    std::map<std::string, double> milliseconds_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SideBySide reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
