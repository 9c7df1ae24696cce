// Finding and narrowing icons over large catalogues: 150 copies of Wine's PE
// library directory (hard links: 97,200 files, 33,750 icons of 66 distinct
// pictures) and the generated corpus of bench_catalogue. Each catalogue is
// built twice, plainly and identifying icons (every stored image read and
// numbered), so the cost of identifying shows beside the plain load; then
// folding identical icons, grouping by file and one filter keystroke are
// timed on it.
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueFilter.h"
#include "app/catalogue/CatalogueFolding.h"
#include "app/catalogue/CatalogueGroups.h"
#include "app/catalogue/CatalogueSort.h"
#include "bench/support/CatalogueCorpus.h"
#include "bench/support/Measures.h"
#include "bench/support/QtBenchmarkMain.h"
#include "bench/support/WineCopies.h"
#include "platform/controls/TileSections.h"
#include "platform/host/DirectoryListing.h"

#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// With folders set, only the immediate subdirectories of root are listed, and files lying directly
// in root are left out; otherwise root itself is the one directory listed.
std::vector<ListedFile> FilesOf(const fs::path& root, bool folders) {
    std::vector<fs::path> directories;
    if (folders) {
        for (const auto& entry : fs::directory_iterator(root)) {
            if (entry.is_directory()) {
                directories.push_back(entry.path());
            }
        }
        // directory_iterator gives entries in no specified order, so sorting keeps the file list,
        // and with it the input of each load, the same from run to run.
        std::sort(directories.begin(), directories.end());
    } else {
        directories.push_back(root);
    }
    std::vector<ListedFile> files;
    for (const fs::path& directory : directories) {
        const SystemDirectory local = LocalDirectory(QString::fromStdString(directory.string()));
        for (const char* pattern : {"*.exe", "*.dll"}) {
            std::vector<ListedFile> some = GetFiles(local, QString::fromLatin1(pattern));
            files.insert(files.end(), some.begin(), some.end());
        }
    }
    return files;
}

// Plays the window's part for BuildCatalogue: the position is a plain local integer and the file
// list is one made beforehand, so a timed load pays for copying that list but not for listing
// directories. The lambdas refer to locals and to the caller's files, so they are valid only
// during this call.
CatalogueLoadReport Load(std::vector<TDataItems>& items, const std::vector<ListedFile>& files,
                         bool identify) {
    CatalogueTouchPoints touchPoints;
    int position = 0;
    touchPoints.smallExeIcons = [] { return false; };
    touchPoints.position = [&position] { return position; };
    touchPoints.setPosition = [&position](int p) { position = p; };
    touchPoints.listFiles = [&files] { return files; };
    touchPoints.identifyIcons = identify;
    return BuildCatalogue(items, touchPoints);
}

// One identified catalogue per place, kept for the benchmarks after the loads.
std::map<std::string, std::unique_ptr<std::vector<TDataItems>>>& Kept() {
    static std::map<std::string, std::unique_ptr<std::vector<TDataItems>>> kept;
    return kept;
}

// Any name other than "wine150" means the generated corpus, which is a single flat directory and
// so is listed without folders.
std::vector<ListedFile> Place(const std::string& name) {
    if (name == "wine150") {
        return FilesOf(bench::WineCopies(), true);
    }
    return FilesOf(bench::CatalogueCorpusDirectory(), false);
}

// Times whole catalogue builds of one place; the files are listed before the loop, outside the
// timing. The check for Wine's directory applies to both places, so without it the corpus loads
// are skipped as well and nothing is kept for the later benchmarks.
void LoadBenchmark(benchmark::State& state, const std::string& name, bool identify) {
    if (!fs::exists(bench::kWineLibraryDirectory)) {
        state.SkipWithError("Wine's PE library directory is absent");
        return;
    }
    const std::vector<ListedFile> files = Place(name);
    auto items = std::make_unique<std::vector<TDataItems>>();
    CatalogueLoadReport report;
    for (auto _ : state) {
        report = Load(*items, files, identify);
    }
    state.counters["files"] = static_cast<double>(report.files);
    state.counters["icons"] = static_cast<double>(report.icons);
    state.counters["peak_mb"] = bench::PeakMegabytes();
    // Only the identified catalogue is kept, as the later benchmarks ask for one. A repeated run
    // of the same load replaces the earlier catalogue and frees it, so pointers obtained from
    // Identified before that are no longer valid.
    if (identify) {
        Kept()[name] = std::move(items);
    }
}

