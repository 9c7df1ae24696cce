// Browsing beyond the system directory: one keystroke of the name filter over
// the 11,495-icon corpus (the tiles narrowed and redrawn), and opening a
// folder of 100,000 empty libraries (the walk, a file-by-file progress bar,
// nothing to decode) with the process's peak memory.
#include "app/catalogue/PlaceFiles.h"
#include "bench/support/CatalogueCorpus.h"
#include "bench/support/MadeOnce.h"
#include "bench/support/Measures.h"
#include "bench/support/WindowBench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// 100,000 empty .dll files, made once and kept in the temporary directory.
fs::path HundredThousandFiles() {
    return bench::MadeOnce("morvane-open-folder-100k-v1", [](const fs::path& dir) {
        constexpr int kFiles = 100000;
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = (dir / ("lib" + std::to_string(i) + ".dll")).string();
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    });
}

// Typing one more letter, then taking it back: each a full keystroke (the
// entries matched, the list's count and selection, the visible tiles drawn).
void BM_FilterKeystroke(benchmark::State& state) {
    const auto form = bench::LoadedWindow(bench::CatalogueCorpusDirectory());
    const QStringList texts = {QStringLiteral("s"),  QStringLiteral("sy"), QStringLiteral("syn"),
                               QStringLiteral("sy"), QStringLiteral("s"),  QString()};
    qsizetype next = 0;
    long long shown = 0;
    for (auto _ : state) {
        form->Edit1->SetText(texts[next]); // raises OnChange: the window's own handler
        next = (next + 1) % texts.size();
        shown += form->ShownCount();
    }
    state.counters["icons"] = static_cast<double>(IconItems.size());
    state.counters["shown_avg"] =
        static_cast<double>(shown) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

// Opening the folder in the window: the walk, a bar repaint per percent, the
// empty catalogue shown.
void BM_OpenHundredThousandFiles(benchmark::State& state) {
    const QByteArray folder = QByteArray::fromStdString(HundredThousandFiles().string());
    const auto form = bench::ShownWindow();
    for (auto _ : state) {
        form->OpenPlaces({folder});
    }
    state.counters["files_seen"] = static_cast<double>(ListPlaces({folder}, false).entriesSeen);
    state.counters["peak_mb"] = bench::PeakMegabytes();
}
BENCHMARK(BM_OpenHundredThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// The listing alone, with the subfolder walk's bookkeeping.
void BM_ListHundredThousandFiles(benchmark::State& state) {
    const QByteArray folder = QByteArray::fromStdString(HundredThousandFiles().string());
    std::size_t files = 0;
    for (auto _ : state) {
        files = ListPlaces({folder}, true).files.size();
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["peak_mb"] = bench::PeakMegabytes();
}
BENCHMARK(BM_ListHundredThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    return morvane::bench::RunWindowBenchmarks(argc, argv);
}
