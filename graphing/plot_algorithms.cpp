// The plotting algorithms: adaptive bisection (coarse to fine, so the whole curve shows early
// and a stop leaves a usable picture) and fixed steps, with points kept as sub-pixel pairs.

#include "graphing/plot_algorithms.h"

#include <memory>
#include <new>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/evaluator.h"
#include "graphing/plotter.h"
#include "language/eval.h"
#include "toolkit/bitmap.h"

namespace {

// Index sub-steps per sample of the adaptive method's parameter mapping.
constexpr int32_t k_indexSubSteps = 16384;

// t(i) = round(scale * i + offset) over the index sub-steps.
struct TIndexMap {
    TPlotAxis axis;
    TDecimal At(int32_t subSteps) const {
        TDecimal index, product, t;
        DecFromInt32(subSteps, index);
        TDecStatus s = DecMulRaw(axis.scale, index, product);
        TDecStatus u = DecAddSubRaw(product, axis.offset, t, false);
        DecNormalize(DecStatusOk(u) && s == k_decStatusInexact ? k_decStatusInexact : u, t);
        return t;
    }
};

// Evaluates and draws sample i of the adaptive method.
TPlotPoint Sample(ABCPlotter& plotter, Evaluator& evaluator, const TIndexMap& map, int i) {
    TPlotPoint p = GraphEvalPoint(plotter, evaluator, map.At(i * k_indexSubSteps));
    GraphDrawPoint(plotter, p);
    return p;
}

}  // namespace

TPlotPoint GraphEvalPoint(ABCPlotter& plotter, Evaluator& evaluator, const TDecimal& t) {
    TDecimal x, y;
    {
        // The stop keys end one long sample too (its value is then undefined).
        EvalStopScope stop(GraphStopTest, &plotter.m_interrupt);
        evaluator.Evaluate(t, x, y);
    }
    uint16_t ys = plotter.m_window->y.ValueToSubPixel(y);
    uint16_t xs = ys != 0 ? plotter.m_window->x.ValueToSubPixel(x) : 0;
    if (xs == 0) return 0;
    return static_cast<TPlotPoint>(xs) | static_cast<TPlotPoint>(ys) << 16;
}

void GraphDrawPoint(ABCPlotter& plotter, TPlotPoint p) {
    if (!PlotPointDefined(p)) return;
    plotter.m_target->SetPixel(PlotSubPixelToPixel(PlotPointX(p)),
                               PlotSubPixelToPixel(PlotPointY(p)), plotter.m_colour);
}

void GraphDrawSegment(ABCPlotter& plotter, TPlotPoint a, TPlotPoint b) {
    plotter.m_target->DrawLine(
        PlotSubPixelToPixel(PlotPointX(a)), PlotSubPixelToPixel(PlotPointY(a)),
        PlotSubPixelToPixel(PlotPointX(b)), PlotSubPixelToPixel(PlotPointY(b)), plotter.m_colour);
}

bool GraphPlotFixedStep(ABCPlotter& plotter, const TDecimal& t0, const TDecimal& t1,
                        Evaluator& evaluator, const TDecimal& step, bool connect) {
    if (!DecIsPositive(step)) return false;
    if (plotter.IsStopped()) return true;
    TPlotPoint p = GraphEvalPoint(plotter, evaluator, t0);
    GraphDrawPoint(plotter, p);
    if (GraphPollInterrupt(plotter.m_interrupt)) return true;
    TDecimal t;
    DecAddSubRaw(t0, step, t, false);
    while (DecLessEq(t, t1)) {
        TDecimal rounded = t;
        DecNormalize(k_decStatusOk, rounded);
        TPlotPoint q = GraphEvalPoint(plotter, evaluator, rounded);
        GraphDrawPoint(plotter, q);
        if (connect && PlotPointDefined(p) && PlotPointDefined(q)) GraphDrawSegment(plotter, p, q);
        p = q;
        if (GraphPollInterrupt(plotter.m_interrupt)) return true;
        TDecimal next;
        DecAddSubRaw(t, step, next, false);
        // A step too small to move t any more would never reach t1.
        if (!DecLess(t, next)) break;
        t = next;
    }
    return false;
}

void GraphPlotAdaptive(ABCPlotter& plotter, const TDecimal& t0, const TDecimal& t1,
                       Evaluator& evaluator, int n) {
    if (n < 2 || n > 65536) return;
    std::unique_ptr<TPlotPoint[]> points(new (std::nothrow) TPlotPoint[n]());
    if (!points || plotter.IsStopped()) return;
    TIndexMap map;
    TDecimal lastIndex;
    DecFromInt32((n - 1) * k_indexSubSteps, lastIndex);
    map.axis.Fit(DecConstTable[k_decConstZero], lastIndex, t0, t1);

    int m = n - 1;
    while (m > 0 && DecLess(t1, map.At(m * k_indexSubSteps - 1))) --m;

    points[0] = GraphEvalPoint(plotter, evaluator, t0);
    GraphDrawPoint(plotter, points[0]);
    if (GraphPollInterrupt(plotter.m_interrupt)) return;
    if (m > 0) {
        points[m] = GraphEvalPoint(plotter, evaluator, t1);
        GraphDrawPoint(plotter, points[m]);
        if (GraphPollInterrupt(plotter.m_interrupt)) return;
    }
    int d = 1;
    while (d < m) d <<= 1;

    // Coarse: every even index, the widest spacing first.
    for (; d > 2; d >>= 1) {
        for (int e = d / 2; e < m; e += d) {
            points[e] = Sample(plotter, evaluator, map, e);
            if (GraphPollInterrupt(plotter.m_interrupt)) return;
        }
    }
    // Fine: the odd indices, skipping those between two undefined samples.
    for (int i = 1; i < m; i += 2) {
        TPlotPoint left = points[i - 1];
        TPlotPoint right = points[i + 1 < m ? i + 1 : m];
        if (!PlotPointDefined(left) && !PlotPointDefined(right)) {
            points[i] = 0;
        } else {
            points[i] = Sample(plotter, evaluator, map, i);
        }
        if (GraphPollInterrupt(plotter.m_interrupt)) return;
    }
    for (int i = 1; i <= m; ++i) {
        if (PlotPointDefined(points[i - 1]) && PlotPointDefined(points[i])) {
            GraphDrawSegment(plotter, points[i - 1], points[i]);
        }
    }
}
