// Opening the Function app's Plot view with three checked functions (X^2-4, SIN(X), 1/X):
// from the PLOT key press to the finished frame on the headless screen (the Symbolic view torn
// down, the curves plotted, the frame published), in each plotting method. The Symbolic view
// is opened again between runs, outside the timing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/function/function_install.h"
#include "graphing/grapher.h"
#include "home/home_view.h"
#include "language/obj.h"
#include "platform/hal_data_folder.h"
#include "system/home_store.h"
#include "system/key_handler.h"
#include "system/sys_apps.h"
#include "system/sys_system.h"
#include "system/sys_views.h"
#include "toolkit/desktop.h"
#include "toolkit/testing/headless_screen.h"

namespace {

constexpr int k_keyPlot = 7;

struct TBench {
    THeadlessScreen screen;
    std::unique_ptr<CSystem> system;

    TBench() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fnplotbench-XXXXXX").string();
        static std::string root = mkdtemp(pattern.data());
        HalSetUserDataRoot(root);
        HomeInstall();
        FunctionInstall();
        system =
            std::make_unique<CSystem>(&screen.Menu(), &screen.CommandLine(), &screen.Terminal());
        SysInstall(system.get());
        SysStartUp();
        SysStartApp(SysFindApp(u"Function"), false);
        for (const char16_t* entry : {u"F1:=\"X^2-4\"", u"F2:=\"SIN(X)\"", u"F3:=\"1/X\"",
                                      u"CHECK(1)", u"CHECK(2)", u"CHECK(3)"})
            ObjRelease(SysHomeEnter(entry));
    }
    // What the window's event pump does with a key: the key handler, then (after input) a
    // repaint through the window tree until idle.
    void Pump() {
        for (int guard = 0; guard < 100 && !screen.Queue().IsEmpty(); ++guard)
            screen.Queue().Run(SysOnKey);
        screen.Desktop().SetFlags(screen.Desktop().Flags() & ~CDesktop::k_directDrawing);
        screen.RunUntilIdle();
    }
};

// Arg: the plotting method (0 adaptive, 1 fixed-step segments: the default, 2 dots).
void BM_FunctionPlotViewOpens(benchmark::State& state) {
    static TBench bench;
    const std::u16string method = u"Method:=" + std::u16string(1, u'0' + state.range(0));
    ObjRelease(SysHomeEnter(method.c_str()));
    int curves = 0, inked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SysOpenAppView(0, nullptr);
        bench.Pump();
        state.ResumeTiming();
        bench.screen.PostKey(k_keyPlot);
        bench.Pump();
        const std::vector<std::uint8_t> frame = bench.screen.Levels();
        state.PauseTiming();
        if (Grapher* g = GraphCurrent()) curves = g->equations.Count();
        // The frame's darkest pixels (curves, axes, the caption's text): shows that the view
        // really drew.
        inked = 0;
        for (std::uint8_t v : frame) inked += v == 3;
        state.ResumeTiming();
    }
    if (std::getenv("QV_BENCH_FRAME")) bench.screen.WritePng(std::getenv("QV_BENCH_FRAME"));
    state.counters["curves"] = curves;
    state.counters["inked"] = inked;
}
BENCHMARK(BM_FunctionPlotViewOpens)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
