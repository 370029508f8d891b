// Painting the result dialog on the headless display: made from its template, initialised,
// painted and closed, as `quillmoss --dialog-png` does it. The first run of the process
// loads the fonts (FirstPaint, one iteration, registered first); the runs after it find
// them loaded (Paint).
#include <benchmark/benchmark.h>

#include "platform/user/Headless.h"
#include "platform/user/Messages.h"
#include "ui/MValueDlg.h"

namespace {

void PaintOnce(int value) {
    CMValueDlg dialog(nullptr);
    dialog.SetValue(value);
    platform::headless::QueueIdleStep([] { platform::headless::PressKey(VK_RETURN); });
    benchmark::DoNotOptimize(dialog.DoModal());
}

void FirstPaint(benchmark::State& state) {
    platform::headless::Use();
    for (auto _ : state) {
        PaintOnce(12);
    }
}
BENCHMARK(FirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void Paint(benchmark::State& state) {
    platform::headless::Use();
    int value = 0;
    for (auto _ : state) {
        PaintOnce(++value % 20);
    }
}
BENCHMARK(Paint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
