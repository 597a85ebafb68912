// The solver-result tool and the tools' bars.
#include "graphing/solver_tool.h"

#include "decimal/dec_validate.h"
#include "graphing/caption.h"
#include "graphing/sketch.h"
#include "graphing/slope_tool.h"
#include "platform/view_state_stream.h"
#include "toolkit/menu.h"

namespace {

enum : uint32_t {
    k_textRoot = 1036,
    k_textNoRoot = 1037,
    k_textExtremum = 1038,
    k_textNoExtremum = 1039,
    k_textIntersection = 1040,
    k_textNoIntersection = 1041,
    k_textSignReversal = 1042,
    k_textConstantNoRoot = 1344,
    k_textLinearNoExtremum = 1345,
};

// The last result, shared by GraphSolveTool, which fills it, ResultState, which saves and restores
// it, and GraphShowSolverResult, which displays it.
TGraphSolverState s_state;
const TMenuBar* s_viewBar = nullptr;  // the caption bar the tool replaced
void (*s_sink)(int, const TDecimal&) = nullptr;

bool Found(int operation, int rootClass) {
    // Operations from 2 up are intersections with equation operation - 2, solved as a root of a
    // difference. An extremum or sign reversal of that difference is not a crossing, so only a
    // true root counts.
    if (operation >= 2) return rootClass == k_rootFound;
    return rootClass == k_rootFound || rootClass == k_rootExtremum ||
           rootClass == k_rootSignReversal;
}

// Expects the base code, so the arrows of the other layers match too: 60 and 111 both arrive as 9.
bool IsArrow(int base) { return base == 9 || base == 10 || base == 14 || base == 15; }

bool ResultKey(Grapher::Sketch* sketch, const Grapher::KeyEventRecord& key) {
    Grapher* g = sketch->grapher;
    switch (key.code) {
        case 46:
        case 50:
            GraphEndTool(g);
            return true;
        case 40:
        case 45:
        case 89:
            g->HandleCommonKey(key.code);
            // After the common handling the cursor is put back on the trace value, without a beep.
            if (g->mainSketch) g->mainSketch->TraceTo(g->GetTraceValue(), false);
            return true;
        default:
            break;
    }
    if (IsArrow(key.baseCode)) {
        // The tool ends first, which clears the override; the same key then goes to the trace
        // routine, so the press that dismisses the result also acts on the trace.
        GraphEndTool(g);
        if (!g->IsTracing()) g->SetTracing(true, false);
        const int i = g->table ? Grapher::k_modeTracingTable : Grapher::k_modeTracing;
        return Grapher::k_modes[i].onKey(sketch, key);
    }
    return g->HandleCommonKey(key.code);
}

// The operation, the result's class and value (32 bytes); a restore shows the result again.
void ResultState(Grapher::Sketch* sketch, TSerialStream& stream) {
    // The same calls write and read. Working on local copies keeps s_state unchanged when the
    // stream is broken or its data is refused.
    int32_t operation = s_state.operation, rootClass = s_state.result.rootClass, spare = 0;
    TDecimal value = s_state.result.value;
    ArchI32(stream, operation);
    ArchI32(stream, rootClass);
    ArchBytes(stream, sizeof(TDecimal), &value);
    ArchI32(stream, spare);
    ArchI32(stream, spare);
    if (!stream.IsReading() || stream.IsBroken()) return;
    Grapher* g = sketch ? sketch->grapher : GraphCurrent();
    const int count = g ? g->equations.Count() : 0;
    // The negative test comes first, so operation - 2 cannot overflow. Operations 0 and 1 pass the
    // count test with any number of equations, while 4 needs at least three, as it refers to item
    // 2.
    if (!g || operation < 0 || operation - 2 >= count || rootClass < 0 ||
        rootClass > k_rootFailure || !DecIsValidValue(value)) {
        stream.Break();
        return;
    }
    if (!sketch) return;  // only checked
    s_state.operation = operation;
    s_state.result.rootClass = rootClass;
    s_state.result.value = value;
    // Showing the result again also calls the sink again if the value was found.
    GraphShowSolverResult(g);
}

const Grapher::KeyMode k_resultMode{nullptr, ResultKey, nullptr, nullptr, ResultState};

bool EndAction(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    if (!g) return false;
    GraphEndTool(g);
    return true;
}

const TSoftKey k_okEndKey{nullptr, 6, {}, EndAction, nullptr};
// The box zoom and area bars' keys act through the tool's key routine (key 50 and ON).
bool PassOk(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    const Grapher::KeyMode* m = g ? g->CurrentMode() : nullptr;
    // Hands the current mode's routine a made-up press of key 50, with no step and no mask. It
    // bypasses OnKey, so a repeat routine set there would not be started. False when nothing can
    // take the key.
    return g && g->mainSketch && m && m->onKey &&
           m->onKey(g->mainSketch, Grapher::KeyEventRecord{50, 50, 0, 0});
}
// As PassOk, but with code 46, which the tools' key routines treat as ON.
bool PassCancel(const TSoftKey*, int) {
    Grapher* g = GraphCurrent();
    const Grapher::KeyMode* m = g ? g->CurrentMode() : nullptr;
    return g && g->mainSketch && m && m->onKey &&
           m->onKey(g->mainSketch, Grapher::KeyEventRecord{46, 46, 0, 0});
}
const TSoftKey k_okToolKey{nullptr, 6, {}, PassOk, nullptr};
const TSoftKey k_cancelToolKey{nullptr, 5, {}, PassCancel, nullptr};

}  // namespace

