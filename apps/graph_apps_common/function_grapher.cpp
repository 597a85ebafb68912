// The function grapher.
#include "apps/graph_apps_common/function_grapher.h"

#include "graphing/autoscaler.h"
#include "graphing/equation_slot.h"
#include "graphing/grapher_table.h"
#include "graphing/plot_range.h"
#include "graphing/sketch.h"

// Supplies the X-specific parts of the plot controller: LoadEquations fills the equation set from
// the checked slots, and autoscaling then evaluates that set across the app's current range.
const char16_t* FunctionGrapher::GetIndepVarName() const { return u"X"; }

Grapher::Sketch* FunctionGrapher::CreateSketch(const TGraphRect& placement) {
    return new FunctionSketch(placement, this, AppRange());
}

// The caller gets only the table's window; the FunctionTable pointer itself is not kept here.
Cwindow* FunctionGrapher::CreateTable(const TGraphRect& placement) {
    return (new FunctionTable(this, placement))->view;
}

int FunctionGrapher::GetPlotHelpId() const { return 5; }

bool FunctionGrapher::AutoscalesXRange() const { return false; }

void FunctionGrapher::SaveCursorAsTrace() { SetTraceValue(cursor_x); }

// Samples across the fixed X range; -12.7 to 12.7 in 254 steps is 0.1 apart.
void FunctionGrapher::AutoscaleEquation(int n, Autoscaler& autoscaler) {
    const TPlotRange r = AppRange();
    FunctionEvaluator e = equations.MakeFunctionEvaluator(n);
    GraphAutoscaleSample(autoscaler, r.xmin, r.xmax, e, GraphRangeStep(r.xmin, r.xmax, 254));
}

// The set is reset to the checked count before filling: mask 0x201 (F1 and F0) gives 2.
void FunctionGrapher::LoadEquations(std::uint32_t mask, TEquationSlot* slots, char16_t letter) {
    const TPlotRange r = AppRange();
    t_min = r.xmin;
    t_max = r.xmax;
    t_step = TDecimal{};
    ResetEquations(GraphCountBits(static_cast<std::uint16_t>(mask)));
    equations.AddChecked(mask, slots, letter);
}
