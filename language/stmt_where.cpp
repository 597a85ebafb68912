// The where operator `|` (x, substitutions): x with every occurrence of each substituted
// variable replaced by its value expression, in order, then run. The replacement walks a
// private copy of x with an explicit stack, never the machine stack.

#include <string_view>
#include <vector>

#include "language/eval_teller.h"
#include "language/obj_access.h"
#include "language/obj_edit.h"
#include "language/obj_new.h"
#include "language/stmt_routines.h"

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

bool SameIdentifier(const TQVObj* a, const TQVObj* b) {
    if (!ObjIsIdentifier(a) || !ObjIsIdentifier(b)) return false;
    int pa = ObjIdentPrefixLength(a), na = ObjIdentNameLength(a);
    if (pa != ObjIdentPrefixLength(b) || na != ObjIdentNameLength(b)) return false;
    size_t units = size_t(pa) + 1 + size_t(na);
    return std::u16string_view(ObjIdentPrefix(a), units) ==
           std::u16string_view(ObjIdentPrefix(b), units);
}

// Whether o is a reference to the same variable as the call `variable` (no arguments).
bool SameVariable(const TQVObj* o, const TQVObj* variable) {
    if (!ObjIsCall(o) || ObjCallArgCount(o) != ObjCallArgCount(variable)) return false;
    if (ObjCallArgCount(o) != 0) return false;
    const TCmdRecord* record = ObjCallRecord(variable);
    if (record) return ObjCallRecord(o) == record;
    return !ObjCallRecord(o) && SameIdentifier(ObjCallAux(o), ObjCallAux(variable));
}

// The child slots of a container of the copy.
void ChildSlots(TQVObj* o, TQVObj*** first, int* n) {
    *n = 0;
    if (ObjHasItems(o)) {
        *first = ObjItems(o);
        *n = ObjItemCount(o);
    } else if (ObjIsCall(o)) {
        *first = ObjCallArgs(o);
        *n = ObjCallArgCount(o);
    } else if (ObjIsUnit(o)) {
        *first = &ObjUnitValue(o);
        *n = 1;
    }
}

// Replaces, inside the copy `root`, every reference to `variable` by a copy of `value`.
// Returns the new root (root itself may be the variable), or an error.
TQVObj* Substitute(TQVObj* root, const TQVObj* variable, const TQVObj* value) {
    if (SameVariable(root, variable)) {
        ObjFreeIfUnused(root);
        return ObjClone(value);
    }
    std::vector<TQVObj*> pending{root};
    while (!pending.empty()) {
        TQVObj* container = pending.back();
        pending.pop_back();
        TQVObj** slots;
        int n;
        ChildSlots(container, &slots, &n);
        for (int i = 0; i < n; ++i) {
            if (SameVariable(slots[i], variable)) {
                TQVObj* copy = ObjClone(value);
                if (ObjIsError(copy)) return ObjReleaseAndReturn(copy, root);
                ObjAddRef(copy);
                ObjRelease(slots[i]);
                slots[i] = copy;
            } else if (ObjIsHeap(slots[i])) {
                pending.push_back(slots[i]);
            }
        }
    }
    return root;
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
    TQVObj* result = ObjClone(args[0]);
    for (int i = 0; i < n && !ObjIsError(result); ++i) {
        TQVObj *left, *right;
        ObjSplitEquation(LookThroughParentheses(items[i]), &left, &right);
        result = Substitute(result, left, right);
    }
    if (ObjIsError(result)) return result;
    t.SetSlot(0, result);
    return t.Run(result);
}
