// The sketch's keys: the key event record, the key modes' routines, key auto-repeat and the
// trace operations every sketch shares.
#include <algorithm>

#include "decimal/dec_intparts.h"
#include "graphing/graph_plot_state.h"
#include "graphing/sketch.h"
#include "toolkit/desktop.h"
#include "toolkit/toolkit_links.h"

namespace {

// The step of the arrow keys: rows or columns (15 with the alpha layer).
int KeyStep(int code) {
    // Each code that FreeCursorKey or TraceKey answers with a repeat routine has a step here;
    // other codes give 0. The codes from 111 are the plain arrows plus 102, so 9 steps by -1 and
    // 111 by -15.
    switch (code) {
        case 9:
        case 14:
            return -1;
        case 10:
        case 15:
            return 1;
        case 111:
        case 116:
            return -15;
        case 112:
        case 117:
            return 15;
        default:
            return 0;
    }
}

bool MoveRows(Grapher::Sketch* s, int step) {
    return s->MoveCursorTo(s->cursorX, s->cursorY + step, true);
}
bool MoveColumns(Grapher::Sketch* s, int step) {
    return s->MoveCursorTo(s->cursorX + step, s->cursorY, true);
}
// True even when the switch only beeped, so RepeatStep keeps the repeat going.
bool SwitchTrace(Grapher::Sketch* s, int step) {
    s->SwitchTraceEquation(step);
    return true;
}
bool StepTraceBy(Grapher::Sketch* s, int step) { return s->StepTrace(step); }
bool SwitchTable(Grapher::Sketch* s, int step) {
    s->SwitchTableEquation(step);
    return true;
}

}  // namespace

bool Grapher::Sketch::FreeCursorKey(Sketch* s, const KeyEventRecord& key) {
    switch (key.code) {
        case 9:
        case 15:
        case 111:
        case 117:
            // Only chosen here: OnKey finds the routine set and has the steps made through
            // RepeatStep, with the sign and size from KeyStep.
            s->repeatRoutine = MoveRows;
            return true;
        case 10:
        case 14:
        case 112:
        case 116:
            s->repeatRoutine = MoveColumns;
            return true;
        case 60:
            // The jumps to an edge act once, since they set no repeat routine.
            s->MoveCursorTo(s->cursorX, 0, true);
            return true;
        case 66:
            s->MoveCursorTo(s->cursorX, s->Height() - 1, true);
            return true;
        case 65:
            s->MoveCursorTo(0, s->cursorY, true);
            return true;
        case 61:
            s->MoveCursorTo(s->Width() - 1, s->cursorY, true);
            return true;
        default:
            return s->grapher->HandleCommonKey(key.code);
    }
}

bool Grapher::Sketch::TraceKey(Sketch* s, const KeyEventRecord& key) {
    switch (key.code) {
        case 9:
        case 15:
            s->repeatRoutine = SwitchTrace;
            return true;
        case 10:
        case 14:
        case 112:
        case 116:
            // One routine serves both directions: 14 brings a step of -1 and 112 one of 15. Codes
            // 111 and 117 have no case here and go to HandleCommonKey.
            s->repeatRoutine = StepTraceBy;
            return true;
        case 61:
            s->TraceToXmax();
            return true;
        case 65:
            s->TraceToXmin();
            return true;
        default:
            return s->grapher->HandleCommonKey(key.code);
    }
}

// The table's scrolling belongs to the table view; until one exists the arrows trace.
bool Grapher::Sketch::TableTraceKey(Sketch* s, const KeyEventRecord& key) {
    if (key.code == 9 || key.code == 15) {
        s->repeatRoutine = SwitchTable;
        return true;
    }
    return TraceKey(s, key);
}

// Indexed by k_modeFree, k_modeTracing and k_modeTracingTable, so the rows must stay in the order
// of those constants. The slope and solver tools also call the tracing rows' onKey directly.
const Grapher::KeyMode Grapher::k_modes[Grapher::k_modeDefaultCount] = {
    {nullptr, Grapher::Sketch::FreeCursorKey, nullptr, nullptr, nullptr},
    {Grapher::UndefinedTraceImage, Grapher::Sketch::TraceKey, nullptr, nullptr, nullptr},
    {Grapher::UndefinedTraceImage, Grapher::Sketch::TableTraceKey, nullptr, nullptr, nullptr},
};

Cbitmap* Grapher::UndefinedTraceImage(Sketch* sketch) {
    return sketch->grapher->cursor_y.m_kind == 0 ? Sketch::CursorImage(9) : nullptr;
}