// This bar, the failure bar and the slope bar end the tool directly through k_okEndKey; the box
// zoom and area bars send their keys to the mode's routine instead.
const TMenuBar k_graphResultBar{
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_okEndKey}};
const TMenuBar k_graphFailureBar{
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_okEndKey}};
const TMenuBar k_graphBoxZoomBar{
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_cancelToolKey, &k_okToolKey}};
const TMenuBar k_graphAreaBar{
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_cancelToolKey, &k_okToolKey}};
const TMenuBar k_graphSlopeBar{
    {&k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_blankKey, &k_okEndKey}};

// Null turns the reporting off.
void GraphSetSolverResultSink(void (*sink)(int, const TDecimal&)) { s_sink = sink; }

const TGraphSolverState& GraphSolverState() { return s_state; }
const Grapher::KeyMode& GraphSolverResultMode() { return k_resultMode; }

uint32_t GraphSolverCaptionId(int operation, int rootClass) {
    if (operation >= 2) return rootClass == k_rootFound ? k_textIntersection : k_textNoIntersection;
    // A found class decides the text whatever was asked: operation 0 that ends on an extremum gets
    // the extremum text. Only the failures below depend on the operation.
    switch (rootClass) {
        case k_rootFound:
            return k_textRoot;
        case k_rootExtremum:
            return k_textExtremum;
        case k_rootSignReversal:
            return k_textSignReversal;
        default:
            break;
    }
    if (operation == 0)
        return rootClass == k_rootConstantNoRoot ? k_textConstantNoRoot : k_textNoRoot;
    return rootClass == k_rootLinearNoExtremum ? k_textLinearNoExtremum : k_textNoExtremum;
}

bool GraphSolveTool(Grapher* g, int operation) {
    if (!g) return false;
    const int traced = g->GetCurrentEquation();
    const int count = g->equations.Count();
    if (traced < 0 || traced >= count) return false;
    // Refuses a missing second equation and the traced one itself, whose difference from itself
    // would be zero everywhere. All refusals come before s_state is touched, so the earlier result
    // survives them.
    if (operation >= 2 && (operation - 2 >= count || operation - 2 == traced)) return false;
    TObjRef expression = g->equations.Item(traced).m_expression;
    // The curves cross where their difference is zero: operation 3 solves the traced expression
    // minus that of item 1.
    if (operation >= 2)
        expression = expression.Minus(g->equations.Item(operation - 2).m_expression);
    s_state = TGraphSolverState{};
    s_state.operation = operation;
    // The search is given the present trace value, and its second argument is true only for
    // operation 1.
    g->equations.SolveForRoot(s_state.result, operation == 1, expression, g->GetTraceValue());
    GraphShowSolverResult(g);
    // True means that the solver ran and its outcome is shown, even if nothing was found.
    return true;
}

// g must not be null here, unlike in GraphEndTool. The result is read from s_state, which has to
// be filled first.
void GraphShowSolverResult(Grapher* g) {
    const bool found = Found(s_state.operation, s_state.result.rootClass);
    const uint32_t id = GraphSolverCaptionId(s_state.operation, s_state.result.rootClass);
    // Only a found value reaches the sink and moves the trace; a failure leaves both alone.
    if (found) {
        if (s_sink) s_sink(s_state.operation, s_state.result.value);
        g->SetTracing(true, false);
        if (g->mainSketch) g->mainSketch->TraceTo(s_state.result.value, false);
    }
    Grapher::BaseCaption* c = nullptr;
    if (!found) {
        c = new Grapher::NoWaypointCaption(Grapher::k_captionRect, g, id);
    } else if (id == k_textRoot || id == k_textSignReversal) {
        c = new Grapher::RootCaption(Grapher::k_captionRect, g, id);
    } else {
        c = new Grapher::WaypointCaption(Grapher::k_captionRect, g, id);
    }
    // The grapher's old caption is deleted before its pointer is replaced.
    delete g->caption;
    g->caption = c;
    // When one result follows another, the saved bar must stay the one from before the first, not
    // the tool's own.
    if (g->modeOverride != &k_resultMode) s_viewBar = g->caption_bar;
    g->modeOverride = &k_resultMode;
    g->caption_bar = found ? &k_graphResultBar : &k_graphFailureBar;
    g->ShowCaption();
}

void GraphEndTool(Grapher* g) {
    if (!g) return;
    // The bar is chosen by the running tool, so both tests must come before the override is
    // cleared. With neither tool running the bar stays as it is.
    if (g->modeOverride == &k_resultMode) g->caption_bar = s_viewBar;
    if (g->modeOverride == &GraphSlopeMode()) g->caption_bar = GraphSlopeViewBar();
    g->modeOverride = nullptr;
    g->RecreateCaption();
    g->HideCaption();
}

void GraphEndToolAndTrace(Grapher* g) {
    GraphEndTool(g);
    // Tracing is turned on only with a table and at least one equation. The null test is needed
    // again because GraphEndTool simply returns on null.
    if (g && g->table && g->equations.Count() > 0) g->SetTracing(true, false);
}
