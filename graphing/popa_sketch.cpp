// The polar and parametric sketches: the trace moves the parameter by its step and the cursor
// follows the curve's point.
#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/sketch.h"

// Moves the parameter by n steps, backwards for a negative n: from 1 with a t_step of 0.1, n = -2
// gives 0.8. The value is stored first because MoveCursorToColumn reads it back through
// GetTraceValue.
bool Grapher::PopaSketch::StepTrace(int n) {
    TDecimal t = grapher->GetTraceValue(), step, nd;
    DecFromInt32(n, nd);
    DecMul(nd, grapher->t_step, step);
    DecAdd(t, step, t);
    grapher->SetTraceValue(t);
    MoveCursorToColumn();
    return true;
}

// UpdateCursorPoint takes the pixel from the grapher's cursor values, so they must be set before
// it runs.
void Grapher::PopaSketch::MoveToPoint(const TDecimal& x, const TDecimal& y) {
    grapher->SetCursorRounded(x, y);
    UpdateCursorPoint();
}

void Grapher::PolarSketch::MoveCursorToColumn() {
    PolarEvaluator e = grapher->equations.MakePolarEvaluator(grapher->GetCurrentEquation());
    TDecimal x, y;
    e.Evaluate(grapher->GetTraceValue(), x, y);
    MoveToPoint(x, y);
}

void Grapher::PolarSketch::PlotAll(Plotter& plotter) {
    const int count = grapher->equations.Count();
    for (int i = 0; i < count; ++i) {
        // count - i is the equation's index plus one, so the colour depends on the index alone:
        // even indices get 7 and odd ones 4, however many equations there are. Equation 0 is
        // plotted last.
        PlotterColour(plotter) = (count - i) % 2 ? 7 : 4;
        grapher->PlotPolarEquation(AsABC(plotter), count - 1 - i);
    }
}

// The traced index names the X item of a pair; a Y item (odd) starts the trace again.
void Grapher::ParametricSketch::ResetTrace() {
    TSysPlotState& plot = GraphPlotState();
    if (plot.m_tracedIndex >= 0 && (plot.m_tracedIndex & 1)) plot.m_tracedIndex = -1;
    Sketch::ResetTrace();
}

void Grapher::ParametricSketch::MoveCursorToColumn() {
    int n = grapher->GetCurrentEquation();
    // A pair needs the items n and n + 1. Without the second one the cursor stays where it is.
    if (n + 1 >= grapher->equations.Count()) return;
    ParametricEvaluator e = grapher->equations.MakeParametricEvaluator(n);
    TDecimal x, y;
    e.Evaluate(grapher->GetTraceValue(), x, y);
    MoveToPoint(x, y);
}

void Grapher::ParametricSketch::PlotAll(Plotter& plotter) {
    // The division drops an unpaired last item: five items give two pairs, plotted as index 2 in
    // colour 4 and then index 0 in colour 7.
    const int pairs = grapher->equations.Count() / 2;
    for (int i = 0; i < pairs; ++i) {
        PlotterColour(plotter) = (pairs - i) % 2 ? 7 : 4;
        grapher->PlotParametricEquation(AsABC(plotter), 2 * (pairs - 1 - i));
    }
}

// Doubled because a pair takes two indices; from an X item the step lands on another X item.
void Grapher::ParametricSketch::SwitchTraceEquation(int delta) {
    Sketch::SwitchTraceEquation(2 * delta);
}
void Grapher::ParametricSketch::SwitchTableEquation(int delta) {
    Sketch::SwitchTableEquation(2 * delta);
}