bool Grapher::Sketch::OnKey(const TEvent& event) {
    int code = event.KeyCode();
    // Takes off the layer's offset, 51 or 102, so that 9, 60 and 111 all have the base code 9.
    int base = code > 101 ? code - 102 : code > 50 ? code - 51 : code;
    int physical = PhysicalKey(code);
    // A physical key outside 0 to 63 gets an empty mask, because shifting a 64-bit value that far
    // is undefined.
    uint64_t mask = physical >= 0 && physical < 64 ? uint64_t{1} << physical : 0;
    // Every key event is a press of its own (the window never sends the system's repeats):
    // it ends a repeat that is still waiting for its next step, and acts at once.
    repeatRoutine = nullptr;
    KeyEventRecord key{code, base, KeyStep(code), mask};
    const KeyMode* mode = grapher->CurrentMode();
    // A mode without a key routine of its own falls back on the default for the present trace
    // state.
    bool (*routine)(Sketch*, const KeyEventRecord&) = mode && mode->onKey ? mode->onKey : nullptr;
    if (!routine) {
        int i = grapher->IsTracing() ? (grapher->table ? k_modeTracingTable : k_modeTracing)
                                     : k_modeFree;
        routine = k_modes[i].onKey;
    }
    bool handled = routine(this, key);
    // The routine has only asked for a repeat and moved nothing itself. The signed step travels as
    // an unsigned argument and RepeatCallback casts it back, so -15 arrives as -15.
    if (repeatRoutine) {
        repeatCount = 0;
        if (g_desktop)
            g_desktop->SetFocus(this, RepeatCallback,
                                static_cast<uintptr_t>(static_cast<intptr_t>(key.step)),
                                static_cast<uintptr_t>(code), mask);
        return true;
    }
    if (handled) return true;
    if (Cwindow::OnKey(event)) return true;
    TKeyEvent k;
    k.kind = event.kind;
    k.data = event.data;
    // View keys are left to the caller; any other unhandled key beeps and counts as handled.
    if (k.IsViewKey()) return false;
    TkBeep();
    return true;
}

uint32_t Grapher::Sketch::RepeatCallback(Cwindow* window, uintptr_t a, uintptr_t) {
    auto* s = static_cast<Sketch*>(window);
    return s->RepeatStep(static_cast<int>(static_cast<intptr_t>(a)));
}

uint32_t Grapher::Sketch::RepeatStep(int step) {
    // A step that returns false ends the repeat: the routine is cleared, so a later call also
    // returns 0.
    if (!repeatRoutine || !repeatRoutine(this, step)) {
        repeatRoutine = nullptr;
        return 0;
    }
    ++repeatCount;
    // The first step returns 400, steps 2 to 11 return 80 and later ones 8; OnKey starts the count
    // again for each new repeat.
    return repeatCount == 1 ? 400 : repeatCount <= 11 ? 80 : 8;
}

// ---- Trace operations of every sketch ----

void Grapher::Sketch::ResetTrace() {
    TSysPlotState& plot = GraphPlotState();
    int count = grapher->equations.Count();
    // The unsigned comparison also catches a negative index, as -1 becomes 4294967295. With no
    // equations every index fails and the trace is made inactive.
    if (static_cast<uint32_t>(plot.m_tracedIndex) >= static_cast<uint32_t>(count)) {
        plot.m_traceActive = count != 0;
        plot.m_tracedIndex = 0;
        plot.m_cursorRow = 255;
        DecFromInt32(0, plot.m_traceValue);
    }
    // An undefined trace value (m_kind 0) starts at the low end of the trace range.
    if (plot.m_traceValue.m_kind == 0) plot.m_traceValue = grapher->t_min;
}

void Grapher::Sketch::ShowTrace() { MoveCursorToColumn(); }

void Grapher::Sketch::OnRangeChanged(uint32_t) {}

void Grapher::Sketch::SwitchTraceEquation(int delta) {
    if (grapher->StepCurrentEquation(delta))
        StepTrace(0);
    else
        TkBeep();
}

// Both jumps use the grapher's t_min and t_max, not the x limits of this sketch's window.
void Grapher::Sketch::TraceToXmin() { TraceTo(grapher->t_min, true); }
void Grapher::Sketch::TraceToXmax() { TraceTo(grapher->t_max, true); }

void Grapher::Sketch::SwitchTableEquation(int delta) {
    if (!grapher->StepCurrentEquation(delta)) {
        TkBeep();
        return;
    }
    StepTrace(0);
}
