// Substitution in expressions without evaluating them: replacing a variable by a value,
// testing whether an expression refers to a variable, and making a loop's result independent
// of the counter object the loop changes in place. Shared by the iteration commands, FNROOT,
// the grapher and the Solve app.
#pragma once

#include "language/obj.h"

struct TEvalStack;

// Whether some node of expr equals var (ObjEqual), searching list and program items, call
// arguments, a unit's value and a user function's body.
bool EvalContainsVar(const TQVObj* expr, const TQVObj* var);

// expr itself when it does not contain var; value when expr equals var; otherwise a new copy
// (count 0) rebuilt only along the paths that reach var: lists and programs become new
// objects of their type, calls new calls with the same record and auxiliary object, units
// new units around the substituted value. value is referenced, never copied, wherever it is
// put. A user function (type 11 and above) that contains var gives error 24; a failed
// allocation error 38.
TQVObj* EvalSubstitute(TQVObj* expr, const TQVObj* var, TQVObj* value);

// expr with every read of a local variable or parameter that the stack's running frames hold
// (up to the nearest program boundary) replaced by the local's current value, so that a
// command evaluating expr on a stack of its own still sees its caller's locals. A read equal
// to keep (the variable a command solves for or iterates over) stays. Results as for
// EvalSubstitute; a null stack gives expr.
TQVObj* EvalBindLocals(TQVObj* expr, TEvalStack* stack, const TQVObj* keep);

// result made independent of counter: the counter itself becomes a clone, and every place
// inside lists, programs, call arguments and unit values that holds the counter (the same
// object, not an equal one) gets a clone of its own. Other objects come back as they are.
TQVObj* EvalDetachValue(TQVObj* result, const TQVObj* counter);

// The walk predicate of selective evaluation that leaves var alone: true unless node equals
// var. The context is the variable.
bool EvalIsNotVar(const TQVObj* node, void* var);
