// The function sketch: curves of y = f(x), traced column by column so that the trace value is
// always the value at a column's centre.
#include <algorithm>

#include "decimal/dec_core.h"
#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/sketch.h"

namespace {

TDecimal ColumnValue(const TPlotWindow& window, int column) {
    TDecimal v = window.x.PixelToValue(column);
    DecNormalize(k_decStatusOk, v);
    return v;
}

}  // namespace

void Grapher::FunctionSketch::OnRangeChanged(uint32_t flags) {
    grapher->t_min = window.x.min;
    grapher->t_max = window.x.max;
    if (!grapher->IsTracing()) return;
    int column = cursorX;
    int px = window.x.ValueToPixel(grapher->cursor_x);
    if ((flags & 1) || grapher->cursor_x.m_kind == 0 || px < 0 || px >= Width())
        column = (Width() - 1) / 2;
    cursorX = column;
    grapher->SetTraceValue(ColumnValue(window, column));
}

void Grapher::FunctionSketch::ResetTrace() {
    Sketch::ResetTrace();
    TSysPlotState& plot = GraphPlotState();
    const TDecimal& t = plot.m_traceValue;
    if (t.m_kind == 0 || DecLess(t, grapher->t_min) || DecLess(grapher->t_max, t))
        plot.m_traceValue = ColumnValue(window, cursorX);
}

void Grapher::FunctionSketch::ShowTrace() {
    cursorX = std::clamp(window.x.ValueToPixel(grapher->GetTraceValue()), 0, Width() - 1);
    MoveCursorToColumn();
}

void Grapher::FunctionSketch::MoveCursorToColumn() { PlaceTraceCursor(cursorX); }

bool Grapher::FunctionSketch::StepTrace(int n) {
    int column = cursorX + n;
    if (column < 0 || column >= Width()) return false;
    grapher->SetTraceValue(ColumnValue(window, column));
    PlaceTraceCursor(column);
    return true;
}

// The last equation first, so that the first lies on top; equations 0, 2, 4 ... black.
void Grapher::FunctionSketch::PlotAll(Plotter& plotter) {
    const int count = grapher->equations.Count();
    for (int i = 0; i < count; ++i) {
        PlotterColour(plotter) = (count - i) % 2 ? 7 : 4;
        grapher->PlotFunctionEquation(AsABC(plotter), count - 1 - i);
    }
}
