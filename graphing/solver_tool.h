// The solver-result tool of the Plot view: a root, extremum or intersection of the traced
// equation found from the trace value, shown in a result caption with the trace on the result,
// and the key mode that runs while it shows.
#pragma once

#include "decimal/dec_types.h"
#include "graphing/equation_set.h"
#include "graphing/grapher.h"

// Operation: 0 root, 1 extremum, k + 2 the intersection with equation k.
struct TGraphSolverState {
    int operation = 0;
    TGraphRootResult result;
};

// Where a found result is stored (the app's result variable): (operation, value).
void GraphSetSolverResultSink(void (*sink)(int operation, const TDecimal& value));

// Solves and shows the result. False when there is no traced equation (nothing changes).
bool GraphSolveTool(Grapher* grapher, int operation);
// Shows the stored result: the caption by operation and class, the trace on a found result.
void GraphShowSolverResult(Grapher* grapher);
// The current result (valid while the result mode is the grapher's override).
const TGraphSolverState& GraphSolverState();
const Grapher::KeyMode& GraphSolverResultMode();

// Ends any tool: mode override cleared, the caption re-created and hidden; with a table and
// equations tracing is switched on again.
void GraphEndTool(Grapher* grapher);
void GraphEndToolAndTrace(Grapher* grapher);

// The caption text id for an operation and result class.
uint32_t GraphSolverCaptionId(int operation, int rootClass);

// The tools' soft-key bars: CANCL and OK on the last two keys, the others blank. OK is the
// sixth key, which key 50 presses.
extern const TMenuBar k_graphResultBar;   // OK: back to tracing
extern const TMenuBar k_graphFailureBar;  // OK: back to tracing
extern const TMenuBar k_graphBoxZoomBar;  // CANCL, OK: fix the corner
extern const TMenuBar k_graphAreaBar;     // CANCL, OK: set From, then To
extern const TMenuBar k_graphSlopeBar;    // OK: end the tool
