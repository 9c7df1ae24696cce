// Choosing a tile whose icon group holds a 256 px PNG entry: the group's
// entries listed, the large entry read and decoded from the file, converted
// and the preview drawn, as a click on the tile does it. Over a generated
// library and, when present, Wine's own winecfg.exe and notepad.exe.
#include "bench/support/CatalogueCorpus.h"
#include "bench/support/WindowBench.h"
#include "tests/support/PeWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace morvane {
namespace {

// Two groups of 16, 32 and 48 px DIBs and a compressed 256 px PNG of a busy
// picture, so the decoder has real work.
testing::Bytes LibraryWithLargeIcons() {
    using namespace testing;
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    for (std::uint16_t group = 1; group <= 2; ++group) {
        PngSpec large;
        large.width = 256;
        large.height = 256;
        large.compressed = true;
        large.argb = [group](int x, int y) {
            const auto noise = static_cast<std::uint32_t>((x * 7919 + y * 104729 + group) % 251);
            const std::uint32_t alpha =
                (x - 128) * (x - 128) + (y - 128) * (y - 128) < 120 * 120 ? 0xFFu : noise;
            return (alpha << 24) | (static_cast<std::uint32_t>(x) << 16) |
                   (static_cast<std::uint32_t>(y) << 8) | noise;
        };
        AddIconGroup(resources, group,
                     {EntryFor(MakeDib(SolidDib(16, 16, 32, 0xFFFF0000))),
                      EntryFor(MakeDib(SolidDib(32, 32, 32, 0xFF00FF00))),
                      EntryFor(MakeDib(SolidDib(48, 48, 32, 0xFF0000FF))),
                      EntryFor(MakePng(large))},
                     nextId);
    }
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

// Clicks tiles 0 and 1 in turn, or tile 0 again (every click decodes its
// preview afresh), and shows the preview at once.
void ChooseTilesInTurn(benchmark::State& state, const QByteArray& file) {
    const auto window = bench::ShownWindow([&file](TForm1& form) { form.SetPlaces({file}); });
    TForm1& form = *window;
    form.LoadIcons();
    if (form.ShownCount() == 0) {
        state.SkipWithError("the file gave no icons");
        return;
    }
    const int other = form.ShownCount() > 1 ? 1 : 0;
    int tile = 0;
    for (auto _ : state) {
        form.ControlList1->SetItemIndex(tile);
        form.ControlList1ItemClick(form.ControlList1);
        form.Image2->Repaint();
        tile = tile == 0 ? other : 0;
    }
    state.counters["preview_source_px"] = form.PreviewSourceSize();
}

void BM_ChooseTileWithPng256(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.dll"));
    const testing::Bytes bytes = LibraryWithLargeIcons();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        state.SkipWithError("cannot write the library");
        return;
    }
    file.close();
    ChooseTilesInTurn(state, QFile::encodeName(path));
}
BENCHMARK(BM_ChooseTileWithPng256)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ChooseWineTile(benchmark::State& state, const char* name) {
    const auto path = bench::kWineLibraryDirectory / name;
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("Wine's PE library directory is absent");
        return;
    }
    ChooseTilesInTurn(state, QByteArray::fromStdString(path.string()));
}
BENCHMARK_CAPTURE(BM_ChooseWineTile, winecfg, "winecfg.exe")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_ChooseWineTile, notepad, "notepad.exe")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    return morvane::bench::RunWindowBenchmarks(argc, argv);
}
