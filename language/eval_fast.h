// Shortcuts of the evaluator for the commonest steps of program loops: an operator over
// reals and locals, and a store of such a value into a local, computed without frames by
// the operators' own routines. Each answers null when the call does not qualify; the
// general road then runs the call from its start, so a shortcut never changes a result.
#pragma once

#include "language/eval.h"

// Whether the shortcuts run (on unless switched off). Off, every step takes the general
// road: the tests compare the two.
void EvalSetShortcuts(bool on);
bool EvalShortcutsOn();

// Operators nested at most this deep are computed in one shortcut.
inline constexpr int k_evalFastDepth = 4;

// The evaluator's one shortcut test of a call that has a record, by the record's routine:
// a store (below), or the value (or error) of a call of an arithmetic, comparison
// or logic operator whose operands are reals, locals holding reals or such calls; null when
// neither qualifies.
TQVObj* EvalFastCall(TEvalStack& stack, TQVObj* call);
// The locals an operator call or store reads, in the order its operands are met.
inline constexpr int k_evalFastLocals = 8;
struct TEvalFastPlan {
    TQVObj** m_slots[k_evalFastLocals];
    int m_count = 0;
    int m_next = 0;
};
// `name := value` into a local, or `name(i[, j]) := value` into an element of the list or
// matrix a local holds, the value and indices reals or qualifying operator calls, prepared
// once: the slot stored into and the slots of the locals read. It stays valid while the
// running frames keep their local blocks, so a loop whose body is the store alone prepares
// it once and runs it step after step without a lookup.
struct TEvalFastStore {
    TQVObj* m_call = nullptr;
    TQVObj** m_target = nullptr;
    TEvalFastPlan m_plan;
};
// False when the call is no such store (or the shortcuts are off).
bool EvalFastStorePrepare(TEvalStack& stack, TQVObj* call, TEvalFastStore* store);
// What the store gives (or the error met); null, with nothing done, when a local it reads
// no longer holds a real. A real that the local alone holds takes the value of `+`, `-`,
// `*` or `/` over two reals in place.
TQVObj* EvalFastStoreRun(TEvalStack& stack, const TEvalFastStore& store);
// The one statement of a program that may run without a frame of its own (it declares no
// locals and no debugger is stepping), or null.
TQVObj* EvalFastSingleStatement(const TEvalStack& stack, TQVObj* program);