// A null result means the state already carries the error, and the caller must return without
// entering its timing loop. Otherwise the pointer is borrowed: Kept still owns the catalogue.
const std::vector<TDataItems>* Identified(benchmark::State& state, const std::string& name) {
    const auto it = Kept().find(name);
    if (it == Kept().end()) {
        state.SkipWithError("run the identifying load of this place first");
        return nullptr;
    }
    return it->second.get();
}

void FoldBenchmark(benchmark::State& state, const std::string& name) {
    const std::vector<TDataItems>* items = Identified(state, name);
    if (!items) {
        return;
    }
    std::size_t distinct = 0;
    for (auto _ : state) {
        const CatalogueFolds folds = FoldCatalogue(*items);
        // The count restarts in each iteration, so the counter reports one fold and not a sum. An
        // entry whose first copy is itself stands for its set: with first = {0, 0, 2, 0}, entries
        // 0 and 2 match and distinct is 2.
        distinct = 0;
        for (std::size_t i = 0; i < folds.first.size(); ++i) {
            distinct += folds.first[i] == i ? 1 : 0;
        }
        benchmark::DoNotOptimize(distinct);
    }
    state.counters["icons"] = static_cast<double>(items->size());
    state.counters["distinct"] = static_cast<double>(distinct);
}

// Each iteration one keystroke of a typed query, names and tokens mixed.
void FilterBenchmark(benchmark::State& state, const std::string& name) {
    const std::vector<TDataItems>* items = Identified(state, name);
    if (!items) {
        return;
    }
    CatalogueFilter filter;
    // Indexing happens once before the loop, so the time shown is that of matching alone.
    filter.Index(*items);
    const QString typed = QStringLiteral("size:>=48 png she");
    std::size_t at = 0;
    std::size_t shown = 0;
    for (auto _ : state) {
        // The prefix length runs from 1 to the full length and then starts again, never reaching
        // 0: the query has 17 characters, so at goes 1, 2, up to 17, and then 17 % 17 + 1 gives 1.
        // The reported time is thus an average over short and long queries.
        at = at % static_cast<std::size_t>(typed.size()) + 1;
        shown = filter.Match(typed.left(static_cast<qsizetype>(at))).size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["icons"] = static_cast<double>(items->size());
}

// Each iteration sorts every entry by the next column, descending every other pass.
void SortBenchmark(benchmark::State& state, const std::string& name) {
    const std::vector<TDataItems>* items = Identified(state, name);
    if (!items) {
        return;
    }
    // The folds and the list of all entries are made before the loop and reused, so only the
    // sorting is timed.
    const CatalogueFolds folds = FoldCatalogue(*items);
    std::vector<std::size_t> all(items->size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    constexpr SortColumn kColumns[] = {SortColumn::File,  SortColumn::Index, SortColumn::Resource,
                                       SortColumn::Sizes, SortColumn::Depth, SortColumn::Formats,
                                       SortColumn::Bytes, SortColumn::Copies};
    std::size_t pass = 0;
    for (auto _ : state) {
        // Eight passes cover the columns once, and the direction flips after each eight. Pass 13,
        // for example, takes column 13 % 8 = 5, Formats, and 13 / 8 = 1 is odd, so it sorts
        // descending. The 8 here must match the number of entries in kColumns.
        const SortColumn column = kColumns[pass % 8];
        const bool descending = (pass / 8) % 2 == 1;
        benchmark::DoNotOptimize(SortEntries(*items, all, column, descending, &folds));
        ++pass;
    }
    state.counters["icons"] = static_cast<double>(items->size());
}

// Each iteration groups every entry by file and lays out the rows of a
// twelve-column grid, then does the same for the folded tiles (one per set of
// identical icons, under the file of its first copy).
void GroupBenchmark(benchmark::State& state, const std::string& name) {
    const std::vector<TDataItems>* items = Identified(state, name);
    if (!items) {
        return;
    }
    const CatalogueFolds folds = FoldCatalogue(*items);
    // Holds the first copy of each set in catalogue order, gathered outside the timing; the loop
    // groups these as the folded view.
    std::vector<std::size_t> folded;
    for (std::size_t i = 0; i < folds.first.size(); ++i) {
        if (folds.first[i] == i) {
            folded.push_back(i);
        }
    }
    constexpr int kColumns = 12;
    std::size_t groups = 0;
    for (auto _ : state) {
        const std::vector<FileGroup> files = GroupByFile(*items);
        // Both layouts are built in full and their row counts added into one value, which keeps
        // the compiler from dropping either.
        const TileSections all(GroupSizes(files), kColumns);
        const TileSections shown(GroupSizes(GroupByFile(*items, folded)), kColumns);
        groups = files.size();
        benchmark::DoNotOptimize(all.RowCount() + shown.RowCount());
    }
    state.counters["icons"] = static_cast<double>(items->size());
    state.counters["files"] = static_cast<double>(groups);
}

// These wrappers only bind a place name to a shared body. The name is also the key in Kept, so the
// identifying load and the benchmarks that use its result must pass the same string.
void BM_GroupWine150(benchmark::State& s) {
    GroupBenchmark(s, "wine150");
}
void BM_GroupCorpus(benchmark::State& s) {
    GroupBenchmark(s, "corpus");
}

void BM_SortWine150(benchmark::State& s) {
    SortBenchmark(s, "wine150");
}
void BM_SortCorpus(benchmark::State& s) {
    SortBenchmark(s, "corpus");
}

void BM_LoadPlainWine150(benchmark::State& s) {
    LoadBenchmark(s, "wine150", false);
}
void BM_LoadIdentifyingWine150(benchmark::State& s) {
    LoadBenchmark(s, "wine150", true);
}
void BM_FoldWine150(benchmark::State& s) {
    FoldBenchmark(s, "wine150");
}
void BM_FilterKeystrokeWine150(benchmark::State& s) {
    FilterBenchmark(s, "wine150");
}
void BM_LoadPlainCorpus(benchmark::State& s) {
    LoadBenchmark(s, "corpus", false);
}
void BM_LoadIdentifyingCorpus(benchmark::State& s) {
    LoadBenchmark(s, "corpus", true);
}
void BM_FoldCorpus(benchmark::State& s) {
    FoldBenchmark(s, "corpus");
}
void BM_FilterKeystrokeCorpus(benchmark::State& s) {
    FilterBenchmark(s, "corpus");
}
// Benchmarks run in the order they are registered here, and the fold, filter, group and sort ones
// need the catalogue kept by the identifying load, so that load must stay ahead of them. A
// command-line filter that leaves it out makes them skip with an error.
BENCHMARK(BM_LoadPlainWine150)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LoadIdentifyingWine150)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FoldWine150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterKeystrokeWine150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupWine150)->Unit(benchmark::kMillisecond);
// 32 iterations make two full rounds of eight columns in both directions, so each column and
// direction weighs equally in the mean.
BENCHMARK(BM_SortWine150)->Unit(benchmark::kMillisecond)->Iterations(32);
// The corpus follows the same order as above: its identifying load comes before the benchmarks
// that read the kept catalogue.
BENCHMARK(BM_LoadPlainCorpus)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadIdentifyingCorpus)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FoldCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterKeystrokeCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCorpus)->Unit(benchmark::kMillisecond)->Iterations(32);

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    return morvane::bench::RunQtBenchmarks<QGuiApplication>(argc, argv);
}
