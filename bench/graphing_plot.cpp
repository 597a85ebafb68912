// The plotting pass's cost: sin(X) over the default window on a sketch-sized bitmap, in each
// plotting method (adaptive, fixed-step segments, fixed-step dots), and the background.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "decimal/num_value.h"
#include "graphing/equation_set.h"
#include "graphing/equation_slot.h"
#include "graphing/plot_algorithms.h"
#include "graphing/plotter.h"
#include "language/parse.h"
#include "platform/hal_data_folder.h"
#include "system/sys_system.h"
#include "toolkit/bitmap.h"

namespace {

// A system object on a temporary data folder, made once for the whole run.
void StartSystem() {
    static bool started = false;
    if (started) return;
    started = true;
    std::string pattern = (std::filesystem::temp_directory_path() / "plotbench-XXXXXX").string();
    static std::string root = mkdtemp(pattern.data());
    HalSetUserDataRoot(root);
    static CSystem* system = new CSystem(nullptr, nullptr, nullptr);
    SysInstall(system);
    SysStartUp();
}

class TBenchPlotter : public ABCPlotter {
public:
    TBenchPlotter(const TPlotWindow* window, Cbitmap* target, uint32_t flags)
        : ABCPlotter(window, target, flags) {}
    const char16_t* XAxisName() const override { return u"X"; }
    const char16_t* YAxisName() const override { return u"Y"; }
    void PixelSpan(int32_t& p0, int32_t& p1) const override {
        p0 = 0;
        p1 = m_target->Width() - 1;
    }
};

TPlotWindow DefaultWindow() {
    TPlotWindow w{};
    w.x.SetupX(num::Lit("-12.7"), num::Lit("12.7"), 0, 254);
    w.y.SetupY(num::Lit("-5.5"), num::Lit("5.5"), 0, 110);
    return w;
}

// Arg 0: adaptive (1024 samples); 1: fixed-step segments; 2: fixed-step dots (one per column).
void BM_PlotFunction(benchmark::State& state) {
    StartSystem();
    TEquationSlot slot;
    slot.SetText(u"SIN(X)");
    TEquationSet set;
    set.Reset(ParseText(u"X", nullptr, false, nullptr, nullptr), 1);
    set.AddFromSlot(slot, u'F', u'1');
    const TPlotWindow window = DefaultWindow();
    std::unique_ptr<Cbitmap> bitmap = Cbitmap::CbitmapRoot(255, 111);
    const TDecimal t0 = num::Lit("-12.7"), t1 = num::Lit("12.7");
    const TDecimal step = GraphRangeStep(t0, t1, 254);
    const int method = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TBenchPlotter plotter(&window, bitmap.get(), 0);
        FunctionEvaluator evaluator = set.MakeFunctionEvaluator(0);
        if (method == 0) {
            GraphPlotAdaptive(plotter, t0, t1, evaluator, k_plotAdaptiveSamples);
        } else {
            GraphPlotFixedStep(plotter, t0, t1, evaluator, step, method == 1);
        }
        benchmark::DoNotOptimize(bitmap->Buffer());
    }
    // The pixels the curve lit (grey 0 background): shows that the plot really drew.
    int lit = 0;
    for (int y = 0; y < 111; ++y)
        for (int x = 0; x < 255; ++x) lit += bitmap->GetPixel(x, y) != 0;
    state.counters["lit"] = lit;
    state.SetLabel(method == 0   ? "adaptive"
                   : method == 1 ? "fixed-step segments"
                                 : "fixed-step dots");
}
BENCHMARK(BM_PlotFunction)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Axes, tick marks, grid lines and dots and both label passes.
void BM_PlotBackground(benchmark::State& state) {
    StartSystem();
    const TPlotWindow window = DefaultWindow();
    std::unique_ptr<Cbitmap> bitmap = Cbitmap::CbitmapRoot(255, 111);
    const TDecimal one = num::Lit("1");
    for (auto _ : state) {
        TBenchPlotter plotter(&window, bitmap.get(), GraphPlotFlagsFromOptions(0x00F, false));
        plotter.DrawBackground(one, one);
        plotter.DrawLabelsOver();
        benchmark::DoNotOptimize(bitmap->Buffer());
    }
}
BENCHMARK(BM_PlotBackground)->Unit(benchmark::kMillisecond);

}  // namespace
