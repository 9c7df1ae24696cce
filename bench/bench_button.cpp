// Cost of the custom button's paint: the main window's "Reload" button
// (96 x 30, accent colours, icon glyph, round underline, corners) drawn once,
// and a whole state fade (the change's paint and ten timer steps). Every paint
// refreshes the derived settings and draws two control-sized images.
#include "bench/support/QtBenchmarkMain.h"
#include "pack/Zorq.Visual.Button.h"
#include "platform/controls/Forms.h"

#include <benchmark/benchmark.h>

namespace morvane {
namespace {

CButton* ReloadButton(TForm& form) {
    auto* b = new CButton(&form);
    b->SetParent(&form);
    b->SetBounds(0, 0, 96, 30);
    b->SetText(QStringLiteral("Reload"));
    b->SetButtonIcon(cicSegoeFluent);
    b->SetBSegoeIcon(QString(QChar(0xE72C)));
    b->Font().SetHeight(-16);
    return b;
}

void BM_ButtonPaint(benchmark::State& state) {
    TForm form;
    form.SetBounds(0, 0, 200, 100);
    CButton* b = ReloadButton(form);
    for (auto _ : state) {
        b->Paint();
        benchmark::DoNotOptimize(b->Frame().constBits());
    }
}
BENCHMARK(BM_ButtonPaint)->Unit(benchmark::kMicrosecond);

void BM_ButtonFade(benchmark::State& state) {
    TForm form;
    form.SetBounds(0, 0, 200, 100);
    CButton* b = ReloadButton(form);
    CButtonState next = mbsEnter;
    for (auto _ : state) {
        b->SetState(next);
        // The form is not shown, so the fade is started by hand.
        b->SetFadeStep(0);
        for (int i = 0; i <= b->Animations()->FadeSteps(); ++i) {
            b->FadeAnimTick();
        }
        next = next == mbsEnter ? mbsLeave : mbsEnter;
    }
    state.counters["paints"] =
        benchmark::Counter(b->PaintCount() / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ButtonFade)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace morvane

int main(int argc, char** argv) {
    return morvane::bench::RunQtBenchmarks(argc, argv);
}
