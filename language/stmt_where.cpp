// The where operator `|` (x, substitutions): x with every occurrence of each substituted
// variable replaced by its value expression, in order, then run. The substitution rebuilds
// only the paths that reach the variable, with an explicit stack, never the machine stack.

#include "language/eval_teller.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/stmt_routines.h"

#include "language/eval_substitute.h"

namespace {

constexpr int k_parenthesisRow = 31;
constexpr int k_evalListRow = 51;

bool IsRowCall(const TQVObj* o, int row) {
    return ObjIsCall(o) && CmdRowIndex(ObjCallRecord(o)) == row && ObjCallArgCount(o) == 1;
}

const TQVObj* LookThroughParentheses(const TQVObj* o) {
    while (IsRowCall(o, k_parenthesisRow)) o = ObjCallArgs(o)[0];
    return o;
}

// The substitutions: the second argument, its items when it is a list (or a list literal),
// or the remaining arguments.
void Substitutions(TQVObj** args, int count, TQVObj* const** items, int* n) {
    const TQVObj* second = LookThroughParentheses(args[1]);
    if (IsRowCall(second, k_evalListRow)) second = ObjCallArgs(second)[0];
    if (count == 2 && ObjIsList(second)) {
        *items = ObjItems(second);
        *n = ObjItemCount(second);
        return;
    }
    *items = args + 1;
    *n = count - 1;
}

}  // namespace

TQVObj* StmtWhere(const TCmdRecord*, TQVObj** args, int count) {
    EvalTeller t(args, count);
    if (t.IsReentry()) return t.TakeSlot();
    if (count < 2) return ObjErrorObject(k_errInvalidInput);
    TQVObj* const* items;
    int n;
    Substitutions(args, count, &items, &n);
    for (int i = 0; i < n; ++i) {
        TQVObj *left, *right;
        if (!ObjSplitEquation(LookThroughParentheses(items[i]), &left, &right) || !ObjIsCall(left))
            return ObjErrorObject(k_errInvalidInput);
    }
    // Each substitution rebuilds only the paths that reach its variable; the intermediate
    // results are held here until the next one has taken what it shares of them.
    TQVObj* result = args[0];
    ObjAddRef(result);
    for (int i = 0; i < n && !ObjIsError(result); ++i) {
        TQVObj *left, *right;
        ObjSplitEquation(LookThroughParentheses(items[i]), &left, &right);
        TQVObj* next = EvalSubstitute(result, left, right);
        ObjAddRef(next);
        ObjRelease(result);
        result = next;
    }
    ObjDropRef(result);
    if (ObjIsError(result)) return result;
    t.SetSlot(0, result);
    return t.Run(result);
}
