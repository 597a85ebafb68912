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
// a store (EvalFastAssign), or the value (or error) of a call of an arithmetic, comparison
// or logic operator whose operands are reals, locals holding reals or such calls; null when
// neither qualifies.
TQVObj* EvalFastCall(TEvalStack& stack, TQVObj* call);
// `name := value` into a local, or `name(i[, j]) := value` into an element of the list or
// matrix a local holds, the value and indices reals or qualifying operator calls: what the
// store gives (or the error met), null when it does not qualify. A real that the local alone
// holds takes the value of `+`, `-`, `*` or `/` over two reals in place.
TQVObj* EvalFastAssign(TEvalStack& stack, TQVObj* call);
// The value slot of the local that a store EvalFastAssign may take stores into, or null.
TQVObj** EvalFastAssignTarget(TEvalStack& stack, TQVObj* call);
// The one statement of a program that may run without a frame of its own (it declares no
// locals and no debugger is stepping), or null.
TQVObj* EvalFastSingleStatement(const TEvalStack& stack, TQVObj* program);
