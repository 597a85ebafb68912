// Plotting one item of the equation set with the method of the option word: adaptive bisection
// over 1024 samples, or fixed steps drawn as segments or dots.
#include "decimal/dec_core.h"
#include "graphing/grapher.h"
#include "graphing/plot_algorithms.h"
#include "graphing/plotter.h"

namespace {

constexpr uint32_t k_methodMask = 0xC0;
constexpr uint32_t k_methodSegments = 0x40;

void PlotWithMethod(ABCPlotter& plotter, Evaluator& e, const TDecimal& t0, const TDecimal& t1,
                    const TDecimal& step) {
    uint32_t m = Grapher::OptionWord() & k_methodMask;
    if (m == 0)
        GraphPlotAdaptive(plotter, t0, t1, e, k_plotAdaptiveSamples);
    else
        GraphPlotFixedStep(plotter, t0, t1, e, step, m == k_methodSegments);
}

}  // namespace

// Functions sample the sketch's X range, one fixed step per pixel column.
void Grapher::PlotFunctionEquation(ABCPlotter& plotter, int n) {
    if (n < 0 || n >= equations.Count()) return;
    FunctionEvaluator e = equations.MakeFunctionEvaluator(n);
    const TPlotAxis& x = plotter.m_window->x;
    int32_t p0 = 0, p1 = 0;
    plotter.PixelSpan(p0, p1);
    TDecimal step = GraphRangeStep(x.min, x.max, p1 - p0);
    PlotWithMethod(plotter, e, x.min, x.max, step);
}

void Grapher::PlotPolarEquation(ABCPlotter& plotter, int n) {
    if (n < 0 || n >= equations.Count()) return;
    PolarEvaluator e = equations.MakePolarEvaluator(n);
    PlotWithMethod(plotter, e, t_min, t_max, t_step);
}

void Grapher::PlotParametricEquation(ABCPlotter& plotter, int n) {
    if (n < 0 || n + 1 >= equations.Count()) return;
    ParametricEvaluator e = equations.MakeParametricEvaluator(n);
    PlotWithMethod(plotter, e, t_min, t_max, t_step);
}
